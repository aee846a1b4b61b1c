/*
 * Builds the application's style sheet from a fixed base plus one block of rules per entry of the
 * named-style table, and applies it over the Fusion style. A button takes a named style through
 * its "actionStyle" property: set_button_style writes the enum's name there and re-polishes the
 * button so the sheet's property selectors are matched again. The strings in name_of have to match
 * the table's names exactly; Plain's empty string matches no selector, so such a button keeps the
 * base QPushButton rules.
 */
#include "gui/app/Theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>

namespace quorvex::gui {
namespace {

// One named style: the actionStyle value it matches, the background colours for the normal, hover
// and pressed states, and horizontal and vertical padding in pixels.
struct NamedStyle {
    const char* name;
    const char* background;
    const char* active;
    const char* pressed;
    int pad_x;
    int pad_y;
};

constexpr NamedStyle kNamedStyles[] = {
    {"ActionPrimary", "#E4EEF8", "#D0E0F2", "#BACAEB", 9, 4},
    {"ActionSecondary", "#FFF8D8", "#FFF2BF", "#FFEAA6", 9, 4},
    {"ActionTertiary", "#F8E4E4", "#F2D0D0", "#E8BABA", 4, 2},
    {"ActionQuaternary", "#E4F5E8", "#D0ECD7", "#B8E0C1", 2, 4},
    {"Highlight_1", "#F0E6F7", "#E4D4F2", "#D6BEEB", 4, 2},
    {"Highlight_2", "#E8F7C8", "#E0F2BA", "#D6ECAA", 4, 2},
    {"Highlight_3", "#FFE8D6", "#FFDCC4", "#FBC9A8", 4, 2},
};

QString style_sheet() {
    QString qss = R"(
QWidget#Page, QTabWidget::pane, QDialog, QMainWindow, QScrollArea > QWidget > QWidget { background: #F2F2F2; }
QLabel { background: transparent; }
QLabel#StatusLine { border: 1px solid #A8A8A8; border-right-color: #FFFFFF; border-bottom-color: #FFFFFF; padding: 2px 6px; }
QGroupBox { background: #F2F2F2; border: 1px solid #E0E0E0; margin-top: 1.3em; padding: 4px; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 8px; padding: 0 3px; color: black; }
QPushButton { color: black; background: #FAFAFA; padding: 2px 4px;
              border: 1px solid #A0A0A0; border-top-color: #D8D8D8; border-left-color: #D8D8D8; }
QPushButton:hover { background: #E6E6E6; }
QPushButton:pressed { background: #D9D9D9; border-top-color: #A0A0A0; border-left-color: #A0A0A0;
                      border-bottom-color: #D8D8D8; border-right-color: #D8D8D8; }
QPushButton:disabled { color: #999999; }
QPushButton:focus, QLineEdit:focus, QAbstractSpinBox:focus { outline: none; }
QTabBar::tab { margin: 2px 0px 0px 4px; padding: 4px 8px; color: #666666; font-size: 9pt; }
QTabBar::tab:selected { color: #000000; font-weight: bold; }
QTabWidget[compactTabs="true"] QTabBar::tab { margin-left: 2px; padding: 4px 4px; }
)";
    // Each entry adds three rules. The four-string arg fills %1 to %4, then pad_x fills %5 and
    // pad_y fills %6; since padding lists vertical before horizontal, ActionPrimary gets "padding:
    // 4px 9px", 4 pixels top and bottom and 9 left and right.
    for (const auto& s : kNamedStyles) {
        qss += QString(
                   "QPushButton[actionStyle=\"%1\"] { background: %2; padding: %6px %5px; }\n"
                   "QPushButton[actionStyle=\"%1\"]:hover { background: %3; }\n"
                   "QPushButton[actionStyle=\"%1\"]:pressed { background: %4; }\n")
                   .arg(s.name, s.background, s.active, s.pressed)
                   .arg(s.pad_x)
                   .arg(s.pad_y);
    }
    return qss;
}

// Gives the actionStyle property value for a style; each non-Plain name equals a name in
// kNamedStyles.
const char* name_of(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Plain:
            return "";
        case ButtonStyle::ActionPrimary:
            return "ActionPrimary";
        case ButtonStyle::ActionSecondary:
            return "ActionSecondary";
        case ButtonStyle::ActionTertiary:
            return "ActionTertiary";
        case ButtonStyle::ActionQuaternary:
            return "ActionQuaternary";
        case ButtonStyle::Highlight_1:
            return "Highlight_1";
        case ButtonStyle::Highlight_2:
            return "Highlight_2";
        case ButtonStyle::Highlight_3:
            return "Highlight_3";
    }
    // Reached only for a value outside the enumerators, which then styles like Plain.
    return "";
}

}  // namespace

void apply_theme(QApplication& app) {
    app.setStyle("Fusion");
    app.setStyleSheet(style_sheet());
}

void set_button_style(QAbstractButton* button, ButtonStyle style) {
    // Changing a dynamic property does not restyle a widget that is already polished; unpolish and
    // polish make the style sheet re-evaluate the [actionStyle=...] selectors for this button.
    button->setProperty("actionStyle", name_of(style));
    button->style()->unpolish(button);
    button->style()->polish(button);
}

}  // namespace quorvex::gui
