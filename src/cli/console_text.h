#pragma once
#include <string>
#include <string_view>

namespace kelvara::cli {

// UTF-8 as it comes in pieces (a pipe's reads) to UTF-16 for a Windows console: a
// sequence cut at the end of a piece waits for the next; a byte that starts or continues
// no valid sequence (also an overlong form or a surrogate) becomes U+FFFD.
class Utf16Decoder {
public:
    std::u16string Take(std::string_view bytes);
    // The end of the text: a sequence still waiting becomes U+FFFD.
    std::u16string Finish();

private:
    void Append(char32_t c, std::u16string& out);
    std::string pending; // the start of a sequence cut off
};

// On Windows, when standard output or standard error is a console, everything the
// program writes there with printf, fputs or std::cout goes to the console as UTF-16
// (WriteConsoleW), so umlauts show whatever the console's code page; pipes and files
// get the UTF-8 bytes as they are. Elsewhere it does nothing. Call once at the start of
// main, before anything is written; the relay ends with the program.
void RelayConsoleOutput();

// Whether the stream (1 stdout, 2 stderr) was a console or terminal when the program began.
bool StartedOnTerminal(int fd);

} // namespace kelvara::cli
