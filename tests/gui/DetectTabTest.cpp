// The Detect tab driven offscreen in the real main window: two drawn files, one on the right
// axis, collected, selected, searched for maxima and minima, redrawn and saved.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "figure/Artist.h"
#include "gui/app/MainWindow.h"
#include "gui/detect/DetectTab.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

namespace fs = std::filesystem;

// Counts the Scatter artists on an axes and gives 0 for a null axes; the test reads this count to
// tell whether detection markers are on each axes.
std::size_t marker_count(const figure::Axes* axes) {
    std::size_t n = 0;
    if (axes)
        for (const auto& a : axes->artists()) n += a->kind() == figure::ArtistKind::Scatter;
    return n;
}

// Builds the real main window offscreen with fake UI services; members are constructed in
// declaration order, so state and ui exist before window is built from them.
class DetectTabTest : public ::testing::Test {
protected:
    DetectTabTest() : window(state, &ui) {
        // The process id keeps concurrent test runs from sharing one directory; the destructor
        // removes it.
        dir = fs::temp_directory_path() / ("quorvex-gui-det-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        window.resize(1050, 595);
        window.show();
        // Tab 4 is the Detect tab, as the test checks through its title, and the tab widget is
        // looked up only after the window is shown.
        window.notebook()->setCurrentIndex(4);
        tab = window.findChild<DetectTab*>();
    }
    ~DetectTabTest() override { fs::remove_all(dir); }

    // Binary mode keeps each "\n" as written, so a file has exactly the bytes given.
    std::string file(const std::string& name, const std::string& text) {
        const auto p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Finds a checkbox by its exact text and returns nullptr when none matches; callers
    // dereference the result directly.
    QCheckBox* check(const QString& text) const {
        for (auto* b : tab->findChildren<QCheckBox*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // A failed ASSERT here returns only from this helper, not from the test; processEvents lets
    // handlers queued by the click run before the test reads the results.
    void click(const QString& text) {
        QPushButton* b = tab->button(text);
        ASSERT_NE(b, nullptr) << text.toStdString();
        b->click();
        QApplication::processEvents();
    }

    AppState state;
    quorvex::testing::FakeUiServices ui;
    MainWindow window;
    DetectTab* tab = nullptr;
    fs::path dir;
};

TEST_F(DetectTabTest, DrawCollectRunRedrawAndSave) {
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(window.notebook()->tabText(4), "検出");
    // One header row makes "t,i" and "t,q" the column names.
    state.read_defaults.default_header_rows_var.set(1);
    window.components().files.add_paths({file("left.csv", "t,i\n0,0\n1,2\n2,0\n3,3\n4,-1\n5,1\n6,0\n"),
                                         file("right.csv", "t,q\n0,10\n1,12\n2,9\n3,13\n4,8\n5,11\n6,10\n")});
    ASSERT_EQ(state.datasets.size(), 2u);
    // Moving q to the right axis before plotting gives it the "[R]" prefix in the series list.
    state.datasets[1].series_styles["q"].axis = "right";
    window.context().hooks.plot();

    // The list stays empty until the series are fetched again, and fetching selects every entry.
    EXPECT_EQ(tab->series_list()->count(), 0);
    click("シリーズ再取得");
    ASSERT_EQ(tab->series_list()->count(), 2);
    EXPECT_EQ(tab->series_list()->item(1)->text(), "[R] line : right.csv : q");
    EXPECT_EQ(tab->series_list()->selectedItems().size(), 2);
    click("選択解除");
    EXPECT_TRUE(tab->series_list()->selectedItems().isEmpty());
    // With nothing selected, running detection only shows a message.
    click("検出を実行");
    EXPECT_EQ(ui.messages.back().text, "先にシリーズを選択してください。");
    tab->series_list()->item(0)->setSelected(true);
    tab->series_list()->item(1)->setSelected(true);
    // The selection stays when the focus moves on.
    tab->results_table()->setFocus();
    QApplication::processEvents();
    // The selection is mirrored as row indices, which survive the focus change.
    EXPECT_EQ(window.components().detect.det_selection_var.get(), (std::vector<int>{0, 1}));

    check("極小（Min）")->click();
    state.detect.det_min_pts_var.set(1);
    click("検出を実行");
    QTreeWidget* table = tab->results_table();
    // Interior turning points give 10 rows: left.csv has maxima at indices 1, 3, 5 and minima at
    // 2, 4, and right.csv has the same pattern, 5 rows each.
    ASSERT_EQ(table->topLevelItemCount(), 10);
    EXPECT_EQ(table->topLevelItem(0)->text(1), "left.csv : i");
    // Column 4 holds the x of the first maximum of left.csv, x = 1 at index 1.
    EXPECT_EQ(table->topLevelItem(0)->text(4), "1");
    EXPECT_EQ(table->topLevelItem(0)->textAlignment(4) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(table->topLevelItem(0)->textAlignment(0) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(table->headerItem()->text(6), "Index");
    EXPECT_EQ(table->columnWidth(1), 130);
    const plot::PlotView& view = window.plot_view();
    EXPECT_EQ(marker_count(view.ax), 2u);
    EXPECT_EQ(marker_count(view.ax2), 2u);
    if (const char* shots = std::getenv("QUORVEX_SCREENSHOT_DIR"))
        window.grab().save(QString("%1/detect_markers.png").arg(shots));

    // Redrawing clears the markers from both axes but keeps the results table.
    window.context().hooks.plot();
    EXPECT_EQ(marker_count(view.ax), 0u);
    EXPECT_EQ(marker_count(view.ax2), 0u);
    EXPECT_EQ(table->topLevelItemCount(), 10);

    const std::string out = (dir / "peaks.csv").string();
    // Queued before the click so the save dialog takes this path as its answer.
    ui.path_answers.push_back(out);
    click("結果をCSV保存");
    EXPECT_EQ(ui.messages.back().title, "保存完了");
    std::ifstream in(out, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    // Rows end in CRLF; 11 newlines are the header plus the 10 result rows.
    EXPECT_TRUE(text.starts_with("axis,label,kind,peak,x,y,index\r\nleft,left.csv : i,line,max,1.0,2.0,1\r\n"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);

    // The colour dialog's answer is queued before the button that opens it.
    ui.color_answers.push_back("#123456");
    click("色…");
    EXPECT_EQ(state.detect.det_color_max_var.get(), "#123456");
}

}  // namespace
}  // namespace quorvex::gui
