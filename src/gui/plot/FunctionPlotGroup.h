#pragma once
// "関数プロット（y = f(x)）" in the Style tab: the curve's settings, its colour and "解析へ送る".

#include <QGroupBox>

#include "core/app/AppContext.h"
#include "core/expr/FunctionPlotController.h"

namespace quorvex::gui {

class FunctionPlotGroup : public QGroupBox {
    Q_OBJECT
public:
    FunctionPlotGroup(AppContext& ctx, expr::FunctionPlotController& ops, QWidget* parent = nullptr);
};

}  // namespace quorvex::gui
