// One transform of each group of the Analysis tab run through its controls offscreen, in the
// real main window.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "core/data/Reader.h"
#include "figure/Axes.h"
#include "gui/analysis/AnalysisTab.h"
#include "gui/app/MainWindow.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

// Fixture that runs the real main window with two datasets already in the analysis controller.
// Each test reads its results back from the tab's preview box and the status variable.
class AnalysisTransformsTab : public ::testing::Test {
protected:
    AnalysisTransformsTab() : window(state, &ui) {
        window.resize(1050, 595);
        window.show();
        window.notebook()->setCurrentIndex(5);
        tab = window.findChild<AnalysisTab*>();
        an()._an_add_dataset(
            analysis::record_from_reader(parse_data_text("E,I\n0,0\n1,1\n2,2\n1,3\n0,4\n1,5\n2,6\n", "auto", 1)),
            "cv.csv", true);
        an()._an_add_dataset(analysis::record_from_reader(parse_data_text("t,v\n2,1\n1,5\n", "auto", 1)), "b.csv",
                             false);
    }
    analysis::AnalysisController& an() { return window.components().analysis; }
    // Uses EXPECT rather than ASSERT, so a title that matches no group is reported with its text
    // and the test carries on with nullptr.
    QGroupBox* group(const char* title) {
        QGroupBox* g = tab->group(title);
        EXPECT_NE(g, nullptr) << title;
        return g;
    }
    // The button is found by caption together with the group title, because the same preview
    // caption appears in every group. The ASSERT only leaves this helper, not the test.
    void preview(const char* title) {
        QPushButton* b = tab->button("プレビュー", title);
        ASSERT_NE(b, nullptr) << title;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The line edit right after the label with this text inside the group.
    QLineEdit* field(QGroupBox* g, const char* label) {
        // Takes the first line edit anywhere under the label's parent widget. It finds the right
        // field only when each label shares its parent with its own entry.
        for (auto* l : g->findChildren<QLabel*>())
            if (l->text() == label)
                if (auto* e = l->parentWidget()->findChild<QLineEdit*>()) return e;
        ADD_FAILURE() << label;
        return nullptr;
    }
    // Clearing and then typing key by key raises the same edit signals a user would, which setText
    // alone would not.
    void type(QLineEdit* e, const QString& text) {
        e->clear();
        QTest::keyClicks(e, text);
    }
    std::string text() const { return tab->preview_text()->toPlainText().toStdString(); }

    AppState state;
    testing::FakeUiServices ui;
    MainWindow window;
    AnalysisTab* tab = nullptr;
};

TEST_F(AnalysisTransformsTab, EachGroupPreviewsThroughItsControls) {
    ASSERT_NE(tab, nullptr);
    const char* linear = "シンプルな数式：x' = a*x + b、y' = c*y + d";
    // With a=10 and the other constants at their defaults, row (1,1) becomes (10,1). That result
    // shows b and d start at 0 and c at 1.
    type(field(group(linear), "[x' = a*x + b] の定数：a="), "10");
    preview(linear);
    EXPECT_TRUE(text().starts_with("x_conv,y_conv\n0,0\n10,1\n")) << text();

    // Cross-file: file B chosen in its picker, aligned by row.
    const char* cross = "別ファイル間のY列の足し算・引き算：y' = a*yA (+/-) b*yB";
    state.analysis.selection.an_cross_fileA_idx_var.set(0);
    state.analysis.selection.an_cross_fileB_idx_var.set(1);
    an()._an_refresh_ui();
    // The fourth combo box in the group is file B's picker. It lists both loaded datasets and,
    // after the refresh, shows index 1 as set in the state.
    QComboBox* file_b = group(cross)->findChildren<QComboBox*>().at(3);
    EXPECT_EQ(file_b->count(), 2);
    EXPECT_EQ(file_b->currentIndex(), 1);
    for (auto* r : group(cross)->findChildren<QRadioButton*>())
        if (r->text() == "行番号（CVなど）") QTest::mouseClick(r, Qt::LeftButton);
    EXPECT_EQ(state.analysis.cross.an_cross_align_var.get(), "index");
    preview(cross);
    // Only two rows come out, as many as B has: 0+1=1 and 1+5=6.
    EXPECT_EQ(text(), "x_AB,y_AB\n0,1\n1,6\n");  // A's I plus B's second column

    const char* expr = "任意数式変換（x, y を式で変換）";
    // With i as the row index, rows 0 to 2 give 0*2+0=0, 1*2+1=3 and 2*2+2=6, while x passes
    // through unchanged.
    type(field(group(expr), "Y式："), "y*2 + i");
    preview(expr);
    EXPECT_TRUE(text().starts_with("x_expr,y_expr\n0,0\n1,3\n2,6\n")) << text();

    // Low-pass: fc estimated by its button, then a Butterworth preview.
    const char* lowpass = "ローパスフィルタ（CV対応）";
    QTest::mouseClick(tab->button("fc 推定", lowpass), Qt::LeftButton);
    EXPECT_EQ(field(group(lowpass), "IIR/Butter カットオフ周波数 fc（1/単位）")->text(), "0.05");
    // The x step of 1 gives fs≈1 Hz and a Nyquist frequency of 0.5 Hz; fc is k × Nyquist, 0.1 ×
    // 0.5 = 0.05.
    EXPECT_EQ(state.status_var.get(), "fc 推定: fs≈1 Hz, Nyq≈0.5 Hz → fc≈0.05 Hz（k=0.1）");
    group(lowpass)->findChildren<QComboBox*>().at(0)->setCurrentText("移動平均");
    // With a window of 3, the first point averages only 0 and 1 to give 0.5, and the next averages
    // 0, 1 and 2 to give 1.
    group(lowpass)->findChildren<QSpinBox*>().at(0)->setValue(3);
    preview(lowpass);
    EXPECT_TRUE(text().starts_with("x,y_lp\n0,0.5\n1,1\n2,2\n")) << text();

    // Segments: the count label in the group and beside the pickers.
    const char* seg = "折り返しでセグメントに分割して抽出";
    bool count_shown = false;
    // E turns at rows 2 and 4, so the seven rows split into three segments.
    for (auto* l : group(seg)->findChildren<QLabel*>()) count_shown = count_shown || l->text() == "セグメント数：3";
    EXPECT_TRUE(count_shown);
    type(field(group(seg), "始まり"), "3");
    type(field(group(seg), "終わり"), "3");
    preview(seg);
    EXPECT_EQ(text(), "x_seg,y_seg\n0,4\n1,5\n2,6\n");

    // Clip: the view's X range taken from the graph, then clipped.
    const char* clip = "範囲抽出（クリップ）";
    // The limits are given high value first, and the button is expected to copy that first value,
    // 1.5, into X最小.
    window.plot_view().main_axes().xaxis().set_limits(1.5, 0.5);
    QTest::mouseClick(tab->button("現在の表示範囲を使用", clip), Qt::LeftButton);
    EXPECT_EQ(field(group(clip), "X最小")->text(), "1.5");
    preview(clip);
    // Only the rows with E=1 fall between 0.5 and 1.5, namely I=1, 3 and 5, which is three points.
    // This preview writes no header line.
    EXPECT_EQ(text(), "1.0,1.0\n1.0,3.0\n1.0,5.0\n");
    EXPECT_EQ(state.status_var.get(), "範囲抽出：3 点をプレビューしました。");
}

TEST_F(AnalysisTransformsTab, DefaultsShowInTheControls) {
    ASSERT_NE(tab, nullptr);
    const char* lowpass = "ローパスフィルタ（CV対応）";
    EXPECT_EQ(group(lowpass)->findChildren<QComboBox*>().at(0)->currentText(), "移動平均");
    auto spins = group(lowpass)->findChildren<QSpinBox*>();
    ASSERT_EQ(spins.size(), 2);
    // The first spin box starts at 5 and steps by 2; the second starts at 4 and stops at 12.
    EXPECT_EQ(spins[0]->value(), 5);
    EXPECT_EQ(spins[0]->singleStep(), 2);
    EXPECT_EQ(spins[1]->value(), 4);
    EXPECT_EQ(spins[1]->maximum(), 12);
    for (auto* c : group(lowpass)->findChildren<QCheckBox*>())
        EXPECT_EQ(c->isChecked(), c->text() == "折返しでフィルタ状態をリセット") << c->text().toStdString();
    for (auto* r : group("範囲抽出（クリップ）")->findChildren<QRadioButton*>())
        EXPECT_EQ(r->isChecked(), r->text() == "X範囲");
    // The segment range's end defaults to 2.
    EXPECT_EQ(field(group("折り返しでセグメントに分割して抽出"), "終わり")->text(), "2");
}

}  // namespace
}  // namespace quorvex::gui
