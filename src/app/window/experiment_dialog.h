#pragma once
#include <QDialog>
#include <optional>
#include <vector>

#include "experiments/experiment_kind.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;

namespace kelvara::gui {

// "Versuch ohne Box": the experiments by their German titles, the chosen one's
// description and parameters (each with its unit, the decimal comma and its range), and
// OK/Abbrechen. OK takes the values only when every one reads and lies in its range;
// otherwise the dialog stays open and says which one and what is allowed.
class ExperimentDialog final : public QDialog {
    Q_OBJECT
public:
    // Shows `current` (the experiment that runs) with its values, else the first.
    explicit ExperimentDialog(const experiments::Settings* current, QWidget* parent = nullptr);

    // What OK took.
    const std::optional<experiments::Settings>& Chosen() const { return chosen; }

    void accept() override;

    QListWidget* VersuchListe = nullptr;
    QLabel* VersuchBeschreibung = nullptr;
    QLabel* VersuchFehler = nullptr; // why OK was refused, else empty

private:
    void ShowKind(int row, const experiments::Settings* values);

    QFormLayout* form = nullptr;
    QWidget* fields = nullptr;
    std::vector<QWidget*> editors; // a QLineEdit, or a QComboBox for a choice, per parameter
    std::optional<experiments::Settings> chosen;
};

} // namespace kelvara::gui
