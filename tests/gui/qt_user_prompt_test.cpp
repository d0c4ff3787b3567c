/*
 * Puts a real message box on the screen and answers it from a timer, then checks the result of
 * AskYesNo together with what the box showed. A second test sends key events to a window and asks
 * CtrlHeld after each. Both need a live QWidget, which is handed to the prompt as a pointer and
 * declared before it, so that it outlives the prompt.
 */
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include "app/seams/qt_user_prompt.h"

using namespace kelvara::gui;

class QtUserPromptTest : public QObject {
    Q_OBJECT
private slots:
    void askShowsTheQuestionWithItsCaptionAndGivesTheButtonPressed_data() {
        QTest::addColumn<QMessageBox::StandardButton>("button");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << QMessageBox::Yes << true;
        QTest::newRow("No") << QMessageBox::No << false;
    }

    void askShowsTheQuestionWithItsCaptionAndGivesTheButtonPressed() {
        QFETCH(QMessageBox::StandardButton, button);
        QFETCH(bool, yes);
        QWidget window;
        window.show();
        QtUserPrompt prompt(&window);
        QString title, text, yesText, noText;
        bool modal = false;
        int width = 0;
        // Must be set before AskYesNo, which does not return until the box is answered. The timer
        // fires in the event loop that runs while the box is open, and the click on its button
        // lets the call return. Findings are copied out here because the box may be gone
        // afterwards.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            modal = box->isModal();
            width = box->width();
            yesText = box->button(QMessageBox::Yes)->text();
            noText = box->button(QMessageBox::No)->text();
            box->button(button)->click();
        });
        // The literal is split because a hex escape takes in every hex digit after it: unsplit,
        // the b and e that follow would join \xDC. That single byte has to reach the box as the
        // letter Ü.
        QCOMPARE(prompt.AskYesNo("\xDC" "bernehmen?", "CompuLAB-USB#3"), yes);
        QCOMPARE(title, QString("CompuLAB-USB#3"));
        // Wide enough for the caption beside the title bar's buttons.
        QVERIFY2(width >= QFontMetrics(QApplication::font()).horizontalAdvance(title) + 120, qPrintable(QString::number(width)));
        QCOMPARE(text, QString("Übernehmen?"));
        QVERIFY(modal);
        QCOMPARE(yesText, QString("&Ja"));
        QCOMPARE(noText, QString("&Nein"));
    }

    void ctrlIsHeldFromItsPressUntilItsRelease() {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QtUserPrompt prompt(&window);
        QVERIFY(!prompt.CtrlHeld());
        QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(prompt.CtrlHeld());
        QTest::keyRelease(&window, Qt::Key_Control, Qt::NoModifier);
        QVERIFY(!prompt.CtrlHeld());
    }
};

QTEST_MAIN(QtUserPromptTest)
#include "qt_user_prompt_test.moc"
