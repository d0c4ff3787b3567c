// A bare Qt window of the main window's first size whose 10 ms precise timer does
// nothing: what an idle window with the input/output page's poll costs before the poll
// does any work. Started by idle_cpu_bench.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(443, 342);
    window.show();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [] {});
    timer.start();
    return QApplication::exec();
}
