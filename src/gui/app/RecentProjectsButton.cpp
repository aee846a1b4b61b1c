#include "gui/app/RecentProjectsButton.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

#include "gui/app/Bind.h"
#include "gui/app/Theme.h"
#include "gui/app/Widgets.h"

namespace quorvex::gui {
namespace {

// An entry: the file name, then its folder shortened in the middle, so that two projects of
// one name stay apart; the tooltip gives the whole path.
QString entry_text(const QMenu* menu, const QString& path) {
    const QFileInfo info(path);
    QString name = info.fileName();
    QString folder = menu->fontMetrics().elidedText(QDir::toNativeSeparators(info.absolutePath()), Qt::ElideMiddle,
                                                    menu->fontMetrics().averageCharWidth() * 48);
    return name.replace('&', "&&") + "    " + folder.replace('&', "&&");
}

}  // namespace

QPushButton* make_recent_projects_button(QWidget* parent, Var<RecentProjects>& recent,
                                         std::function<void(const std::string& path)> open) {
    // Only the menu arrow shows: the row holds no more text at the narrowest right pane. The
    // name is the tooltip and the menu's heading.
    auto* button = new QPushButton(parent);
    button->setObjectName("RecentProjects");
    button->setToolTip("最近のプロジェクト");
    button->setAccessibleName("最近のプロジェクト");
    set_button_style(button, ButtonStyle::Highlight_1);
    auto* menu = new QMenu(button);
    menu->setToolTipsVisible(true);
    button->setMenu(menu);
    // Filled as it opens: an entry being chosen is never deleted under its own signal.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &recent, open] {
        menu->clear();
        menu->addAction("最近のプロジェクト")->setEnabled(false);
        menu->addSeparator();
        for (const auto& path : recent.get().paths()) {
            QAction* entry = menu->addAction(entry_text(menu, q(path)));
            entry->setToolTip(q(path));
            QObject::connect(entry, &QAction::triggered, menu, [open, path] { open(path); });
        }
    });
    follow(button, recent, [button](const RecentProjects& list) { button->setEnabled(!list.empty()); });
    return button;
}

}  // namespace quorvex::gui
