#pragma once
// A tab page whose content may be taller than the pane: the content sits at the top left of
// a vertically scrolling area and follows its width.

#include <QScrollArea>

namespace quorvex::gui {

class ScrollPage : public QScrollArea {
    Q_OBJECT
public:
    // natural: the wheel direction is reversed, as the program's setting tabs use it.
    ScrollPage(bool natural, QWidget* parent = nullptr);
    QWidget* content() const { return widget(); }

    // Scroll direction for a wheel delta in eighths of a degree: steps of 120, rounded half
    // to even, negated in natural mode. Positive scrolls towards the end.
    static int wheel_direction(int delta, bool natural);

protected:
    void wheelEvent(QWheelEvent* event) override;
    // While the pointer is over the page, every wheel event scrolls the page, also over its
    // spin boxes and combo boxes, which would otherwise change their value.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scroll_by_wheel(int delta);
    bool natural_;
};

}  // namespace quorvex::gui
