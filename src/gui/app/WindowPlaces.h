#pragma once
// The main window's remembered places: its geometry and the width of its right pane are put
// back when it is made and kept when it closes; the recent-projects list is put back and kept
// whenever it changes. The buttons "最小" and "標準" size the window as before; what they leave
// is remembered like any other size.

#include <QObject>

#include "core/base/Var.h"

namespace quorvex::gui {

class MainWindow;

class WindowPlaces : public QObject {
public:
    // Restores what was remembered; made before the window is first shown.
    explicit WindowPlaces(MainWindow& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keep_window();

    MainWindow& window_;
    Subscription recent_;
};

}  // namespace quorvex::gui
