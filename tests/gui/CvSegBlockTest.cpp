// The CV segment block bound to the real main window's state: a three-cycle potentiostat
// export as target, rules typed into the box, the focus leaving it, a redraw, the count.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>

#include "figure/Artist.h"
#include "figure/Export.h"
#include "gui/app/MainWindow.h"
#include "gui/cvseg/CvSegBlock.h"
#include "gui/data/FilesTab.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

namespace fs = std::filesystem;

// Clicks the first button with this caption that is visible within root, so hidden buttons with
// the same caption are skipped. It returns after that single click and records a failure if no
// button matches.
void press(QWidget& root, const QString& text) {
    for (auto* b : root.findChildren<QPushButton*>())
        if (b->text() == text && b->isVisibleTo(&root)) return QTest::mouseClick(b, Qt::LeftButton);
    ADD_FAILURE() << "no visible button " << text.toStdString();
}

class CvSegBlockTest : public ::testing::Test {
protected:
    // The block lives in a separate host widget but is built on the window's context and its cvseg
    // component. It therefore shares AppState with the window and follows the files tab's list.
    CvSegBlockTest() : window(state, &ui) {
        dir = fs::temp_directory_path() / ("quorvex-cvseg-gui-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        window.show();
        auto* v = new QVBoxLayout(&host);
        block = new CvSegBlock(window.context(), window.components().cvseg, &host);
        v->addWidget(block);
        v->addStretch(1);
        host.resize(480, 560);
        host.show();
    }
    ~CvSegBlockTest() override { fs::remove_all(dir); }

    std::string file(const std::string& name, const std::string& text) {
        const auto p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // The count label is found by its object name.
    QString count() const { return block->findChild<QLabel*>("cvseg_segcount")->text(); }
    // Collects only the Line artists of the main axes, in drawing order, so index n here is
    // segment n+1.
    std::vector<const figure::Line*> lines() {
        std::vector<const figure::Line*> out;
        for (const auto& a : window.plot_view().ax->artists())
            if (const auto* line = dynamic_cast<const figure::Line*>(a.get())) out.push_back(line);
        return out;
    }
    // Queues the file dialog's answer and then presses the files tab's add button, taking the same
    // path a user would.
    void add_files(std::vector<std::string> paths) {
        ui.open_files_answers.push_back(std::move(paths));
        press(*window.files_tab(), "追加");
    }

    AppState state;
    testing::FakeUiServices ui;
    MainWindow window;
    QWidget host;
    CvSegBlock* block = nullptr;
    fs::path dir;
};

TEST_F(CvSegBlockTest, RulesTypedFocusLeftRedrawAndCount) {
    // The header row count is set before the file is added, so the export is read with twenty
    // header rows.
    state.read_defaults.default_header_rows_var.set(20);
    add_files({std::string(QUORVEX_TEST_DATA) + "/cvseg/cv_three_cycles.txt"});
    QListWidget* targets = block->target_list();
    ASSERT_EQ(targets->count(), 1);
    EXPECT_EQ(targets->item(0)->text(), "cv_three_cycles.txt");
    EXPECT_EQ(count(), "セグメント数：-");

    QTest::mouseClick(block->findChild<QCheckBox*>(), Qt::LeftButton);  // セグメント化を有効にする
    ASSERT_TRUE(state.cvseg.cvseg_enable_var.get());
    // With segmentation enabled but no file targeted, the count reads zero segments in zero files.
    EXPECT_EQ(count(), "セグメント数：0（対象0ファイル）");
    const QRect row = targets->visualItemRect(targets->item(0));
    QTest::mouseClick(targets->viewport(), Qt::LeftButton, {}, row.center());
    // Clicking the row's centre through the viewport selects the file. Three cycles give six
    // segments, two per cycle.
    EXPECT_EQ(count(), "セグメント数：6（対象1ファイル）");

    // The default rules: sweeps 1-2 cyan with circles, sweep 3 dashed magenta, one legend
    // entry per rule.
    press(window, "描画");
    ASSERT_EQ(lines().size(), 6u);
    EXPECT_EQ(lines()[0]->props.color, QColor("#00ffff"));
    EXPECT_EQ(lines()[2]->props.style, figure::LineStyle::Dashed);
    ASSERT_NE(window.plot_view().ax->legend(), nullptr);
    EXPECT_EQ(window.plot_view().ax->legend()->entries().size(), 2u);
    if (const char* shot = std::getenv("QUORVEX_CVSEG_SCREENSHOT")) {
        figure::save_figure(window.components().figure, QString(shot) + "-figure.png");
        host.grab().save(QString(shot) + "-block.png");
    }

    QPlainTextEdit* box = block->rules_box();
    EXPECT_EQ(box->toPlainText().toStdString(), cvseg::kDefaultRules);
    box->selectAll();
    // Selecting all and typing replaces the default rules with two new lines.
    QTest::keyClicks(box, "2: #ff0000, --, 2.0");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "last 1: #00ff00, :");
    // The box writes to the state only when focus leaves it, so until then the state keeps the
    // defaults.
    EXPECT_EQ(state.cvseg.cvseg_rules_text_var.get(), cvseg::kDefaultRules);  // not before the focus leaves
    QFocusEvent focus_out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &focus_out);
    EXPECT_EQ(state.cvseg.cvseg_rules_text_var.get(), "2: #ff0000, --, 2.0\nlast 1: #00ff00, :");

    state.cvseg.cvseg_legend_mode_var.set("各セグメント");
    press(window, "描画");
    const auto drawn = lines();
    ASSERT_EQ(drawn.size(), 6u);
    // Rule "2:" applies to segment 2, drawn[1]: red, dashed and 2.0 pt wide. Rule "last 1" applies
    // to the final segment, drawn[5], drawn dotted.
    EXPECT_EQ(drawn[1]->props.color, QColor("#ff0000"));
    EXPECT_EQ(drawn[1]->props.style, figure::LineStyle::Dashed);
    EXPECT_EQ(drawn[1]->props.width_pt, 2.0);
    EXPECT_EQ(drawn[5]->props.color, QColor("#00ff00"));
    EXPECT_EQ(drawn[5]->props.style, figure::LineStyle::Dotted);
    EXPECT_EQ(drawn[2]->label, "cv_three_cycles.txt : Current/A|seg 3");
    ASSERT_NE(window.plot_view().ax->legend(), nullptr);
    // In this legend mode there is one entry per segment, six in all.
    EXPECT_EQ(window.plot_view().ax->legend()->entries().size(), 6u);

    // dXmin above the sweep step: the whole file is one segment.
    auto* dxmin = block->findChild<QLineEdit*>("cvseg_dxmin");
    dxmin->selectAll();
    QTest::keyClicks(dxmin, "1.5");
    // The count updates while typing, without the focus leaving the field.
    EXPECT_EQ(count(), "セグメント数：1（対象1ファイル）");

    // A program write of the setting replaces the box text.
    state.cvseg.cvseg_range_var.set("4");
    // The queued answer goes to the colour dialog. The new rule uses the range "4" with -, 1.0, o,
    // 2.0, appended after the rules already committed.
    ui.color_answers.push_back("#0000ff");
    press(*block, "色指定 → ルールに追記");
    EXPECT_EQ(box->toPlainText(), "2: #ff0000, --, 2.0\nlast 1: #00ff00, :\n4: #0000ff, -, 1.0, o, 2.0\n");
}

TEST_F(CvSegBlockTest, SelectionFollowsThePositionWhenAFileAboveIsRemoved) {
    state.read_defaults.default_header_rows_var.set(1);
    // By turning points, A (x 0,1,0) has 2 segments, B has 1 and C (0,1,0,1) has 3.
    add_files({file("A.csv", "x,y\n0,1\n1,2\n0,1\n"), file("B.csv", "x,y\n0,1\n1,2\n"),
               file("C.csv", "x,y\n0,1\n1,2\n0,1\n1,2\n")});
    state.cvseg.cvseg_enable_var.set(true);
    QListWidget* targets = block->target_list();
    ASSERT_EQ(targets->count(), 3);
    targets->item(1)->setSelected(true);
    targets->item(2)->setSelected(true);
    // With B and C selected the count is 1 + 3 = 4.
    EXPECT_EQ(count(), "セグメント数：4（対象2ファイル）");

    window.files_tab()->files_list()->setCurrentRow(0);
    // Removing A shifts the rows up. The selection stays at row 1, now C, while row 0, now B, is
    // left unselected.
    press(*window.files_tab(), "選択削除");
    ASSERT_EQ(targets->count(), 2);
    EXPECT_EQ(targets->item(0)->text(), "B.csv");
    EXPECT_EQ(targets->item(1)->text(), "C.csv");
    EXPECT_FALSE(targets->item(0)->isSelected());
    EXPECT_TRUE(targets->item(1)->isSelected());
    // C alone gives 3 segments.
    EXPECT_EQ(count(), "セグメント数：3（対象1ファイル）");

    press(*block, "全て選択");
    EXPECT_TRUE(targets->item(0)->isSelected());
    // Selecting all gives B plus C again, 1 + 3 = 4.
    EXPECT_EQ(count(), "セグメント数：4（対象2ファイル）");
    press(*block, "選択解除");
    EXPECT_TRUE(targets->selectedItems().isEmpty());
    EXPECT_EQ(count(), "セグメント数：0（対象0ファイル）");
}

}  // namespace
}  // namespace quorvex::gui
