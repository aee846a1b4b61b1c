#pragma once
// Makes a widget take local files dropped on it, and hands their paths on once the drop is
// over: a box shown while the drop is still being handled would hold up the program the files
// were dragged from. Drags that carry no local file are refused.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QMimeData;
class QWidget;

namespace quorvex::gui {

class DropHandler : public QObject {
public:
    using Open = std::function<void(const std::vector<std::string>& paths)>;
    DropHandler(QWidget* target, Open open);

    // The local files a drag carries, in its order.
    static std::vector<std::string> local_files(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Open open_;
};

}  // namespace quorvex::gui
