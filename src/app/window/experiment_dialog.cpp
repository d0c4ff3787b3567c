/*
 * Lets the user pick an experiment and set its parameters. A newly chosen row goes to ShowKind,
 * which builds one editor for each parameter; accept turns the editors back into KEY=VALUE texts
 * and gives them to ChooseExperiment, as the command line does, so both go by the same rules.
 * editors[i] must belong to parameter i of the chosen kind, since accept pairs them by index
 * alone. OK closes the dialog only when the values are accepted, and chosen then holds the result.
 */
#include "app/window/experiment_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "experiments/catalogue.h"
#include "widgets/text.h"

namespace kelvara::gui {

using experiments::Experiments;
using experiments::Parameter;
using experiments::Settings;

// Without current settings the dialog opens on the first experiment with its defaults.
ExperimentDialog::ExperimentDialog(const Settings* current, QWidget* parent) : QDialog(parent) {
    setObjectName("VersuchDialog");
    setWindowTitle("Versuch ohne Box");
    VersuchListe = new QListWidget(this);
    VersuchListe->setObjectName("VersuchListe");
    int shown = 0;
    for (const auto* kind : Experiments()) {
        // The count before addItem is the row this title is about to get. Kinds are compared by
        // address, so the settings must refer to the catalogue's own object.
        if (current && &current->Kind() == kind) shown = VersuchListe->count();
        VersuchListe->addItem(FromCp1252(kind->title));
    }
    // The hint measures the titles already in the list, so this has to follow the loop.
    VersuchListe->setFixedWidth(VersuchListe->sizeHintForColumn(0) + 12);
    VersuchBeschreibung = new QLabel(this);
    VersuchBeschreibung->setObjectName("VersuchBeschreibung");
    VersuchBeschreibung->setWordWrap(true);
    fields = new QWidget(this);
    form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    VersuchFehler = new QLabel(this);
    VersuchFehler->setObjectName("VersuchFehler");
    VersuchFehler->setWordWrap(true);
    VersuchFehler->setStyleSheet("color: #c00000");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    buttons->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
    // Goes to this class's accept, which may refuse and keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &ExperimentDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* right = new QVBoxLayout;
    right->addWidget(VersuchBeschreibung);
    right->addWidget(fields);
    right->addStretch(1);
    right->addWidget(VersuchFehler);
    auto* top = new QHBoxLayout;
    top->addWidget(VersuchListe);
    top->addLayout(right, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addWidget(buttons);

    // A row the user picks starts from the defaults, also on coming back to the experiment the
    // dialog opened with.
    connect(VersuchListe, &QListWidget::currentRowChanged, this, [this](int row) { ShowKind(row, nullptr); });
    {
        // Without the blocker, setting the row would run ShowKind with the defaults first and
        // build the editors twice. It ends with the block, so later choices are heard.
        const QSignalBlocker quiet(VersuchListe);
        VersuchListe->setCurrentRow(shown);
    }
    ShowKind(shown, current);
    resize(640, 380);
}

// The values, if given, must be those of the row's own kind, as they are looked up by its
// parameter keys; null stands for the defaults.
void ExperimentDialog::ShowKind(int row, const Settings* values) {
    VersuchFehler->clear();
    // The list reports row -1 when nothing is current.
    if (row < 0 || row >= static_cast<int>(Experiments().size())) return;
    const auto& kind = *Experiments()[static_cast<size_t>(row)];
    VersuchBeschreibung->setText(FromCp1252(kind.description));
    while (form->rowCount() > 0) form->removeRow(0);
    // removeRow has deleted the old editors, so the pointers to them must go too.
    editors.clear();
    const Settings defaults(kind);
    const Settings& shown = values ? *values : defaults;
    for (const Parameter& p : kind.parameters) {
        const double value = shown.Get(p.key);
        QWidget* editor = nullptr;
        if (!p.choices.empty()) {
            auto* box = new QComboBox(fields);
            for (const char* c : p.choices) box->addItem(FromCp1252(c));
            // A parameter with choices stores the index of its choice as a number: 1.0 selects the
            // second entry.
            box->setCurrentIndex(static_cast<int>(value));
            editor = box;
        } else {
            auto* edit = new QLineEdit(FromCp1252(experiments::FormatValue(p, value)), fields);
            edit->setToolTip(FromCp1252("erlaubt: " + experiments::RangeText(p)));
            editor = edit;
        }
        editor->setObjectName(QString("param_") + p.key);
        editor->setMinimumWidth(130);
        const std::string label = std::string(p.label) + " (" + p.key + "):";
        form->addRow(FromCp1252(label), editor);
        editor->show(); // at once, not when the layout gets round to it: a refusal may focus it
        if (p.choices.empty()) {
            auto* hint = new QLabel(FromCp1252(experiments::RangeText(p)), fields);
            hint->setEnabled(false); // greyed: a hint, not a value
            form->addRow(QString(), hint);
        }
        // Only the editors are kept, not the hint rows, so the index stays that of the parameter.
        editors.push_back(editor);
    }
}

void ExperimentDialog::accept() {
    const int row = VersuchListe->currentRow();
    if (row < 0) return;
    const auto& kind = *Experiments()[static_cast<size_t>(row)];
    std::vector<std::string> assignments;
    for (size_t i = 0; i < kind.parameters.size(); ++i) {
        const Parameter& p = kind.parameters[i];
        // The casts are right only because this asks the same question as ShowKind did when it
        // chose the editor's class.
        const QString text = p.choices.empty() ? static_cast<QLineEdit*>(editors[i])->text()
                                               : static_cast<QComboBox*>(editors[i])->currentText();
        assignments.push_back(std::string(p.key) + "=" + ToCp1252(text));
    }
    const auto result = experiments::ChooseExperiment(kind.name, assignments);
    if (!result) {
        VersuchFehler->setText(FromCp1252(result.message()));
        // The message is only text, so each value is checked again by itself to find an editor to
        // focus. The value is what stands behind the first "=": "4,7k" in "R=4,7k".
        for (size_t i = 0; i < kind.parameters.size(); ++i)
            if (!experiments::RefusalOf(kind.parameters[i], assignments[i].substr(assignments[i].find('=') + 1)).empty())
                editors[i]->setFocus();
        return;
    }
    // Set before the base class closes the dialog, so that whoever hears of the acceptance finds
    // the result in place.
    chosen = *result;
    QDialog::accept();
}

} // namespace kelvara::gui
