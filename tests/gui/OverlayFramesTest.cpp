// The scale-arrow editor, the regression frame and the function-plot group driven through the
// real window.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "figure/Artist.h"
#include "gui/app/MainWindow.h"
#include "gui/plot/RangeTicksTab.h"
#include "gui/plot/RegressionFrame.h"
#include "gui/plot/ScaleArrowEditor.h"
#include "gui/plot/StyleTab.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

// Fixture holding the real window over its own state and fake UI services. It offers lookups for
// buttons by text, replace-style typing and reading list rows.
class OverlayFrames : public ::testing::Test {
protected:
    OverlayFrames() : window(state, &ui) {}

    // Searches every descendant of `in` and returns the first button whose text matches. When none
    // matches it records a non-fatal failure and returns nullptr.
    QPushButton* button(QWidget* in, const QString& text) {
        for (auto* b : in->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    // As the user types it: replaces the entry's text.
    static void type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Row texts in list order, so whole lists can be compared at once.
    QStringList rows(QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }

    AppState state;
    testing::FakeUiServices ui;
    MainWindow window;
};

// The list starts with one default vertical arrow, labelled "1: Δy (縦)".
TEST_F(OverlayFrames, ScaleArrowListOperations) {
    auto* editor = window.range_ticks_tab()->findChild<ScaleArrowEditor*>();
    ASSERT_NE(editor, nullptr);
    QListWidget* list = editor->list();
    EXPECT_EQ(rows(list), QStringList{"1: Δy (縦)"});

    auto* show = editor->findChild<QCheckBox*>("scale_arrow_enable");
    auto* label = editor->findChild<QLineEdit*>("scale_arrow_label");
    auto* x = editor->findChild<QLineEdit*>("scale_arrow_x");
    auto* orientation = editor->findChild<QComboBox*>("scale_arrow_orientation");
    button(editor, "リストに追加")->click();
    EXPECT_EQ(list->count(), 1) << "nothing is added while 表示する is off";

    state.plot.func.func_enable_var.set(true);  // so that the redraws have something to draw
    show->setChecked(true);
    type(label, "peak");
    type(x, "1.5");
    // The orientation box is set by its text.
    orientation->setCurrentText("横");
    // Each add appends a row, numbered from its position, that takes the editor's current label
    // and orientation. "third" keeps 横 from the previous add.
    button(editor, "リストに追加")->click();
    type(label, "third");
    button(editor, "リストに追加")->click();
    EXPECT_EQ(rows(list), (QStringList{"1: Δy (縦)", "2: peak (横)", "3: third (横)"}));
    // Index 1 is the second arrow, and its x position is stored as the typed text.
    EXPECT_EQ(state.scale_arrows[1].x_y, "1.5");

    // Picking a line loads it into the editor.
    list->setCurrentRow(1);
    // Selecting row 1 copies that arrow into the editor and records index 1 as the selection.
    EXPECT_EQ(label->text(), "peak");
    EXPECT_EQ(state.plot.arrows.scale_arrow_sel_idx.get(), 1);
    type(label, "peak 2");
    // Applying rewrites the row in place, keeps its number, and clears the list selection.
    button(editor, "変更を反映")->click();
    EXPECT_EQ(rows(list)[1], "2: peak 2 (横)");
    EXPECT_EQ(list->currentRow(), -1);

    // Deleting the last line chooses the new last one.
    list->setCurrentRow(2);
    // Row 2 is selected, so "third" is the arrow removed.
    button(editor, "削除")->click();
    EXPECT_EQ(rows(list), (QStringList{"1: Δy (縦)", "2: peak 2 (横)"}));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(label->text(), "third") << "the editor still shows the deleted arrow";

    // The colour goes to index 1, which is the row selected after the deletion.
    ui.color_answers.push_back("#ff0000");
    button(editor, "色…")->click();
    EXPECT_EQ(state.scale_arrows[1].color, "#ff0000");
}

TEST_F(OverlayFrames, RegressionDegreeFollowsTheTypeAndReportIsFilled) {
    auto* frame = window.style_tab()->findChild<RegressionFrame*>();
    ASSERT_NE(frame, nullptr);
    // The degree spin is disabled for the default fit type and enabled only for 多項式.
    EXPECT_FALSE(frame->degree_spin()->isEnabled());
    frame->findChild<QComboBox*>("fit_type")->setCurrentText("多項式");
    EXPECT_TRUE(frame->degree_spin()->isEnabled());
    frame->degree_spin()->setValue(3);
    EXPECT_EQ(state.plot.fit.fit_degree_var.get(), 3);

    state.plot.fit.fit_enable_var.set(true);
    // The dataset is built in memory, bypassing file loading. Its y values 1, 2, 5, 10, 17.5 are
    // fitted with the degree of 3 set above.
    Dataset ds;
    ds.path = "/d/a.csv";
    ds.headers = {"x", "y"};
    ds.rows = CellTable{{"0", "1"}, {"1", "2"}, {"2", "5"}, {"3", "10"}, {"4", "17.5"}};
    ds.x_name = "x";
    ds.y_names = {"y"};
    state.datasets.push_back(ds);
    // The composer draws directly, without going through the window's plot hook.
    window.composer().plot();
    const QString report = frame->report()->toPlainText();
    // The report line starts with the file's base name, then the series name.
    EXPECT_TRUE(report.startsWith("a.csv : y: y = ")) << report.toStdString();
    EXPECT_TRUE(report.contains("\n  a3=")) << report.toStdString();
    EXPECT_FALSE(frame->report()->isReadOnly());
}

TEST_F(OverlayFrames, FunctionGroupSendsWithoutAnalysisTab) {
    auto* group = window.style_tab()->findChild<QWidget*>("function_plot_group");
    ASSERT_NE(group, nullptr);
    // Only the message text is checked. The expected text depends on whether the analysis hook is
    // set.
    button(group, "解析へ送る")->click();
    // Whoever connects the analysis list answers here; until then the user is told it is not ready.
    if (!window.context().hooks._an_add_dataset)
        EXPECT_EQ(ui.last_message().text, "解析タブの初期化がまだのようです。");
    else
        EXPECT_EQ(ui.last_message().text, "関数プロットを解析タブに追加しました。");
}

}  // namespace
}  // namespace quorvex::gui
