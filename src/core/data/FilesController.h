#pragma once
// Operations of the Files tab: adding, removing, ordering and re-reading files, and the
// selected-file panel.

#include "core/app/AppContext.h"

namespace quorvex {

class FilesController {
public:
    explicit FilesController(AppContext& ctx) : ctx_(ctx) {}

    void add_files();
    // Reads the paths into the list as add_files does with the ones chosen in its dialog.
    void add_paths(const std::vector<std::string>& paths);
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

private:
    int chosen() const;
    void set_names(std::vector<std::string> names);
    void refresh_cv_targets();
    void warn_if_binary(const std::vector<std::string>& paths);
    // False, with the reason in the status line and a warning titled `label`, when the
    // expression language rejects the text; an empty text is accepted.
    bool accepted_expr(const std::string& label, const std::string& text);

    AppContext& ctx_;
};

}  // namespace quorvex
