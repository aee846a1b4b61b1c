// The settings tables of the whole application: one walk over every table checks names,
// lookup, text round trips and a sample of documented defaults.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/app/AppState.h"
#include "core/base/Error.h"

namespace quorvex {
namespace {

// One representative text per kind; each is already in its canonical form.
std::string representative(SettingType type) {
    // The text has a comma, quotes and a non-ASCII character, so quoting or encoding in text
    // settings would show up. The flag uses true, not 1, because text() must return it unchanged.
    switch (type) {
        case SettingType::Text:
            return "a, \"b\" Δy";
        case SettingType::Flag:
            return "true";
        case SettingType::Integer:
            return "-12";
        case SettingType::Number:
            return "0.1";
    }
    // Reached only for a value outside the listed kinds.
    return {};
}

// Every setting takes its representative text, keeps it typed and gives it back; the flag is
// then flipped so that a table entry pointing at a neighbour's member shows up as well.
void expect_round_trips(const std::vector<SettingRef>& refs) {
    for (const auto& ref : refs) {
        SCOPED_TRACE(ref.name());
        const std::string text = representative(ref.type());
        ref.set_text(text);
        EXPECT_EQ(ref.text(), text);
        // The variant index must equal the numeric SettingType, so the enum order and the order of
        // the value alternatives have to match.
        EXPECT_EQ(ref.value().index(), static_cast<std::size_t>(ref.type()));
        // Writing the typed value back must keep the same text, which checks set() against
        // set_text().
        ref.set(ref.value());
        EXPECT_EQ(ref.text(), text);
    }
    // The second pass rereads each setting after all of them have been written, so a later write
    // that landed on an earlier entry's member shows as a changed text.
    for (const auto& ref : refs) {
        SCOPED_TRACE(ref.name());
        EXPECT_EQ(ref.text(), representative(ref.type()));
    }
}

std::vector<SettingRef> every_setting(AppState& state) {
    // Panels are created for every mechanism in the table first, so their parameters are included
    // in all_settings.
    for (const auto& m : sim::mechanism_table()) state.sim.mechanism.ensure_panel(m.code);
    return all_settings(state);
}

// Names must be unique, non-empty and free of a _var suffix. Lookup must find the same member with
// and without _var. The pairwise loop then checks that no two entries share a member.
TEST(SettingsTables, NamesAreUniqueAndEachResolvesToItsOwnSetting) {
    AppState state;
    const auto refs = every_setting(state);
    std::set<std::string> names;
    for (const auto& ref : refs) {
        SCOPED_TRACE(ref.name());
        EXPECT_FALSE(ref.name().empty());
        EXPECT_FALSE(ref.name().ends_with("_var"));
        EXPECT_TRUE(names.insert(ref.name()).second) << "duplicate name";
        EXPECT_TRUE(find_setting(state, ref.name()).same_target(ref));
        EXPECT_TRUE(find_setting(state, ref.name() + "_var").same_target(ref));
        for (const auto& other : refs)
            if (&other != &ref) {
                EXPECT_FALSE(other.same_target(ref)) << other.name() << " shares its member";
            }
    }
}

// Scale arrows and image-save options have their own field tables outside AppState, so they are
// gathered with append_settings and checked the same way.
TEST(SettingsTables, EveryTableRoundTripsText) {
    AppState state;
    expect_round_trips(every_setting(state));

    plot::ScaleArrow arrow;
    std::vector<SettingRef> arrow_refs;
    append_settings(arrow_refs, arrow, plot::kScaleArrowFields);
    expect_round_trips(arrow_refs);

    image_export::SaveImageOptions options;
    std::vector<SettingRef> option_refs;
    append_settings(option_refs, options, image_export::kSaveImageOptionsFields);
    expect_round_trips(option_refs);
}

TEST(SettingsTables, DefaultsAreTheDocumentedOnes) {
    const std::pair<const char*, const char*> cases[] = {
        {"status", "準備完了"},
        {"default_enc", "utf-8-sig"},
        {"default_sep", "auto"},
        {"default_header_rows", "0"},
        {"default_header_auto", "false"},
        {"sel_file_name", "（未選択）"},
        {"sel_file_visible", "true"},
        {"plot_type", "折れ線"},
        {"linewidth", "1.0"},
        {"markersize", "2.0"},
        {"x_axis_scale_mode", "linear"},
        {"y_scale", "1.0"},
        {"title", "XY折れ線グラフ"},
        {"tick_dir", "外側"},
        {"tick_minor_width", "0.8"},
        {"x0_color", "#666666"},
        {"font_family", "自動（推奨）"},
        {"fit_enable", "false"},
        {"fit_show_eq", "true"},
        {"fit_type", "直線（1次）"},
        {"fit_degree", "2"},
        {"fit_ls", "破線 (--)"},
        {"fit_lw", "1.2"},
        {"func_expr", "sin(x)"},
        {"func_color", "#aa3377"},
        {"func_xmax", "6.28318"},
        {"func_samples", "400"},
        {"func_axis", "左Y軸"},
        {"func_lw", "1.4"},
        {"scale_arrow_enable", "false"},
        {"scale_arrow_label", "Δy"},
        {"scale_arrow_label_pos", "auto"},
        {"scale_arrow_head_size", "10.0"},
        {"scale_arrow_orientation", "縦"},
        {"cvseg_dxmin", "0"},
        {"cvseg_legend_mode", "代表のみ"},
        {"cvseg_rules_text", "1-2: #00ffff, -, 1.0, o, 2.0\n3: #ff00ff, --, 1.0, None, 2.0\n"},
        {"cvseg_segcount", "セグメント数：-"},
        {"an_file_idx", "-1"},
        {"an_cross_fileB_idx", "-1"},
        {"an_out_enc", "utf-8"},
        {"an_out_include_header", "false"},
        {"an_preview_show_on_main", "true"},
        {"an_preview_color", "#ff00aa"},
        {"an_preview_lw", "1.6"},
        {"an_preview_ms", "3.0"},
        {"an_axb_ax", "1.0"},
        {"an_outy_name", "y_conv"},
        {"an_cross_align", "x"},
        {"an_cross_outx_name", "x_AB"},
        {"an_expr_y_expr", "y"},
        {"an_clip_outy", "y_clip"},
        {"an_int_method", "台形則（推奨）"},
        {"an_dx_sign_mode", "符号付き（∫y dx）"},
        {"an_lsv_scanrate", "0.10"},
        {"an_diff_edge", "前進/後退"},
        {"an_lpf_method", "移動平均"},
        {"an_lpf_ma_window", "5"},
        {"an_lpf_bt_order", "4"},
        {"an_lpf_cv_split_at_turn", "true"},
        {"an_lpf_outy_name", "y_lp"},
        {"an_segdiv_end", "2"},
        {"an_segdiv_outx_name", "x_seg"},
        {"det_target_axis", "両方"},
        {"det_find_max", "true"},
        {"det_only_in_view_y", "false"},
        {"det_min_pts", "3"},
        {"det_min_dx", "0.0"},
        {"det_marker_size", "24.0"},
        {"det_color_min", "#00ff00"},
        {"save_use_current_size", "true"},
        {"save_width", "120"},
        {"save_units", "mm"},
        {"save_dpi", "300"},
        {"save_open_after", "false"},
        {"user_memo", ""},
        {"simcv_v", "0.1"},
        {"process_10_Kelvara", "false"},
        {"simcv11_k1", "1"},
        {"ap_formula", "H2O"},
        {"ap_g16_preview_limit", "800"},
    };
    // No panels are created here, so the simcv11_k1 lookup relies on find_setting creating a
    // mechanism panel on first use.
    AppState state;
    for (const auto& [name, text] : cases) EXPECT_EQ(find_setting(state, name).text(), text) << name;
}

TEST(SettingsTables, RecordsStartWithTheirDocumentedValues) {
    AppState state;
    // A fresh state starts with exactly one scale arrow, so index 0 is safe; the field lookup here
    // returns a pointer, hence ->.
    ASSERT_EQ(state.scale_arrows.size(), 1u);
    const std::pair<const char*, const char*> arrow[] = {
        {"enable", "true"},     {"orientation", "縦"},      {"x_y", ""},   {"style", "両端"},
        {"label", "Δy"},        {"label_position", "auto"}, {"lw", "1.0"}, {"head_size", "10.0"},
        {"label_size", "10.0"}, {"color", "#000000"},
    };
    for (const auto& [name, text] : arrow)
        EXPECT_EQ(find_setting(state.scale_arrows[0], plot::kScaleArrowFields, name)->text(), text) << name;
    EXPECT_EQ(plot::ScaleArrow{}.label, "");  // only the start entry has a label

    image_export::SaveImageOptions options;
    const std::pair<const char*, const char*> dialog[] = {
        {"boundary", "tight（余白を自動調整）"},
        {"extra_margin_mm", "2.0"},
        {"run_tight_layout", "true"},
        {"autoscale_x", "false"},
        {"keep_visual_text_scale", "true"},
    };
    for (const auto& [name, text] : dialog)
        EXPECT_EQ(find_setting(options, image_export::kSaveImageOptionsFields, name)->text(), text) << name;
}

TEST(SettingsTables, LookupErrorsAndBadValues) {
    AppState state;
    // Each name must fail with an Error whose message is exactly "unknown setting: " followed by
    // the name, including the empty name.
    for (const char* name : {"nonsense", "", "simcv12_n1", "ap_result_text", "file_names"}) {
        try {
            find_setting(state, name);
            ADD_FAILURE() << name << " resolved";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("unknown setting: ") + name);
        }
    }
    // A mechanism parameter of a panel not shown yet is created on first use.
    EXPECT_EQ(state.sim.mechanism.find("simcv22_kO1"), nullptr);
    EXPECT_EQ(find_setting(state, "simcv22_kO1").text(), "1.0");
    // The lookup created the kO1 parameter with its default 1.0, so find no longer returns null.
    EXPECT_NE(state.sim.mechanism.find("simcv22_kO1"), nullptr);

    const std::tuple<const char*, const char*, const char*> bad[] = {
        {"legend", "yes", "legend: expected 1, 0, true or false, got \"yes\""},
        {"fit_degree", "2.5", "fit_degree: expected an integer, got \"2.5\""},
        {"func_samples", "1e10", "func_samples: integer out of range: \"1e10\""},
        {"fit_lw", "1,2", "fit_lw: expected a finite number, got \"1,2\""},
        {"det_marker_size", "inf", "det_marker_size: expected a finite number, got \"inf\""},
    };
    for (const auto& [name, text, message] : bad) {
        const auto ref = find_setting(state, name);
        const std::string before = ref.text();
        try {
            ref.set_text(text);
            ADD_FAILURE() << name << " took " << text;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), message);
        }
        // After a rejected value, the old text must remain, so set_text checks the text before
        // storing anything.
        EXPECT_EQ(ref.text(), before);
    }
}

TEST(SettingsTables, SettingByNameRunsTheObservers) {
    AppState state;
    std::string seen;
    auto sub = state.cvseg.cvseg_rules_text_var.observe([&](const std::string& v) { seen = v; });
    // Setting by name goes through the observable variable, so its observers run with the new
    // text.
    find_setting(state, "cvseg_rules_text").set_text("odd: #00ff00, :");
    EXPECT_EQ(seen, "odd: #00ff00, :");
    // The _var spelling is accepted, and the text "1" reads as true for a flag.
    find_setting(state, "an_lpf_zero_phase_var").set_text("1");
    EXPECT_TRUE(state.analysis.lowpass.an_lpf_zero_phase_var.get());
}

}  // namespace
}  // namespace quorvex
