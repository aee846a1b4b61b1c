#pragma once
// A row of controls that wraps onto further lines when the pane is too narrow for it, so a
// narrow pane shows every control whole instead of squeezing them.

#include <QLayout>
#include <QList>

namespace quorvex::gui {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // One line holding every control.
    QSize sizeHint() const override;
    // The widest control: everything else may wrap.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (when `apply`) and returns the height the lines take.
    int arrange(const QRect& rect, bool apply) const;
    int gap(Qt::Orientation orientation) const;

    QList<QLayoutItem*> items_;
};

}  // namespace quorvex::gui
