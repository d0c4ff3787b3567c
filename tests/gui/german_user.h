#pragma once
#include <QLocale>

#include "common/german_c_numbers.h"

namespace kelvara::test {

// For the life of the object the user sits at a German desktop: Qt's locale is German, and
// the C library writes numbers with a comma, as Qt's setlocale makes it do there.
struct GermanUser {
    GermanCNumbers cNumbers;
    QLocale saved;
    GermanUser() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanUser() { QLocale::setDefault(saved); }
    GermanUser(const GermanUser&) = delete;
    GermanUser& operator=(const GermanUser&) = delete;
};

} // namespace kelvara::test
