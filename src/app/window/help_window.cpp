#include "app/window/help_window.h"

#include <QScreen>
#include <algorithm>

#include <QPointer>
#include <QShortcut>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <array>

#include "app/window/window_page.h"

namespace kelvara::gui {

namespace {

// In the order of the window's pages.
constexpr std::array<const char*, PageCount> pageSections{"kelvara",      "ein-ausgaenge", "ty-schreiber",
                                                  "xy-schreiber", "bit-schreiber", "programm"};

} // namespace

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("HelpWindow");
    setWindowTitle("Hilfe zu Turbo Kelvara 2000");
    resize(560, 460);
    text = new QTextBrowser(this);
    text->setObjectName("HelpText");
    text->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);
}

QString HelpWindow::SectionOfPage(int index) {
    WindowPage page;
    if (!PageOfTab(index, page)) return "start";
    return pageSections[static_cast<size_t>(TabIndex(page))];
}

void HelpWindow::KeepOnScreen() {
    const QScreen* s = parentWidget() ? parentWidget()->screen() : screen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    // The frame is known only once the window is shown: fitted again then.
    const QSize room = area.size() - (frameGeometry().size() - size());
    if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room));
    if (!area.contains(frameGeometry()))
        move(std::max(area.left(), std::min(x(), area.right() + 1 - frameGeometry().width())),
             std::max(area.top(), std::min(y(), area.bottom() + 1 - frameGeometry().height())));
}

void HelpWindow::ShowSection(const QString& anchor) {
    // On a zoomed projector the help stays on the screen; its text scrolls instead.
    KeepOnScreen();
    show();
    KeepOnScreen();
    raise();
    activateWindow();
    QUrl url("qrc:/help/hilfe.html");
    url.setFragment(anchor);
    // The same page again would not scroll back to a section the reader left.
    if (text->source().adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment)) {
        text->scrollToAnchor(anchor);
        return;
    }
    text->setSource(url);
}

void InstallHelp(QWidget& window, QTabWidget& pages) {
    auto* f1 = new QShortcut(QKeySequence::HelpContents, &window);
    f1->setObjectName("HelpShortcut");
    QObject::connect(f1, &QShortcut::activated, &window, [&window, &pages, help = QPointer<HelpWindow>()]() mutable {
        if (!help) help = new HelpWindow(&window);
        help->ShowSection(HelpWindow::SectionOfPage(pages.currentIndex()));
    });
}

} // namespace kelvara::gui
