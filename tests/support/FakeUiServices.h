#pragma once
// Scripted UiServices for tests: records every call and answers dialogs from queues.

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/UiServices.h"

namespace quorvex::testing {

class FakeUiServices : public UiServices {
public:
    struct Message {
        std::string kind;  // "info", "warning", "error", "question"
        std::string title;
        std::string text;
        friend bool operator==(const Message&, const Message&) = default;
    };

    // Answers, consumed in order. A dialog with no queued answer is a test failure.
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

    void show_info(const std::string& t, const std::string& x) override { messages.push_back({"info", t, x}); }
    void show_warning(const std::string& t, const std::string& x) override { messages.push_back({"warning", t, x}); }
    void show_error(const std::string& t, const std::string& x) override { messages.push_back({"error", t, x}); }
    bool ask_yes_no(const std::string& t, const std::string& x) override {
        messages.push_back({"question", t, x});
        return pop(yes_no_answers, "ask_yes_no");
    }
    std::vector<std::string> open_files(const FileDialogOptions& o) override {
        dialogs.push_back(o);
        return pop(open_files_answers, "open_files");
    }
    std::optional<std::string> open_file(const FileDialogOptions& o) override {
        dialogs.push_back(o);
        return pop(path_answers, "open_file");
    }
    std::optional<std::string> save_file(const FileDialogOptions& o) override {
        dialogs.push_back(o);
        return pop(path_answers, "save_file");
    }
    std::optional<std::string> choose_directory(const std::string& title) override {
        dialogs.push_back({title, {}, {}, {}, {}});
        return pop(path_answers, "choose_directory");
    }
    std::optional<std::string> choose_color(const std::string&, const std::string&) override {
        return pop(color_answers, "choose_color");
    }
    void set_clipboard(const std::string& text) override { clipboard_text = text; }
    std::string clipboard() override { return clipboard_text; }
    bool open_in_viewer(const std::string& path) override {
        opened_in_viewer.push_back(path);
        return viewer_result;
    }
    void set_status(const std::string& text) override { statuses.push_back(text); }

    const Message& last_message() const {
        if (messages.empty()) throw std::logic_error("no message was shown");
        return messages.back();
    }

private:
    template <typename T>
    static T pop(std::deque<T>& queue, const char* what) {
        if (queue.empty()) throw std::logic_error(std::string("unexpected dialog: ") + what);
        T v = std::move(queue.front());
        queue.pop_front();
        return v;
    }
};

}  // namespace quorvex::testing
