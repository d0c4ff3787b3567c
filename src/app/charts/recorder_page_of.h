#pragma once
#include <QTimer>
#include <QWidget>
#include <memory>
#include <type_traits>
#include <vector>

#include "app/charts/diagram_widget.h"
#include "app/charts/fit_host.h"
#include "app/charts/recorder_adapters.h"
#include "app/charts/recorder_page.h"
#include "app/seams/user_number_format.h"
#include "app/station/station.h"
#include "recorders/recorder_measurement.h"
#include "recorders/sweep.h"
#include "widgets/rx_switch.h"

namespace kelvara::gui {

// What the recorder pages have alike: the recorder behind the controls, the adapters of
// its timer and start switch, and what a RecorderPage gives from them. A page makes its
// controls, then its recorder, and hands both over with Hold.
template <class Recorder>
class RecorderPageOf : public QWidget, public RecorderPage {
public:
    Recorder& recorder() { return *rec; }
    void MarkBoxLost() override {
        if (rec) rec->MarkBoxLost();
    }

    QWidget* Page() override { return this; }
    DiagramWidget* Chart() const override { return chart; }
    QMenu* ChartMenu() const override { return menu; }
    TRxSwitch* StartSwitch() const override { return start; }

    Measurement KeptMeasurement() const override {
        Measurement m;
        if constexpr (requires { TakeMeasurement(*rec, station.voltageScale()); })
            m = TakeMeasurement(*rec, station.voltageScale());
        else
            m = TakeMeasurement(*rec);
        if (fitHost) m.Header.Fits = fitHost->FileLines(UserNumberFormat().decimalSeparator);
        return m;
    }
    std::vector<MeasurementBlock> ReferenceMeasurements() const override {
        if constexpr (requires { ReferenceBlocks(*rec, station.voltageScale()); })
            return ReferenceBlocks(*rec, station.voltageScale());
        else
            return {};
    }
    void ShowMeasurement(const Measurement& m) override {
        if constexpr (requires { kelvara::ShowMeasurement(m, *rec, station.voltageScale()); })
            kelvara::ShowMeasurement(m, *rec, station.voltageScale());
        else
            kelvara::ShowMeasurement(m, *rec);
        ShowSettings(m.Header);
        if (fitHost) fitHost->ShowFileLines(m.Header.Fits);
    }
    Sweep* SweepOf() override {
        if constexpr (std::is_base_of_v<Sweep, Recorder>) return rec.get();
        else return nullptr;
    }

protected:
    explicit RecorderPageOf(Station& s) : QWidget(nullptr), station(s) {}
    ~RecorderPageOf() override {
        timer->stop();
        // The child controls go after the recorder; nothing of theirs may reach it then.
        disconnect(start, nullptr, this, nullptr);
        chart->diagram().OnPainted = nullptr;
    }

    // The adapters of timer and switch, for the recorder the page makes next.
    void Hold(DiagramWidget* c, QMenu* m, TRxSwitch* s, QTimer* t) {
        chart = c;
        menu = m;
        start = s;
        timer = t;
        timerAdapter = std::make_unique<QtRecorderTimer>(*t);
        switchAdapter = std::make_unique<QtRecorderSwitch>(*s);
    }
    // The choices a measurement was taken with, on the page's controls.
    virtual void ShowSettings(const MeasurementHeader& h) = 0;

    Station& station;
    FitHost* fitHost = nullptr; // the chart's fits, on the pages that have them
    std::unique_ptr<QtRecorderTimer> timerAdapter;
    std::unique_ptr<QtRecorderSwitch> switchAdapter;
    std::unique_ptr<Recorder> rec;

private:
    DiagramWidget* chart = nullptr;
    QMenu* menu = nullptr;
    TRxSwitch* start = nullptr;
    QTimer* timer = nullptr;
};

} // namespace kelvara::gui
