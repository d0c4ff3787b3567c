/*
 * Builds the frame recorder pages share: a splitter with the chart on top and one row of controls
 * below. BuildRecorderPageFrame comes first, since AddStartSwitch puts its switch into the panel
 * and row it returns. FitToEntries is for a combo box already filled, because it measures the
 * entries present.
 */
#include "app/charts/recorder_page_frame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "app/charts/diagram_widget.h"
#include "widgets/rx_switch.h"
#include "widgets/tag.h"

namespace kelvara::gui {

RecorderPageFrame BuildRecorderPageFrame(QWidget* page, const QString& prefix, const QString& chartName,
                                         int panelHeight) {
    QFont small("Liberation Sans");
    small.setPointSize(8);
    page->setFont(small);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, page);
    splitter->setObjectName(prefix + "splitter");
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(3);
    outer->addWidget(splitter);

    RecorderPageFrame frame;
    frame.chart = new DiagramWidget(splitter);
    frame.chart->setObjectName(chartName);
    splitter->addWidget(frame.chart);

    frame.panel = new QWidget(splitter);
    frame.panel->setObjectName(prefix + "panel");
    frame.panel->setMinimumHeight(panelHeight);
    frame.row = new QHBoxLayout(frame.panel);
    frame.row->setContentsMargins(2, 2, 2, 2);
    frame.row->setSpacing(2);
    splitter->addWidget(frame.panel);
    // Extra height goes to the chart, while the panel keeps its own.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({1000, panelHeight});
    return frame;
}

TRxSwitch* AddStartSwitch(const RecorderPageFrame& frame, const QString& name) {
    auto* sw = new TRxSwitch("&Start", frame.panel, TRxSwitch::TextPosition::Right);
    sw->setObjectName(name);
    SetTag(sw, 0);
    sw->setMinimumWidth(sw->sizeHint().width());
    frame.row->addWidget(sw);
    return sw;
}

void FitToEntries(QComboBox* box, int extra) {
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    // Entries 40 and 55 wide with extra = 4 give 55 + 26 + 4 = 85; an empty box gets 26 + extra.
    // The width is fixed, so entries added later do not widen it.
    box->setFixedWidth(widest + 26 + extra);
}

} // namespace kelvara::gui
