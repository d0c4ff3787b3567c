/*
 * Picks a starting folder from three candidates, falling through when one is missing.
 */
#include "app/station/file_dialog_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kelvara::gui {

QString FileDialogFolder::Start() const {
    // Checked at every call, since the folder may have been removed meanwhile.
    if (!last.isEmpty() && QDir(last).exists()) return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists()) return documents;
    return QDir::homePath();
}

void FileDialogFolder::Remember(const QString& file) { last = QFileInfo(file).absolutePath(); }

} // namespace kelvara::gui
