// The command line's numeric options with arbitrary text and ranges: an accepted value is
// finite, within its range, and the whole text was a number. The same text, cut at NUL
// bytes into words, goes through the option parser: it ends with a known exit code and
// a taken number within its range.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/option_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvara::cli;
    using kelvara::Status;
    if (size < 2) return 0;
    const int lo = static_cast<int8_t>(data[0]);
    const int hi = lo + data[1] * 1000;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    int whole = 12345;
    if (ParseInt(text, lo, hi, whole)) {
        if (whole < lo || whole > hi || text.empty()) std::abort();
        if (text.find_first_not_of("-0123456789") != std::string::npos) std::abort();
    } else if (whole != 12345) {
        std::abort(); // a refused value leaves the option as it was
    }
    double number = -7.5;
    if (ParseNumber(text, lo, hi, number)) {
        if (!std::isfinite(number) || number < lo || number > hi) std::abort();
    } else if (number != -7.5) {
        std::abort();
    }
    std::vector<std::string> words(1);
    for (const char c : text) {
        if (c == '\0') words.emplace_back();
        else words.back() += c;
    }
    bool flag = false;
    int n = -1;
    double d = -1;
    int operands = 0;
    const CommandLine line{
        .name = "fuzz",
        .usage = nullptr,
        .options = {Flag("--flag", flag), WholeNumber("--n", 0, 9, n), DecimalNumber("--d", 0, 1, d),
                    Text("--t", [](const std::string& v) { return v == "x" ? Status::Ok() : Status::Failed(""); })},
        .operand = [&](const std::string&) { return ++operands > 2 ? Status::Failed("zu viele") : Status::Ok(); },
        .refuse = {},
        .finish = {},
    };
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    std::FILE* sink = std::tmpfile();
    if (!sink) return 0;
    const int exit = ParseCommandLine(line, static_cast<int>(argv.size()), argv.data(), sink, sink);
    std::fclose(sink);
    if (exit != -1 && exit != 0 && exit != 2) std::abort();
    if (n != -1 && (n < 0 || n > 9)) std::abort();
    if (d != -1 && !(d >= 0 && d <= 1)) std::abort();
    if (exit == -1 && operands > 2) std::abort();
    return 0;
}
