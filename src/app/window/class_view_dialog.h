#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace kelvara::gui {

class ClassViewHost;

// "Klassenansicht ...": starts and stops the class view on a port and network interface
// of the user's choice, and shows its address with the join code as text and as a QR
// code, also full screen for the back of the room.
class ClassViewDialog : public QDialog {
    Q_OBJECT
public:
    ClassViewDialog(ClassViewHost& host, QWidget* parent);

    QSpinBox* port = nullptr;
    QComboBox* address = nullptr;
    QPushButton* startStop = nullptr;
    QPushButton* large = nullptr;
    QLabel* url = nullptr;
    QLabel* qr = nullptr;
    QLabel* viewers = nullptr;

    void StartStopClick();
    void ShowLarge();

private:
    void ShowState();

    ClassViewHost& host;
};

// The QR code of a text as a picture, each module at least pixelsPerModule wide, with
// the quiet zone around it.
QPixmap QrPixmap(const QString& text, int pixelsPerModule);

} // namespace kelvara::gui
