#include "cli/console_text.h"

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kelvara::cli {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The length of the sequence a lead byte begins, 0 for a byte that begins none.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether the second byte fits its lead: no overlong forms, no surrogates, nothing past U+10FFFF.
bool SecondFits(unsigned char lead, unsigned char second) {
    if ((second & 0xC0) != 0x80) return false;
    if (lead == 0xE0) return second >= 0xA0;
    if (lead == 0xED) return second < 0xA0;
    if (lead == 0xF0) return second >= 0x90;
    if (lead == 0xF4) return second < 0x90;
    return true;
}

} // namespace

void Utf16Decoder::Append(char32_t c, std::u16string& out) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

std::u16string Utf16Decoder::Take(std::string_view bytes) {
    std::string text = pending;
    text.append(bytes);
    pending.clear();
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t n = SequenceLength(lead);
        if (n == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if (n == 0) {
            Append(kReplacement, out);
            ++i;
            continue;
        }
        // As far as the bytes go, each must continue the sequence.
        size_t have = 1;
        bool fits = true;
        while (fits && have < n && i + have < text.size()) {
            const auto b = static_cast<unsigned char>(text[i + have]);
            fits = have == 1 ? SecondFits(lead, b) : (b & 0xC0) == 0x80;
            if (fits) ++have;
        }
        if (!fits) {
            Append(kReplacement, out);
            i += have; // the bytes read so far; the one that did not fit starts anew
            continue;
        }
        if (have < n) { // cut off: the rest comes with the next piece
            pending = text.substr(i);
            break;
        }
        char32_t c = lead & (0xFF >> (n + 1));
        for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        Append(c, out);
        i += n;
    }
    return out;
}

std::u16string Utf16Decoder::Finish() {
    std::u16string out;
    if (!pending.empty()) Append(kReplacement, out);
    pending.clear();
    return out;
}

#ifdef _WIN32

namespace {

bool onTerminal[3] = {false, false, false};

// One relay: the stream's descriptor now writes into a pipe, whose reader hands the text
// to the console.
struct Relay {
    int fd = -1;
    FILE* stream = nullptr;
    HANDLE console = INVALID_HANDLE_VALUE;
    int readFd = -1;
    HANDLE reader = nullptr; // a Windows thread: the toolchain's threads may not have std::thread
};
Relay relays[2];

DWORD WINAPI Pump(void* relay) {
    const int readFd = static_cast<Relay*>(relay)->readFd;
    const HANDLE console = static_cast<Relay*>(relay)->console;
    Utf16Decoder decoder;
    char buf[4096];
    const auto write = [console](const std::u16string& text) {
        DWORD written = 0;
        for (size_t done = 0; done < text.size(); done += written) {
            if (!WriteConsoleW(console, text.data() + done, static_cast<DWORD>(text.size() - done), &written, nullptr) ||
                written == 0)
                return;
        }
    };
    for (;;) {
        const int n = _read(readFd, buf, sizeof buf);
        if (n <= 0) break;
        write(decoder.Take(std::string_view(buf, static_cast<size_t>(n))));
    }
    write(decoder.Finish());
    _close(readFd);
    return 0;
}

void EndRelays() {
    for (Relay& r : relays) {
        if (r.fd < 0) continue;
        std::fflush(r.stream);
        _close(r.fd); // the pipe's last writer: the reader sees its end
        if (r.reader) {
            WaitForSingleObject(r.reader, INFINITE);
            CloseHandle(r.reader);
            r.reader = nullptr;
        }
        r.fd = -1;
    }
}

} // namespace

void RelayConsoleOutput() {
    const struct {
        int fd;
        FILE* stream;
        DWORD handle;
    } streams[] = {{1, stdout, STD_OUTPUT_HANDLE}, {2, stderr, STD_ERROR_HANDLE}};
    bool any = false;
    for (size_t i = 0; i < 2; ++i) {
        const HANDLE console = GetStdHandle(streams[i].handle);
        DWORD mode = 0;
        if (console == INVALID_HANDLE_VALUE || console == nullptr || !GetConsoleMode(console, &mode)) continue;
        onTerminal[streams[i].fd] = true;
        int ends[2];
        if (_pipe(ends, 4096, _O_BINARY) != 0) continue;
        std::fflush(streams[i].stream);
        if (_dup2(ends[1], streams[i].fd) != 0) {
            _close(ends[0]);
            _close(ends[1]);
            continue;
        }
        _close(ends[1]);
        _setmode(streams[i].fd, _O_BINARY); // the bytes as written: no CR added before LF here
        Relay& r = relays[i];
        r.fd = streams[i].fd;
        r.stream = streams[i].stream;
        r.console = console;
        r.readFd = ends[0];
        r.reader = CreateThread(nullptr, 0, Pump, &r, 0, nullptr);
        any = true;
    }
    if (any) std::atexit(EndRelays);
}

bool StartedOnTerminal(int fd) { return fd >= 1 && fd <= 2 && onTerminal[fd]; }

#else

void RelayConsoleOutput() {}

bool StartedOnTerminal(int fd) { return ::isatty(fd) == 1; }

#endif

} // namespace kelvara::cli
