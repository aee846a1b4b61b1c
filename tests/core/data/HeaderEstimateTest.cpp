#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/base/Error.h"
#include "core/data/FilesController.h"
#include "core/data/HeaderEstimate.h"
#include "core/data/Reader.h"
#include "support/FakeUiServices.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

std::string fixture(const std::string& name) {
    return std::string(QUORVEX_TEST_DATA) + "/reader/" + name;
}

std::vector<std::string> first_ten_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size() && lines.size() < 10) {
        const auto nl = text.find('\n', pos);
        const auto end = nl == std::string::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return lines;
}

std::string forced_choice(const std::string& separator) {
    if (separator == ",") return "comma(,)";
    if (separator == "\t") return "tab(\t)";
    return "space";
}

TEST(HeaderEstimate, ProposesTheRowBeforeTheLongestNumericBlock) {
    const struct {
        const char* text;
        std::vector<std::size_t> columns;
        int expected;
    } cases[] = {
        {"a,b\n1,2\n3,4\n", {0, 1}, 1},
        {"1,2\n3,4\n", {0, 1}, 0},                                // data from the first row
        {"Date: today\nRate = 0.1\nE,I\n1,2\n3,4\n", {0, 1}, 3},  // metadata above the names
        {"x,y\n1,2\nnote,here\n3,4\n5,6\n", {0, 1}, 3},           // the longest block wins
        {"x,y\n1,2\n3,4\nnote\n5,6\n7,8\n", {0, 1}, 1},           // of equal blocks the first
        {"x,y,z\n1,,a\n2,5,b\n3,6,c\n", {0, 1, 2}, 1},            // blanks and a text column
        {"meta,1,2,3\nx,y\n1,2\n3,4\n", {0, 1, 2, 3}, 2},         // columns only metadata reaches
        {"x,y\n1,2\n3,4\n,\n5,6\n7,8\n9,10\n", {0, 1}, 0},        // the row before holds no text
        {"x,y,label\nx1,1,2\nx2,3,4\nx3,5,6\n", {1, 2}, 1},       // only the chosen columns count
        {"x,y,label\nx1,1,2\nx2,3,4\nx3,5,6\n", {0, 1}, 1},       // a chosen column without numbers is left out
        {"a,b\nc,d\n", {0, 1}, 0},                                // no number anywhere
        {"x,y\n1,2\n", {5}, 0},                                   // positions past the width
    };
    for (const auto& c : cases) {
        const Dataset all = parse_data_text(c.text, "auto", 0);
        EXPECT_EQ(estimate_header_rows(all.rows, c.columns), c.expected) << c.text;
    }
}

TEST(SeparatorDetection, FallsBackOnlyWhenTheDetectedModeParsesNoData) {
    const struct {
        std::string text;
        const char* detected;  // the count over the first ten lines
        const char* used;
    } cases[] = {
        // Blank runs of the metadata outvote the one comma; only comma mode parses the data.
        {"Date:  2024-01-15\nTech:  CV\nFile:  a.bin\n\nE, I\n-0.5, 1e-6\n-0.4, 2e-6\n", "space", ","},
        // Commas of the metadata outvote the tabs; tab and whitespace tie, tab goes first.
        {"Name, Date, Place\nA, B, C\n1\t2\n3\t4\n", ",", "\t"},
        // ... unless whitespace mode parses more rows.
        {"Name, Date, Place\nA, B, C\n1\t2\n3\t4\n5 6\n", ",", "space"},
        {"a\tb\tc\td\n1,2\n3,4\n", "\t", ","},
        // The detected mode parses some data: it stays, even where another parses more.
        {"Date  Time  Place  Note\n\n\n1 2\n3,4\n5,6\n7,8\n", "space", "space"},
        // No comma or tab mode data: the detected mode stays, though whitespace would parse.
        {"1 2\n3 4\n", ",", ","},
        {"a,b\nc,d\n", ",", ","},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detect_delimiter(first_ten_lines(c.text)), c.detected) << c.text;
        ReadInfo info;
        parse_data_text(c.text, "auto", 0, {}, &info);
        EXPECT_EQ(info.separator, c.used) << c.text;
        EXPECT_EQ(resolve_separator("auto", c.text), c.used) << c.text;
    }
    // A separator the user chose is used as it is.
    EXPECT_EQ(resolve_separator("space", cases[0].text), "space");
    EXPECT_EQ(resolve_separator("tab(\t)", cases[3].text), "\t");
}

// Every fixture the detected mode reads into numbers reads exactly as before; only the
// potentiostat export, where it parses nothing, is read in another mode.
TEST(SeparatorDetection, FilesTheDetectedModeReadsGiveTheSameDatasets) {
    const std::set<std::string> falling_back = {"potentiostat_cv.txt"};
    std::set<std::string> compared;
    for (const auto& entry : fs::directory_iterator(std::string(QUORVEX_TEST_DATA) + "/reader")) {
        const std::string path = entry.path().string(), name = entry.path().filename().string();
        for (const char* enc : {"utf-8-sig", "cp932"}) {
            const std::string text = read_data_file_text(path, enc);
            const std::string detected = detect_delimiter(first_ten_lines(text));
            for (int header_rows : {0, 1}) {
                ReadInfo info;
                const Dataset got = load_single_file(path, enc, "auto", header_rows, {}, &info);
                if (falling_back.contains(name)) {
                    EXPECT_NE(info.separator, detected) << name;
                    continue;
                }
                const Dataset before = parse_data_text(text, forced_choice(detected), header_rows);
                EXPECT_EQ(info.separator, detected) << name << " " << enc;
                EXPECT_EQ(got.headers, before.headers) << name << " " << enc;
                EXPECT_TRUE(got.rows == before.rows) << name << " " << enc;
                EXPECT_EQ(got.header_rows, before.header_rows) << name;
                compared.insert(name);
            }
        }
    }
    EXPECT_EQ(compared,
              (std::set<std::string>{"ca_export.tsv", "cv_japanese_cp932.csv", "iv_sweep.dat", "sjis_headers.csv"}));
}

// A dataset read without a header is estimated from its own rows; that must agree with
// reading its file again.
TEST(HeaderEstimate, OwnRowsAgreeWithReadingTheFileAgain) {
    for (const auto& entry : fs::directory_iterator(std::string(QUORVEX_TEST_DATA) + "/reader")) {
        const std::string path = entry.path().string();
        for (const char* enc : {"utf-8-sig", "cp932"}) {
            Dataset ds;
            try {
                ds = load_single_file(path, enc, "auto", 0);
            } catch (const Error&) {
                continue;
            }
            const auto from_rows = estimate_header_rows(ds, enc, "auto");
            ASSERT_TRUE(from_rows.has_value()) << path;
            EXPECT_EQ(*from_rows, estimate_header_rows(path, enc, "auto")) << path << " " << enc;
        }
    }
}

TEST(HeaderEstimate, LoadWithTheEstimateReadsTheNames) {
    ReadInfo info;
    const Dataset ds = load_with_estimated_header(fixture("ca_export.tsv"), "utf-8-sig", "auto", {}, &info);
    EXPECT_EQ(ds.header_rows, 10);  // as the export's own "Header lines" entry says
    EXPECT_EQ(ds.headers, (Names{"Time/s", "Current/uA", "Charge/uC"}));
    EXPECT_EQ(ds.rows.rows(), 40u);
    EXPECT_EQ(info.separator, "\t");
    EXPECT_EQ(ds.sep_choice, "auto");
    EXPECT_EQ(estimate_header_rows(fixture("potentiostat_cv.txt"), "utf-8-sig", "auto"), 21);
}

TEST(ReadInfo, Cp932LooksLikelyOnlyWhenItReadsWithoutLoss) {
    const fs::path dir = fs::temp_directory_path() / ("quorvex-hint-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream((dir / name).string(), std::ios::binary) << bytes;
        return (dir / name).string();
    };
    const struct {
        std::string path;
        const char* enc;
        bool likely;
    } cases[] = {
        {fixture("cv_japanese_cp932.csv"), "utf-8-sig", true},
        {fixture("cv_japanese_cp932.csv"), "utf-8", true},
        {fixture("cv_japanese_cp932.csv"), "cp932", false},
        {fixture("sjis_headers.csv"), "utf-8-sig", true},
        {write("utf8.csv", "電位,電流\n1,2\n"), "utf-8-sig", false},
        {write("stray.csv", "x\x81,y\n1,2\n"), "utf-8", false},                 // one byte: not many
        {write("binary.csv", "x,y\n\xFF\xFE\x80\xA0\n1,2\n"), "utf-8", false},  // not cp932 either
    };
    for (const auto& c : cases) {
        ReadInfo info;
        load_single_file(c.path, c.enc, "auto", 1, {}, &info);
        EXPECT_EQ(info.looks_like_cp932, c.likely) << c.path << " " << c.enc;
    }
    fs::remove_all(dir);
}

class FilesEstimate : public ::testing::Test {
protected:
    FilesEstimate() : ctx{state, ui, {}}, files(ctx) {
        ctx.hooks.plot = [] {};
        ctx.hooks._cvseg_refresh_target_list = [] {};
    }
    void add(const std::string& path) {
        ui.open_files_answers.push_back({path});
        files.add_files();
    }
    const Dataset& first() const { return state.datasets.at(0); }

    AppState state;
    testing::FakeUiServices ui;
    AppContext ctx;
    FilesController files;
};

TEST_F(FilesEstimate, OfferedEstimateRereadsWithTheColumnNames) {
    add(fixture("potentiostat_cv.txt"));  // the read defaults: header rows 0, separator auto
    EXPECT_EQ(first().headers, (Names{"col_0", "col_1"}));
    EXPECT_EQ(first().rows.rows(), 74u);
    EXPECT_EQ(state.files.sel_header_estimate_var.get(), 21);

    files.reload_with_header_estimate();
    EXPECT_EQ(first().header_rows, 21);
    EXPECT_EQ(first().headers, (Names{"Potential/V", "Current/A"}));
    EXPECT_EQ(first().x_name, "Potential/V");
    EXPECT_EQ(first().y_names, (Names{"Current/A"}));
    EXPECT_EQ(state.files.sel_header_rows_var.get(), 21);
    EXPECT_EQ(state.files.sel_x_combo_var.get(), "Potential/V");
    EXPECT_EQ(state.files.sel_header_estimate_var.get(), -1);  // nothing left to offer
    EXPECT_EQ(state.status_var.get(), "再読込完了: potentiostat_cv.txt");

    // Nothing is offered without a chosen file.
    files.clear_files();
    EXPECT_EQ(state.files.sel_header_estimate_var.get(), -1);
    files.reload_with_header_estimate();
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FilesEstimate, EstimatesTheSpinBoxCannotShowAreNotOffered) {
    const fs::path path = fs::temp_directory_path() / ("quorvex-long-" + std::to_string(::getpid()) + ".txt");
    std::string text;
    for (int i = 0; i < kMaxPanelHeaderRows; ++i)
        text += "Parameter " + std::to_string(i) + " = " + std::to_string(i) + "\n";
    std::ofstream(path, std::ios::binary) << text << "E,I\n1,2\n3,4\n";
    add(path.string());
    EXPECT_EQ(estimate_header_rows(path.string(), "utf-8-sig", "auto"), kMaxPanelHeaderRows + 1);
    EXPECT_EQ(state.files.sel_header_estimate_var.get(), -1);
    fs::remove(path);
}

TEST_F(FilesEstimate, AutomaticEstimateForNewFiles) {
    state.read_defaults.default_header_auto_var.set(true);
    add(fixture("iv_sweep.dat"));
    // The row just before the numbers is the units line under the names.
    EXPECT_EQ(first().header_rows, 7);
    EXPECT_EQ(first().headers, (Names{"(s)", "(V)", "(A)"}));
    EXPECT_EQ(first().x_name, "(s)");
    EXPECT_EQ(state.files.sel_header_estimate_var.get(), -1);
}

TEST_F(FilesEstimate, Cp932FileReadAsUtf8GetsTheHint) {
    const std::string hint = "文字化けの可能性: 文字コードを cp932 にして再読込してください";
    add(fixture("cv_japanese_cp932.csv"));
    EXPECT_EQ(state.status_var.get(), hint);
    files.reload_selected_file();
    EXPECT_EQ(state.status_var.get(), hint);

    state.read_defaults.default_enc_var.set("cp932");
    files.reload_with_header_estimate();
    EXPECT_EQ(state.status_var.get(), "再読込完了: cv_japanese_cp932.csv");
    EXPECT_EQ(first().headers, (Names{"時間/s", "電位/V", "電流/uA"}));
    add(fixture("cv_japanese_cp932.csv"));
    EXPECT_EQ(state.status_var.get(),
              "追加\xC2\xA0"
              "1件 / 合計\xC2\xA0"
              "2件");
}

}  // namespace
}  // namespace quorvex
