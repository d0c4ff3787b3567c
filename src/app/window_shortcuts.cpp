/*
 * Binds the window's keys to shortcuts parented to the form. The tabs are counted and the run tab
 * is fetched once, so both must exist before the call.
 */
#include "app/window_shortcuts.h"

#include <QShortcut>
#include <QTabWidget>

#include "app/main_window.h"
#include "app/run_tab.h"

namespace kelvara::gui {

void AddWindowShortcuts(TForm1& form) {
    QTabWidget* pages = form.PageControl1;
    // Key codes follow the digits: i = 5 gives Ctrl+6, and i = 8 the last, Ctrl+9.
    for (int i = 0; i < pages->count() && i < 9; ++i) {
        auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), &form);
        // The tab's own change, so that PageControl1Change runs as for a click.
        QObject::connect(key, &QShortcut::activated, pages, [pages, i] { pages->setCurrentIndex(i); });
    }
    RunTab* run = form.runTab();
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F5), &form), &QShortcut::activated, run, [run] {
        // Looked up at each press, since the runner is created later than its tab.
        if (Runner* runner = run->runner()) runner->Start();
    });
    QObject::connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5), &form), &QShortcut::activated, run, [run] {
        if (Runner* runner = run->runner()) runner->Stop();
    });
}

} // namespace kelvara::gui
