#pragma once
// Calls from one subsystem into another that is assembled after it. A subsystem built
// earlier is handed over as a typed reference at construction instead; hooks exist only
// where the callee does not exist yet when the caller is made.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/analysis/AnalysisDataset.h"

namespace quorvex {

// A call that may not be connected yet. Calling an empty hook does nothing (and yields no
// value), so the caller behaves as if the feature were switched off.
template <typename Signature>
class Hook;

template <typename R, typename... Args>
class Hook<R(Args...)> {
public:
    using Result = std::conditional_t<std::is_void_v<R>, void, std::optional<R>>;

    Hook() = default;
    template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<R, F&, Args...>>>
    Hook(F fn) : fn_(std::move(fn)) {}  // implicit: connecting is `hook = lambda;`

    explicit operator bool() const { return static_cast<bool>(fn_); }

    Result operator()(Args... args) const {
        if constexpr (std::is_void_v<R>) {
            if (fn_) fn_(std::forward<Args>(args)...);
        } else {
            if (!fn_) return std::nullopt;
            return fn_(std::forward<Args>(args)...);
        }
    }

private:
    std::function<R(Args...)> fn_;
};

// Every cross-subsystem call of the application, named after the operation it reaches.
struct Hooks {
    // Main graph.
    Hook<void()> plot;
    Hook<void()> clear_current_plot;
    Hook<void()> reset_axis_limits_to_data;
    // Series-style dialog of the chosen Y columns.
    Hook<void()> open_series_style_dialog;
    // CV segments: the list of files the rules can target follows the Files list.
    Hook<void()> _cvseg_refresh_target_list;
    // Scale arrows: the editor's list follows the arrow list after it was replaced.
    Hook<void()> _refresh_scale_arrow_list;
    // Analysis workbench.
    Hook<void()> send_selected_to_analysis;
    Hook<void()> send_visible_to_analysis;
    Hook<void(AnalysisDataset record, std::string label, bool select)> _an_add_dataset;
    // Filtered Y values, as long as ys; throws when the filter cannot run.
    Hook<std::vector<double>(std::span<const double> xs, std::span<const double> ys)> _an_lowpass_series;
    // Project bundle.
    Hook<void()> save_project_bundle;
    Hook<void()> load_project_bundle;
    // "プロット読込" of a project chosen without its dialog.
    Hook<void(const std::string& path)> open_project;
    // Image export.
    Hook<void()> save_figure;
};

}  // namespace quorvex
