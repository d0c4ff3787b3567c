#pragma once
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "analysis/fit.h"
#include "analysis/fit_overlay.h"
#include "common/result.h"
#include "paint/color.h"

class QAction;
class QDialog;
class QMenu;

namespace kelvara::gui {

class RecorderPage;

// What a fit needs of its page beyond the recorder-page interface.
struct FitHostParts {
    // The colours the page's curves are drawn in, which a fit must not take.
    std::function<std::vector<TColor>()> pens;
    // Hands the recorder the extra lines of its cursor readout ("Steigung", "Fläche").
    std::function<void(std::function<std::vector<std::string>()>)> moreReadout;
    // X-Y: the kept point the cursor shows, or −1; null where the cursors are times.
    std::function<int()> pointAtCursor;
};

// "Anpassung ..." of the Y-t and X-Y charts: the dialog, the fits made on the samples
// between the cursors (all shown when they are off), drawn over the chart with their
// readout, "Anpassung löschen", and "Steigung" and "Fläche" in the cursor readout. Made
// once per page, after its chart tools, and owned by the chart.
class FitHost : public QObject {
    Q_OBJECT
public:
    FitHost(RecorderPage& page, FitHostParts parts);

    QAction* fit = nullptr;       // "Anpassung ..."
    QAction* clearFits = nullptr; // "Anpassung löschen"
    QAction* slope = nullptr;     // "Steigung", checkable
    QAction* area = nullptr;      // "Fläche", checkable

    const ChartFits& Fits() const { return fits; }
    // Makes the fit as "OK" of the dialog does; the German reason when none is made.
    Status MakeFit(char channel, FitModelKind model, const std::vector<FixedParameter>& fixed);
    void ClearFits();

    // The fits as `# Anpassung:` values, and back when a measurement is opened.
    std::vector<std::string> FileLines(char decimalSeparator) const;
    void ShowFileLines(const std::vector<std::string>& lines);

    // The dialog of "Anpassung ...", made when it is asked for; nullptr while none is open.
    QDialog* Dialog() const { return dialog; }

private:
    void OpenDialog();
    void Repaint();
    std::vector<std::string> CursorLines() const;
    TColor NewColor(char channel) const;

    RecorderPage& page;
    FitHostParts parts;
    ChartFits fits;
    FitUnits units;
    QDialog* dialog = nullptr;
};

} // namespace kelvara::gui
