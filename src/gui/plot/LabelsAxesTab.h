#pragma once
// The Labels/Axes tab ("ラベル・軸"): title and label texts, what of the frame is shown,
// inversion, tick direction, font sizes and family, and the zero reference lines. The
// controls write their settings; the graph follows through the settings' observers, except
// for the few operations run here by a click.

#include <QWidget>
#include <functional>

#include "core/app/AppContext.h"
#include "plot/AxesUpdater.h"

class QGridLayout;

namespace quorvex::gui {

class LabelsAxesTab : public QWidget {
    Q_OBJECT
public:
    LabelsAxesTab(AppContext& ctx, plot::AxesUpdater& axes, std::function<void()> show_mathtext_help,
                  QWidget* parent = nullptr);

private:
    QLayout* build_label_grid(std::function<void()> show_mathtext_help);
    QWidget* build_check_pairs(std::initializer_list<std::pair<QWidget*, QWidget*>> rows);
    QWidget* build_tick_direction();
    QWidget* build_font_sizes();
    QWidget* build_tick_labels();
    QWidget* build_tick_sides();
    QWidget* build_font_family();
    QWidget* build_zero_lines();

    AppContext& ctx_;
    plot::AxesUpdater& axes_;
};

}  // namespace quorvex::gui
