#pragma once
// "スケール矢印（ピーク位置の強調にも）" in the Range/Ticks tab: the editor of one arrow and the
// list of arrows with its buttons.

#include <QGroupBox>

#include "core/app/AppContext.h"
#include "core/plot/ScaleArrowController.h"

class QListWidget;

namespace quorvex::gui {

class ScaleArrowEditor : public QGroupBox {
    Q_OBJECT
public:
    ScaleArrowEditor(AppContext& ctx, plot::ScaleArrowController& ops, QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }

private:
    QListWidget* list_ = nullptr;
};

}  // namespace quorvex::gui
