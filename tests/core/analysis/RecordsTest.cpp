/*
 * Checks the records used for analysis: cloning a loaded Dataset, filtering its columns, and
 * reading a column as numbers. files_dataset parses CSV text and sets the path and column choices
 * by hand, as a loaded file would carry them; _clone_ds_for_analysis must correct those choices
 * against the headers and return a copy that shares no rows with its source. The column filter
 * works in two steps: open_column_filter offers the headers with a preselection, and
 * apply_column_filter takes positions into those offered headers, which stay the original set, so
 * a dropped column can be brought back. In these tests each apply comes after an open.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis/Records.h"
#include "core/base/Error.h"
#include "core/data/Reader.h"

namespace quorvex::analysis {
namespace {

Dataset files_dataset(const std::string& text, std::string x, std::vector<std::string> ys) {
    // The "auto" separator with one header row; the file fields and column choices set below stand
    // in for what loading a file fills in.
    Dataset ds = parse_data_text(text, "auto", 1);
    ds.path = "/data/a.csv";
    ds.x_name = std::move(x);
    ds.y_names = std::move(ys);
    return ds;
}

TEST(Clone, ColumnChoicesAreCheckedAgainstTheHeaders) {
    struct Case {
        const char* what;
        std::string text, x;
        std::vector<std::string> ys;
        std::string want_x;
        std::vector<std::string> want_ys;
    };
    // A missing X is replaced by a guess, and an empty X takes the first header; Y names are kept
    // only if they are known and not X, three at most, and an empty Y list takes the first three
    // other columns; all names are stripped.
    const Case cases[] = {
        {"missing X: the guess", "a,time,b\n1,2,3\n", "zz", {}, "time", {"a", "b"}},
        {"no X: the first header", "a,b\n1,2\n", "", {}, "a", {"b"}},
        {"at most three Y, never X, only known",
         "t,a,b,c,d\n1,2,3,4,5\n",
         "t",
         {"t", "q", "a", "b", "c", "d"},
         "t",
         {"a", "b", "c"}},
        {"no Y: the first three others", "a,t,b,c,d\n1,2,3,4,5\n", "t", {}, "t", {"a", "b", "c"}},
        {"names are stripped", " t , v \n1,2\n", " t ", {" v"}, "t", {"v"}},
    };
    for (const auto& c : cases) {
        // The result converts to bool, and the assertion stops the case before it is dereferenced.
        const auto copy = _clone_ds_for_analysis(files_dataset(c.text, c.x, c.ys));
        ASSERT_TRUE(copy) << c.what;
        EXPECT_EQ(copy->x_name, c.want_x) << c.what;
        EXPECT_EQ(copy->y_names, c.want_ys) << c.what;
    }
}

TEST(Clone, IsIndependentAndFillsTheReadFields) {
    Dataset src = files_dataset("t,v\n1,2\n", "t", {"v"});
    // The read fields are cleared to show that the clone fills defaults (0 header rows, utf-8,
    // auto); it also forces visibility on and drops the X expression, but keeps the series styles.
    src.header_rows.reset();
    src.enc.reset();
    src.sep_choice.reset();
    src.visible = false;
    src.x_expr = "x*2";
    src.series_styles["v"].color = "#123456";
    auto copy = _clone_ds_for_analysis(src);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->header_rows, 0);
    EXPECT_EQ(copy->enc, "utf-8");
    EXPECT_EQ(copy->sep_choice, "auto");
    EXPECT_TRUE(copy->visible);
    EXPECT_TRUE(copy->x_expr.empty());
    EXPECT_EQ(copy->series_styles["v"].color, "#123456");
    // The source table is replaced after cloning, and the copy still reads "1", so rows are not
    // shared.
    src.rows = CellTable{{"9", "9"}};
    EXPECT_EQ(copy->rows.cell(0, 0), "1");
}

TEST(ColumnFilter, KeepsColumnsByPositionAndCanBringThemBack) {
    AnalysisDataset rec;
    // Assigning through the Dataset base fills the loaded part of the record; the second data row
    // has only two cells.
    static_cast<Dataset&>(rec) = parse_data_text("t,E,I\n0,1,2\n3,4\n", "auto", 1);
    rec.x_name = "t";

    auto req = open_column_filter(rec);
    EXPECT_EQ(req.headers, (std::vector<std::string>{"t", "E", "I"}));
    EXPECT_EQ(req.preselected, (std::vector<bool>{true, true, true}));
    apply_column_filter(rec, {2, 1});
    EXPECT_EQ(rec.headers, (std::vector<std::string>{"E", "I"}));
    EXPECT_EQ(rec.col_filter, rec.headers);
    EXPECT_EQ(rec.x_name, "E");  // the guess falls back to the first kept name
    EXPECT_EQ(rec.rows.cell(0, 1), "2");
    EXPECT_EQ(rec.rows.cell(1, 1), "");  // the short row is padded

    req = open_column_filter(rec);
    // The reopened dialog still offers the three original headers and preselects the kept ones, so
    // position 0 restores "t" together with its original cell "3".
    EXPECT_EQ(req.preselected, (std::vector<bool>{false, true, true}));
    apply_column_filter(rec, {0});
    EXPECT_EQ(rec.headers, std::vector<std::string>{"t"});
    EXPECT_EQ(rec.x_name, "t");
    EXPECT_EQ(rec.rows.cell(1, 0), "3");
    // An empty selection throws.
    EXPECT_THROW(apply_column_filter(rec, {}), Error);
}

TEST(ColumnFilter, TwoColumnsOfOneNameStayApart) {
    AnalysisDataset rec;
    static_cast<Dataset&>(rec) = parse_data_text("t,I,I\n0,1,2\n", "auto", 1);
    open_column_filter(rec);
    apply_column_filter(rec, {1});
    EXPECT_EQ(rec.rows.cell(0, 0), "1");
    open_column_filter(rec);
    apply_column_filter(rec, {2});
    EXPECT_EQ(rec.rows.cell(0, 0), "2");
}

TEST(Columns, ReadWithTheCellRuleUnderStrippedNames) {
    AnalysisDataset rec;
    // The header " x " is found under its stripped name; "abc" and an empty cell both read as NaN,
    // and an unknown column gives an empty vector.
    static_cast<Dataset&>(rec) = parse_data_text(" x ,y\n1,abc\n2.5,\n", "auto", 1);
    const auto xs = column_values(rec, "x");
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_EQ(xs[1], 2.5);
    const auto ys = column_values(rec, "y");
    EXPECT_TRUE(std::isnan(ys[0]) && std::isnan(ys[1]));
    EXPECT_TRUE(column_values(rec, "z").empty());
}

}  // namespace
}  // namespace quorvex::analysis
