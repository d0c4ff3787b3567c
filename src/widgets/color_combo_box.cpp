/*
 * Fills a combo box with colour swatches and keeps each colour as a number in its item's data,
 * from which colours are read back and looked up. Selecting a colour that no item holds appends
 * one first. The closed box is painted from the current item's data, not from its icon.
 */
#include "widgets/color_combo_box.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "widgets/qt_surface.h"

namespace kelvara::gui {

namespace {

constexpr TColor StandardColors[] = {clBlack,  clMaroon, clGreen, clOlive, clNavy, clPurple,  clTeal, clGray,
                                     clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
constexpr QSize SwatchSize{13, 10};

} // namespace

TColorComboBox::TColorComboBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(SwatchSize);
    for (TColor c : StandardColors) AddSwatch(c);
    // Connected after the fill, because the first item added to an empty combo box already moves
    // the index from -1 to 0.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit Change(); });
}

void TColorComboBox::AddSwatch(TColor c) {
    // Drawn for zoomed windows too, so that the list's swatches keep a sharp edge there.
    QIcon icon;
    for (int ratio = 1; ratio <= 3; ++ratio) {
        QPixmap swatch(SwatchSize * ratio);
        swatch.fill(Qt::black);
        QPainter p(&swatch);
        // The black border stays one logical pixel wide: at ratio 2 the pixmap is 26 by 20 and the
        // fill 22 by 16, from (2, 2).
        p.fillRect(QRect(QPoint(ratio, ratio), (SwatchSize - QSize(2, 2)) * ratio), ToQColor(c));
        p.end();
        swatch.setDevicePixelRatio(ratio);
        icon.addPixmap(swatch);
    }
    addItem(icon, QString(), QVariant::fromValue(static_cast<uint>(c)));
}

TColor TColorComboBox::ColorValue() const {
    return static_cast<TColor>(currentData().toUInt());
}

void TColorComboBox::setColorValue(TColor c) {
    int i = findData(QVariant::fromValue(static_cast<uint>(c)));
    if (i < 0) {
        AddSwatch(c);
        // New swatches go last, so the first extra colour gets index 16.
        i = count() - 1;
    }
    setCurrentIndex(i);
}

QSize TColorComboBox::sizeHint() const {
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QSize content(SwatchSize.width(), std::max(SwatchSize.height(), fontMetrics().height()));
    return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, content, this);
}

QSize TColorComboBox::minimumSizeHint() const { return sizeHint(); }

void TColorComboBox::paintEvent(QPaintEvent*) {
    // The closed box shows the swatch alone, wide, as the colour pickers of old did.
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentIcon = QIcon();
    opt.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    const QRect swatch = field.adjusted(2, 3, -2, -3);
    p.fillRect(swatch, isEnabled() ? ToQColor(ColorValue()) : palette().color(QPalette::Disabled, QPalette::Button));
    p.setPen(Qt::black);
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence the
    // shrinking.
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
}

} // namespace kelvara::gui
