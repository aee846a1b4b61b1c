#pragma once
// UiServices on Qt Widgets: message boxes, file and colour dialogs, clipboard, viewer. Each
// file dialog opens in the folder the dialog of its title last chose in, unless told a folder.

#include <functional>

#include "core/app/UiServices.h"

class QWidget;

namespace quorvex::gui {

class QtUiServices : public UiServices {
public:
    // parent owns the dialogs; status_sink receives status-line texts.
    QtUiServices(QWidget* parent, std::function<void(const std::string&)> status_sink);

    void show_info(const std::string& title, const std::string& text) override;
    void show_warning(const std::string& title, const std::string& text) override;
    void show_error(const std::string& title, const std::string& text) override;
    bool ask_yes_no(const std::string& title, const std::string& text) override;
    std::vector<std::string> open_files(const FileDialogOptions& options) override;
    std::optional<std::string> open_file(const FileDialogOptions& options) override;
    std::optional<std::string> save_file(const FileDialogOptions& options) override;
    std::optional<std::string> choose_directory(const std::string& title) override;
    std::optional<std::string> choose_color(const std::string& title, const std::string& initial) override;
    void set_clipboard(const std::string& text) override;
    std::string clipboard() override;
    bool open_in_viewer(const std::string& path) override;
    void set_status(const std::string& text) override;

private:
    QWidget* parent_;
    std::function<void(const std::string&)> status_sink_;
};

}  // namespace quorvex::gui
