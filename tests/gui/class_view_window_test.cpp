#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QtTest>

#include "app/pages/yt_page.h"
#include "app/window/class_view_dialog.h"
#include "app/window/class_view_host.h"
#include "app/window/main_window.h"
#include "classview/view_client.h"
#include "doubles/fake_clock.h"
#include "widgets/rx_switch.h"

using namespace kelvara;
using namespace kelvara::gui;
using kelvara::test::Viewer;

namespace {

// The TCP ports this process listens on, as `ss -ltnp` tells them.
QStringList ListeningPortsOfThisProcess() {
    QProcess ss;
    ss.start("ss", {"-ltnpH"});
    // When ss fails to start or to finish in time, the list is not empty, so a comparison with the
    // empty list fails instead of passing as "no port open".
    if (!ss.waitForFinished(10000)) return {"(ss did not answer)"};
    QStringList mine;
    // The comma belongs to the pattern: without it, process 12 would also match the lines of
    // process 123.
    const QString me = QString("pid=%1,").arg(QCoreApplication::applicationPid());
    for (const QString& line : QString::fromLocal8Bit(ss.readAllStandardOutput()).split('\n'))
        if (line.contains(me)) mine << line.simplified().split(' ').value(3);
    // simplified() shrinks the padding between the columns to single spaces, so field 3 is the
    // local address with its port, after the state and the two queue sizes.
    return mine;
}

// A port free just now on the loopback address.
int FreePort() {
    QTcpServer probe;
    // Port 0 lets the system pick a free port. The probe closes when it goes out of scope, which
    // leaves the number for the caller to listen on.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool Contains(const QStringList& messages, const QString& part) {
    for (const QString& m : messages)
        if (m.contains(part)) return true;
    return false;
}

} // namespace

class ClassViewWindowTest : public QObject {
    Q_OBJECT
private slots:
    void isOffAtStartWithNoPortOpen() {
        if (QStandardPaths::findExecutable("ss").isEmpty()) QSKIP("no ss on this machine");
        SteadyClock clock;
        TForm1 form(clock, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(ListeningPortsOfThisProcess(), QStringList{});
        QVERIFY(!form.classView().Running());
        QCOMPARE(form.StatusLine(), QString("Hardware: Keine, Simulation"));
        // And the check sees a port once one is open.
        QVERIFY(form.classView().Start("127.0.0.1", FreePort()).ok());
        // This proves the empty results are meaningful: the same search does find the port of a
        // running view.
        QCOMPARE(ListeningPortsOfThisProcess().size(), 1);
        form.classView().Stop();
        // No event loop turn lies between Stop and this check, so the listener has to be closed by
        // the time Stop returns.
        QCOMPARE(ListeningPortsOfThisProcess(), QStringList{});
    }

    void theDialogStartsTheViewAndTheStatusLineCountsTheViewers() {
        SteadyClock clock;
        TForm1 form(clock, {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The handler is called directly, without opening the menu, so that the entries are up to
        // date before the last one is looked up.
        form.PopupMenu3Popup();
        QAction* entry = form.PopupMenu3->actions().last();
        QCOMPARE(entry->text(), QString("Klassenansicht ..."));
        entry->trigger();
        ClassViewDialog* dialog = form.classViewDialog();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->port->value(), 8020);
        QVERIFY(dialog->address->count() > 0);
        // The enlarging button is disabled before the start; it is clicked further down, while the
        // view runs.
        QVERIFY(!dialog->large->isEnabled());
        // The tests stay on the loopback address.
        dialog->address->setCurrentText("127.0.0.1");
        QCOMPARE(dialog->address->currentText(), QString("127.0.0.1"));
        const int port = FreePort();
        dialog->port->setValue(port);
        dialog->startStop->click();
        QVERIFY(form.classView().Running());
        QCOMPARE(dialog->startStop->text(), QString("Beenden"));
        const QString url = form.classView().Url();
        QVERIFY(url.startsWith(QString("http://127.0.0.1:%1/?code=").arg(port)));
        QCOMPARE(dialog->url->text(), url);
        QVERIFY(dialog->qr->pixmap().width() >= 29 * 6);
        QCOMPARE(form.StatusLine(), QString::fromUtf8("Hardware: Keine, Simulation – Klassenansicht: 0 verbunden"));

        // The 5 skips the letters of "code=". The rest of the address is taken as the code, so the
        // code has to be its last part.
        const QString code = url.mid(url.indexOf("code=") + 5);
        Viewer viewer(static_cast<quint16>(port), code);
        QTRY_COMPARE(form.StatusLine(), QString::fromUtf8("Hardware: Keine, Simulation – Klassenansicht: 1 verbunden"));
        QTRY_VERIFY(Contains(viewer.messages, "\"hw\":\"Hardware: Keine, Simulation\""));

        // A recording shows as it grows.
        form.PageControl1->setCurrentIndex(TabIndex(WindowPage::YtRecorder)); // as a click on the tab: the poll rests
        form.ytPage()->ytswitch->setStateOn(true);
        QTRY_VERIFY(Contains(viewer.messages, "\"kind\":\"yt\""));
        QTRY_VERIFY(Contains(viewer.messages, "\"samples\":{\"from\":0"));

        // What a viewer sends changes nothing in the window; it is dropped.
        const int outputs = form.station().device().GetDigitalOutputs();
        viewer.socket.sendTextMessage("{\"out\":255,\"start\":\"bit\"}");
        QTRY_VERIFY(viewer.closed);
        QTRY_COMPARE(form.StatusLine(), QString::fromUtf8("Hardware: Keine, Simulation – Klassenansicht: 0 verbunden"));
        QCOMPARE(form.station().device().GetDigitalOutputs(), outputs);
        // The recording still runs: dropping a viewer must not stop what the window itself is
        // doing.
        QVERIFY(form.ytPage()->ytswitch->StateOn());

        dialog->large->click();
        QWidget* large = dialog->findChild<QWidget*>("KlassenansichtGross");
        QVERIFY(large && large->isVisible());
        large->close();

        dialog->startStop->click();
        QVERIFY(!form.classView().Running());
        QCOMPARE(form.StatusLine(), QString("Hardware: Keine, Simulation"));
    }

    void closingTheWindowEndsEveryConnection() {
        SteadyClock clock;
        TForm1 form(clock, {});
        form.show();
        const int port = FreePort();
        QVERIFY(form.classView().Start("127.0.0.1", port).ok());
        const QString url = form.classView().Url();
        Viewer viewer(static_cast<quint16>(port), url.mid(url.indexOf("code=") + 5));
        QTRY_VERIFY(viewer.connected);
        // Stop is not called here. Closing the window has to end the view and, with it, the
        // viewer's connection.
        form.close();
        QTRY_VERIFY(viewer.closed);
        QVERIFY(!form.classView().Running());
    }
};

QTEST_MAIN(ClassViewWindowTest)
#include "class_view_window_test.moc"
