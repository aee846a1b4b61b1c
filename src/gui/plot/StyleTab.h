#pragma once
// The Style tab ("スタイル"): the global series style and the frame and tick sizes, with
// places kept for the regression frame, the function-plot group and the CV-segment block,
// which their own subsystems build.

#include <QWidget>

#include "core/app/AppContext.h"

namespace quorvex::gui {

class StyleTab : public QWidget {
    Q_OBJECT
public:
    explicit StyleTab(AppContext& ctx, QWidget* parent = nullptr);

    // The places of the later frames, top to bottom after the frame and tick sizes.
    QWidget* regression_slot() const { return regression_slot_; }
    QWidget* function_plot_slot() const { return function_plot_slot_; }
    QWidget* cvseg_slot() const { return cvseg_slot_; }

private:
    QWidget* build_series_style();
    QWidget* build_frame_and_ticks();

    AppContext& ctx_;
    QWidget* regression_slot_ = nullptr;
    QWidget* function_plot_slot_ = nullptr;
    QWidget* cvseg_slot_ = nullptr;
};

}  // namespace quorvex::gui
