/*
 * Binds the window's keys to the same tab change and runner calls for as long as the window lives,
 * since each shortcut is its child.
 */
#include "app/window/window_shortcuts.h"

#include <QShortcut>
#include <QTabWidget>

#include "app/window/main_window.h"
#include "app/pages/run_tab.h"
#include "app/window/window_page.h"

namespace kelvara::gui {

void AddWindowShortcuts(TForm1& form) {
    QTabWidget* pages = form.PageControl1;
    for (const WindowPage page : AllPages) {
        const int tab = TabIndex(page);
        // Qt's digit keys have consecutive codes: tab 0 gets Ctrl+1, tab 5 Ctrl+6.
        auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + tab)), &form);
        // The tab's own change, so that PageControl1Change runs as for a click.
        QObject::connect(key, &QShortcut::activated, pages, [pages, tab] { pages->setCurrentIndex(tab); });
    }
    RunTab* run = form.runTab();
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F5), &form), &QShortcut::activated, run, [run] {
        // The runner is asked for at each press, as there may be none at that moment.
        if (Runner* runner = run->runner()) runner->Start();
    });
    QObject::connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5), &form), &QShortcut::activated, run, [run] {
        if (Runner* runner = run->runner()) runner->Stop();
    });
}

} // namespace kelvara::gui
