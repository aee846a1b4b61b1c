#pragma once
// UiServices without a window: every message and status text is recorded (and may be echoed
// to a sink such as standard error), and dialogs are answered from queues. The command line
// and the benchmarks answer "cancel" when a queue runs dry; tests make that a failure.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app/UiServices.h"

namespace quorvex {

class HeadlessUiServices : public UiServices {
public:
    struct Message {
        std::string kind;  // "info", "warning", "error", "question"
        std::string title;
        std::string text;
        friend bool operator==(const Message&, const Message&) = default;
    };

    // With strict set, a dialog with no queued answer throws std::logic_error.
    explicit HeadlessUiServices(bool strict = false) : strict_(strict) {}

    // Answers, consumed in order.
    std::deque<std::vector<std::string>> open_files_answers;
    std::deque<std::optional<std::string>> path_answers;  // open_file, save_file, choose_directory
    std::deque<std::optional<std::string>> color_answers;
    std::deque<bool> yes_no_answers;
    bool viewer_result = true;

    // What the program did.
    std::vector<Message> messages;
    std::vector<FileDialogOptions> dialogs;
    std::vector<std::string> statuses;
    std::vector<std::string> opened_in_viewer;
    std::string clipboard_text;
    // Receives the text of every message box as it is shown.
    std::function<void(const Message&)> message_sink;

    void show_info(const std::string& title, const std::string& text) override;
    void show_warning(const std::string& title, const std::string& text) override;
    void show_error(const std::string& title, const std::string& text) override;
    bool ask_yes_no(const std::string& title, const std::string& text) override;
    std::vector<std::string> open_files(const FileDialogOptions& options) override;
    std::optional<std::string> open_file(const FileDialogOptions& options) override;
    std::optional<std::string> save_file(const FileDialogOptions& options) override;
    std::optional<std::string> choose_directory(const std::string& title) override;
    std::optional<std::string> choose_color(const std::string& title, const std::string& initial) override;
    void set_clipboard(const std::string& text) override { clipboard_text = text; }
    std::string clipboard() override { return clipboard_text; }
    bool open_in_viewer(const std::string& path) override;
    void set_status(const std::string& text) override { statuses.push_back(text); }

    const Message& last_message() const;

private:
    void record(std::string kind, const std::string& title, const std::string& text);
    template <typename T>
    T pop(std::deque<T>& queue, const char* what, T cancelled);

    bool strict_;
};

}  // namespace quorvex
