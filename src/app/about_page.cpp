/*
 * Builds a page that holds one centred three-line title, a child label that Qt frees with the
 * page.
 */
#include "app/about_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelvara::gui {

AboutPage::AboutPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("Turbo\nKelvara\n2000", this);
    title->setObjectName("RxLabel1");
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title, 1);
}

} // namespace kelvara::gui
