// The help's list of value sources names exactly the sources a value may name.
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include "program/syntax.h"
#include "widgets/text.h"

using namespace kelvara;
using kelvara::gui::FromCp1252;

namespace {

// The names quoted in a text, a range „A-Eingang“ bis „D-Eingang“ counted with the names
// between its ends.
QSet<QString> QuotedNames(const QString& text) {
    QSet<QString> names;
    static const QRegularExpression quoted(QString::fromUtf8("„([^“]+)“(\\s+bis\\s+„([^“]+)“)?"));
    for (const auto& m : quoted.globalMatch(text)) {
        const QString from = m.captured(1);
        names.insert(from);
        if (m.captured(3).isEmpty()) continue;
        const QString to = m.captured(3);
        // Only names that differ in their first letter make a range.
        if (from.mid(1) != to.mid(1)) return {};
        for (QChar c = from[0]; c <= to[0]; c = QChar(c.unicode() + 1)) names.insert(c + from.mid(1));
    }
    return names;
}

} // namespace

class HelpValueSourcesTest : public QObject {
    Q_OBJECT

private slots:
    void rangesAreExpanded_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one") << QString::fromUtf8("„Zahl“ (x)") << QStringList{"Zahl"};
        QTest::newRow("range") << QString::fromUtf8("„A-Eingang“ bis\n„C-Eingang“")
                               << QStringList{"A-Eingang", "B-Eingang", "C-Eingang"};
        QTest::newRow("no range") << QString::fromUtf8("„Zahl“ bis „Zeit“") << QStringList{};
    }
    void rangesAreExpanded() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(QuotedNames(text), QSet<QString>(names.begin(), names.end()));
    }

    void theValuesParagraphNamesEveryValueSource() {
        QFile file(":/help/hilfe.html");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        const auto m = QRegularExpression("<p><b>Werte</b>(.*?)</p>", QRegularExpression::DotMatchesEverythingOption)
                           .match(html);
        QVERIFY(m.hasMatch());
        QSet<QString> sources;
        for (const ValueSource s : kValueSources) sources.insert(FromCp1252(std::string(SourceSpelling(s))));
        QCOMPARE(QuotedNames(m.captured(1)), sources);
    }
};

QTEST_MAIN(HelpValueSourcesTest)
#include "help_value_sources_test.moc"
