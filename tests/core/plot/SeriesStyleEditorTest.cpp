/*
 * Tests the per-column series style dialog. style_from_row and row_from_style convert between a
 * SeriesStyleRow, made of editable texts and switches, and the stored SeriesStyle.
 * SeriesStyleEditor holds one such row per candidate column of the chosen dataset. It is opened
 * with for_chosen_file and changed through edit, the set_* switches, reset and choose_color; ok
 * then writes the rows back into the dataset's series_styles and sets the status text. Refusals
 * show up as messages recorded by the fake UI, and a subclass records what the colour chooser was
 * opened with.
 */
#include <gtest/gtest.h>

#include "core/data/Reader.h"
#include "core/plot/SeriesStyleEditor.h"
#include "support/FakeUiServices.h"

namespace quorvex::plot {
namespace {

using Message = testing::FakeUiServices::Message;

// A row with only its column set and every other field at its default, which the tests treat as
// the all-inherit row.
SeriesStyleRow row(std::string column) {
    SeriesStyleRow r;
    r.column = std::move(column);
    return r;
}

// What "OK" keeps of one row: every control alone, usable and unusable values side by side.
TEST(SeriesStyleRows, OkKeepsOnlyUsableValues) {
    // Each case changes one control of a fresh row and names the one SeriesStyle field OK should
    // keep, or {} when the value is dropped.
    struct Case {
        const char* what;
        void (*edit)(SeriesStyleRow&);
        SeriesStyle expected;
    };
    // The cases set these rules. A colour must be "#" plus exactly six hex digits, in any case.
    // Widths and sizes must parse as finite numbers above zero, and surrounding spaces are
    // allowed. Texts outside the style tables are dropped. A colour, width or size counts only
    // while its override or specified switch is on.
    const Case cases[] = {
        {"all inherit", [](SeriesStyleRow&) {}, {}},
        {"dashed", [](SeriesStyleRow& r) { r.linestyle_text = "破線 (--)"; }, {.linestyle = "--"}},
        {"unknown line text", [](SeriesStyleRow& r) { r.linestyle_text = "波線"; }, {}},
        {"override colour",
         [](SeriesStyleRow& r) {
             r.color_override = true;
             r.color = "#A0b1C2";
         },
         {.color = "#A0b1C2"}},
        {"colour of five digits",
         [](SeriesStyleRow& r) {
             r.color_override = true;
             r.color = "#12345";
         },
         {}},
        {"colour of seven digits",
         [](SeriesStyleRow& r) {
             r.color_override = true;
             r.color = "#1234567";
         },
         {}},
        {"colour name",
         [](SeriesStyleRow& r) {
             r.color_override = true;
             r.color = "red";
         },
         {}},
        {"non-hex digit",
         [](SeriesStyleRow& r) {
             r.color_override = true;
             r.color = "#12345g";
         },
         {}},
        {"colour while inheriting", [](SeriesStyleRow& r) { r.color = "#123456"; }, {}},
        {"width",
         [](SeriesStyleRow& r) {
             r.width_specified = true;
             r.width = " 2.5 ";
         },
         {.linewidth = 2.5}},
        {"width zero",
         [](SeriesStyleRow& r) {
             r.width_specified = true;
             r.width = "0";
         },
         {}},
        {"width negative",
         [](SeriesStyleRow& r) {
             r.width_specified = true;
             r.width = "-1";
         },
         {}},
        {"width text",
         [](SeriesStyleRow& r) {
             r.width_specified = true;
             r.width = "abc";
         },
         {}},
        {"width empty",
         [](SeriesStyleRow& r) {
             r.width_specified = true;
             r.width = "";
         },
         {}},
        {"width infinite",
         [](SeriesStyleRow& r) {
             r.width_specified = true;
             r.width = "inf";
         },
         {}},
        {"width nan",
         [](SeriesStyleRow& r) {
             r.width_specified = true;
             r.width = "nan";
         },
         {}},
        {"width while inheriting", [](SeriesStyleRow& r) { r.width = "3"; }, {}},
        {"size",
         [](SeriesStyleRow& r) {
             r.size_specified = true;
             r.size = "1e1";
         },
         {.markersize = 10.0}},
        {"size zero",
         [](SeriesStyleRow& r) {
             r.size_specified = true;
             r.size = "0.0";
         },
         {}},
        {"no marker", [](SeriesStyleRow& r) { r.marker_text = "なし (None)"; }, {.marker = "None"}},
        {"star", [](SeriesStyleRow& r) { r.marker_text = "星 (*)"; }, {.marker = "*"}},
        {"unknown marker", [](SeriesStyleRow& r) { r.marker_text = "丸"; }, {}},
        {"label trimmed", [](SeriesStyleRow& r) { r.label = "  電流  "; }, {.label = "電流"}},
        {"blank label", [](SeriesStyleRow& r) { r.label = " \t "; }, {}},
        {"right axis", [](SeriesStyleRow& r) { r.right_axis = true; }, {.axis = "right"}},
    };
    for (const Case& c : cases) {
        SeriesStyleRow r = row("a");
        c.edit(r);
        EXPECT_EQ(style_from_row(r), c.expected) << c.what;
    }
}

TEST(SeriesStyleRows, StoredStylesShowAsTheDialogOffersThem) {
    // Stored values the dialog cannot offer exactly: a colour name, a negative marker size, and
    // padded label and axis texts.
    SeriesStyle s{.color = "red",
                  .linestyle = "-.",
                  .linewidth = 1.25,
                  .marker = "None",
                  .markersize = -3,
                  .label = " I ",
                  .axis = " RIGHT "};
    SeriesStyleRow r = row_from_style("a", s);
    EXPECT_EQ(r.linestyle_text, "一点鎖線 (-.)");
    EXPECT_TRUE(r.color_override);  // shown in override mode ...
    EXPECT_EQ(r.color, "red");
    EXPECT_TRUE(r.width_specified);
    EXPECT_EQ(r.width, "1.25");
    EXPECT_EQ(r.marker_text, "なし (None)");
    // A stored size that is not above zero shows as unspecified with empty text.
    EXPECT_FALSE(r.size_specified);
    EXPECT_EQ(r.size, "");
    // The row keeps the label untrimmed; trimming happens only on the way back.
    EXPECT_EQ(r.label, " I ");
    // The padded, upper-case axis text still marks the right axis.
    EXPECT_TRUE(r.right_axis);
    // ... but a colour that is not #rrggbb is dropped on OK, the rest comes back as stored.
    EXPECT_EQ(style_from_row(r),
              (SeriesStyle{.linestyle = "-.", .linewidth = 1.25, .marker = "None", .label = "I", .axis = "right"}));

    // Unknown codes and an axis of "left" all give the same row as a fresh one.
    const SeriesStyleRow unknown = row_from_style("b", {.linestyle = "weird", .marker = "?", .axis = "left"});
    EXPECT_EQ(unknown, row("b"));
}

// Records what the colour chooser was opened with.
class ColorUi : public testing::FakeUiServices {
public:
    // Records the call, then defers to the fake, so color_answers still decides the answer.
    std::optional<std::string> choose_color(const std::string& title, const std::string& initial) override {
        asked.emplace_back(title, initial);
        return FakeUiServices::choose_color(title, initial);
    }
    std::vector<std::pair<std::string, std::string>> asked;
};

class SeriesStyleEditorTest : public ::testing::Test {
protected:
    void add(const std::string& text, std::string x, std::vector<std::string> ys) {
        // An empty text gives an empty Dataset with nothing parsed; the added dataset becomes the
        // chosen file.
        Dataset ds = text.empty() ? Dataset{} : parse_data_text(text, "auto", 1);
        ds.path = "/d/f.csv";
        ds.x_name = std::move(x);
        ds.y_names = std::move(ys);
        state.datasets.push_back(std::move(ds));
        state.files.file_choice_var.set(static_cast<int>(state.datasets.size()) - 1);
    }
    SeriesStyleEditor open() {
        // Fails the test if opening is refused, then moves the editor out of the optional.
        auto editor = SeriesStyleEditor::for_chosen_file(ctx);
        EXPECT_TRUE(editor.has_value());
        return std::move(*editor);
    }
    std::vector<std::string> columns(const SeriesStyleEditor& e) {
        std::vector<std::string> out;
        for (const auto& r : e.rows()) out.push_back(r.column);
        return out;
    }

    AppState state;
    ColorUi ui;
    AppContext ctx{state, ui, {}};
};

TEST_F(SeriesStyleEditorTest, OpeningNeedsAFileWithColumnsBesidesX) {
    // No dataset exists yet, so no file can be chosen.
    EXPECT_FALSE(SeriesStyleEditor::for_chosen_file(ctx));
    EXPECT_EQ(ui.last_message(), (Message{"info", "情報", "系列スタイルを設定するファイルを選択してください。"}));
    add("", "", {});
    EXPECT_FALSE(SeriesStyleEditor::for_chosen_file(ctx));
    EXPECT_EQ(ui.last_message(), (Message{"info", "情報", "このファイルのヘッダーがありません。"}));
    // Only the X column exists, so nothing is left to style.
    add("t\n1\n", "t", {});
    EXPECT_FALSE(SeriesStyleEditor::for_chosen_file(ctx));
    EXPECT_EQ(ui.last_message(), (Message{"info", "情報", "設定可能なY列がありません。"}));
    state.files.file_choice_var.set(7);  // a stale choice counts as none
    EXPECT_FALSE(SeriesStyleEditor::for_chosen_file(ctx));
    EXPECT_EQ(ui.last_message().text, "系列スタイルを設定するファイルを選択してください。");
    // Each of the four refusals recorded exactly one message.
    EXPECT_EQ(ui.messages.size(), 4u);
}

TEST_F(SeriesStyleEditorTest, RowsForEveryColumnButXInColumnOrder) {
    // Rows come from the header columns in order, not from y_names: b gets a row although only a
    // is a Y name, and x is left out.
    add("a,x,b\n1,2,3\n", "x", {"a"});
    state.datasets[0].series_styles["b"].marker = "s";
    const SeriesStyleEditor e = open();
    EXPECT_EQ(columns(e), (std::vector<std::string>{"a", "b"}));
    // A stored marker code shows as its table text.
    EXPECT_EQ(e.row(1).marker_text, "四角 (s)");
}

TEST_F(SeriesStyleEditorTest, ModeSwitchesAndTheColourChooser) {
    add("x,a,b\n1,2,3\n", "x", {"a", "b"});
    SeriesStyleEditor e = open();
    e.set_color_override(0, true);  // no file colour: the fallback
    // Turning the override on seeds the row with the file colour, or with the fallback when the
    // file has none.
    EXPECT_EQ(e.row(0).color, "#1f77b4");
    state.datasets[0].color = "#abcdef";
    e.set_color_override(1, true);
    EXPECT_EQ(e.row(1).color, "#abcdef");
    e.edit(1).color = "#000001";
    e.set_color_override(1, true);  // a colour of its own stays
    EXPECT_EQ(e.row(1).color, "#000001");

    ui.color_answers = {std::string("#ff0000"), std::nullopt};
    // Answers are used in order, and each chooser opens with the row's current colour and a title
    // naming its column.
    EXPECT_TRUE(e.choose_color(0));
    EXPECT_FALSE(e.choose_color(1));  // cancelled: unchanged
    EXPECT_EQ(e.row(0).color, "#ff0000");
    EXPECT_EQ(e.row(1).color, "#000001");
    EXPECT_EQ(ui.asked,
              (std::vector<std::pair<std::string, std::string>>{{"a の色", "#1f77b4"}, {"b の色", "#000001"}}));

    e.set_color_override(1, false);
    // Turning the override off clears the colour text; the width and size switches below each
    // clear only their own text.
    EXPECT_EQ(e.row(1).color, "");
    e.set_width_specified(0, true);
    e.edit(0).width = "2";
    e.set_size_specified(0, true);
    e.edit(0).size = "4";
    e.set_width_specified(0, false);
    EXPECT_EQ(e.row(0).width, "");
    EXPECT_EQ(e.row(0).size, "4");
    e.set_size_specified(0, false);
    EXPECT_EQ(e.row(0).size, "");
}

TEST_F(SeriesStyleEditorTest, ResetReturnsRowsToInherit) {
    add("x,a,b\n1,2,3\n", "x", {"a"});
    for (const char* c : {"a", "b"})
        state.datasets[0].series_styles[c] = {.color = "#123456",
                                              .linestyle = ":",
                                              .linewidth = 2,
                                              .marker = "x",
                                              .markersize = 5,
                                              .label = "L",
                                              .axis = "right"};
    SeriesStyleEditor e = open();
    // reset returns one row to inherit, leaving the other as stored, and reset_all then clears
    // every row.
    e.reset(0);
    EXPECT_EQ(e.row(0), row("a"));
    EXPECT_NE(e.row(1), row("b"));
    e.reset_all();
    EXPECT_EQ(e.row(1), row("b"));
}

TEST_F(SeriesStyleEditorTest, OkReplacesTheStylesOfTheFile) {
    add("x,a,b,c\n1,2,3,4\n", "x", {"a"});
    auto& styles = state.datasets[0].series_styles;
    styles["x"].color = "#111111";  // the X column is no candidate: dropped
    styles["gone"].label = "old";   // nor is a column the file no longer has
    styles["b"].marker = "o";       // reset below
    styles["c"].axis = "right";     // kept as it is
    SeriesStyleEditor e = open();
    e.edit(0).linestyle_text = "点線 (:)";
    e.reset(1);
    // ok rebuilds the map from the rows alone: the untouched c keeps its style, and rows that keep
    // nothing leave no entry.
    e.ok();
    EXPECT_EQ(styles, (std::map<std::string, SeriesStyle>{{"a", {.linestyle = ":"}}, {"c", {.axis = "right"}}}));
    EXPECT_EQ(state.status_var.get(), "系列スタイルを更新しました。");

    SeriesStyleEditor all = open();
    all.reset_all();
    all.ok();
    // With every row inheriting, the map ends up empty.
    EXPECT_TRUE(styles.empty());
}

}  // namespace
}  // namespace quorvex::plot
