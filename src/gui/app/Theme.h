#pragma once
// The flat light theme and the named button styles every tab uses.

class QAbstractButton;
class QApplication;

namespace quorvex::gui {

enum class ButtonStyle {
    Plain,
    ActionPrimary,
    ActionSecondary,
    ActionTertiary,
    ActionQuaternary,
    Highlight_1,
    Highlight_2,
    Highlight_3,
};

void apply_theme(QApplication& app);
void set_button_style(QAbstractButton* button, ButtonStyle style);

}  // namespace quorvex::gui
