#pragma once
#include <cstdio>
#include <string>

namespace kelvara::test {

// The next line a command wrote, without its line end; "<end>" once it has no more.
inline std::string NextLine(std::FILE* out) {
    char buf[256];
    if (!out || !std::fgets(buf, sizeof buf, out)) return "<end>";
    std::string l = buf;
    if (!l.empty() && l.back() == '\n') l.pop_back();
    return l;
}

} // namespace kelvara::test
