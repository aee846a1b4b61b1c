#pragma once
// Operations of the Files tab: adding, removing, ordering and re-reading files, and the
// selected-file panel.

#include "core/app/AppContext.h"

namespace quorvex {

class FilesController {
public:
    explicit FilesController(AppContext& ctx) : ctx_(ctx) {}

    void add_files();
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
    // "適用" of the expression entries: stores both texts, stripped, into the chosen file, redraws.
    void _apply_file_expr();

    // Appends a record under a display name, as other tools add to the list.
    void append_dataset(Dataset ds, const std::string& display_name);
    // Chooses an entry (-1 for none) and runs on_select_file, as a click on the list does.
    void choose_file(int index);

private:
    int chosen() const;
    void set_names(std::vector<std::string> names);
    void refresh_cv_targets();

    AppContext& ctx_;
};

}  // namespace quorvex
