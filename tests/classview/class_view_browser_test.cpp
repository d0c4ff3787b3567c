/*
 * Runs kelvara-cli as a separate process that records from a simulated box, and opens the page it
 * serves in a headless Chromium. Test functions change the box with commands and read the page's
 * elements through scripts until the expected text appears. ServedRecording owns the command's
 * process and reads its standard error for the page address and the end of the recording. One
 * browser serves the whole class, while each test run has its own box, recording and tab.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "box_process.h"
#include "classview/chromium.h"

using kelvara::test::BoxProcess;
using kelvara::test::Chromium;

namespace {

// kelvara-cli record ... --serve 0 --bind 127.0.0.1 against a box on kelvara-box.
class ServedRecording {
public:
    // The environment points COM1 at the box, empties the other three ports and names a separate
    // USB directory, which keeps devices of the test machine out of the recording. It must be set
    // before start, as a running process no longer sees changes.
    ServedRecording(const BoxProcess& box, const QStringList& recording, const QString& file) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KELVARA_COM1", QString::fromStdString(box.Link()));
        for (const char* port : {"KELVARA_COM2", "KELVARA_COM3", "KELVARA_COM4"}) env.insert(port, "");
        env.insert("KELVARA_USB_DIR", QDir::temp().filePath("kelvara-no-usb-boxes"));
        cli.setProcessEnvironment(env);
        cli.start(KELVARA_CLI, QStringList{"record"} + recording +
                                   QStringList{"--serve", "0", "--bind", "127.0.0.1", "--output", file});
        cli.waitForStarted(10000);
    }
    ~ServedRecording() {
        // After a test that ended early the command is still running; it is killed here and waited
        // for.
        if (cli.state() == QProcess::NotRunning) return;
        cli.kill();
        cli.waitForFinished(5000);
    }
    // The first line of standard error that begins with prefix; empty after the limit.
    QString Line(const QString& prefix, int limitMs = 20000) {
        // Lines that do not match are read and dropped. Successive calls must therefore ask for
        // lines in the order the command prints them.
        QDeadlineTimer deadline(limitMs);
        while (!deadline.hasExpired()) {
            // canReadLine wants a line end. Once the process has exited, a last line without one
            // is taken as well.
            while (cli.canReadLine() || (cli.bytesAvailable() && cli.state() == QProcess::NotRunning)) {
                const QString line = QString::fromUtf8(cli.readLine()).trimmed();
                if (line.startsWith(prefix)) return line;
            }
            if (cli.state() == QProcess::NotRunning) return {};
            cli.waitForReadyRead(100);
        }
        return {};
    }
    int Interrupt() {
        // On Linux terminate sends SIGTERM, so exit code 0 means that the command handled the
        // signal and ended by itself. A crash or a wait beyond ten seconds gives -1.
        cli.terminate();
        return cli.waitForFinished(10000) && cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    }
    QProcess cli{};

private:
    // Declared after cli and so constructed after it, but before the constructor's body starts the
    // process. From then on canReadLine, readLine and bytesAvailable refer to standard error.
    struct Stderr {
        explicit Stderr(QProcess& p) { p.setReadChannel(QProcess::StandardError); }
    } stderrFirst{cli};
};

} // namespace

// The page in a real browser, served by kelvara-cli while it records a box.
class ClassViewBrowserTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Chromium> browser;
    QTemporaryDir dir;

    QString Text(const QString& session, const QString& id) {
        return browser->Evaluate(session, "document.getElementById('" + id + "').textContent").toString();
    }
    int Points(const QString& session) {
        return browser->Evaluate(session, "Number(document.getElementById('chart').dataset.points)").toInt();
    }
    // A tap at that share of the chart's width, half-way up.
    void Tap(const QString& session, double fx) {
        // The share is measured from the chart's left edge: on a chart 300 pixels wide, 0.1 taps
        // 30 pixels in.
        browser->Evaluate(session, QString("(() => { const c = document.getElementById('chart'), r = c.getBoundingClientRect();"
                                           " c.dispatchEvent(new PointerEvent('pointerdown', {clientX: r.left + r.width * %1,"
                                           " clientY: r.top + r.height / 2, bubbles: true})); })()")
                                       .arg(fx));
    }
    QByteArray FileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString Url(ServedRecording& served) {
        const QString line = served.Line("Klassenansicht: http://");
        return line.mid(QString("Klassenansicht: ").size());
    }

private slots:
    void initTestCase() {
        // A skip in initTestCase skips every test function of the class.
        if (Chromium::Program().isEmpty()) QSKIP("no Chromium on this machine");
        browser = std::make_unique<Chromium>();
        QVERIFY2(browser->Ready(), "Chromium answers on its DevTools socket");
    }
    void cleanupTestCase() { browser.reset(); }

    // Both rows run the same test; their names also become the names of the CSV file and the
    // screenshot.
    void showsTheMetersAndTheGrowingChartOfAYtRecording_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("phone");
        QTest::newRow("phone") << 390 << 844 << true;
        QTest::newRow("projector") << 1920 << 1080 << false;
    }
    void showsTheMetersAndTheGrowingChartOfAYtRecording() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, phone);
        BoxProcess box("sios");
        QVERIFY(box.Started());
        // The inputs are bytes, and the voltages expected below fit 5 V at 255: 171 · 5 / 255 =
        // 3.353, shown as 3,35, and 80 gives 1,57. The later 200 gives 3,92.
        QVERIFY(box.Command("analog 1 171"));
        QVERIFY(box.Command("analog 2 80"));
        const QString file = dir.filePath(QString("%1.csv").arg(QTest::currentDataTag()));
        ServedRecording served(box, {"yt", "--time-base", "3"}, file);
        const QString url = Url(served);
        QVERIFY2(url.contains("/?code="), "the command names the address with its code");

        const QString s = browser->Open(url, width, height, phone);
        QTRY_COMPARE_WITH_TIMEOUT(Text(s, "verbindung"), QString("verbunden"), 20000);
        QTRY_COMPARE(Text(s, "wert-a"), QString::fromUtf8("171  =  3,35 V"));
        QCOMPARE(Text(s, "wert-b"), QString::fromUtf8("80  =  1,57 V"));
        QCOMPARE(Text(s, "hardware"), QString("Hardware: SIOS an Com1."));
        QCOMPARE(Text(s, "schreiber-titel"), QString("TY-Schreiber"));
        QVERIFY(Text(s, "einstellungen").startsWith(QString::fromUtf8("Zeitbasis: 10 Sekunden · Kanal: A/B-Eingang")));
        // The count is taken while the recording runs, so more than 20 further points show that
        // the chart grows in the open page without a reload.
        const int first = Points(s);
        QVERIFY(first > 0);
        QVERIFY(box.Command("analog 1 200"));
        QTRY_VERIFY(Points(s) > first + 20);
        QTRY_COMPARE(Text(s, "wert-a"), QString::fromUtf8("200  =  3,92 V"));
        // Both values come from one script. Read in two calls, a sample could arrive in between
        // and make them differ.
        const QJsonArray both = browser->Evaluate(s, "[document.getElementById('chart').dataset.points,"
                                                     " document.getElementById('punkte').textContent]").toArray();
        QCOMPARE(both[1].toString(), both[0].toString() + " Messwerte");

        // The viewer's own cursors: two taps, the readout of both.
        Tap(s, 0.1);
        Tap(s, 0.2);
        QTRY_VERIFY(Text(s, "cursor-anzeige").contains("dt = "));
        QVERIFY(Text(s, "cursor-anzeige").contains("A: U1 = "));

        const QByteArray png = browser->Screenshot(s);
        // The PNG is in device pixels: the phone's 390 CSS pixels give 780, the projector's 1920
        // stay as they are.
        QCOMPARE(QImage::fromData(png, "PNG").width(), phone ? 2 * width : width);
        QDir().mkpath("classview-screens");
        QFile out(QString("classview-screens/%1.png").arg(QTest::currentDataTag()));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(png);

        // Once the sweep has ended, the download is the file --output wrote.
        QVERIFY(!served.Line("Klassenansicht: Aufzeichnung beendet").isEmpty());
        QTRY_VERIFY(!browser->Evaluate(s, "document.getElementById('download').classList.contains('aus')").toBool());
        QTRY_VERIFY(Text(s, "einstellungen").endsWith("beendet"));
        // Seven of the file's line ends do not belong to samples: 1007 of them would mean 1000
        // points.
        QCOMPARE(Points(s), static_cast<int>(FileBytes(file).count("\r\n")) - 7);
        // fetch returns a promise, which Evaluate waits for, so the text of the download arrives
        // as a plain string.
        const QString got = browser->Evaluate(s, "fetch(document.getElementById('download').href).then(r => r.text())").toString();
        QCOMPARE(got.toUtf8(), FileBytes(file));
        QCOMPARE(served.Interrupt(), 0);
    }

    void showsTheInputLampsOfABitRecording() {
        BoxProcess box("sios");
        QVERIFY(box.Started());
        // 129 is 128 + 1, so bits 7 and 0 are set and two lamps must be lit.
        QVERIFY(box.Command("inputs 129"));
        ServedRecording served(box, {"bit", "--time-base", "1"}, dir.filePath("bit.csv"));
        const QString s = browser->Open(Url(served), 800, 600, false);
        QTRY_COMPARE_WITH_TIMEOUT(Text(s, "eingangsbyte"), QString("129"), 20000);
        // querySelectorAll lists elements in document order, so the expected string also fixes
        // that lamp 7 comes before lamp 0.
        const QString lit = browser->Evaluate(s, "[...document.querySelectorAll('.lampe.an')].map(l => l.id).join(' ')").toString();
        QCOMPARE(lit, QString("ein-7 ein-0"));
        QCOMPARE(Text(s, "ausgangsbyte"), QString("0"));
        QCOMPARE(Text(s, "schreiber-titel"), QString("Bit-Schreiber"));
        QTRY_VERIFY(Points(s) > 10);
        QCOMPARE(served.Interrupt(), 0);
    }
};

QTEST_GUILESS_MAIN(ClassViewBrowserTest)
#include "class_view_browser_test.moc"
