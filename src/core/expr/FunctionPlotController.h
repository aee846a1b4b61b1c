#pragma once
// The function plot's buttons: sending the sampled curve to the Analysis tab and choosing its
// colour. Drawing the curve is a step of `plot`.

#include "core/app/AppContext.h"

namespace quorvex::expr {

class FunctionPlotController {
public:
    explicit FunctionPlotController(AppContext& ctx) : ctx_(ctx) {}

    // "解析へ送る".
    void _func_send_to_analysis();
    // "色…".
    void _func_pick_color();

private:
    AppContext& ctx_;
};

}  // namespace quorvex::expr
