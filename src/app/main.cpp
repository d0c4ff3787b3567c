/*
 * Runs either a chart export or the window. The export is tested for first because it draws on
 * Qt's offscreen platform and must work without a display; its result is the exit code. The window
 * comes after a display check, since QApplication would abort the process without a screen.
 */
#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "app/app_font.h"
#include "app/chart_export.h"
#include "app/main_window.h"
#include "app/measurement_hooks.h"
#include "common/clock.h"

namespace {

bool DisplayAvailable() {
#if defined(Q_OS_LINUX)
    // A platform chosen by the user counts as enough, even with no DISPLAY; a variable that is set
    // but empty counts as unset.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
#else
    return true;
#endif
}

} // namespace

int main(int argc, char** argv) {
    if (kelvara::gui::IsChartExport(argc, argv)) {
        // For scripts and reports: no display needed, whatever the session has.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        QApplication::setApplicationName("Turbo Kelvara 2000");
        kelvara::gui::SetApplicationFont();
        return kelvara::gui::ExportChart(argc, argv);
    }
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "kelvara: Kein Bildschirm gefunden (DISPLAY ist nicht gesetzt).\n"
                     "Starten Sie das Programm in einer grafischen Sitzung, oder unter Xvfb:\n"
                     "  xvfb-run -a kelvara\n"
                     "Die Tests laufen ohne Bildschirm: scripts/test.sh\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Turbo Kelvara 2000");
    kelvara::gui::SetApplicationFont();

    QStringList args = QApplication::arguments();
    args.removeFirst();

    // Declared before the form, which keeps a reference to it, and so destroyed after it.
    kelvara::SteadyClock clock;
    kelvara::gui::TForm1 form(clock, args);
    form.SetSearchAfterFirstFrame(true);
    form.show();
    kelvara::gui::ApplyMeasurementHooks(form);
    return QApplication::exec();
}
