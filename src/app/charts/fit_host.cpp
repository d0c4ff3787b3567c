/*
 * Fits model curves to the samples a recorder page keeps, draws them over its chart, and adds
 * slope and area lines to the cursor readout. The constructor adds the menu entries and hooks into
 * the chart's painting. From then on a fit goes from the dialog through MakeFit into the shared
 * list of fits, and a repaint shows it. FileLines and ShowFileLines turn that list into text and
 * back, so that fits travel in a measurement's header.
 */
#include "app/charts/fit_host.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/cursor_measures.h"
#include "analysis/fit_file_line.h"
#include "analysis/measurement_series.h"
#include "analysis/plain_table.h"
#include "app/charts/diagram_widget.h"
#include "app/charts/recorder_page.h"
#include "app/seams/user_number_format.h"
#include "common/cp1252.h"
#include "recorders/sweep.h"
#include "widgets/rx_switch.h"

namespace kelvara::gui {

namespace {

// X-Y has a single curve, so the channel letter is not used there; otherwise 'A' gives
// "A-Eingang".
QString ChannelName(RecorderKind kind, char channel) {
    if (kind == RecorderKind::Xy) return QString::fromUtf8("U2 über U1");
    return QString(QChar(channel)) + QStringLiteral("-Eingang");
}

// The samples a fit or a cursor measure reads, as the chart shows them.
Result<FitSeries> Series(RecorderPage& page, char channel) { return SeriesOf(page.KeptMeasurement(), channel); }

// x must be ascending and not empty, as size() - 1 would wrap around on an empty one. A tie goes
// to the lower index: for x = {0, 1, 2} and at = 1.5, lower_bound gives i = 2, then 1.5 - 1 <= 2 -
// 1.5 holds and the result is 1. Values outside the range give the first or the last index.
size_t NearestIndex(const std::vector<double>& x, double at) {
    const auto it = std::lower_bound(x.begin(), x.end(), at);
    size_t i = static_cast<size_t>(it - x.begin());
    if (i == x.size()) return x.size() - 1;
    if (i > 0 && at - x[i - 1] <= x[i] - at) --i;
    return i;
}

} // namespace

// The page's chart, menu, start switch and recorder must exist by now, because all of them are
// used here; a RecorderPageOf has the first three only after Hold.
FitHost::FitHost(RecorderPage& p, FitHostParts ps) : QObject(p.Chart()), page(p), parts(std::move(ps)) {
    QMenu& menu = *page.ChartMenu();
    fit = menu.addAction(QString::fromUtf8("Anpassung ..."));
    fit->setObjectName("AnpassungItem");
    clearFits = menu.addAction(QString::fromUtf8("Anpassung löschen"));
    clearFits->setObjectName("AnpassungLoeschenItem");
    slope = menu.addAction(QStringLiteral("Steigung"));
    slope->setObjectName("SteigungItem");
    slope->setCheckable(true);
    area = menu.addAction(QString::fromUtf8("Fläche"));
    area->setObjectName("FlaecheItem");
    area->setCheckable(true);
    // Set each time the menu opens, so the places that change the list of fits need not keep the
    // entry up to date.
    connect(&menu, &QMenu::aboutToShow, this, [this] { clearFits->setEnabled(!fits.Empty()); });
    connect(fit, &QAction::triggered, this, &FitHost::OpenDialog);
    connect(clearFits, &QAction::triggered, this, &FitHost::ClearFits);
    connect(slope, &QAction::toggled, this, &FitHost::Repaint);
    connect(area, &QAction::toggled, this, &FitHost::Repaint);
    // A new recording is other data than the fits were made on.
    connect(page.StartSwitch(), &TRxSwitch::on, this, &FitHost::ClearFits);

    // Taken once; the paint callback below reads this copy instead of building a measurement on
    // each painting.
    units = UnitsOf(page.KeptMeasurement().Header);
    TDiagram& chart = page.Chart()->diagram();
    // A callback set earlier is kept and runs first, so the fits lie on top of what it draws. The
    // new one holds this, which is why RecorderPageOf resets OnPainted in its destructor.
    chart.OnPainted = [this, previous = chart.OnPainted](TDiagram& d) {
        if (previous) previous(d);
        // Over time there are inputs to tell apart; U2 over U1 is the only X-Y curve.
        fits.Paint(d, units, UserNumberFormat(), units.X == "s");
    };
    if (parts.moreReadout) parts.moreReadout([this] { return CursorLines(); });
}

void FitHost::Repaint() { page.Chart()->InvalidateDiagram(); }

void FitHost::ClearFits() {
    if (fits.Empty()) return;
    fits.Clear();
    Repaint();
}

// Gathers the colours already in use: the page's pens, the chart's own colours and the fits of
// other channels. The channel's own fit is left out, so its colour stays available when that
// channel is fitted again.
TColor FitHost::NewColor(char channel) const {
    const TDiagram& d = page.Chart()->diagram();
    std::vector<TColor> taken = parts.pens ? parts.pens() : std::vector<TColor>{};
    taken.insert(taken.end(), {d.Color(), d.ColorGrid(), d.ColorText(), d.ColorPoint()});
    for (const ChartFit& f : fits.All())
        if (f.Channel != channel) taken.push_back(f.Color);
    return FitColor(taken);
}

// Each failure returns before the list of fits is touched, so an earlier fit stays as it was when
// a new one cannot be made.
Status FitHost::MakeFit(char channel, FitModelKind model, const std::vector<FixedParameter>& fixed) {
    const auto series = Series(page, channel);
    if (!series) return series.status();
    const TDiagram& d = page.Chart()->diagram();
    double from = d.FrameXmin, to = d.FrameXmax;
    // Shown cursors replace the visible frame as limits: with a frame from 0 to 10 and cursors at
    // 2 and 5, the samples between 2 and 5 are fitted.
    if (Sweep* s = page.SweepOf(); s && s->Cursors.Shown()) from = s->Cursors.At(0), to = s->Cursors.At(1);
    const PointRange range = PointsBetween(series->X, series->Y, from, to);
    FitRequest r;
    r.Model = model;
    r.X = range.X;
    r.Y = range.Y;
    r.Fixed = fixed;
    const auto result = Fit(r);
    if (!result) return result.status();
    fits.Set({channel, *result, NewColor(channel)});
    Repaint();
    return Status::Ok();
}

std::vector<std::string> FitHost::FileLines(char decimal) const {
    std::vector<std::string> lines;
    for (const ChartFit& f : fits.All()) lines.push_back(FitFileLine(f, decimal));
    return lines;
}

// Replaces the present fits, even when lines is empty. A line that cannot be read is skipped and
// the others still count.
void FitHost::ShowFileLines(const std::vector<std::string>& lines) {
    fits.Clear();
    for (const std::string& l : lines)
        if (auto f = ReadFitFileLine(l)) {
            // Chosen after the fits of the earlier lines are in the list, so their colours count
            // as taken.
            f->Color = NewColor(f->Channel);
            fits.Set(*f);
        }
    Repaint();
}

std::vector<std::string> FitHost::CursorLines() const {
    if (!slope->isChecked() && !area->isChecked()) return {};
    // KeptMeasurement builds a new measurement on each call, so one is taken here and serves all
    // channels.
    const Measurement m = page.KeptMeasurement();
    const NumberFormat format = UserNumberFormat();
    Sweep* sweep = page.SweepOf();
    std::vector<std::string> lines;
    for (char channel : FitChannels(m.Header)) {
        const auto s = SeriesOf(m, channel);
        if (!s || s->X.empty()) continue;
        // X-Y has one curve and needs no prefix; over time, channel 'A' gives "A: Steigung = ...".
        const std::string name = parts.pointAtCursor ? std::string() : std::string(1, channel) + ": ";
        size_t at = 0;
        if (parts.pointAtCursor) {
            const int i = parts.pointAtCursor();
            // With no point under the cursor (-1), or an index past this series, the channel adds
            // no lines.
            if (i < 0 || static_cast<size_t>(i) >= s->X.size()) continue;
            at = static_cast<size_t>(i);
        } else if (sweep) {
            // Over time the slope belongs to the cursor moved last, at the sample nearest to it.
            at = NearestIndex(s->X, sweep->Cursors.At(sweep->Cursors.LastTouched()));
        }
        if (slope->isChecked()) {
            // Without a valid slope the line stays and shows "-" for the number.
            const Slope k = SlopeAt(s->X, s->Y, at);
            lines.push_back(name + "Steigung = " + (k.Ok ? Significant(k.Value, 4, format) : "-") + " " +
                            SlopeUnit(s->Units.X, s->Units.Y));
        }
        if (area->isChecked()) {
            // With a point cursor, or without a sweep, the area runs along the curve from the
            // first sample to the chosen one; otherwise it lies between the two cursors.
            const double a = parts.pointAtCursor || !sweep
                                 ? AreaAlong(s->X, s->Y, 0, at)
                                 : AreaBetween(s->X, s->Y, sweep->Cursors.At(0), sweep->Cursors.At(1));
            lines.push_back(name + "Fläche = " + Significant(a, 4, format) + " " + AreaUnit(s->Units.X, s->Units.Y));
        }
    }
    for (std::string& l : lines) l = Utf8ToCp1252(l); // the readout is the chart's text
    return lines;
}

void FitHost::OpenDialog() {
    // One dialog at a time: asking again brings the open one to the front with its entries intact.
    if (dialog) {
        dialog->raise();
        return;
    }
    const Measurement m = page.KeptMeasurement();
    const std::vector<char> channels = FitChannels(m.Header);
    auto* d = new QDialog(page.Chart()->window());
    dialog = d;
    d->setObjectName("AnpassungDialog");
    d->setWindowTitle(QStringLiteral("Anpassung"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog deletes itself on closing, so the pointer must be cleared here or the check above
    // would use a dead object.
    connect(d, &QObject::destroyed, this, [this] { dialog = nullptr; });

    auto* form = new QFormLayout;
    auto* channel = new QComboBox(d);
    channel->setObjectName("AnpassungKanal");
    // The channel letter goes along as item data, and OK reads it back from there, not from the
    // text.
    for (char c : channels) channel->addItem(ChannelName(m.Header.Recorder, c), QChar(c));
    form->addRow(QStringLiteral("&Kanal:"), channel);
    auto* model = new QComboBox(d);
    model->setObjectName("AnpassungModell");
    for (const FitModel& fm : FitModels())
        model->addItem(QString::fromUtf8(fm.German) + QStringLiteral("   ") + QString::fromUtf8(fm.Formula),
                       static_cast<int>(fm.Kind));
    form->addRow(QStringLiteral("&Kurve:"), model);

    // One row per parameter of the model chosen: held at a value, or fitted.
    auto* held = new QWidget(d);
    auto* grid = new QGridLayout(held);
    grid->setContentsMargins(0, 0, 0, 0);
    // The connection keeps this lambda after OpenDialog has returned, so the pointers are captured
    // by value.
    auto rebuild = [d, grid, model]() {
        while (QLayoutItem* item = grid->takeAt(0)) {
            // Taking an item out of the layout does not delete its widget. Deleting at once also
            // matters for OK, which finds the rows by object name and must not meet those of the
            // previous model.
            delete item->widget();
            delete item;
        }
        const FitModel& fm = ModelOf(static_cast<FitModelKind>(model->currentData().toInt()));
        int row = 0;
        for (const FitParameter& p : fm.Parameters) {
            auto* fixedBox = new QCheckBox(QString::fromUtf8(p.Symbol) + QStringLiteral(" fest bei"), d);
            fixedBox->setObjectName(QStringLiteral("Fest_") + p.Key);
            auto* value = new QLineEdit(QStringLiteral("0"), d);
            value->setObjectName(QStringLiteral("Wert_") + p.Key);
            value->setEnabled(false);
            QObject::connect(fixedBox, &QCheckBox::toggled, value, &QWidget::setEnabled);
            grid->addWidget(fixedBox, row, 0);
            grid->addWidget(value, row, 1);
            ++row;
        }
    };
    // The entries were added before the signal is connected, so the first model's rows are built
    // by hand.
    rebuild();
    connect(model, &QComboBox::currentIndexChanged, d, rebuild);
    form->addRow(QStringLiteral("Parameter:"), held);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    auto* layout = new QVBoxLayout(d);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, [this, d, channel, model] {
        const FitModel& fm = ModelOf(static_cast<FitModelKind>(model->currentData().toInt()));
        std::vector<FixedParameter> fixed;
        for (const FitParameter& p : fm.Parameters) {
            auto* box = d->findChild<QCheckBox*>(QStringLiteral("Fest_") + p.Key);
            auto* value = d->findChild<QLineEdit*>(QStringLiteral("Wert_") + p.Key);
            // Only ticked rows become fixed parameters; the rest are left to the fit.
            if (!box || !value || !box->isChecked()) continue;
            double v = 0;
            // One unreadable value stops the whole attempt, and the dialog stays open for
            // correcting it.
            if (!ParseTableNumber(value->text().toStdString(), v)) {
                QMessageBox::warning(d, QStringLiteral("Anpassung"),
                                     QString::fromUtf8("Der feste Wert von %1 ist keine Zahl.")
                                         .arg(QString::fromUtf8(p.Symbol)));
                return;
            }
            fixed.push_back({p.Key, v});
        }
        const char c = channel->currentData().toChar().toLatin1();
        const Status made = MakeFit(c, fm.Kind, fixed);
        if (!made) {
            QMessageBox::warning(d, QStringLiteral("Anpassung"),
                                 QString::fromUtf8("Keine Anpassung: %1").arg(QString::fromStdString(made.message())));
            return;
        }
        // Reached only once the fit is made; after a failure the choices remain for another try.
        d->accept();
    });
    // Returns at once, so the work of OK happens later in the lambda above.
    d->open();
}

} // namespace kelvara::gui
