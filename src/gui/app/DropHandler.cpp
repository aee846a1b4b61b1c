/*
 * An event filter that makes a widget accept drags carrying local files and refuse all others. On
 * a drop, it gathers the file paths and calls the open callback from the event loop, after the
 * drop event has finished. local_files is the single test, used for enter, move and drop alike.
 */
#include "gui/app/DropHandler.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace quorvex::gui {

DropHandler::DropHandler(QWidget* target, Open open) : QObject(target), open_(std::move(open)) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

std::vector<std::string> DropHandler::local_files(const QMimeData* data) {
    std::vector<std::string> out;
    // Null mime data, or data without URLs, gives an empty list, and the drag is refused.
    if (!data || !data->hasUrls()) return out;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) out.push_back(url.toLocalFile().toStdString());
    return out;
}

bool DropHandler::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            auto paths = local_files(drop->mimeData());
            if (paths.empty()) {
                drop->ignore();
                // Refused drags are consumed too, so the target's own drag handling never accepts
                // them.
                return true;
            }
            // A copy action tells the source to keep its files.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            if (event->type() == QEvent::Drop)
                QTimer::singleShot(0, this, [open = open_, paths = std::move(paths)] { open(paths); });
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
    }
}

}  // namespace quorvex::gui
