#pragma once
#include <QWidget>

namespace kelvara::gui {

// Page "Kelvara": the title and the version label that opens the maker's web page.
class AboutPage : public QWidget {
    Q_OBJECT
public:
    explicit AboutPage(QWidget* parent = nullptr);
};

} // namespace kelvara::gui
