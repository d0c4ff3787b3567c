#pragma once
#include <QWidget>

namespace kelvara::gui {

class TRxLabel;

// Page "Kelvara": the title and the version label that opens the maker's web page.
class AboutPage : public QWidget {
    Q_OBJECT
public:
    explicit AboutPage(QWidget* parent = nullptr);

    TRxLabel* RxLabel1 = nullptr;
    TRxLabel* RxLabel2 = nullptr;
};

} // namespace kelvara::gui
