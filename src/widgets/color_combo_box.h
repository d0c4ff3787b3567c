#pragma once
#include <QComboBox>

#include "paint/color.h"

namespace kelvara::gui {

// Colour picker: a drop-down list of the sixteen standard colours as swatches without
// names. Change() is raised whenever the chosen colour changes, by the user or from code.
class TColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorComboBox(QWidget* parent = nullptr);

    TColor ColorValue() const;
    // A colour outside the sixteen is added as a swatch of its own.
    void setColorValue(TColor c);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Change();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AddSwatch(TColor c);
};

} // namespace kelvara::gui
