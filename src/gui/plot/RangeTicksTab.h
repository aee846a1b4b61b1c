#pragma once
// The Range/Ticks tab ("範囲・目盛"): axis limits, tick intervals, scale modes and the global
// scale factors, with a place kept for the scale-arrow editor.

#include <QWidget>

#include "core/app/AppContext.h"
#include "plot/AxesUpdater.h"

namespace quorvex::gui {

class RangeTicksTab : public QWidget {
    Q_OBJECT
public:
    RangeTicksTab(AppContext& ctx, plot::AxesUpdater& axes, QWidget* parent = nullptr);

    // Where the scale-arrow frame goes, below the scale factors.
    QWidget* scale_arrow_slot() const { return scale_arrow_slot_; }

private:
    QWidget* build_limits();
    QWidget* build_tick_intervals();
    QWidget* build_scale_modes();
    QWidget* build_scale_factors();

    AppContext& ctx_;
    plot::AxesUpdater& axes_;
    QWidget* scale_arrow_slot_ = nullptr;
};

}  // namespace quorvex::gui
