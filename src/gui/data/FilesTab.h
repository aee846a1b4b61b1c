#pragma once
// The Files tab ("ファイル"): the files list, its buttons and the selected-file panel.

#include <QWidget>

#include "core/app/AppContext.h"
#include "core/data/FilesController.h"

class QComboBox;
class QFrame;
class QLayout;
class QListWidget;
class QPushButton;

namespace quorvex::gui {

class FilesTab : public QWidget {
    Q_OBJECT
public:
    FilesTab(AppContext& ctx, FilesController& files, std::function<void()> open_manage_dialog,
             std::function<void()> clear_current_plot, QWidget* parent = nullptr);

    QListWidget* files_list() const { return files_list_; }
    QListWidget* y_list() const { return y_list_; }
    QComboBox* x_combo() const { return x_combo_; }
    // The button with this text, for tests and the main window.
    QPushButton* button(const QString& text) const;

private:
    QWidget* build_buttons(std::function<void()> open_manage_dialog, std::function<void()> clear_current_plot);
    QWidget* build_panel();
    QLayout* build_header_row(QWidget* frame);
    QLayout* build_expression_rows(QWidget* frame);
    void bind_lists();
    void update_swatch(const std::optional<std::string>& color);

    AppContext& ctx_;
    FilesController& files_;
    QListWidget* files_list_ = nullptr;
    QListWidget* y_list_ = nullptr;
    QComboBox* x_combo_ = nullptr;
    QFrame* swatch_ = nullptr;
};

}  // namespace quorvex::gui
