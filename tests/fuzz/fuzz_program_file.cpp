// Arbitrary bytes loaded as a program file: parsing must never crash, and an accepted
// file always starts with "PROGRAMM" and writes back to bytes that parse the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "program/line_list.h"
#include "program/program_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvara;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const ProgramFileContent content = ParseProgramFile(bytes);
    if (!content) return 0;
    const ProgramLines& lines = *content;
    if (lines.empty() || lines.front() != "PROGRAMM") std::abort();
    VectorLineList list;
    ApplyProgramFile(lines, list);
    if (list.Count() != static_cast<int>(lines.size())) std::abort();
    bool hasLineBreak = false;
    for (const auto& l : lines)
        if (l.find_first_of("\r\n") != std::string::npos) hasLineBreak = true;
    if (hasLineBreak) std::abort();
    const ProgramFileContent again = ParseProgramFile(ComposeProgramFile(lines));
    // Empty last lines are not kept by a text reader, so compare what survives.
    std::vector<std::string> expected = lines;
    while (expected.size() > 1 && expected.back().empty()) expected.pop_back();
    std::vector<std::string> got = again.value_or({});
    while (got.size() > 1 && got.back().empty()) got.pop_back();
    if (!again || got != expected) std::abort();
    return 0;
}
