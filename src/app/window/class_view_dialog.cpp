/*
 * Lets the user run the class view and shows how to reach it. The dialog keeps no running state of
 * its own: ShowState asks the host and sets the texts, the code and the enabled controls from the
 * answer, once at construction, after a click on the start button and whenever the host emits
 * viewersChanged. QrPixmap draws the code both for the dialog and for the full-screen LargeView,
 * each with its own module size.
 */
#include "app/window/class_view_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/window/class_view_host.h"
#include "classview/class_view.h"
#include "classview/qr_code.h"

namespace kelvara::gui {

namespace {

constexpr int kDefaultPort = 8020;
// Light modules left free on each side of the code. LargeView counts them too when it works out
// the module size, so that the whole picture fits the side it chose.
constexpr int kQuietModules = 4;

// The address and its code full screen; any key or click closes it.
class LargeView : public QWidget {
public:
    LargeView(const QString& text, QWidget* parent) : QWidget(parent, Qt::Window) {
        setObjectName("KlassenansichtGross");
        setWindowTitle(QString::fromUtf8("Klassenansicht"));
        // Nobody keeps a pointer to the view, so it deletes itself on closing; otherwise closed
        // views would pile up until the dialog goes.
        setAttribute(Qt::WA_DeleteOnClose);
        setStyleSheet("background: white; color: black;");
        auto* layout = new QVBoxLayout(this);
        // The parent's screen comes first, so that on a desktop with several screens the sizes fit
        // the one the dialog is on.
        const QSize screen = (parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())->size();
        const QrCode code = MakeQrCode(text.toStdString());
        // Three quarters of the shorter side leave room for the line of text. On 1920x1080 that is
        // 810 pixels; a code of 25 modules is 33 with its margins, which gives 810 / 33 = 24
        // pixels a module.
        const int side = std::min(screen.width(), screen.height()) * 3 / 4;
        auto* picture = new QLabel(this);
        picture->setAlignment(Qt::AlignCenter);
        // A size of 0 means there is no code; the picture then stays empty and the address is
        // still shown as text.
        if (code.size > 0) picture->setPixmap(QrPixmap(text, std::max(4, side / (code.size + 2 * kQuietModules))));
        auto* line = new QLabel(text, this);
        line->setAlignment(Qt::AlignCenter);
        QFont f = line->font();
        // 45 pixels on a screen 1080 high; the lower limit of 24 takes over below a height of 576.
        f.setPixelSize(std::max(24, screen.height() / 24));
        f.setBold(true);
        line->setFont(f);
        layout->addWidget(picture, 1);
        layout->addWidget(line);
    }

protected:
    void keyPressEvent(QKeyEvent*) override { close(); }
    void mousePressEvent(QMouseEvent*) override { close(); }
};

} // namespace

// The pixels are those of one module, not of the picture: 25 modules at 6 pixels give (25 + 2 * 4)
// * 6 = 198 pixels a side. A text that yields no code gives a null pixmap.
QPixmap QrPixmap(const QString& text, int pixels) {
    const QrCode code = MakeQrCode(text.toStdString());
    if (code.size == 0) return {};
    const int side = (code.size + 2 * kQuietModules) * pixels;
    QPixmap picture(side, side);
    // A new pixmap's contents are undefined, so it must be filled before drawing. The loop paints
    // dark modules only; light ones and the margin are this white.
    picture.fill(Qt::white);
    QPainter p(&picture);
    for (int y = 0; y < code.size; ++y)
        for (int x = 0; x < code.size; ++x)
            if (code.Dark(x, y))
                p.fillRect((x + kQuietModules) * pixels, (y + kQuietModules) * pixels, pixels, pixels, Qt::black);
    return picture;
}

ClassViewDialog::ClassViewDialog(ClassViewHost& h, QWidget* parent) : QDialog(parent), host(h) {
    setObjectName("Klassenansicht");
    setWindowTitle(QString::fromUtf8("Klassenansicht"));
    port = new QSpinBox(this);
    port->setObjectName("KlassenansichtPort");
    port->setRange(1, 65535);
    port->setValue(kDefaultPort);
    address = new QComboBox(this);
    address->setObjectName("KlassenansichtAdresse");
    // The list is made once, here: a network that comes up later appears only in a newly built
    // dialog.
    for (const std::string& a : ClassViewAddresses()) address->addItem(QString::fromStdString(a));
    startStop = new QPushButton(this);
    startStop->setObjectName("KlassenansichtStart");
    large = new QPushButton(QString::fromUtf8("Groß anzeigen"), this);
    large->setObjectName("KlassenansichtGrossAnzeigen");
    url = new QLabel(this);
    url->setObjectName("KlassenansichtAdresseText");
    url->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont big = url->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    url->setFont(big);
    qr = new QLabel(this);
    qr->setObjectName("KlassenansichtQr");
    qr->setAlignment(Qt::AlignCenter);
    viewers = new QLabel(this);
    viewers->setObjectName("KlassenansichtZuschauer");
    auto* close = new QPushButton(QString::fromUtf8("Schließen"), this);

    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8("Netzwerk:"), address);
    form->addRow(QString::fromUtf8("Port:"), port);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startStop);
    buttons->addWidget(large);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(url);
    layout->addWidget(qr, 1);
    layout->addWidget(viewers);
    layout->addLayout(buttons);

    connect(startStop, &QPushButton::clicked, this, &ClassViewDialog::StartStopClick);
    connect(large, &QPushButton::clicked, this, &ClassViewDialog::ShowLarge);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // ShowState takes no argument, so Qt drops the signal's count and ShowState asks the host for
    // it.
    connect(&host, &ClassViewHost::viewersChanged, this, &ClassViewDialog::ShowState);
    // The view may already be running when the dialog is built, so the first state comes from the
    // host as well.
    ShowState();
}

// One button does both; the host's state at the moment of the click decides which. A failed start
// leaves the host stopped, and the button goes on offering the start.
void ClassViewDialog::StartStopClick() {
    if (host.Running()) {
        host.Stop();
    } else if (const Status s = host.Start(address->currentText(), port->value()); !s) {
        QMessageBox::warning(this, QString::fromUtf8("Klassenansicht"),
                             QString::fromUtf8("Die Klassenansicht kann nicht starten: %1.").arg(QString::fromUtf8(s.reason())));
    }
    ShowState();
}

void ClassViewDialog::ShowLarge() {
    // The button is disabled while the view is off, but this method is public and would otherwise
    // show an empty address.
    if (!host.Running()) return;
    auto* view = new LargeView(host.Url(), this);
    view->showFullScreen();
}

void ClassViewDialog::ShowState() {
    const bool on = host.Running();
    startStop->setText(on ? QString::fromUtf8("Beenden") : QString::fromUtf8("Starten"));
    // Port and network are read only by a start, so they are locked while the view runs: a change
    // would have no effect on it.
    port->setEnabled(!on);
    address->setEnabled(!on);
    large->setEnabled(on);
    url->setText(on ? host.Url() : QString::fromUtf8("Die Klassenansicht ist aus."));
    // The null pixmap clears the old code, which would lead to a server that has ended.
    qr->setPixmap(on ? QrPixmap(host.Url(), 6) : QPixmap());
    viewers->setText(on ? QString::fromUtf8("%1 verbunden").arg(host.Viewers()) : QString());
}

} // namespace kelvara::gui
