#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include <functional>
#include <vector>

#include "app/charts/diagram_widget.h"
#include "classview/recorder_view.h"
#include "classview/view_board.h"
#include "common/result.h"

namespace kelvara {
class ClassView;
}

namespace kelvara::gui {

class IoPage;
class MeasurementFiles;
class RecorderPage;
class Station;

// One recorder page as the class view copies it: its settings, its kept samples in counts.
struct MirroredRecorder {
    RecorderPage* page = nullptr;
    std::function<ViewRecording()> recording;
    std::function<ViewSample(int index)> sample;
};
template <class Page>
MirroredRecorder MirrorOf(Page& page) {
    return {&page, [&page] { return RecordingOf(page.recorder(), page.Chart()->diagram()); },
            [&page](int i) { return SampleOf(page.recorder(), i); }};
}

// The window's class view: the server, and the copy of what the pages show that it
// serves, made every 20 ms while it runs. Off until started; nothing of it runs before.
class ClassViewHost : public QObject {
    Q_OBJECT
public:
    ClassViewHost(Station& station, IoPage& io, MeasurementFiles& files, std::vector<MirroredRecorder> recorders,
                  QObject* parent);
    ~ClassViewHost() override;

    Status Start(const QString& address, int port);
    void Stop();
    bool Running() const;
    QString Url() const;
    int Viewers() const;

signals:
    // On the main thread, when a viewer comes or goes, and when the view starts or stops.
    void viewersChanged(int viewers);

private:
    void Feed();
    void Publish(const MirroredRecorder& r);

    Station& station;
    IoPage& io;
    MeasurementFiles& files;
    std::vector<MirroredRecorder> recorders;
    ViewBoard board;
    std::unique_ptr<ClassView> view;
    QTimer pace;
    // The recorder the board shows, and what of it the board has.
    int shown = -1;
    int sent = 0;
    bool wasRunning = false;
    std::vector<bool> running;
};

} // namespace kelvara::gui
