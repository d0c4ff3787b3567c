#include <gtest/gtest.h>

#include "program/syntax.h"

using namespace kelvara;

TEST(Syntax, UpperCasesTheLettersAToZOnly) {
    EXPECT_EQ(UpperCase("ausg\xE4nge = 5 \xC4\xFC"), "AUSG\xE4NGE = 5 \xC4\xFC");
    EXPECT_EQ(UpperCase("{az}AZ09"), "{AZ}AZ09");
}

TEST(Syntax, StripsTheIndentationDownToOneCharacter) {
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
    const ConditionWords w = SplitCondition("   EINGANG  3 =\tX  I REST");
    EXPECT_EQ(w.word[0], "EINGANG");
    EXPECT_EQ(w.word[1], "3");
    EXPECT_EQ(w.word[2], "=\tX");
    EXPECT_EQ(w.word[3], "I");
    const ConditionWords shortOne = SplitCondition("ZAHL");
    EXPECT_EQ(shortOne.word[1], "");
    EXPECT_EQ(shortOne.word[3], "");
}

TEST(Syntax, RecognisesBitPatterns) {
    EXPECT_TRUE(IsBitPattern("OITX"));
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
    EXPECT_FALSE(ParseDecimalNumber("inf"));
    EXPECT_FALSE(ParseDecimalNumber("0x10"));
    EXPECT_FALSE(ParseDecimalNumber("1.5 "));
    EXPECT_FALSE(ParseDecimalNumber("1e"));
}
