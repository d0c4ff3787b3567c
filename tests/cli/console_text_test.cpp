/*
 * Checks the decoder that turns UTF-8 arriving in pieces into UTF-16. Take returns what is
 * complete and keeps an unfinished sequence for the next call; Finish turns a rest into U+FFFD.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/console_text.h"

using kelvara::cli::Utf16Decoder;

namespace {

// The text cut into pieces at every split point: the same UTF-16 however the pipe splits it.
std::u16string InPieces(const std::string& bytes, size_t cut) {
    Utf16Decoder d;
    std::u16string out = d.Take(bytes.substr(0, cut));
    out += d.Take(bytes.substr(cut));
    return out + d.Finish();
}

} // namespace

TEST(ConsoleText, Utf8BecomesUtf16HoweverThePiecesAreCut) {
    // Bytes that can never start a valid sequence are replaced one by one, so an encoded surrogate
    // gives three U+FFFD, but a valid beginning cut off at the end gives only one.
    const struct {
        const char* what;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"ASCII", "Zahl = 5\n", u"Zahl = 5\n"},
        {"umlauts", "Eing\xC3\xA4nge \xC3\x96" "ffnen \xC3\x9F", u"Eingänge Öffnen ß"},
        {"three bytes", "\xE2\x82\xAC 5", u"€ 5"},
        {"four bytes: a surrogate pair", "\xF0\x9F\x94\x8C!", u"\U0001F50C!"},
        {"a stray continuation byte", "a\x80" "b", u"a\uFFFDb"},
        {"a lead byte without its end", "\xC3" "a", u"\uFFFDa"},
        {"an overlong form", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"an encoded surrogate", "\xED\xA0\x80x", u"\uFFFD\uFFFD\uFFFDx"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut at the very end", "ab\xE2\x82", u"ab\uFFFD"},
        {"Windows-1252 byte", "Gr\xFC\xDF" "e", u"Gr\uFFFD\uFFFDe"},
    };
    for (const auto& c : cases)
        for (size_t cut = 0; cut <= c.bytes.size(); ++cut)
            EXPECT_EQ(InPieces(c.bytes, cut), c.text) << c.what << ", cut at " << cut;
}

TEST(ConsoleText, ASequenceCutOffWaitsForTheNextPiece) {
    Utf16Decoder d;
    EXPECT_EQ(d.Take("Gr\xC3"), u"Gr");
    // 0xBC completes the held 0xC3 to "ü", and the next 0xC3 is held in turn until 0x9F makes it
    // "ß".
    EXPECT_EQ(d.Take("\xBC\xC3"), u"ü");
    EXPECT_EQ(d.Take("\x9F" "e\n"), u"ße\n");
    EXPECT_EQ(d.Finish(), u"");
}
