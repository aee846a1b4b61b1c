// The Files tab's help with files that do not read right with the defaults: the estimated
// header-row count of instrument exports and the hint that a file is cp932.

#include "core/base/Log.h"
#include "core/data/FilesController.h"
#include "core/data/HeaderEstimate.h"

namespace quorvex {

std::pair<std::string, std::string> FilesController::reread_choices() const {
    std::string enc = ctx_.state.read_defaults.default_enc_var.get();
    if (enc.empty()) enc = "utf-8-sig";
    std::string sep = ctx_.state.read_defaults.default_sep_var.get();
    if (sep.empty()) sep = "auto";
    return {enc, sep};
}

void FilesController::report_encoding_hint(const std::vector<std::string>& names) {
    if (names.empty()) return;
    std::string listed;
    for (const auto& n : names) listed += (listed.empty() ? "" : ", ") + n;
    log::warning("文字化けの可能性 (読めないバイトを除去): " + listed);
    ctx_.state.status_var.set("文字化けの可能性: 文字コードを cp932 にして再読込してください");
}

void FilesController::refresh_header_estimate() {
    FilesPanel& p = ctx_.state.files;
    const int i = chosen();
    int offered = -1;
    if (i >= 0) {
        const Dataset& ds = ctx_.state.datasets[static_cast<std::size_t>(i)];
        const auto [enc, sep] = reread_choices();
        const std::optional<int> estimate = estimate_header_rows(ds, enc, sep);
        // The spin box cannot show a larger count; the re-read takes the count from it.
        if (estimate && *estimate != ds.header_rows.value_or(1) && *estimate <= kMaxPanelHeaderRows)
            offered = *estimate;
    }
    p.sel_header_estimate_var.set(offered);
}

void FilesController::reload_with_header_estimate() {
    const int estimate = ctx_.state.files.sel_header_estimate_var.get();
    if (chosen() < 0 || estimate < 0) return;
    ctx_.state.files.sel_header_rows_var.set(estimate);
    reload_selected_file();
}

}  // namespace quorvex
