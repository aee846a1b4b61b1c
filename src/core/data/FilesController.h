#pragma once
// Operations of the Files tab: adding, removing, ordering and re-reading files, and the
// selected-file panel.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/AppContext.h"
#include "core/app/JobRunner.h"
#include "core/data/Reader.h"

namespace quorvex {

class FilesController {
public:
    // Files adding up to more than this many bytes are read by the runner (when one is set).
    static constexpr std::uint64_t kBackgroundBytes = std::uint64_t{4} << 20;

    explicit FilesController(AppContext& ctx) : ctx_(ctx) {}

    // nullptr: every read in the caller's thread.
    void set_runner(JobRunner* runner) { runner_ = runner; }
    // Reads going on in the background.
    int reads_running() const { return reads_running_; }
    // The status line while files are read: "読み込み中… 12 MB / 50 MB".
    static std::string reading_text(std::uint64_t done_bytes, std::uint64_t total_bytes);

    void add_files();
    // Reads the paths into the list as add_files does with the ones chosen in its dialog.
    // `then` runs once the reading is over, however it ended (a large read ends later, in
    // the window's thread).
    void add_paths(const std::vector<std::string>& paths, std::function<void()> then = {});
    // Files dropped on the window or named when the program starts: a project is loaded as
    // "プロット読込" loads it, the other files are added as "追加" adds them, after the
    // project so that they join its list. Of several projects the first is loaded, which a
    // box says beforehand. `then` runs once all of it is over, as with add_paths.
    void open_dropped(const std::vector<std::string>& paths, std::function<void()> then = {});
    void remove_selected_files();
    void move_selected_file(int direction);
    void clear_files();
    void on_select_file();
    void _on_toggle_selected_file_visible();
    void clear_selected_file_panel();
    void save_selected_file_settings();
    void reload_selected_file();
    void choose_color_for_selected_file();
    void reset_color_for_selected_file();
    // "適用" of the expression entries: stores both texts, stripped, into the chosen file and
    // redraws; a text the expression language rejects is reported and nothing is stored.
    void _apply_file_expr();

    // Appends a record under a display name, as other tools add to the list.
    void append_dataset(Dataset ds, const std::string& display_name);
    // Chooses an entry (-1 for none) and runs on_select_file, as a click on the list does.
    void choose_file(int index);

    // Offers the chosen file's estimated header-row count beside the count when it differs
    // from the count the file was read with (sel_header_estimate_var).
    void refresh_header_estimate();
    // "推定値で再読込": the offered estimate becomes the header-row count and the file is re-read.
    void reload_with_header_estimate();

private:
    struct AddChoices;
    struct AddedFile;
    // The read defaults add_files reads with.
    AddChoices add_choices() const;
    // Reads the files as they would join the list; touches no shared state. Progress goes to
    // `control` as the fraction of `total_bytes` read.
    static std::vector<AddedFile> read_added_files(const std::vector<std::string>& paths, const AddChoices& choices,
                                                   JobControl& control, std::uint64_t total_bytes);
    // Appends what was read and reports it, as add_files does after its reads.
    void apply_added_files(std::vector<AddedFile> files);
    // Encoding and separator choice a re-read uses: the read defaults, "utf-8-sig" and "auto"
    // when empty.
    std::pair<std::string, std::string> reread_choices() const;
    // Puts the hint to read the named files as cp932 into the status line.
    void report_encoding_hint(const std::vector<std::string>& names);
    int chosen() const;
    void set_names(std::vector<std::string> names);
    void refresh_cv_targets();
    void warn_if_binary(const std::vector<std::string>& paths);
    // False, with the reason in the status line and a warning titled `label`, when the
    // expression language rejects the text; an empty text is accepted.
    bool accepted_expr(const std::string& label, const std::string& text);

    AppContext& ctx_;
    JobRunner* runner_ = nullptr;
    int reads_running_ = 0;
};

}  // namespace quorvex
