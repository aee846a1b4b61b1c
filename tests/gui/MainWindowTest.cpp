/*
 * Drives the main window through its own widgets while fake UI services answer dialogs and record
 * messages: the frame and tab titles, adding files into the Files tab panel, the math-text help,
 * the message for a panel without a file, the scroll page's wheel handling, and drawing, where the
 * figure's artists are inspected. The MainWindowTest fixture swaps the plot hook for a counter, so
 * redraw requests are counted and not drawn. The MainWindowPlot tests build their own window with
 * the real hook. Every dialog answer is queued before the click that opens the dialog.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>

#include "figure/Artist.h"
#include "gui/app/MainWindow.h"
#include "gui/app/ScrollPage.h"
#include "gui/data/FilesTab.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

namespace fs = std::filesystem;

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() : window(state, &ui) {
        dir = fs::temp_directory_path() / ("quorvex-gui-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Requests to redraw only increment plots, so the figure is never drawn in these fixture
        // tests.
        window.context().hooks.plot = [this] { ++plots; };
    }
    ~MainWindowTest() override { fs::remove_all(dir); }

    std::string file(const std::string& name, const std::string& text) {
        const auto p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // A failed ASSERT returns only from this helper; the click goes through the Files tab's button
    // of that exact text.
    void click(const QString& text) {
        QPushButton* b = window.files_tab()->button(text);
        ASSERT_NE(b, nullptr) << text.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    AppState state;
    testing::FakeUiServices ui;
    MainWindow window;
    fs::path dir;
    int plots = 0;
};

TEST_F(MainWindowTest, FrameTabsAndStatusLine) {
    EXPECT_EQ(window.windowTitle(), "Quorvex 1.0.0  with Kelvara");
    EXPECT_EQ(window.minimumSize(), QSize(1050, 595));
    QStringList tabs;
    for (int i = 0; i < window.notebook()->count(); ++i) tabs << window.notebook()->tabText(i);
    EXPECT_EQ(tabs, QStringList(
                        {"ファイル", "ラベル・軸", "範囲・目盛", "スタイル", "検出", "解析", "メモ", "付録", "シム"}));
    EXPECT_EQ(window.status_label()->text(), "準備完了");
    // The status label follows status_var at once, with no event processing in between.
    state.status_var.set("描画完了");
    EXPECT_EQ(window.status_label()->text(), "描画完了");
}

TEST_F(MainWindowTest, AddFilesThroughTheDialogFillsListAndPanel) {
    // The header-row default is set before the click, so both files read their first line as
    // column names.
    ui.open_files_answers.push_back({file("cv1.csv", "time,E,I\n0,1,2\n1,2,3\n"), file("cv2.csv", "x,y\n1,2\n")});
    state.read_defaults.default_header_rows_var.set(1);
    click("追加");

    QListWidget* list = window.files_tab()->files_list();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "cv1.csv");
    // The first added file becomes current; its first column is taken as X and the remaining
    // columns are selected as Y.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(window.files_tab()->x_combo()->currentText(), "time");
    QListWidget* ys = window.files_tab()->y_list();
    ASSERT_EQ(ys->count(), 3);
    EXPECT_TRUE(ys->item(1)->isSelected());
    EXPECT_TRUE(ys->item(2)->isSelected());
    // The count text uses non-breaking spaces (U+00A0) between the numbers and their units.
    EXPECT_EQ(window.status_label()->text(), QString::fromUtf8("追加\u00a02件 / 合計\u00a02件"));

    // Choosing the second file shows it in the panel; moving it up redraws.
    list->setCurrentRow(1);
    EXPECT_EQ(state.files.sel_file_name_var.get(), "cv2.csv");
    // Moving a file up asks for exactly one redraw through the hook.
    click("▲");
    EXPECT_EQ(list->item(0)->text(), "cv2.csv");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(plots, 1);

    // A click on one Y entry leaves exactly that one chosen, and saving stores it.
    list->setCurrentRow(1);
    // A plain click in the viewport replaces the selection, leaving only item 2 ("I") chosen.
    QTest::mouseClick(ys->viewport(), Qt::LeftButton, {}, ys->visualItemRect(ys->item(2)).center());
    click("このファイルの設定を保存");
    // After the move, index 1 holds cv1.csv, the file shown in the panel.
    EXPECT_EQ(state.datasets[1].y_names, std::vector<std::string>{"I"});
}

TEST_F(MainWindowTest, MathTextHelpIsAnInformationDialog) {
    window.show_mathtext_help();
    const auto& m = ui.last_message();
    EXPECT_EQ(m.kind, "info");
    EXPECT_EQ(m.title, "ラベルの数式記法（MathText）");
    EXPECT_NE(m.text.find("$"), std::string::npos);
    EXPECT_NE(m.text.find("メモ"), std::string::npos);  // points to the Notes tab
}

TEST_F(MainWindowTest, PanelButtonsWithoutFileShowInformation) {
    click("再読込");
    EXPECT_EQ(ui.last_message(),
              (testing::FakeUiServices::Message{"info", "情報", "再読込するファイルを選択してください。"}));
}

// The page is scrolled to the middle first so a scroll either way is visible; an angle delta of
// 120 is one wheel notch.
TEST(ScrollPage, WheelOverASpinBoxScrollsThePage) {
    ScrollPage page(true);
    auto* spin = new QSpinBox(page.content());
    spin->setValue(5);
    page.content()->layout()->addWidget(spin);
    auto* filler = new QWidget(page.content());
    filler->setMinimumHeight(2000);
    page.content()->layout()->addWidget(filler);
    page.resize(300, 200);
    page.show();
    page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum() / 2);
    const int before = page.verticalScrollBar()->value();
    QWheelEvent wheel(QPointF(5, 5), spin->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(spin, &wheel);
    // The spin box keeps its value, so the wheel event reaches the page and not the box.
    EXPECT_EQ(spin->value(), 5);
    EXPECT_LT(page.verticalScrollBar()->value(), before);  // natural: wheel-up scrolls up here
}

TEST(ScrollPage, WheelDirection) {
    // The delta is counted in steps of 120 and the flag flips the sign, so -240 with the flag set
    // gives 2.
    EXPECT_EQ(ScrollPage::wheel_direction(120, false), 1);
    EXPECT_EQ(ScrollPage::wheel_direction(120, true), -1);
    EXPECT_EQ(ScrollPage::wheel_direction(-240, true), 2);
    EXPECT_EQ(ScrollPage::wheel_direction(60, false), 0);   // half a step rounds to even
    EXPECT_EQ(ScrollPage::wheel_direction(180, false), 2);  // one and a half rounds to two
    EXPECT_EQ(ScrollPage::wheel_direction(0, true), 0);
}

}  // namespace
}  // namespace quorvex::gui

namespace quorvex::gui {
namespace {

// End to end: add a file through the dialog, press 描画, inspect the figure.
TEST(MainWindowPlot, DrawButtonDrawsEveryYColumnInTheFileColour) {
    // Builds its own window, so the real plot hook draws; the process id keeps file names apart
    // between runs.
    AppState state;
    testing::FakeUiServices ui;
    MainWindow window(state, &ui);
    window.resize(1200, 680);
    window.show();
    const auto dir = std::filesystem::temp_directory_path();
    const auto a = (dir / ("quorvex-e2e-a-" + std::to_string(::getpid()) + ".csv")).string();
    const auto b = (dir / ("quorvex-e2e-b-" + std::to_string(::getpid()) + ".csv")).string();
    std::ofstream(a) << "x,a,b,c\n0,1,2,3\n1,2,3,4\n2,3,5,7\n";
    // One value in the second file is not numeric, and that file still draws as one line.
    std::ofstream(b) << "x,y\n0,5\n1,text\n2,6\n";
    state.read_defaults.default_header_rows_var.set(1);
    ui.open_files_answers.push_back({a, b});
    QTest::mouseClick(window.files_tab()->button("追加"), Qt::LeftButton);

    // Searches the whole window, not just the Files tab, and keeps the last button with this text.
    QPushButton* draw = nullptr;
    for (auto* button : window.findChildren<QPushButton*>())
        if (button->text() == "描画") draw = button;
    ASSERT_NE(draw, nullptr);
    QTest::mouseClick(draw, Qt::LeftButton);

    const figure::Axes* ax = window.plot_view().ax;
    ASSERT_NE(ax, nullptr);
    std::vector<QString> labels;
    std::vector<QColor> colors;
    for (const auto& artist : ax->artists())
        if (const auto* line = dynamic_cast<const figure::Line*>(artist.get())) {
            labels.push_back(line->label);
            colors.push_back(line->props.color);
        }
    const QString an = QString::fromStdString(std::filesystem::path(a).filename().string());
    const QString bn = QString::fromStdString(std::filesystem::path(b).filename().string());
    EXPECT_EQ(labels, (std::vector<QString>{an + " : a", an + " : b", an + " : c", bn + " : y"}));
    // Every line of one file shares that file's palette colour, and the second file takes the next
    // palette entry.
    EXPECT_EQ(colors[0], QColor("#1f77b4"));
    EXPECT_EQ(colors[2], QColor("#1f77b4"));
    EXPECT_EQ(colors[3], QColor("#ff7f0e"));
    ASSERT_NE(ax->legend(), nullptr);
    EXPECT_EQ(ax->legend()->entries().size(), 4u);
    // Without a label set, the X axis shows the default text.
    EXPECT_EQ(ax->xaxis().label.text, "X軸");
    EXPECT_EQ(state.status_var.get(), "描画完了");
    EXPECT_EQ(window.status_label()->text(), "描画完了");

    if (const char* shot = std::getenv("QUORVEX_E2E_SCREENSHOT")) window.grab().save(shot);
    std::filesystem::remove(a);
    std::filesystem::remove(b);
}

}  // namespace
}  // namespace quorvex::gui

namespace quorvex::gui {
namespace {

// Returns the first button with this exact text under root, or nullptr.
QPushButton* button_of(QWidget& root, const QString& text) {
    for (auto* b : root.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

std::vector<const figure::Line*> lines_of(MainWindow& window) {
    std::vector<const figure::Line*> out;
    for (const auto& a : window.plot_view().ax->artists())
        if (const auto* line = dynamic_cast<const figure::Line*>(a.get())) out.push_back(line);
    return out;
}

// Hide, recolour, re-read with another header count and per-file expressions, each through
// the Files tab's own controls, then 描画.
TEST(MainWindowPlot, FilesTabEditsReachTheGraph) {
    AppState state;
    testing::FakeUiServices ui;
    MainWindow window(state, &ui);
    const auto dir = std::filesystem::temp_directory_path();
    const auto a = (dir / ("quorvex-e2e-c-" + std::to_string(::getpid()) + ".csv")).string();
    const auto b = (dir / ("quorvex-e2e-d-" + std::to_string(::getpid()) + ".csv")).string();
    // The first line is a units line, so with one header row the names would be "units" and "mA";
    // re-reading with two rows gives x and I.
    std::ofstream(a) << "units,mA\nx,I\n1,10\n2,20\n";
    std::ofstream(b) << "x,y\n0,1\n1,2\n";
    state.read_defaults.default_header_rows_var.set(1);
    ui.open_files_answers.push_back({a, b});
    QTest::mouseClick(window.files_tab()->button("追加"), Qt::LeftButton);

    // First file: read again with two header lines, recolour, then a Y expression.
    auto* header_rows = window.files_tab()->findChild<QSpinBox*>();
    ASSERT_NE(header_rows, nullptr);
    header_rows->setValue(2);
    QTest::mouseClick(window.files_tab()->button("再読込"), Qt::LeftButton);
    EXPECT_EQ(state.datasets[0].headers, (std::vector<std::string>{"x", "I"}));
    EXPECT_EQ(window.status_label()->text().toStdString(),
              "再読込完了: " + std::filesystem::path(a).filename().string());
    ui.color_answers.push_back("#123456");
    QTest::mouseClick(window.files_tab()->button("色を選ぶ"), Qt::LeftButton);
    auto* y_expr = window.files_tab()->findChild<QLineEdit*>("file_y_expr");
    ASSERT_NE(y_expr, nullptr);
    // Typed into the per-file Y expression: y/1000 turns 10 and 20 into 0.01 and 0.02.
    QTest::keyClicks(y_expr, "y/1000");
    QTest::mouseClick(window.files_tab()->button("適用"), Qt::LeftButton);
    EXPECT_EQ(state.status_var.get(), "任意数式（ファイル）を適用しました。");
    // The lines are read straight after 適用, without pressing 描画.
    auto drawn = lines_of(window);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->props.color, QColor("#123456"));
    EXPECT_EQ(drawn[0]->ys(), (std::vector<double>{0.01, 0.02}));

    // Hiding the first file keeps the second at palette entry 1.
    auto* show = window.files_tab()->findChild<QCheckBox*>();
    ASSERT_EQ(show->text(), "このファイルを表示");
    QTest::mouseClick(show, Qt::LeftButton);
    EXPECT_EQ(state.status_var.get(), "このファイルを表示：OFF");
    QTest::mouseClick(button_of(window, "描画"), Qt::LeftButton);
    drawn = lines_of(window);
    ASSERT_EQ(drawn.size(), 1u);
    // The palette entry follows the file's position in the list, not the count of visible files,
    // so the second file stays orange when the first is hidden.
    EXPECT_EQ(drawn[0]->props.color, QColor("#ff7f0e"));
    EXPECT_EQ(window.status_label()->text(), "描画完了");

    std::filesystem::remove(a);
    std::filesystem::remove(b);
}

}  // namespace
}  // namespace quorvex::gui
