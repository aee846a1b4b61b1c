// Instrument exports added through the Files tab with the default settings and drawn: the
// separator each is read in, the header-row estimate, and how many points reach the graph
// with the default count, with the estimate applied, and in the mode the count over the
// first ten lines alone picks.

#include <gtest/gtest.h>

#include "core/data/Reader.h"
#include "plot/GraphFixture.h"

namespace quorvex::plot {
namespace {

using testing::artists_of;

class InstrumentExports : public testing::GraphFixture {
protected:
    void add(const std::string& path) {
        files.clear_files();
        ui.open_files_answers.push_back({path});
        files.add_files();
    }
    std::size_t draw() {
        composer.plot();
        std::size_t points = 0;
        for (const figure::Axes* axes : {view.ax, view.ax2})
            for (const auto* line : artists_of<figure::Line>(axes)) points += line->xs().size();
        return points;
    }
};

TEST_F(InstrumentExports, SeparatorEstimateAndDrawnPoints) {
    const std::string hint = "文字化けの可能性: 文字コードを cp932 にして再読込してください";
    const struct {
        const char* file;
        const char* encoding;
        const char* detected_choice;  // the mode of the count over the first ten lines
        const char* separator;        // the mode "auto" reads in
        int estimate;
        std::size_t points_detected, points_default, points_estimated;
        std::vector<std::string> names;  // with the estimate applied
        bool hint;
    } cases[] = {
        {"potentiostat_cv.txt", "utf-8-sig", "space", ",", 21, 0, 53, 53, {"Potential/V", "Current/A"}, false},
        {"ca_export.tsv", "utf-8-sig", "tab(\t)", "\t", 10, 80, 80, 80, {"Time/s", "Current/uA", "Charge/uC"}, false},
        // The row before the numbers is the units line under the names.
        {"iv_sweep.dat", "utf-8-sig", "space", "space", 7, 82, 82, 82, {"(s)", "(V)", "(A)"}, false},
        // Read as UTF-8 the Japanese names lose every byte but the ASCII ones.
        {"cv_japanese_cp932.csv", "utf-8-sig", "comma(,)", ",", 6, 60, 60, 60, {"/s", "d/V", "d/uA"}, true},
        {"cv_japanese_cp932.csv", "cp932", "comma(,)", ",", 6, 60, 60, 60, {"時間/s", "電位/V", "電流/uA"}, false},
        {"sjis_headers.csv", "cp932", "comma(,)", ",", 1, 3, 3, 3, {"電位/V", "電流/mA", "備考"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.encoding);
        const std::string path = std::string(QUORVEX_TEST_DATA) + "/reader/" + c.file;
        ReadInfo info;
        load_single_file(path, c.encoding, "auto", 0, {}, &info);
        EXPECT_EQ(info.separator, c.separator);

        state.read_defaults.default_enc_var.set(c.encoding);
        state.read_defaults.default_sep_var.set(c.detected_choice);
        add(path);
        EXPECT_EQ(draw(), c.points_detected);

        state.read_defaults.default_sep_var.set("auto");
        add(path);
        EXPECT_EQ(state.status_var.get() == hint, c.hint) << state.status_var.get();
        EXPECT_EQ(state.files.sel_header_estimate_var.get(), c.estimate);
        EXPECT_EQ(draw(), c.points_default);

        files.reload_with_header_estimate();
        EXPECT_EQ(state.datasets.at(0).headers, c.names);
        EXPECT_EQ(draw(), c.points_estimated);
    }
}

}  // namespace
}  // namespace quorvex::plot
