#pragma once
// Operations of the CV segment block: the list of target files (which follows the Files
// list), the segment count, the rule box and the bulk colour button; and the segment plan
// of one series, which the plot composition draws.

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/app/AppContext.h"
#include "core/cvseg/CvSegments.h"

namespace quorvex::cvseg {

// Finite values of the dataset's X column as read (no expressions, no scale factors): what
// the segment count splits.
std::vector<double> _cv_raw_x_values(const Dataset& ds);

class CvSegController {
public:
    explicit CvSegController(AppContext& ctx);
    CvSegController(const CvSegController&) = delete;
    CvSegController& operator=(const CvSegController&) = delete;

    // Rows of the target list: one per visible dataset, in order.
    Var<std::vector<std::string>> target_labels_var{};
    // Selected rows of that list.
    Var<std::vector<int>> target_rows_var{};
    // What the rule text box holds right now. Writing cvseg_rules_text_var replaces it; it
    // reaches the setting when the box loses the focus and when the graph is drawn.
    Var<std::string> rules_box_var;
    // Dataset position of each row of the target list.
    std::vector<std::size_t> _cvseg_index_map;

    // Rebuilds the list from the visible datasets; the selection stays with the positions.
    void _cvseg_refresh_target_list();
    // Dataset positions of the selected rows.
    std::set<std::size_t> _cvseg_get_target_indices() const;
    void _cvseg_update_segcount();
    // "色指定 → ルールに追記".
    void _cv_bulk_apply_color();

    // The user's selection in the list ("全て選択" and "選択解除" included).
    void set_target_rows(std::vector<int> rows);
    void select_all();
    void clear_selection();
    // The rule box lost the keyboard focus: its text becomes the setting.
    void commit_rules_box();

    // How series k (position in the Files list) is split and styled, from its drawn X values;
    // nothing when it is drawn whole (segmentation off, not a target, fewer than two points).
    std::optional<std::vector<CvSegmentPlan>> plan_series(std::size_t k, std::span<const double> xs,
                                                          const std::string& base_color, const std::string& base_ls,
                                                          const std::string& label);

private:
    std::string segcount_text() const;

    AppContext& ctx_;
    std::vector<Subscription> observers_;
};

}  // namespace quorvex::cvseg
