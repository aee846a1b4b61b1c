// The settings document: where each setting is written, how it comes back, and what a
// hand-made or damaged document does.

#include <gtest/gtest.h>

#include "core/persist/BundleArchive.h"
#include "core/persist/BundleKeys.h"
#include "core/persist/SessionBundle.h"
#include "support/ErrorText.h"

namespace quorvex::persist {
namespace {

using testing::error_text;

// One setting as the document holds it. path is where it sits, setting is the AppState setting it
// maps to, value is a value unlike the default, and written is its stored JSON. written can differ
// from value: line style and marker labels such as "点線 (:)" are stored only as the code in
// parentheses, ":".
struct KeyCase {
    const char* path;     // key path in project.json
    const char* setting;  // the setting it holds
    SettingValue value;   // a value other than the default
    Json written;         // how the document holds it
};

// Every key of the document with a value unlike its default.
const std::vector<KeyCase>& key_cases() {
    // A static local built on first use. The first test requires its size to equal
    // kBundleKeys.size(), so a key added to the document without a case here fails that test.
    // tick_dir, scale_mode, plot_type, fit type and legend_mode are stored as their full labels,
    // not as codes. Limits, intervals and image sizes stay strings even when numeric, and ymax
    // "abc" passes through unchecked on write.
    static const std::vector<KeyCase> cases = {
        {"labels.title", "title", std::string("電流 $I$/μA"), "電流 $I$/μA"},
        {"labels.xlabel", "xlabel", std::string("$E$/V"), "$E$/V"},
        {"labels.ylabel", "ylabel", std::string("I"), "I"},
        {"labels.right_ylabel", "right_ylabel", std::string("Q"), "Q"},
        {"label_visibility.title", "title_show", false, false},
        {"label_visibility.xlabel", "xlabel_show", false, false},
        {"label_visibility.ylabel", "ylabel_show", false, false},
        {"label_visibility.right_ylabel", "right_ylabel_show", false, false},
        {"tick_label_visibility.x", "xticklabel_show", false, false},
        {"tick_label_visibility.y", "yticklabel_show", false, false},
        {"tick_label_visibility.right_y", "right_yticklabel_show", false, false},
        {"axes.legend", "legend", false, false},
        {"axes.grid_major", "grid", false, false},
        {"axes.grid_minor", "minor_grid", true, true},
        {"axes.minor_ticks", "minor_ticks", true, true},
        {"axes.invert_x", "x_invert", true, true},
        {"axes.invert_y", "y_invert", true, true},
        {"axes.invert_right_y", "right_y_invert", true, true},
        {"axes.tick_dir", "tick_dir", std::string("内側"), "内側"},
        {"axes.tick_sides.xbottom", "xbottom_ticks_show", false, false},
        {"axes.tick_sides.xtop", "xtop_ticks_show", true, true},
        {"axes.tick_sides.yleft", "left_y_ticks_show", false, false},
        {"axes.tick_sides.yright", "right_y_ticks_show", true, true},
        {"axes.scale_mode.x", "x_axis_scale_mode", std::string("対数 (log10)"), "対数 (log10)"},
        {"axes.scale_mode.y", "y_axis_scale_mode", std::string("対数 (log10)"), "対数 (log10)"},
        {"axes.limits.x_auto", "x_auto", false, false},
        {"axes.limits.y_auto", "y_auto", false, false},
        {"axes.limits.xmin", "xmin", std::string("-0.5"), "-0.5"},
        {"axes.limits.xmax", "xmax", std::string("1.50"), "1.50"},
        {"axes.limits.ymin", "ymin", std::string("1e-6"), "1e-6"},
        {"axes.limits.ymax", "ymax", std::string("abc"), "abc"},
        {"axes.limits.no_margin_mode", "no_margin_mode", true, true},
        {"axes.tick_intervals.x_major", "x_major_interval", std::string("0.2"), "0.2"},
        {"axes.tick_intervals.x_minor", "x_minor_interval", std::string("0.05"), "0.05"},
        {"axes.tick_intervals.y_major", "y_major_interval", std::string("10"), "10"},
        {"axes.tick_intervals.y_minor", "y_minor_interval", std::string("2"), "2"},
        {"axes.scale_power.x_scale", "x_scale", std::string("1000"), "1000"},
        {"axes.scale_power.y_scale", "y_scale", std::string("-1e6"), "-1e6"},
        {"scale_arrow_enable", "scale_arrow_enable", true, true},
        {"zero_lines.show_x0", "show_x0", true, true},
        {"zero_lines.show_y0", "show_y0", true, true},
        {"zero_lines.x0.ls", "x0_ls", std::string("点線 (:)"), ":"},
        {"zero_lines.x0.lw", "x0_lw", 2.5, 2.5},
        {"zero_lines.x0.color", "x0_color", std::string("#ff0000"), "#ff0000"},
        {"zero_lines.y0.ls", "y0_ls", std::string("一点鎖線 (-.)"), "-."},
        {"zero_lines.y0.lw", "y0_lw", 0.5, 0.5},
        {"zero_lines.y0.color", "y0_color", std::string("#00ff00"), "#00ff00"},
        {"style.plot_type", "plot_type", std::string("散布図"), "散布図"},
        {"style.linestyle", "linestyle", std::string("破線 (--)"), "--"},
        {"style.linewidth", "linewidth", 1.75, 1.75},
        {"style.marker", "marker", std::string("四角 (s)"), "s"},
        {"style.markersize", "markersize", 4.0, 4.0},
        {"style.markers_enabled", "markers_enabled", false, false},
        {"style.spine_lw", "spine_lw", 1.5, 1.5},
        {"style.axis_label_size", "axis_label_size", 14.0, 14.0},
        {"style.tick_label_size", "tick_label_size", 8.0, 8.0},
        {"style.font_family", "font_family", std::string("DejaVu Sans"), "DejaVu Sans"},
        {"style.fit.enable", "fit_enable", true, true},
        {"style.fit.show_eq", "fit_show_eq", false, false},
        {"style.fit.type", "fit_type", std::string("多項式"), "多項式"},
        {"style.fit.degree", "fit_degree", 4, 4},
        {"style.fit.ls", "fit_ls", std::string("点線 (:)"), ":"},
        {"style.fit.lw", "fit_lw", 3.0, 3.0},
        {"style.cv_segment.enable", "cvseg_enable", true, true},
        {"style.cv_segment.dxmin", "cvseg_dxmin", std::string("0.001"), "0.001"},
        {"style.cv_segment.legend_mode", "cvseg_legend_mode", std::string("各セグメント"), "各セグメント"},
        {"style.cv_segment.hide_unspecified", "cvseg_hide_unspecified", true, true},
        {"style.cv_segment.rules", "cvseg_rules_text", std::string("1: #123456, :, 2.0, s, 3.0\n"),
         "1: #123456, :, 2.0, s, 3.0\n"},
        {"style.cv_segment.target_range", "cvseg_range", std::string("2-4"), "2-4"},
        {"file_defaults.default_encoding", "default_enc", std::string("cp932"), "cp932"},
        {"file_defaults.default_sep", "default_sep", std::string("comma(,)"), "comma(,)"},
        {"file_defaults.default_header_rows", "default_header_rows", 3, 3},
        {"notes.user_memo", "user_memo", std::string("測定メモ\n2行目\n"), "測定メモ\n2行目\n"},
        {"save_image.use_current_size", "save_use_current_size", false, false},
        {"save_image.width", "save_width", std::string("85.5"), "85.5"},
        {"save_image.height", "save_height", std::string("60"), "60"},
        {"save_image.units", "save_units", std::string("inch"), "inch"},
        {"save_image.dpi", "save_dpi", std::string("600"), "600"},
        {"save_image.lock_aspect", "save_lock_aspect", true, true},
        {"save_image.open_after", "save_open_after", true, true},
    };
    return cases;
}

// Walks a dotted path one key at a time with Json::at, which throws if a key is absent, so a
// setting written under another key fails loudly. For "axes.limits.xmin" it steps to "axes", then
// "limits", then takes substr(0, npos), the whole "xmin", and the path becomes empty. An empty
// path returns the document itself.
const Json& at(const Json& doc, std::string_view dotted) {
    const Json* node = &doc;
    while (!dotted.empty()) {
        const auto dot = dotted.find('.');
        node = &node->at(std::string(dotted.substr(0, dot)));
        dotted = dot == std::string_view::npos ? std::string_view{} : dotted.substr(dot + 1);
    }
    return *node;
}

// Parses a hand-written document; malformed text throws from Json::parse, not from the code under
// test.
Json document(std::string_view text) {
    return Json::parse(text);
}

// Each case's value is set on one state before the document is built, and every value is checked
// at its path in its stored form. The document then goes through real archive bytes and is applied
// to a fresh AppState, which must show every value again, including labels rebuilt from stored
// codes.
TEST(SessionBundle, EveryKeyIsWrittenWhereItBelongsAndReadBack) {
    ASSERT_EQ(key_cases().size(), kBundleKeys.size()) << "a key of the document lacks a case";
    AppState saved;
    for (const auto& c : key_cases()) find_setting(saved, c.setting).set(c.value);
    const Json doc = _build_session_bundle(saved);
    for (const auto& c : key_cases()) EXPECT_EQ(at(doc, c.path), c.written) << c.path;

    // Through the archive's own bytes, as a file would carry it.
    const BundleContents read = read_bundle_bytes(write_bundle_archive(doc, {}, "2024-05-01T13:45:09"));
    AppState loaded;
    _apply_session_bundle(loaded, read.document);
    for (const auto& c : key_cases()) EXPECT_EQ(find_setting(loaded, c.setting).value(), c.value) << c.path;
}

// Built from default settings. The expected key order is not alphabetical ("schema_version" comes
// before "app_version"), so this holds only if the Json type keeps insertion order.
TEST(SessionBundle, TopLevelKeysKeepTheirOrder) {
    AppState state;
    const Json doc = _build_session_bundle(state);
    std::vector<std::string> keys;
    for (const auto& [key, value] : doc.items()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"schema_version", "app_version", "labels", "label_visibility",
                                        "tick_label_visibility", "axes", "scale_arrows", "scale_arrow_enable",
                                        "zero_lines", "style", "datasets", "file_defaults", "notes", "save_image"}));
    // Both version strings are fixed by the builder, not taken from state.
    EXPECT_EQ(doc["schema_version"], "session-1.2");
    EXPECT_EQ(doc["app_version"], "1.0.0");
    std::vector<std::string> axes;
    for (const auto& [key, value] : doc["axes"].items()) axes.push_back(key);
    EXPECT_EQ(axes, (std::vector<std::string>{"legend", "grid_major", "grid_minor", "minor_ticks", "invert_x",
                                              "invert_y", "invert_right_y", "tick_dir", "tick_sides", "scale_mode",
                                              "limits", "tick_intervals", "scale_power"}));
}

// The second arrow is a default record that must be switched off explicitly, so a default
// ScaleArrow is enabled. Its false enable has to survive the round trip.
TEST(SessionBundle, ScaleArrowsRoundTripAndTheOlderSingleRecord) {
    AppState saved;
    plot::ScaleArrow arrow;
    arrow.orientation = "横";
    arrow.x_y = "0.5";
    arrow.y1_x1 = "1";
    arrow.y2_x2 = "3";
    arrow.label = "ΔE";
    arrow.lw = 2.0;
    arrow.color = "#112233";
    saved.scale_arrows = {arrow, plot::ScaleArrow{}};
    saved.scale_arrows[1].enable = false;
    AppState loaded;
    _apply_session_bundle(loaded, _build_session_bundle(saved));
    ASSERT_EQ(loaded.scale_arrows.size(), 2u);
    EXPECT_EQ(loaded.scale_arrows[0].label, "ΔE");
    EXPECT_EQ(loaded.scale_arrows[0].orientation, "横");
    EXPECT_EQ(loaded.scale_arrows[0].lw, 2.0);
    EXPECT_EQ(loaded.scale_arrows[0].color, "#112233");
    EXPECT_FALSE(loaded.scale_arrows[1].enable);

    // A single record under the older key; its missing "enable" means not drawn, the rest
    // take the record's defaults and numbers may stand for positions.
    _apply_session_bundle(loaded, document(R"({"scale_arrow": {"x_y": 2, "label": "h"}, "scale_arrow_enable": true})"));
    ASSERT_EQ(loaded.scale_arrows.size(), 1u);
    EXPECT_FALSE(loaded.scale_arrows[0].enable);
    EXPECT_EQ(loaded.scale_arrows[0].x_y, "2");
    EXPECT_EQ(loaded.scale_arrows[0].label, "h");
    EXPECT_EQ(loaded.scale_arrows[0].head_size, 10.0);
    EXPECT_TRUE(loaded.plot.arrows.scale_arrow_enable_var.get());

    // Neither key: no arrows, switched off.
    _apply_session_bundle(loaded, document(R"({"labels": {"title": "t"}})"));
    EXPECT_TRUE(loaded.scale_arrows.empty());
    EXPECT_FALSE(loaded.plot.arrows.scale_arrow_enable_var.get());
}

// Of the six preset values, title and xmin keep theirs when their keys are missing, while the x0
// line style, the global line style, the marker and the memo are reset because their sections are
// present.
TEST(SessionBundle, MissingKeysKeepValuesExceptTheFixedOnes) {
    AppState state;
    state.plot.axes.title_var.set("kept");
    state.plot.axes.x0_ls_var.set("破線 (--)");
    state.plot.series.linestyle_var.set("点線 (:)");
    state.plot.series.marker_var.set("星 (*)");
    state.notes.user_memo_var.set("memo");
    state.plot.range.xmin_var.set("7");

    // Sections present but without these keys: zero line and global style back to solid and
    // round markers; a notes section without the memo empties it; empty sections are skipped.
    _apply_session_bundle(state, document(R"({"labels": {}, "zero_lines": {"x0": {"lw": 2}},
        "style": {"linewidth": 2}, "notes": {"other": 1}, "axes": {"limits": {}}})"));
    EXPECT_EQ(state.plot.axes.title_var.get(), "kept");
    EXPECT_EQ(state.plot.axes.x0_ls_var.get(), "実線 (-)");
    // The integer 2 given for x0.lw is read into a floating-point setting as 2.0.
    EXPECT_EQ(state.plot.axes.x0_lw_var.get(), 2.0);
    EXPECT_EQ(state.plot.series.linestyle_var.get(), "実線 (-)");
    EXPECT_EQ(state.plot.series.marker_var.get(), "丸 (o)");
    EXPECT_EQ(state.notes.user_memo_var.get(), "");
    EXPECT_EQ(state.plot.range.xmin_var.get(), "7");

    // No notes section at all leaves the memo alone.
    state.notes.user_memo_var.set("memo");
    _apply_session_bundle(state, document(R"({"labels": {"title": "t"}})"));
    EXPECT_EQ(state.notes.user_memo_var.get(), "memo");
}

// Each case sets labels.title before the bad key. Applying stops at the first wrong-typed value
// and throws with its dotted path, using a bracketed index for list items as in scale_arrows[0],
// and the bad value as compact JSON, e.g. [1,2].
TEST(SessionBundle, AWrongTypeStopsThereAndKeepsWhatCameBefore) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"labels": {"title": "new"}, "style": {"linewidth": "thick"}})",
         R"(style.linewidth: expected a finite number, got "thick")"},
        {R"({"labels": {"title": "new"}, "axes": {"legend": "yes"}})",
         R"(axes.legend: expected true or false, got "yes")"},
        {R"({"labels": {"title": "new"}, "axes": {"limits": [1, 2]}})", "axes.limits: expected an object, got [1,2]"},
        {R"({"labels": {"title": "new"}, "zero_lines": {"x0": {"ls": 3}}})",
         "zero_lines.x0.ls: expected a style code, got 3"},
        {R"({"labels": {"title": "new"}, "scale_arrows": [{"lw": "wide"}]})",
         R"(scale_arrows[0].lw: expected a finite number, got "wide")"},
        {R"({"labels": {"title": "new"}, "style": {"fit": {"degree": [2]}}})",
         "style.fit.degree: expected an integer, got [2]"},
    };
    for (const auto& c : cases) {
        // A fresh state per case keeps one case's applied title from satisfying the next.
        // linewidth is preset to 1.25 so the first case shows the bad value left nothing
        // half-written.
        AppState state;
        state.plot.series.linewidth_var.set(1.25);
        EXPECT_EQ(error_text([&] { _apply_session_bundle(state, document(c.json)); }), c.error) << c.json;
        EXPECT_EQ(state.plot.axes.title_var.get(), "new") << c.json;
        EXPECT_EQ(state.plot.series.linewidth_var.get(), 1.25) << c.json;
    }
}

// A number given for a string setting becomes its shortest text: 0.25 gives "0.25" and 3 gives
// "3", not "3.0". Numeric strings parse for number settings ("2.5" and "2"), and the degree 3.9 is
// truncated to 3.
TEST(SessionBundle, ConversionsOfLoadedValues) {
    AppState state;
    _apply_session_bundle(state, document(R"({"axes": {"limits": {"xmin": 0.25, "xmax": 3}},
        "style": {"linewidth": "2.5", "fit": {"degree": 3.9}}, "file_defaults": {"default_header_rows": "2"}})"));
    EXPECT_EQ(state.plot.range.xmin_var.get(), "0.25");
    EXPECT_EQ(state.plot.range.xmax_var.get(), "3");
    EXPECT_EQ(state.plot.series.linewidth_var.get(), 2.5);
    EXPECT_EQ(state.plot.fit.fit_degree_var.get(), 3);  // truncated toward zero
    EXPECT_EQ(state.read_defaults.default_header_rows_var.get(), 2);
}

TEST(SessionBundle, DatasetEntriesRoundTrip) {
    Dataset ds;
    ds.path = "/data/cv 1.csv";
    ds.visible = false;
    ds.color = "#abcdef";
    ds.x_name = "E";
    ds.y_names = {"I", "Q"};
    ds.series_styles["I"].linestyle = "--";
    ds.series_styles["I"].linewidth = 2.0;
    ds.series_styles["Q"].axis = "right";
    ds.x_expr = "x-0.1";
    ds.y_expr = "y*1e6";
    ds.header_rows = 2;
    // relpath_in_zip is written here too, where no archive is involved.
    const Json entry = dataset_to_json(ds);
    std::vector<std::string> keys;
    for (const auto& [key, value] : entry.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"path", "visible", "color", "x_name", "y_names", "series_styles",
                                              "x_expr", "y_expr", "relpath_in_zip", "header_rows"}));
    // The second argument is the prefix put before field names in error messages, as the y_names
    // error below shows with "datasets[1]".
    const Dataset back = dataset_from_json(entry, "datasets[0]");
    EXPECT_EQ(back.path, ds.path);
    EXPECT_EQ(back.visible, false);
    EXPECT_EQ(back.color, ds.color);
    EXPECT_EQ(back.x_name, "E");
    EXPECT_EQ(back.y_names, ds.y_names);
    EXPECT_EQ(back.series_styles, ds.series_styles);
    EXPECT_EQ(back.x_expr, ds.x_expr);
    EXPECT_EQ(back.y_expr, ds.y_expr);
    EXPECT_EQ(back.header_rows, 2);

    // Absent fields take the record's defaults; style values of unusable types are dropped.
    const Dataset bare =
        dataset_from_json(document(R"({"series_styles": {"I": {"linewidth": "2", "marker": "s"}}})"), "d");
    EXPECT_TRUE(bare.visible);
    EXPECT_FALSE(bare.color);
    EXPECT_FALSE(bare.header_rows);
    EXPECT_FALSE(bare.series_styles.at("I").linewidth);
    EXPECT_EQ(bare.series_styles.at("I").marker, "s");
    EXPECT_EQ(error_text([] { dataset_from_json(document(R"({"y_names": "I"})"), "datasets[1]"); }),
              R"(datasets[1].y_names: expected a list, got "I")");
}

// Overrides are KEY=VALUE with the same dotted keys as the document, and list items take a numeric
// index, as in "scale_arrows.0.label". A default AppState has at least one arrow, since
// scale_arrows[0] is used directly.
TEST(SessionBundle, OverridesGoThroughTheLoadPath) {
    AppState state;
    state.scale_arrows[0].x_y = "1";
    state.notes.user_memo_var.set("kept");
    const std::vector<SettingOverride> overrides = {
        parse_setting_override("labels.title=Voltammogram"),   parse_setting_override("axes.limits.x_auto=false"),
        parse_setting_override("style.linestyle=--"),          parse_setting_override("style.fit.degree=3"),
        parse_setting_override(R"(scale_arrows.0.label="2")"), parse_setting_override("axes.limits.xmin=0.5"),
    };
    // Each override is checked on its own first and must pass before any is applied.
    for (const auto& o : overrides) EXPECT_EQ(error_text([&] { check_setting_override(state, o); }), testing::kNoError);
    // Values go through the load conversions: the code "--" becomes the label "破線 (--)", "false"
    // becomes a boolean, and the quoted "2" arrives as the text 2. Settings not named, such as the
    // memo and the arrow's x_y, keep their values.
    apply_setting_overrides(state, overrides);
    EXPECT_EQ(state.plot.axes.title_var.get(), "Voltammogram");
    EXPECT_FALSE(state.plot.range.x_auto_var.get());
    EXPECT_EQ(state.plot.series.linestyle_var.get(), "破線 (--)");
    EXPECT_EQ(state.plot.fit.fit_degree_var.get(), 3);
    EXPECT_EQ(state.scale_arrows[0].label, "2");
    EXPECT_EQ(state.scale_arrows[0].x_y, "1");  // the rest of the list as it was
    EXPECT_EQ(state.plot.range.xmin_var.get(), "0.5");
    EXPECT_EQ(state.notes.user_memo_var.get(), "kept");

    // All four are refused as unknown: a misspelled key, a dataset field, an arrow index past the
    // end of the list, and app_version, a document key that holds no setting. The message repeats
    // o.path as parsed.
    for (const char* bad : {"labels.titel=x", "datasets.0.x_expr=x", "scale_arrows.5.label=x", "app_version=2"}) {
        const auto o = parse_setting_override(bad);
        EXPECT_EQ(error_text([&] { check_setting_override(state, o); }), "unknown key: " + o.path) << bad;
    }
    // A type mismatch is not caught by parsing; it surfaces when the override is applied, with the
    // same message a loaded document gives.
    EXPECT_EQ(error_text([] { parse_setting_override("labels.title"); }), R"(expected KEY=VALUE, got "labels.title")");
    EXPECT_EQ(error_text(
                  [&] { apply_setting_overrides(state, std::vector{parse_setting_override("style.linewidth=wide")}); }),
              R"(style.linewidth: expected a finite number, got "wide")");
}

}  // namespace
}  // namespace quorvex::persist
