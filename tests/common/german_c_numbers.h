#pragma once
#include <clocale>
#include <cstdlib>
#include <string>

namespace kelvara::test {

// For the life of the object the C library writes numbers as on a German desktop, from
// the locale the build generated (or the system's); ok tells whether that worked.
struct GermanCNumbers {
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool ok = false;
    GermanCNumbers() {
#ifdef KELVARA_TEST_LOCALE_DIR
        setenv("LOCPATH", KELVARA_TEST_LOCALE_DIR, 1);
#endif
        ok = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~GermanCNumbers() { std::setlocale(LC_NUMERIC, saved.c_str()); }
    GermanCNumbers(const GermanCNumbers&) = delete;
    GermanCNumbers& operator=(const GermanCNumbers&) = delete;
};

} // namespace kelvara::test
