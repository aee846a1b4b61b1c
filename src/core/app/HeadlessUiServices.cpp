/*
 * Implements the headless UiServices. Message calls go into the messages log and are echoed to the
 * sink. File dialogs log their options in dialogs. Every answer is taken from the front of its
 * queue through pop, which on an empty queue either throws in strict mode or yields the caller's
 * cancel value.
 */
#include "core/app/HeadlessUiServices.h"

#include <stdexcept>
#include <utility>

namespace quorvex {

void HeadlessUiServices::record(std::string kind, const std::string& title, const std::string& text) {
    messages.push_back({std::move(kind), title, text});
    // The sink is handed the element already stored in messages, so it sees exactly what the log
    // keeps.
    if (message_sink) message_sink(messages.back());
}

template <typename T>
T HeadlessUiServices::pop(std::deque<T>& queue, const char* what, T cancelled) {
    // An empty queue means the script did not foresee this dialog: strict mode fails naming the
    // dialog, otherwise the cancel value (false, no paths, nothing) is returned.
    if (queue.empty()) {
        if (strict_) throw std::logic_error(std::string("unexpected dialog: ") + what);
        return cancelled;
    }
    T v = std::move(queue.front());
    queue.pop_front();
    return v;
}

void HeadlessUiServices::show_info(const std::string& title, const std::string& text) {
    record("info", title, text);
}

void HeadlessUiServices::show_warning(const std::string& title, const std::string& text) {
    record("warning", title, text);
}

void HeadlessUiServices::show_error(const std::string& title, const std::string& text) {
    record("error", title, text);
}

bool HeadlessUiServices::ask_yes_no(const std::string& title, const std::string& text) {
    record("question", title, text);
    // The question is logged before the answer is taken, so it appears in messages even when
    // strict mode then throws.
    return pop(yes_no_answers, "ask_yes_no", false);
}

std::vector<std::string> HeadlessUiServices::open_files(const FileDialogOptions& options) {
    dialogs.push_back(options);
    return pop(open_files_answers, "open_files", std::vector<std::string>{});
}

std::optional<std::string> HeadlessUiServices::open_file(const FileDialogOptions& options) {
    dialogs.push_back(options);
    // open_file, save_file and choose_directory all draw from the one path_answers queue, so
    // answers must be queued in the order those dialogs are called.
    return pop(path_answers, "open_file", std::optional<std::string>{});
}

std::optional<std::string> HeadlessUiServices::save_file(const FileDialogOptions& options) {
    dialogs.push_back(options);
    return pop(path_answers, "save_file", std::optional<std::string>{});
}

std::optional<std::string> HeadlessUiServices::choose_directory(const std::string& title) {
    // Only the title is kept; filters, extension, proposed name and folder stay empty.
    dialogs.push_back({title, {}, {}, {}, {}});
    return pop(path_answers, "choose_directory", std::optional<std::string>{});
}

// Unlike the file dialogs, a colour choice logs no entry in dialogs.
std::optional<std::string> HeadlessUiServices::choose_color(const std::string&, const std::string&) {
    return pop(color_answers, "choose_color", std::optional<std::string>{});
}

bool HeadlessUiServices::open_in_viewer(const std::string& path) {
    opened_in_viewer.push_back(path);
    return viewer_result;
}

const HeadlessUiServices::Message& HeadlessUiServices::last_message() const {
    if (messages.empty()) throw std::logic_error("no message was shown");
    return messages.back();
}

}  // namespace quorvex
