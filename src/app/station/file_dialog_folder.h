#pragma once
#include <QString>

namespace kelvara::gui {

// Where the window's file dialogs start: the folder of the last file opened or saved in
// this run (program or measurement), else the user's documents folder, else home.
class FileDialogFolder {
public:
    QString Start() const;
    void Remember(const QString& file);

private:
    QString last;
};

} // namespace kelvara::gui
