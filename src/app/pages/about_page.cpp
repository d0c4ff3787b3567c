/*
 * Lays out the page once, in the constructor: the title at the top, the version label at the
 * bottom and a stretch between them. The page is the parent of both labels and deletes them.
 */
#include "app/pages/about_page.h"

#include <QVBoxLayout>

#include "app/pages/app_font.h"
#include "widgets/qt_surface.h"
#include "widgets/rx_label.h"

namespace kelvara::gui {

AboutPage::AboutPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    RxLabel1 = new TRxLabel("Turbo\r\nKelvara\r\n2000", this);
    RxLabel1->setObjectName("RxLabel1");
    // With no margins and no spacing, the fixed heights add up to 222 + 40 = 262 pixels; whatever
    // the page has beyond that goes to the stretch.
    RxLabel1->setFixedHeight(222);
    RxLabel1->setAlignment(Qt::AlignCenter);
    RxLabel1->setFont(TitleFont());
    RxLabel1->setTextColor(ToQColor(clActiveCaption));
    RxLabel1->setShadowColor(ToQColor(clBtnShadow));
    RxLabel1->setShadowSize(3);
    RxLabel1->setTransparent(true);
    layout->addWidget(RxLabel1);
    layout->addStretch(1);

    RxLabel2 = new TRxLabel(QString("Version 1.20  USB && RS232\r\n") + KELVARA_MAKER_NOTICE, this);
    RxLabel2->setObjectName("RxLabel2");
    RxLabel2->setFixedHeight(40);
    RxLabel2->setAlignment(Qt::AlignCenter);
    // A copy of the page's font, so the underline stays with this label.
    QFont link = font();
    link.setUnderline(true);
    RxLabel2->setFont(link);
    RxLabel2->setTextColor(ToQColor(clNavy));
    RxLabel2->setShadowSize(0);
    RxLabel2->setTransparent(true);
    RxLabel2->setCursor(Qt::PointingHandCursor);
    RxLabel2->setFocusPolicy(Qt::StrongFocus); // the web page from the keyboard too
    layout->addWidget(RxLabel2);
}

} // namespace kelvara::gui
