// The Analysis tab driven offscreen in the real main window, through the scripted UiServices.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "figure/Artist.h"
#include "gui/analysis/AnalysisTab.h"
#include "gui/analysis/ColumnFilterDialog.h"
#include "gui/app/MainWindow.h"
#include "gui/app/ScrollPage.h"
#include "gui/data/FilesTab.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

namespace fs = std::filesystem;

class AnalysisTabTest : public ::testing::Test {
protected:
    // state and ui are declared before window, so they exist before the window that uses them and
    // outlive it. Index 5 is taken as the Analysis tab, and tab stays null if no AnalysisTab is
    // found.
    AnalysisTabTest() : window(state, &ui) {
        // One directory per process, removed with its contents when the fixture is destroyed.
        dir = fs::temp_directory_path() / ("quorvex-gui-an-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        window.resize(1050, 595);
        window.show();
        window.notebook()->setCurrentIndex(5);
        tab = window.findChild<AnalysisTab*>();
    }
    ~AnalysisTabTest() override { fs::remove_all(dir); }

    std::string file(const std::string& name, const std::string& text) {
        const auto p = (dir / name).string();
        // Written in binary so the bytes land exactly as given.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    static std::string slurp(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void click(QPushButton* b) {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Counts only the preview artist ids still present in the plot axes, so removed overlays count
    // as zero.
    std::size_t overlay_items() {
        std::size_t n = 0;
        for (const auto id : window.components().overlay.an_preview_artists())
            if (window.plot_view().ax->find(id)) ++n;
        return n;
    }
    static QStringList items(QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }

    AppState state;
    testing::FakeUiServices ui;
    MainWindow window;
    AnalysisTab* tab = nullptr;
    fs::path dir;
};

TEST_F(AnalysisTabTest, FromFilesThroughPreviewToSavedFileAndBack) {
    ASSERT_NE(tab, nullptr);
    // One header row makes the first line the column names t, E and I.
    state.read_defaults.default_header_rows_var.set(1);
    // The queued path answers the next open-files dialog, which the click on 追加 brings up.
    ui.open_files_answers.push_back({file("cv.csv", "t,E,I\n0,0,1\n1,1,1\n2,3,1\n")});
    click(window.files_tab()->button("追加"));
    click(window.files_tab()->button("解析に追加"));
    ASSERT_EQ(tab->files_list()->count(), 1);
    EXPECT_EQ(tab->files_list()->currentRow(), 0);
    EXPECT_EQ(items(tab->x_combo()), QStringList({"t", "E", "I"}));
    EXPECT_EQ(tab->x_combo()->currentText(), "t");

    // Keep E and I only: the X guess falls back to the first kept column.
    QTimer::singleShot(0, [] {
        // singleShot(0) runs inside the modal dialog's own event loop, started by the click on
        // 列選択; deselecting item 0 drops t before OK is pressed.
        auto* dialog = qobject_cast<ColumnFilterDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->columns()->item(0)->setSelected(false);
        for (auto* b : dialog->findChildren<QPushButton*>())
            if (b->text() == "OK") QTest::mouseClick(b, Qt::LeftButton);
    });
    click(tab->button("列選択"));
    EXPECT_EQ(items(tab->x_combo()), QStringList({"E", "I"}));
    tab->x_combo()->setCurrentText("E");
    tab->y_combo()->setCurrentText("I");

    click(tab->button("プレビュー", "積分"));
    // The cumulative trapezoid area of I = 1 over E = 0, 1, 3 is 0, then 1 * 1 = 1, then 1 + 2 * 1
    // = 3.
    EXPECT_EQ(tab->preview_text()->toPlainText().toStdString(), "x_int,y_int\n0,0\n1,1\n3,3\n");
    EXPECT_EQ(overlay_items(), 1u);
    click(tab->button("プレビューをクリア"));
    EXPECT_EQ(overlay_items(), 0u);
    EXPECT_TRUE(tab->preview_text()->toPlainText().isEmpty());

    click(tab->button("プレビュー", "微分"));
    EXPECT_EQ(tab->preview_text()->toPlainText().toStdString(), "x_diff,y_diff\n0,0\n1,0\n3,0\n");
    EXPECT_EQ(overlay_items(), 1u);

    const auto out = (dir / "out.tsv").string();
    ui.path_answers.push_back(out);
    state.analysis.selection.an_out_delim_var.set("tsv");
    click(tab->button("保存"));
    EXPECT_EQ(ui.last_message().title, "保存完了");
    // The saved file has no header line, and it uses ".0" numbers, tab separators and CRLF line
    // ends.
    EXPECT_EQ(slurp(out), "0.0\t0.0\r\n1.0\t0.0\r\n3.0\t0.0\r\n");

    // Sending adds the result as a second file named AN_prev_2, selects it and removes the preview
    // overlay.
    click(tab->button("ファイルに送る"));
    EXPECT_EQ(ui.last_message().text, "プレビュー結果をファイルタブに追加し、描画しました。");
    QListWidget* files = window.files_tab()->files_list();
    ASSERT_EQ(files->count(), 2);
    EXPECT_EQ(files->item(1)->text(), "AN_prev_2");
    EXPECT_EQ(files->currentRow(), 1);
    EXPECT_EQ(overlay_items(), 0u);
    // The graph was drawn again with the sent result as a series of its own.
    bool drawn = false;
    // The series is recognised by its x data 0, 1, 3.
    for (const auto& a : window.plot_view().ax->artists())
        if (const auto* line = dynamic_cast<const figure::Line*>(a.get()))
            drawn = drawn || line->xs() == std::vector<double>{0, 1, 3};
    EXPECT_TRUE(drawn);
}

TEST_F(AnalysisTabTest, LsvModeDisablesTheDxPicker) {
    QComboBox* dx = nullptr;
    // The integral group's dx picker is found by an option it offers, not by its position.
    for (auto* c : tab->group("積分")->findChildren<QComboBox*>())
        if (c->findText("|dx|（面積）") >= 0) dx = c;
    ASSERT_NE(dx, nullptr);
    EXPECT_TRUE(dx->isEnabled());
    // The check follows the set directly, with no event processing, so the picker must change
    // state at once.
    state.analysis.integral.an_lsv_mode_var.set(true);
    EXPECT_FALSE(dx->isEnabled());
    state.analysis.integral.an_lsv_mode_var.set(false);
    EXPECT_TRUE(dx->isEnabled());
}

// The wheel over the preview text moves the text until it is at its end, then the page.
TEST_F(AnalysisTabTest, WheelOverThePreviewTextScrollsItFirst) {
    // 900 rows make the preview text taller than its box, so its scroll bar has room to move.
    PreviewResult r{"x", "y", std::vector<double>(900, 1.0), std::vector<double>(900, 2.0)};
    window.components().analysis.show_preview(r, analysis::PreviewLayout::Short);
    // Processing events lets the layout settle, so the scroll bar ranges are set before they are
    // read.
    QApplication::processEvents();
    auto* page = qobject_cast<ScrollPage*>(window.notebook()->currentWidget());
    ASSERT_NE(page, nullptr);
    QScrollBar* text_bar = tab->preview_text()->verticalScrollBar();
    QScrollBar* page_bar = page->verticalScrollBar();
    const auto wheel = [&](int delta) {
        QWidget* target = tab->preview_text()->viewport();
        const QPointF pos(10, 10);
        QWheelEvent e(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    };
    // ScrollPage decides which sign of delta means downwards, so the test holds whichever way that
    // is chosen.
    const int down = ScrollPage::wheel_direction(-120, true) > 0 ? -120 : 120;
    const int page_before = page_bar->value();
    wheel(down);
    EXPECT_GT(text_bar->value(), 0);
    EXPECT_EQ(page_bar->value(), page_before);
    text_bar->setValue(text_bar->maximum());
    // Once the text is at its end, the same wheel step leaves it there and moves the page instead.
    wheel(down);
    EXPECT_EQ(text_bar->value(), text_bar->maximum());
    EXPECT_GT(page_bar->value(), page_before);
}

}  // namespace
}  // namespace quorvex::gui
