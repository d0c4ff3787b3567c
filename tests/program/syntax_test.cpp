/*
 * Checks the text functions that take one line of a German control program apart: tidying it,
 * finding its keywords, cutting fields out at columns, splitting conditions and reading numbers.
 * The functions are called directly with literals and share no state between tests. Umlauts are
 * single bytes such as \xE4, so one byte is one column. A missing part shows as an empty optional,
 * an empty string or '\0', depending on the function.
 */
#include <gtest/gtest.h>

#include "program/syntax.h"

using namespace kelvara;

TEST(Syntax, UpperCasesTheLettersAToZOnly) {
    EXPECT_EQ(UpperCase("ausg\xE4nge = 5 \xC4\xFC"), "AUSG\xE4NGE = 5 \xC4\xFC");
    // In ASCII '{' directly follows 'z', so a range test one too wide would turn it into '['.
    EXPECT_EQ(UpperCase("{az}AZ09"), "{AZ}AZ09");
}

TEST(Syntax, StripsTheIndentationDownToOneCharacter) {
    // The leading run of characters up to the blank shrinks to its last one: of blank, tab, tab
    // the second tab is left. A line that starts with text gets no indentation added.
    const struct {
        const char* line;
        const char* expect;
    } cases[] = {
        {" \t\tZahl = 1", "\tZahl = 1"},
        {" Zahl = 1", " Zahl = 1"},
        {"Zahl = 1", "Zahl = 1"},
        {"\x01\x1F  x", " x"},
        {"   ", " "},
        {"", ""},
        {"\xA0x", "\xA0x"}, // a no-break space is no whitespace here
    };
    for (const auto& c : cases) EXPECT_EQ(StripIndentation(c.line), c.expect) << c.line;
}

TEST(Syntax, CountsTabsAnywhereInTheLine) {
    EXPECT_EQ(TabCount(" \t\tWenn\t"), 3);
    EXPECT_EQ(TabCount(" Zahl"), 0);
}

TEST(Syntax, ReadsFieldsAtOneBasedPositions) {
    // Counted from 1, the + stands at 7 and the text ends at 10. A field reaching past the end
    // gives what is there. As 0 is no position, Pos can use it for "not found", and CharAt gives
    // nothing for it.
    const std::string line = " ZAHL + 12";
    EXPECT_EQ(CharAt(line, 7), '+');
    EXPECT_EQ(Field(line, 9, 11), "12");
    EXPECT_EQ(Field(line, 20, 11), "");
    EXPECT_FALSE(CharAt(line, 11));
    EXPECT_FALSE(CharAt(line, 0));
    EXPECT_EQ(Pos(line, "+"), 7u);
    EXPECT_EQ(Pos(line, "="), 0u);
}

TEST(Syntax, FindsEveryKeywordOfALineInTheFixedOrder) {
    using K = Keyword;
    // The result keeps the fixed order, not that of the line: UHR STOP comes before SCHREIBE
    // though written after it. A longer word hides the shorter one inside it, so B-AUSGANG is not
    // also AUSGANG, nor ENDEWENN also ENDE.
    const struct {
        const char* line;
        std::vector<K> expect;
    } cases[] = {
        {" AUSGANG 3 = I", {K::Ausgang}},
        {" AUSG\xE4NGE = 5", {K::Ausgaenge}},
        {" AUSG\xC4NGE = 5", {}},
        {" A-AUSGANG = 100", {K::AAusgang}},
        {" B-AUSGANG + ZAHL", {K::BAusgang, K::Zahl}},
        {" SCHREIBE ENDE.", {K::Schreibe, K::Ende}},
        {" SCHREIBE UHR STOP BIS", {K::UhrStop, K::Schreibe, K::Bis}},
        {" WENN ZAHL = 1 DANN", {K::Zahl, K::Dann}},
        {" ENDEWENN", {K::EndeWenn}},
        {"PROGRAMM", {}},
        {"", {}},
        {" WIEDERHOLE", {K::Wiederhole}},
        {" STEUERPORT = I", {K::Steuerport}},
        {" WARTE 1 SEKUNDEN", {K::Warte}},
        {" NEUES BLATT", {K::NeuesBlatt}},
        {" SIGNALTON", {K::SignalTon}},
        {" UHR START", {K::UhrStart}},
        {" SONST", {K::Sonst}},
    };
    for (const auto& c : cases) EXPECT_EQ(KeywordsOf(c.line), c.expect) << c.line;
}

TEST(Syntax, TellsTheKindOfAConditionByItsFirstWord) {
    using C = ConditionKind;
    // XZAHLX shows that a name may stand anywhere in the word. A-EINGANG contains EINGANG too, so
    // the longer names have to win over it.
    const struct {
        const char* word;
        C expect;
    } cases[] = {
        {"TASTENDRUCK", C::Tastendruck}, {"ZAHL", C::Zahl},           {"A-EINGANG", C::AEingang},
        {"B-EINGANG", C::BEingang},      {"C-EINGANG", C::CEingang},  {"D-EINGANG", C::DEingang},
        {"EING\xE4NGE", C::Eingaenge},   {"EINGANG", C::Eingang},     {"STARTTASTER", C::Starttaster},
        {"STEUERPORT", C::Steuerport},   {"ZEIT", C::Zeit},           {"DURCHL\xE4UFE", C::Durchlaeufe},
        {"DURCHL\xC4UFE", C::None},      {"", C::None},               {"XZAHLX", C::Zahl},
    };
    for (const auto& c : cases) EXPECT_EQ(ConditionKindOf(c.word), c.expect) << c.word;
}

TEST(Syntax, SplitsAConditionIntoAtMostFourWords) {
    // Only blanks separate, and a run of them counts once, so the tab stays inside the third word.
    // REST would be the fifth and is dropped.
    const ConditionWords w = SplitCondition("   EINGANG  3 =\tX  I REST");
    EXPECT_EQ(w.word[0], "EINGANG");
    EXPECT_EQ(w.word[1], "3");
    EXPECT_EQ(w.word[2], "=\tX");
    EXPECT_EQ(w.word[3], "I");
    const ConditionWords shortOne = SplitCondition("ZAHL");
    EXPECT_EQ(shortOne.word[1], "");
    EXPECT_EQ(shortOne.word[3], "");
}

TEST(Syntax, NamesTheWordsOfACondition) {
    // The second word serves as input number after EINGANG and as sign after ZAHL. Sign takes its
    // first character only, so <> reads as '<'.
    const ConditionWords w = SplitCondition(" EINGANG 3 = I");
    EXPECT_EQ(w.Source(), "EINGANG");
    EXPECT_EQ(w.InputNumber(), "3");
    EXPECT_EQ(w.InputLetter(), 'I');
    const ConditionWords c = SplitCondition(" ZAHL <> OIX");
    EXPECT_EQ(c.Sign(), '<');
    EXPECT_EQ(c.Value(), "OIX");
    const ConditionWords none = SplitCondition(" TASTENDRUCK");
    EXPECT_EQ(none.Sign(), '\0');
    EXPECT_EQ(none.InputLetter(), '\0');
}

// Each field read from a line as the editor writes it, and from one a blank shorter.
TEST(Syntax, ReadsEachStatementFieldAtItsColumn) {
    // The column is fixed at 10, where the digit stands behind the leading blank. Without that
    // blank the digit is at 9 and the blank after it is read, so the one character
    // StripIndentation leaves matters.
    EXPECT_EQ(OutputNumberField(" AUSGANG 3 = I"), '3');
    EXPECT_EQ(OutputNumberField("AUSGANG 3 = I"), ' ');
    EXPECT_FALSE(OutputNumberField(" AUSGANG"));
    EXPECT_EQ(CharAfterEquals(" AUSGANG 3 = I"), 'I');
    EXPECT_EQ(CharAfterEquals(" STARTTASTER = 0"), '0');
    EXPECT_EQ(CharAfterEquals("XY"), 'Y'); // no "=": two after position 0
    EXPECT_FALSE(CharAfterEquals(" A ="));
    EXPECT_EQ(OutputByteValueField(" AUSG\xE4NGE = ZUFALLSWERT1"), "ZUFALLSWERT");
    EXPECT_EQ(OutputByteValueField(" AUSG\xE4NGE ="), "");

    // The keyword sets the column: the operator stands at its length plus 3, the value two further
    // on. That makes 7 and 9 for ZAHL, 12 and 14 for A-AUSGANG.
    EXPECT_EQ(ArithmeticOperatorField(" ZAHL + 12", Keyword::Zahl), '+');
    EXPECT_EQ(ArithmeticValueField(" ZAHL + ZUFALLSWERT1", Keyword::Zahl), "ZUFALLSWERT");
    EXPECT_EQ(ArithmeticOperatorField(" A-AUSGANG = 100", Keyword::AAusgang), '=');
    EXPECT_EQ(ArithmeticValueField(" B-AUSGANG * 2", Keyword::BAusgang), "2");
    EXPECT_FALSE(ArithmeticOperatorField(" ZAHL", Keyword::Zahl));

    EXPECT_EQ(ControlPortValueField(" STEUERPORT = I"), 'I');
    EXPECT_FALSE(ControlPortValueField(" STEUERPORT ="));

    // Reading starts at column 7, right after WARTE, and ends before the blank in front of
    // SEKUNDEN. The kept leading blank does no harm, as ParseDecimalNumber skips it.
    EXPECT_EQ(WaitSecondsField(" WARTE 1.5 SEKUNDEN"), " 1.5");
    EXPECT_EQ(WaitSecondsField(" WARTE 12 SEKUNDEN"), " 12");
    EXPECT_EQ(WaitSecondsField("WARTE 12 SEKUNDEN"), "12");
    EXPECT_FALSE(WaitSecondsField(" WARTE SEKUNDEN"));
    EXPECT_FALSE(WaitSecondsField(" WARTE 1"));

    EXPECT_EQ(WriteTextField(" SCHREIBE HALLO"), "HALLO");
    EXPECT_EQ(WriteTextField(" SCHREIBE " + std::string(120, 'X')), std::string(100, 'X'));
    EXPECT_EQ(LoopConditionField(" BIS ZAHL = 1"), "ZAHL = 1");
    EXPECT_EQ(LoopConditionField(" BIS " + std::string(300, 'X')).size(), 255u);
    EXPECT_EQ(IfConditionField(" WENN ZAHL = 1 DANN"), " ZAHL = 1");
    EXPECT_EQ(IfConditionField(" WENN"), "");
}

TEST(Syntax, FindsTheSourceNamesOfAValueAndOfAText) {
    using V = ValueSource;
    EXPECT_EQ(ValueSourcesIn("EING\xE4NGEZUFALLSWERTZAHL"), (std::vector<V>{V::Zahl, V::Zufallswert, V::Eingaenge}));
    EXPECT_EQ(ValueSourcesIn("D-EINGANG A-EINGANG"), (std::vector<V>{V::AEingang, V::DEingang}));
    EXPECT_TRUE(ValueSourcesIn("ZEIT 12").empty());

    // Offsets count from 0 here, unlike CharAt. The word need not end where the name does: ZAHLEN
    // matches ZAHL with length 4.
    const std::string text = "ZAHLEN ZEIT DURCHL\xE4UFE";
    const auto zahl = SourceWordAt(text, 0);
    ASSERT_TRUE(zahl);
    EXPECT_EQ(zahl->source, V::Zahl);
    EXPECT_EQ(zahl->length, 4u);
    EXPECT_FALSE(SourceWordAt(text, 1));
    ASSERT_TRUE(SourceWordAt(text, 7));
    EXPECT_EQ(SourceWordAt(text, 7)->source, V::Zeit);
    ASSERT_TRUE(SourceWordAt(text, 12));
    EXPECT_EQ(SourceWordAt(text, 12)->source, V::Durchlaeufe);
    EXPECT_EQ(SourceWordAt(text, 12)->length, 10u);

    EXPECT_EQ(ComparedSource(ConditionKind::BEingang), V::BEingang);
    EXPECT_EQ(ComparedSource(ConditionKind::Eingaenge), V::Eingaenge);
    EXPECT_FALSE(ComparedSource(ConditionKind::Eingang));
    EXPECT_FALSE(ComparedSource(ConditionKind::Zeit));
}

TEST(Syntax, TurnsDecimalCommasIntoPoints) { EXPECT_EQ(CommasToPoints("1,5,0 ,"), "1.5.0 ."); }

TEST(Syntax, RecognisesBitPatterns) {
    EXPECT_TRUE(IsBitPattern("OITX"));
    // An empty text passes too, so a caller that needs at least one letter must test for that
    // itself.
    EXPECT_TRUE(IsBitPattern(""));
    EXPECT_FALSE(IsBitPattern("O1"));
    EXPECT_FALSE(IsBitPattern("oi"));
    EXPECT_FALSE(IsBitPattern("OI "));
}

TEST(Syntax, ReadsDecimalIntegersWhole) {
    EXPECT_EQ(ParseDecimalInteger("255"), 255);
    EXPECT_EQ(ParseDecimalInteger("-7"), -7);
    EXPECT_EQ(ParseDecimalInteger("+7"), 7);
    EXPECT_EQ(ParseDecimalInteger("-2147483648"), INT32_MIN);
    // One above INT32_MAX gives no result instead of wrapping round.
    EXPECT_FALSE(ParseDecimalInteger("2147483648"));
    EXPECT_FALSE(ParseDecimalInteger(""));
    EXPECT_FALSE(ParseDecimalInteger("-"));
    EXPECT_FALSE(ParseDecimalInteger("5 "));
    EXPECT_FALSE(ParseDecimalInteger("$FF"));
}

TEST(Syntax, ReadsDecimalNumbersWithAPointWhateverTheLocale) {
    EXPECT_EQ(ParseDecimalNumber("1.5"), 1.5);
    EXPECT_EQ(ParseDecimalNumber("  -2"), -2.0);
    EXPECT_EQ(ParseDecimalNumber(".25"), 0.25);
    EXPECT_EQ(ParseDecimalNumber("3."), 3.0);
    EXPECT_EQ(ParseDecimalNumber("1E3"), 1000.0);
    EXPECT_FALSE(ParseDecimalNumber("1,5"));
    EXPECT_FALSE(ParseDecimalNumber("."));
    // The C library's strtod would take "inf" and "0x10"; only plain decimal notation counts here.
    EXPECT_FALSE(ParseDecimalNumber("inf"));
    EXPECT_FALSE(ParseDecimalNumber("0x10"));
    EXPECT_FALSE(ParseDecimalNumber("1.5 "));
    EXPECT_FALSE(ParseDecimalNumber("1e"));
}
