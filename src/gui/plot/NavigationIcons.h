#pragma once
// The navigation strip's icons, drawn as vector shapes of our own so that they stay sharp at
// any size and screen scale and need no icon theme.

#include <QIcon>

namespace quorvex::gui {

enum class NavigationIcon { Home, Back, Forward, Pan, Zoom, Save };

// A null icon only if the icon engine cannot be made; the strip then shows its button texts.
QIcon navigation_icon(NavigationIcon which);

}  // namespace quorvex::gui
