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
    if (content.status != ProgramFileStatus::Accepted) return 0;
    if (content.lines.empty() || content.lines.front() != "PROGRAMM") std::abort();
    VectorLineList list;
    ApplyProgramFile(content, list);
    if (list.Count() != static_cast<int>(content.lines.size())) std::abort();
    bool hasLineBreak = false;
    for (const auto& l : content.lines)
        if (l.find_first_of("\r\n") != std::string::npos) hasLineBreak = true;
    if (hasLineBreak) std::abort();
    const ProgramFileContent again = ParseProgramFile(ComposeProgramFile(content.lines));
    // Empty last lines are not kept by a text reader, so compare what survives.
    std::vector<std::string> expected = content.lines;
    while (expected.size() > 1 && expected.back().empty()) expected.pop_back();
    std::vector<std::string> got = again.lines;
    while (got.size() > 1 && got.back().empty()) got.pop_back();
    if (again.status != ProgramFileStatus::Accepted || got != expected) std::abort();
    return 0;
}
