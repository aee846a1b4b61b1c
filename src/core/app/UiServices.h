#pragma once
// What operations ask of the user interface. The Qt implementation lives in the GUI layer;
// tests answer through a scripted fake.

#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// One entry of a file dialog's type list, e.g. {"CSV", "*.csv"} or {"All files", "*.*"}.
struct FileFilter {
    std::string description;
    std::string patterns;  // blank-separated glob patterns
};

struct FileDialogOptions {
    std::string title;
    std::vector<FileFilter> filters;
    std::string default_extension;  // e.g. ".csv", added when the user types none
    std::string proposed_name;      // initial file name of a save dialog
    std::string initial_dir;
};

class UiServices {
public:
    virtual ~UiServices() = default;

    virtual void show_info(const std::string& title, const std::string& text) = 0;
    virtual void show_warning(const std::string& title, const std::string& text) = 0;
    virtual void show_error(const std::string& title, const std::string& text) = 0;
    // Yes/no question; true for yes.
    virtual bool ask_yes_no(const std::string& title, const std::string& text) = 0;

    // Chosen paths; empty when the user cancels.
    virtual std::vector<std::string> open_files(const FileDialogOptions& options) = 0;
    virtual std::optional<std::string> open_file(const FileDialogOptions& options) = 0;
    virtual std::optional<std::string> save_file(const FileDialogOptions& options) = 0;
    virtual std::optional<std::string> choose_directory(const std::string& title) = 0;

    // "#rrggbb", or nothing when cancelled.
    virtual std::optional<std::string> choose_color(const std::string& title, const std::string& initial) = 0;

    virtual void set_clipboard(const std::string& text) = 0;
    virtual std::string clipboard() = 0;
    // Opens a file in the system's default viewer; false when that failed.
    virtual bool open_in_viewer(const std::string& path) = 0;
    virtual void set_status(const std::string& text) = 0;
};

}  // namespace quorvex
