/*
 * Runs a dialog modally, then closes leftover completion lists and restores the focus before it
 * returns the dialog's answer.
 */
#include "app/files/exec_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace kelvara::gui {

int ExecDialog(QDialog& dialog) {
    // A QPointer, because the control may be destroyed while the dialog runs; it then reads null
    // and no focus is set.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const int answer = dialog.exec();
    for (QCompleter* completer : dialog.findChildren<QCompleter*>())
        if (QAbstractItemView* list = completer->popup(); list && list->isVisible()) list->hide();
    if (focused) {
        focused->activateWindow();
        focused->setFocus(Qt::OtherFocusReason);
    }
    return answer;
}

} // namespace kelvara::gui
