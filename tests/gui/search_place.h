#pragma once
// Where the window's search looks, and a user who answers its questions.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "integration/box_process.h"

namespace kelvara::test {

// An empty USB folder and no COM port, unless a test leads one to a box.
class SearchPlace {
public:
    SearchPlace() {
        char name[] = "/tmp/kelvara-window-search-XXXXXX";
        dir = ::mkdtemp(name);
        ::setenv("KELVARA_USB_DIR", dir.c_str(), 1);
        for (int n = 1; n <= 4; ++n) SetPort(n, "");
    }
    ~SearchPlace() { std::filesystem::remove_all(dir); }
    static void SetPort(int n, const std::string& path) {
        ::setenv(("KELVARA_COM" + std::to_string(n)).c_str(), path.c_str(), 1);
    }
    std::string dir;
};

// Answers the search's questions as they come up, and remembers their captions.
class Answerer : public QObject {
public:
    explicit Answerer(QList<QMessageBox::StandardButton> answers) : replies(std::move(answers)) {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || replies.isEmpty()) return;
            asked << box->windowTitle() + ": " + box->text();
            box->button(replies.takeFirst())->click();
        });
        timer.start();
    }
    QStringList asked;

private:
    QList<QMessageBox::StandardButton> replies;
    QTimer timer;
};

// A SIOS on COM1 and a Camface on COM2: two finds to be asked about while Ctrl is held.
struct SiosAndCamface {
    BoxProcess sios{"sios"};
    BoxProcess camface{"camface"};
    SiosAndCamface() {
        SearchPlace::SetPort(1, sios.Link());
        SearchPlace::SetPort(2, camface.Link());
    }
    bool Started() const { return sios.Started() && camface.Started(); }
};

} // namespace kelvara::test
