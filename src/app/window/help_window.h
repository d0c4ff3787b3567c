#pragma once
#include <QWidget>

class QTabWidget;
class QTextBrowser;

namespace kelvara::gui {

// The German help, a window of its own beside the main window; its text is shipped with
// the program.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);

    // Shows the window, raised, with the section of that anchor at the top.
    void ShowSection(const QString& anchor);

    QTextBrowser* Text() const { return text; }

    // The section that explains the main window's page at that index.
    static QString SectionOfPage(int index);

private:
    void KeepOnScreen();
    QTextBrowser* text;
};

// F1 on the window opens the help at the section of the page the tabs show.
void InstallHelp(QWidget& window, QTabWidget& pages);

} // namespace kelvara::gui
