#include "program/program_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "program/line_list.h"

namespace kelvara {

namespace {

const char* const kHeader[] = {
    "[Wekta]", "Datei=", "Datum=", "Klasse=", "Info=", "Delay=0", "Version=1.00", "Autor=Quillmann", "Line=10",
};

std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(current));
            current.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

} // namespace

ProgramFileContent ParseProgramFile(const std::string& bytes) {
    ProgramFileContent out;
    std::vector<std::string> lines = SplitLines(bytes);
    if (lines.empty() || lines[0].compare(0, 3, "[We") != 0) {
        out.status = ProgramFileStatus::NoHeader;
        return out;
    }
    size_t first = 0;
    while (first < lines.size() && lines[first] != "PROGRAMM") ++first;
    if (first == lines.size()) {
        // Loading it would leave the program list empty.
        out.status = ProgramFileStatus::NoProgramLine;
        return out;
    }
    out.lines.assign(std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(first)),
                     std::make_move_iterator(lines.end()));
    out.status = ProgramFileStatus::Accepted;
    return out;
}

ProgramFileContent ReadProgramFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        ProgramFileContent out;
        out.error = std::strerror(errno);
        return out;
    }
    std::string bytes;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed) {
        ProgramFileContent out;
        out.error = std::strerror(err);
        return out;
    }
    return ParseProgramFile(bytes);
}

std::string ComposeProgramFile(const std::vector<std::string>& lines) {
    std::string out;
    for (const char* h : kHeader) {
        out += h;
        out += "\r\n";
    }
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

void ApplyProgramFile(const ProgramFileContent& content, LineList& list) {
    list.Clear();
    for (const auto& line : content.lines) list.Add(line);
    list.ClearSelection();
    list.SetCurrentLine(0);
    list.SetSelected(0, true);
}

} // namespace kelvara
