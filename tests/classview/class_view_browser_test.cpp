#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QTest>
#include <QTimer>
#include <memory>

#include "classview/chromium.h"
#include "classview/class_view.h"
#include "classview/view_board.h"

using namespace kelvara;
using kelvara::test::Chromium;

// The page in a real browser, fed by a board that records as a host would.
class ClassViewBrowserTest : public QObject {
    Q_OBJECT

    ViewBoard board;
    std::unique_ptr<ClassView> view;
    std::unique_ptr<Chromium> browser;
    QTimer recorder;
    int taken = 0;

    int Points(const QString& session) {
        return browser->Evaluate(session, "Number(document.getElementById('chart').dataset.points)").toInt();
    }
    QString Text(const QString& session, const QString& id) {
        return browser->Evaluate(session, "document.getElementById('" + id + "').textContent").toString();
    }
    // A tap at that share of the chart's width, half-way up.
    void Tap(const QString& session, double fx) {
        browser->Evaluate(session, QString("(() => { const c = document.getElementById('chart'), r = c.getBoundingClientRect();"
                                           " c.dispatchEvent(new PointerEvent('pointerdown', {clientX: r.left + r.width * %1,"
                                           " clientY: r.top + r.height / 2, bubbles: true})); })()")
                                       .arg(fx));
    }

private slots:
    void initTestCase() {
        if (Chromium::Program().isEmpty()) QSKIP("no Chromium on this machine");
        browser = std::make_unique<Chromium>();
        QVERIFY2(browser->Ready(), "Chromium answers on its DevTools socket");
        ViewInputs i;
        i.analogA = 171;
        i.analogB = 80;
        i.inputs = 129;
        i.outputs = 5;
        i.hardware = "Hardware: Keine, Simulation";
        board.SetInputs(i);
        view = std::make_unique<ClassView>(board);
        QVERIFY(view->Start("127.0.0.1", 0).ok());
        ViewRecording r;
        r.kind = ViewRecorder::Yt;
        r.timeBase = " 10 Sekunden";
        r.channel = "A/B-Eingang";
        board.StartRecording(r);
        connect(&recorder, &QTimer::timeout, this, [this] {
            board.AddSample({taken * 20, 128 + (taken % 50), 60 + (taken % 30)});
            ++taken;
        });
        recorder.start(20);
    }
    void cleanupTestCase() {
        recorder.stop();
        browser.reset();
        view.reset();
    }

    void showsTheMetersLampsAndTheGrowingChart_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("phone");
        QTest::newRow("phone") << 390 << 844 << true;
        QTest::newRow("projector") << 1920 << 1080 << false;
    }
    void showsTheMetersLampsAndTheGrowingChart() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, phone);
        const QString s = browser->Open(QString::fromStdString(view->Url()), width, height, phone);
        QTRY_COMPARE_WITH_TIMEOUT(Text(s, "verbindung"), QString("verbunden"), 20000);
        QTRY_COMPARE(Text(s, "wert-a"), QString::fromUtf8("171  =  3,35 V"));
        QCOMPARE(Text(s, "wert-b"), QString::fromUtf8("80  =  1,57 V"));
        QCOMPARE(Text(s, "eingangsbyte"), QString("129"));
        QCOMPARE(Text(s, "ausgangsbyte"), QString("5"));
        const QString lit = browser->Evaluate(s, "[...document.querySelectorAll('.lampe.an')].map(l => l.id).join(' ')").toString();
        QCOMPARE(lit, QString("ein-7 ein-0 aus-2 aus-0"));
        QCOMPARE(Text(s, "schreiber-titel"), QString("TY-Schreiber"));
        QVERIFY(Text(s, "einstellungen").contains("Zeitbasis: 10 Sekunden"));
        const int first = Points(s);
        QVERIFY(first > 0);
        QTRY_VERIFY(Points(s) > first + 10);
        const QJsonArray both = browser->Evaluate(s, "[document.getElementById('chart').dataset.points,"
                                                     " document.getElementById('punkte').textContent]").toArray();
        QCOMPARE(both[1].toString(), both[0].toString() + " Messwerte");

        // The viewer's own cursors: two taps, the readout of both.
        Tap(s, 0.3);
        Tap(s, 0.7);
        QTRY_VERIFY(Text(s, "cursor-anzeige").contains("dt = "));
        QVERIFY(Text(s, "cursor-anzeige").contains("A: U1 = "));

        const QByteArray png = browser->Screenshot(s);
        const QImage shot = QImage::fromData(png, "PNG");
        QCOMPARE(shot.width(), phone ? 2 * width : width);
        QDir().mkpath("classview-screens");
        QFile out(QString("classview-screens/%1.png").arg(QTest::currentDataTag()));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(png);
    }

    void downloadsTheLastMeasurement() {
        const QString s = browser->Open(QString::fromStdString(view->Url()), 800, 600, false);
        QTRY_COMPARE_WITH_TIMEOUT(Text(s, "verbindung"), QString("verbunden"), 20000);
        QCOMPARE(browser->Evaluate(s, "document.getElementById('download').classList.contains('aus')").toBool(), true);
        const std::string text = "# Turbo Kelvara 2000 Messung\r\n# Schreiber: TY-Schreiber\r\nt in s;U_A in V\r\n0,000;2,51\r\n";
        board.SetMeasurement("TY-Schreiber 2027-01-01 23-40.csv", text);
        QTRY_VERIFY(!browser->Evaluate(s, "document.getElementById('download').classList.contains('aus')").toBool());
        const QString got = browser->Evaluate(s, "fetch(document.getElementById('download').href).then(r => r.text())").toString();
        QCOMPARE(got, QString::fromStdString(text));
    }
};

QTEST_GUILESS_MAIN(ClassViewBrowserTest)
#include "class_view_browser_test.moc"
