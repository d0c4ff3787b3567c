/*
 * Checks the wording of system errors in German and in the C library's words, and how the locale
 * variables choose between them. The first tests pass the language as an argument; the last sets
 * the environment and lets the code decide.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/system_reason.h"

using namespace kelvara;

TEST(SystemReason, TheCommonReasonsReadGermanOnAGermanDesktop) {
    const struct {
        int errnum;
        const char* german;
    } cases[] = {
        {ENOENT, "Datei oder Verzeichnis nicht gefunden"},
        {ENOSPC, "Kein Platz auf dem Gerät"},
        {EFBIG, "Datei zu groß"},
        {EACCES, "Keine Berechtigung"},
        {EISDIR, "Ist ein Verzeichnis"},
        {ENOTDIR, "Ist kein Verzeichnis"},
        {EROFS, "Das Dateisystem ist nur lesbar"},
        {EPIPE, "Der Empfänger hat die Verbindung geschlossen"},
        {EIO, "Eingabe-/Ausgabefehler"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemReason(c.errnum, true), c.german) << c.errnum;
        // Elsewhere the C library's own words.
        EXPECT_EQ(SystemReason(c.errnum, false), std::strerror(c.errnum)) << c.errnum;
    }
}

// A missing translation falls back to strerror even when German is asked for.
TEST(SystemReason, AReasonWithoutAGermanWordingIsTheCLibrarys) {
    EXPECT_EQ(SystemReason(EDOM, true), std::strerror(EDOM));
}

// The order is LC_ALL, LC_MESSAGES, LANG. In the second row de_AT wins although LANG is C, and in
// the fourth C wins although LANG is German.
TEST(SystemReason, TheFirstOfTheLocaleVariablesSetDecides) {
    const struct {
        const char *all, *messages, *lang;
        bool german;
    } cases[] = {
        {"de_DE.UTF-8", nullptr, nullptr, true},
        {nullptr, "de_AT.UTF-8", "C", true},
        {nullptr, nullptr, "de_CH", true},
        {"C", nullptr, "de_DE.UTF-8", false},
        {"", "en_GB.UTF-8", "de_DE.UTF-8", false},
        {"", "", "", false},
    };
    // A null value removes the variable, so nothing from the environment the test was started in
    // can decide a row.
    const auto set = [](const char* name, const char* value) {
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    };
    for (const auto& c : cases) {
        set("LC_ALL", c.all);
        set("LC_MESSAGES", c.messages);
        set("LANG", c.lang);
        EXPECT_EQ(GermanMessages(), c.german) << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
                                              << (c.lang ? c.lang : "-");
    }
    set("LC_ALL", "de_DE.UTF-8");
    // Without the second argument the environment is consulted at the call, so changing LC_ALL
    // changes the next answer.
    EXPECT_EQ(SystemReason(ENOSPC), "Kein Platz auf dem Gerät");
    set("LC_ALL", "C");
    EXPECT_EQ(SystemReason(ENOSPC), std::strerror(ENOSPC));
}
