/*
 * Turns the shared --set, --x and --y options into project settings and dataset column choices.
 * Errors from parsing or checking a --set value are rethrown as UsageError with a "--set: "
 * prefix, so main prints the usage and exits with status 2.
 */
#include "cli/ProjectOptions.h"

#include <fmt/format.h>

#include "core/base/Error.h"
#include "core/base/Unicode.h"

namespace quorvex::cli {

std::vector<persist::SettingOverride> setting_overrides(const Args& args) {
    std::vector<persist::SettingOverride> out;
    for (const auto& text : args.options("set")) {
        try {
            out.push_back(persist::parse_setting_override(text));
        } catch (const Error& e) {
            throw UsageError{std::string("--set: ") + e.what()};
        }
    }
    return out;
}

// Every override is checked before any is applied, so one bad key stops the command before the
// state takes any of them.
void apply_setting_overrides(AppState& state, const std::vector<persist::SettingOverride>& overrides) {
    for (const auto& o : overrides) {
        try {
            persist::check_setting_override(state, o);
        } catch (const Error& e) {
            throw UsageError{std::string("--set: ") + e.what()};
        }
    }
    persist::apply_setting_overrides(state, overrides);
}

void apply_column_options(const Args& args, std::vector<Dataset>& datasets) {
    const auto x = args.option("x");
    const auto ys = args.options("y");
    for (auto& ds : datasets) {
        const auto check = [&](const std::string& column) {
            for (const auto& h : ds.headers)
                if (unicode::trim(h) == column) return;
            throw Error(fmt::format("no column \"{}\" in {}", column, ds.display_name()));
        };
        if (x) {
            check(*x);
            ds.x_name = *x;
        }
        // Without --y, each dataset keeps the Y columns it was read with.
        if (!ys.empty()) {
            for (const auto& y : ys) check(y);
            ds.y_names = ys;
        }
    }
}

}  // namespace quorvex::cli
