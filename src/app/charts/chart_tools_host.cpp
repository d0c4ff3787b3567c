/*
 * Adds the reading tools to a recorder chart's menu and turns the chart's wheel, mouse and key
 * events into calls on a target object. Two targets adapt the sweeps and the X-Y recorder to one
 * interface, so the event code need not know which it serves; a tool that a recorder lacks is
 * answered with -1, false or null. A left press picks one of three drags (cursor, readout box or
 * scroll), moves continue it and a release ends it. The trigger dialog works on its own widgets
 * and writes the trigger back only when accepted.
 */
#include "app/charts/chart_tools_host.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/charts/diagram_widget.h"
#include "app/seams/user_number_format.h"
#include "recorders/sweep.h"
#include "recorders/voltage_scale.h"
#include "recorders/xy_recorder.h"
#include "recorders/yt_recorder.h"
#include "widgets/text.h"

namespace kelvara::gui {

namespace {

// One wheel notch zooms by this much.
constexpr double ZoomStep = 0.8;

// The choices of the trigger dialog, in the order shown.
struct Choice {
    // In code page 1252, converted when the radio button is made.
    const char* text;
    Trigger::Kind kind;
    // The analog input for Rises and Falls; for Changes the 0 is a filler, as the dialog's spin
    // box gives the input.
    int input;
};
// The row number is also the button's id, and EditTrigger counts on it: ids 1 to 4 take a voltage,
// 5 takes an input number. A row added or moved means changing those tests, the grid places and
// the tab order too. The literals are split after \xFC because a hex escape swallows every hex
// digit that follows, and the b of "ber" is one.
constexpr Choice Choices[] = {
    {"Sofort", Trigger::Kind::Immediate, 0},
    {"A-Eingang steigt \xFC" "ber", Trigger::Kind::Rises, 1},
    {"A-Eingang f\xE4llt unter", Trigger::Kind::Falls, 1},
    {"B-Eingang steigt \xFC" "ber", Trigger::Kind::Rises, 2},
    {"B-Eingang f\xE4llt unter", Trigger::Kind::Falls, 2},
    {"Eingang n wechselt", Trigger::Kind::Changes, 0},
};

} // namespace

namespace {

// The Y-t and the bit recorder: time cursors on a sweep, its trigger.
class SweepTarget final : public ChartToolTarget {
public:
    // Keeps references to the sweep and the scale, so both must outlive this object. r may be
    // null, for a recorder without references.
    SweepTarget(Sweep& s, const VoltageScale& v, YtRecorder* r) : sweep(s), scale(v), references(r) {}
    ChartView& View() override { return sweep.View; }
    bool Recording() const override { return sweep.Running(); }
    void ShowCursor(bool on, DiagramWidget& chart) override {
        // The sweep offers only a toggle, so the states are compared first; asking for the state
        // it already has must not flip it.
        if (on != sweep.Cursors.Shown()) sweep.ToggleCursors();
        chart.setFocusPolicy(on ? Qt::ClickFocus : Qt::NoFocus);
    }
    int CursorNear(DiagramWidget& chart, int px) override { return sweep.Cursors.Near(chart.diagram(), px); }
    void MoveCursor(int cursor, double x) override { sweep.Cursors.Set(cursor, x); }
    bool StepCursor(int steps) override {
        if (!sweep.Cursors.Shown()) return false;
        sweep.StepCursor(steps);
        return true;
    }
    void PointerAt(int, int) override {}
    ReadoutBox* Readout() override { return sweep.Cursors.Shown() ? &sweep.Readout : nullptr; }
    Trigger* EditableTrigger() override { return &sweep.trigger; }
    const VoltageScale* TriggerScale() const override { return &scale; }
    bool KeepsReferences() const override { return references != nullptr; }
    // Needs a non-null recorder. The host adds the menu entries that lead here only when
    // KeepsReferences is true.
    void KeepReference() override { references->KeepReference(); }
    void ClearReferences() override { references->ClearReferences(); }

private:
    Sweep& sweep;
    const VoltageScale& scale;
    YtRecorder* references;
};

// The X-Y recorder: a readout of the point under the pointer, no time and no trigger.
class XyTarget final : public ChartToolTarget {
public:
    // The function must not be empty: Recording calls it without a test, and an empty
    // std::function throws.
    XyTarget(XyRecorder& r, std::function<bool()> on) : rec(r), recording(std::move(on)) {}
    ChartView& View() override { return rec.View; }
    bool Recording() const override { return recording(); }
    void ShowCursor(bool on, DiagramWidget& chart) override {
        if (on != rec.PointReadout) rec.TogglePointReadout();
        // Without tracking, Qt sends moves only while a button is held, and the readout could not
        // follow a free pointer.
        chart.setMouseTracking(on);
    }
    // With -1 a press never starts a cursor drag, so it goes on to the readout box or to
    // scrolling.
    int CursorNear(DiagramWidget&, int) override { return -1; }
    void MoveCursor(int, double) override {}
    bool StepCursor(int) override { return false; }
    void PointerAt(int px, int py) override { rec.PointAt(px, py); }
    ReadoutBox* Readout() override { return rec.PointReadout ? &rec.Readout : nullptr; }
    Trigger* EditableTrigger() override { return nullptr; }
    const VoltageScale* TriggerScale() const override { return nullptr; }
    bool KeepsReferences() const override { return true; }
    void KeepReference() override { rec.KeepReference(); }
    void ClearReferences() override { rec.ClearReferences(); }

private:
    XyRecorder& rec;
    std::function<bool()> recording;
};

} // namespace

ChartToolsHost::ChartToolsHost(DiagramWidget& c, QMenu& m, std::unique_ptr<ChartToolTarget> t)
    : QObject(&c), chart(c), menu(m), target(std::move(t)) {
    menu.addSeparator();
    cursor = menu.addAction("Cursor");
    cursor->setObjectName("CursorItem");
    cursor->setCheckable(true);
    resetView = menu.addAction(FromCp1252("Ansicht zur\xFC" "cksetzen"));
    resetView->setObjectName("AnsichtZuruecksetzenItem");
    // Connected to toggled rather than triggered, so that setChecked from code shows or hides the
    // cursor as well.
    connect(cursor, &QAction::toggled, this, [this](bool on) { target->ShowCursor(on, chart); });
    connect(resetView, &QAction::triggered, this, [this] { target->View().Reset(); });
    // Asked once, here: a target without a trigger leaves the trigger action null, and EditTrigger
    // can then rely on having one.
    if (target->EditableTrigger()) {
        trigger = menu.addAction(FromCp1252("Ausl\xF6sung ..."));
        trigger->setObjectName("AusloesungItem");
        connect(trigger, &QAction::triggered, this, &ChartToolsHost::EditTrigger);
    }
    if (target->KeepsReferences()) {
        compare = menu.addAction("Vergleichen");
        compare->setObjectName("VergleichenItem");
        clearCompare = menu.addAction(FromCp1252("Vergleich l\xF6schen"));
        clearCompare->setObjectName("VergleichLoeschenItem");
        connect(compare, &QAction::triggered, this, [this] { target->KeepReference(); });
        connect(clearCompare, &QAction::triggered, this, [this] { target->ClearReferences(); });
    }
    // From here on the filter sees the chart's events first; those it answers with true do not
    // reach the chart.
    chart.installEventFilter(this);
}

ChartToolsHost::~ChartToolsHost() = default;

ChartToolsHost* ChartToolsHost::ForSweep(DiagramWidget& chart, QMenu& menu, Sweep& sweep, const VoltageScale& scale,
                                         YtRecorder* references) {
    // The sweep gets the scale's address, so the scale must stay alive as long as the sweep may
    // use it.
    sweep.TriggerScale = &scale;
    sweep.ReadoutNumbers = UserNumberFormat();
    return new ChartToolsHost(chart, menu, std::make_unique<SweepTarget>(sweep, scale, references));
}

ChartToolsHost* ChartToolsHost::ForXy(DiagramWidget& chart, QMenu& menu, XyRecorder& rec,
                                      std::function<bool()> recording) {
    rec.ReadoutNumbers = UserNumberFormat();
    return new ChartToolsHost(chart, menu, std::make_unique<XyTarget>(rec, std::move(recording)));
}

bool ChartToolsHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &chart) return false;
    ChartView& view = target->View();
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* e = static_cast<QWheelEvent*>(event);
        // A purely sideways wheel has a y of 0, which the test below would otherwise take for
        // zooming out.
        if (target->Recording() || e->angleDelta().y() == 0) return false;
        const QPoint p = e->position().toPoint();
        // Only the sign of the turn counts. The factors are 0.8 and 1 / 0.8 = 1.25, whose product
        // is 1, so one step back cancels one forward.
        view.Zoom(p.x(), p.y(), e->angleDelta().y() > 0 ? ZoomStep : 1 / ZoomStep);
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        const QPoint p = e->position().toPoint();
        // The order decides what a press takes: a cursor wins over the readout box, and both win
        // over scrolling. The first two work while recording too; scrolling does not.
        dragged = target->CursorNear(chart, p.x());
        if (dragged >= 0) {
            target->MoveCursor(dragged, view.PixelToX(p.x()));
            chart.diagram().Invalidate();
            return true;
        }
        if (ReadoutBox* box = target->Readout(); box && box->Drawn().Contains(p.x(), p.y())) {
            movingReadout = box;
            readoutLeft = box->Drawn().left;
            readoutTop = box->Drawn().top;
            lastX = p.x();
            lastY = p.y();
            return true;
        }
        if (target->Recording()) return false;
        scrolling = true;
        lastX = p.x();
        lastY = p.y();
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        if (dragged >= 0) {
            target->MoveCursor(dragged, view.PixelToX(p.x()));
            chart.diagram().Invalidate();
            return true;
        }
        if (movingReadout) {
            // lastX and lastY stay at the press point during this drag, so the offset is always
            // from the start: a box at 40, pressed at 100 and dragged to 130, goes to 70.
            movingReadout->MoveTo(readoutLeft + p.x() - lastX, readoutTop + p.y() - lastY);
            chart.diagram().Invalidate();
            return true;
        }
        if (scrolling) {
            // Scroll gets the distance since the previous move, hence the update below: a pointer
            // going 100, 103, 107 scrolls by 3 and then by 4.
            view.Scroll(p.x() - lastX, p.y() - lastY);
            lastX = p.x();
            lastY = p.y();
            return true;
        }
        // Reached only when no drag is under way; the false lets the chart have the move as well.
        target->PointerAt(p.x(), p.y());
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (dragged < 0 && !scrolling && !movingReadout) return false;
        dragged = -1;
        scrolling = false;
        movingReadout = nullptr;
        return true;
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() != Qt::Key_Left && e->key() != Qt::Key_Right) return false;
        const int step = e->modifiers() & Qt::ShiftModifier ? 10 : 1;
        // Shift+Left gives -10. With no cursor shown the result is false and the key goes on to
        // the chart.
        return target->StepCursor(e->key() == Qt::Key_Left ? -step : step);
    }
    default:
        return false;
    }
}

void ChartToolsHost::EditTrigger() {
    QDialog box(chart.window());
    // exec runs an event loop of its own, during which TriggerDialog can hand out the box. The box
    // lives on the stack, so the pointer is cleared once exec returns.
    dialog = &box;
    box.setObjectName("AusloesungDialog");
    box.setWindowTitle(FromCp1252("Ausl\xF6sung"));
    auto* grid = new QGridLayout;
    auto* group = new QButtonGroup(&box);
    Trigger& edited = *target->EditableTrigger();
    const Trigger& now = edited;
    // The volts at count 255, the highest voltage accepted: with 51 counts per volt, 5 V.
    const double fullScale = 255 / target->TriggerScale()->CountsPerVolt;
    auto* volts = new QLineEdit(&box);
    volts->setObjectName("Spannung");
    // A trigger without a voltage gets half the scale as a proposal, 2.5 V of 5 V.
    volts->setText(FromCp1252(FormatFixed(now.Analog() ? now.volts : fullScale / 2, 2, UserNumberFormat())));
    auto* input = new QSpinBox(&box);
    input->setObjectName("Eingang");
    input->setRange(0, 7);
    input->setValue(now.kind == Trigger::Kind::Changes ? now.input : 0);
    int row = 0;
    for (const Choice& c : Choices) {
        auto* button = new QRadioButton(FromCp1252(c.text), &box);
        group->addButton(button, row);
        grid->addWidget(button, row, 0);
        // Rises and Falls stand in the table twice, so their input must match too: Falls on input
        // 2 checks row 4, not row 2. The other kinds match by kind alone.
        button->setChecked(c.kind == now.kind && (c.kind != Trigger::Kind::Rises && c.kind != Trigger::Kind::Falls
                                                       ? true
                                                       : c.input == now.input));
        ++row;
    }
    grid->addWidget(new QLabel("Spannung in Volt:", &box), 1, 1);
    grid->addWidget(volts, 2, 1);
    grid->addWidget(new QLabel("n:", &box), 5, 1, Qt::AlignRight);
    grid->addWidget(input, 5, 2);
    auto* pre = new QSpinBox(&box);
    pre->setObjectName("Vorlauf");
    pre->setRange(0, Trigger::MaxPretriggerPercent);
    pre->setSuffix(" %");
    pre->setValue(now.pretriggerPercent);
    // After the loop row is one past the last choice, which puts this line below them all.
    grid->addWidget(new QLabel("Vorlauf:", &box), row, 0, Qt::AlignRight);
    grid->addWidget(pre, row, 1);
    auto* buttons = new QDialogButtonBox(&box);
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    // Tab in reading order: each box right after the choice it belongs to.
    const auto radios = group->buttons();
    QWidget* order[] = {radios[0], radios[1], radios[2], volts, radios[3], radios[4], radios[5], input, pre, buttons};
    for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    // The voltage counts only for the analog choices; OK waits for one in the range.
    const auto chosenVolts = [volts, fullScale]() -> Result<double> {
        const Result<double> v = ParseVolts(ToCp1252(volts->text().trimmed()));
        // The parse is tested first, as there is a value to compare only when it succeeded. Full
        // scale itself is still accepted.
        if (!v || *v > fullScale) return Status::Failed("out of range");
        return v;
    };
    const auto check = [=] {
        // The id is -1 while nothing is checked; both fields are then disabled and OK stays
        // enabled.
        const int id = group->checkedId();
        const bool analog = id >= 1 && id <= 4;
        volts->setEnabled(analog);
        input->setEnabled(id == 5);
        ok->setEnabled(!analog || chosenVolts().ok());
    };
    connect(group, &QButtonGroup::idToggled, &box, check);
    connect(volts, &QLineEdit::textChanged, &box, check);
    // The buttons were checked before the signals were connected, so the first state has to be set
    // by hand.
    check();

    const int answer = box.exec();
    dialog = nullptr;
    if (answer != QDialog::Accepted) return;
    // With no button checked the first row, Immediate, is taken.
    const Choice& c = Choices[group->checkedId() < 0 ? 0 : group->checkedId()];
    Trigger t;
    t.kind = c.kind;
    t.input = c.kind == Trigger::Kind::Changes ? input->value() : c.input;
    // OK is enabled for a voltage choice only while chosenVolts succeeds, so there is a value to
    // take here.
    if (t.Analog()) t.volts = *chosenVolts();
    // The percentage can be edited under every choice but is kept only for an armed trigger;
    // otherwise 0 is stored.
    t.pretriggerPercent = t.Armed() ? pre->value() : 0;
    edited = t;
}

} // namespace kelvara::gui
