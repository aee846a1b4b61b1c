#pragma once
// "最近のプロジェクト": a menu button beside "プロット読込" whose menu lists the recent projects,
// most recent first; choosing one loads it as "プロット読込" loads a file. The button is
// disabled while the list is empty.

#include <functional>
#include <string>

#include "core/app/RecentProjects.h"
#include "core/base/Var.h"

class QPushButton;
class QWidget;

namespace quorvex::gui {

QPushButton* make_recent_projects_button(QWidget* parent, Var<RecentProjects>& recent,
                                         std::function<void(const std::string& path)> open);

}  // namespace quorvex::gui
