#include "program/program_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "common/system_reason.h"
#include "program/line_list.h"

namespace kelvara {

namespace {

const char* const kHeader[] = {
    "[Wekta]", "Datei=", "Datum=", "Klasse=", "Info=", "Delay=0", "Version=1.00", "Autor=Quillmann", "Line=10",
};

// Calls f with each line the way a text reader splits them (CR LF, LF or CR end a line;
// a last line without an end still counts).
template <typename F> void ForEachLine(std::string_view bytes, F f) {
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        f(bytes.substr(start, end - start));
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

} // namespace

ProgramFileRefusal RefusalOf(const Status& failed) { return static_cast<ProgramFileRefusal>(failed.code()); }

ProgramFileContent ParseProgramFile(const std::string& bytes) {
    if (bytes.compare(0, 3, "[We") != 0)
        return Status::Failed("keine Programmdatei (die Kopfzeile \"[Wekta]\" fehlt)",
                              static_cast<int>(ProgramFileRefusal::NoHeader));
    // Only the lines from "PROGRAMM" on are kept, counted first so the list is made once.
    size_t from = std::string::npos;
    size_t count = 0;
    ForEachLine(bytes, [&](std::string_view line) {
        if (from == std::string::npos && line == "PROGRAMM") from = static_cast<size_t>(line.data() - bytes.data());
        if (from != std::string::npos) ++count;
    });
    // Loading it would leave the program list empty.
    if (from == std::string::npos)
        return Status::Failed("keine Zeile \"PROGRAMM\" in der Datei", static_cast<int>(ProgramFileRefusal::NoProgramLine));
    if (count > kProgramLineLimit) return Status::Failed(TooLongText(count), static_cast<int>(ProgramFileRefusal::ReadError));
    ProgramLines lines;
    lines.reserve(count);
    ForEachLine(std::string_view(bytes).substr(from), [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

namespace {

ProgramFileContent Refused(std::string reason) {
    return Status::Failed(std::move(reason), static_cast<int>(ProgramFileRefusal::ReadError));
}

#ifdef _WIN32
int OpenForReading(const char* path) { return ::_open(path, _O_RDONLY | _O_BINARY); }
bool IsRegular(const struct _stat64& s) { return (s.st_mode & _S_IFMT) == _S_IFREG; }
#else
// Without blocking: opening a FIFO nobody writes to would wait for ever.
int OpenForReading(const char* path) { return ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
bool IsRegular(const struct stat& s) { return S_ISREG(s.st_mode); }
#endif

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::string TooLongText(size_t lines) {
    return "zu lang: " + std::to_string(lines) + " Zeilen, h\xc3\xb6" "chstens " + std::to_string(kProgramLineLimit) +
           " Zeilen";
}

std::string TooLargeText(long long bytes) {
    const long long mb = (bytes + kMegabyte - 1) / kMegabyte;
    return "zu gro\xc3\x9f: " + std::to_string(mb) + " MB, h\xc3\xb6" "chstens " +
           std::to_string(kProgramFileLimit / kMegabyte) + " MB";
}

ProgramFileContent ReadProgramFile(const std::string& path) {
    const Fd file{OpenForReading(path.c_str())};
    if (file.fd < 0) return Refused(SystemReason(errno));
#ifdef _WIN32
    struct _stat64 info {};
    if (::_fstat64(file.fd, &info) != 0) return Refused(SystemReason(errno));
#else
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return Refused(SystemReason(errno));
#endif
    if ((info.st_mode & S_IFMT) == S_IFDIR) return Refused(SystemReason(EISDIR)); // as a read would say
    if (!IsRegular(info)) return Refused("keine Datei");
    if (info.st_size > kProgramFileLimit) return Refused(TooLargeText(info.st_size));

    // The header decides from the first bytes; a file that is no program is not read on.
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const auto n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Refused(SystemReason(errno));
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() >= 3 && bytes.compare(0, 3, "[We") != 0) break;
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() > static_cast<size_t>(kProgramFileLimit))
            return Refused(TooLargeText(static_cast<long long>(bytes.size())));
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

void ApplyProgramFile(const ProgramLines& lines, LineList& list) {
    list.Clear();
    for (const auto& line : lines) list.Add(line);
    list.ClearSelection();
    list.SetCurrentLine(0);
    list.SetSelected(0, true);
}

} // namespace kelvara
