#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/pages/app_font.h"
#include "app/files/file_names.h"
#include "app/window/command_line.h"
#include "app/files/file_size_signal.h"
#include "app/window/chart_export.h"
#include "app/window/main_window.h"
#include "app/window/measurement_hooks.h"
#include "app/window/window_zoom.h"
#include "common/clock.h"
#include "app/window/qt_translation.h"

namespace {

bool DisplayAvailable() {
#if defined(Q_OS_LINUX)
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
    if (const auto exitCode = kelvara::gui::HandleInfoOptions(argc, argv)) return *exitCode;
    // A wrong --versuch is told before anything needs a display.
    QStringList words;
    for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    const auto experiment = kelvara::gui::ExperimentOfArguments(words);
    if (!experiment) {
        std::fprintf(stderr, "kelvara: %s\n", experiment.reason());
        return 2;
    }
    kelvara::gui::IgnoreFileSizeSignal();
    if (kelvara::gui::IsChartExport(argc, argv)) {
        // For scripts and reports: no display needed, whatever the session has.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        QApplication::setApplicationName("Turbo Kelvara 2000");
        kelvara::gui::SetApplicationFont();
        kelvara::gui::InstallQtGermanTranslation(); // Qt's reasons of a failure, as the window gives them
        return kelvara::gui::ExportChart(argc, argv);
    }
    if (!DisplayAvailable()) {
        // Qt's own options are known only to Qt; a long option of ours is judged here too.
        QStringList beforeEnd;
        for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) beforeEnd << QString::fromLocal8Bit(argv[i]);
        QStringList longOnes;
        for (const QString& word : kelvara::gui::WithoutExperimentOptions(beforeEnd))
            if (word.startsWith(QStringLiteral("--"))) longOnes << word;
        if (const auto files = kelvara::gui::CommandLineFiles(longOnes); !files) {
            std::fprintf(stderr, "kelvara: %s\n", files.message().c_str());
            return 2;
        }
        std::fprintf(stderr,
                     "kelvara: Kein Bildschirm gefunden (DISPLAY ist nicht gesetzt).\n"
                     "Starten Sie das Programm in einer grafischen Sitzung, oder unter Xvfb:\n"
                     "  xvfb-run -a kelvara\n"
                     "Die Tests laufen ohne Bildschirm: scripts/test.sh\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Turbo Kelvara 2000");
    // Docks and task bars find the menu entry of the window by it (kelvara.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvara"));
    kelvara::gui::SetApplicationFont();
    kelvara::gui::InstallQtGermanTranslation();

    // What QApplication has left of the arguments: its own options are taken, and the
    // experiment's were read above.
    const kelvara::Result<QStringList> args = kelvara::gui::CommandLineFiles(
        kelvara::gui::WithoutExperimentOptions(kelvara::gui::CommandLineArguments(argc, argv)));
    if (!args) {
        std::fprintf(stderr, "kelvara: %s\n", args.message().c_str());
        return 2;
    }

    kelvara::SteadyClock clock;
    kelvara::gui::TForm1 form(clock, *args);
    form.SetSearchAfterFirstFrame(true);
    if (*experiment) form.StartWithExperiment(**experiment);
    form.windowZoom().ApplyRemembered();
    form.show();
    kelvara::gui::ApplyMeasurementHooks(form);
    return QApplication::exec();
}
