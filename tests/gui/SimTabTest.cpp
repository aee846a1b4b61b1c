// The Sim tab in the real window: the mechanism panel across mechanism changes, an output
// drawn on the main graph and in a separate window, and a long run cancelled from the
// status bar while the window keeps handling events.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "figure/Artist.h"
#include "gui/app/MainWindow.h"
#include "gui/app/QtJobRunner.h"
#include "gui/sim/SimTab.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

// Builds the real main window over fresh state and fake UI services for each test, and takes the
// Sim tab from it.
class SimTabTest : public ::testing::Test {
protected:
    SimTabTest() : window(state, &ui), tab(window.sim_tab()) {}

    // Label texts of the panel, row by row.
    std::vector<std::vector<std::string>> panel_labels() const {
        // Treats the panel's layout as a grid; rowCount can include trailing rows with no labels,
        // which are dropped before returning so that comparisons see only rows that hold labels.
        auto* grid = static_cast<QGridLayout*>(tab->panel()->layout());
        std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(grid->rowCount()));
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (auto* item = grid->itemAtPosition(r, c))
                    if (auto* label = qobject_cast<QLabel*>(item->widget()))
                        rows[static_cast<std::size_t>(r)].push_back(label->text().toStdString());
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        return rows;
    }
    // Looked up by object name, so it is null whenever the current mechanism does not show the
    // box.
    QCheckBox* x0_box() const { return tab->panel()->findChild<QCheckBox*>("process_10_Kelvara"); }
    QLineEdit* field(const char* setting) const { return tab->panel()->findChild<QLineEdit*>(setting); }
    void choose(const char* entry) {
        // Setting the text picks the matching entry as a user choice would; on a non-editable
        // combo, text that matches no entry leaves the selection unchanged.
        auto* combo = tab->findChild<QComboBox*>("simcv_proc");
        combo->setCurrentText(entry);
    }
    void click(const char* text) {
        QPushButton* b = tab->button(text);
        // The streamed text names the missing button in the failure message; an ASSERT inside this
        // void helper returns only from the helper, not from the test.
        ASSERT_NE(b, nullptr) << text;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Members are built in declaration order, so state and ui exist before window is constructed
    // from them, and window before tab is read from it.
    AppState state;
    testing::FakeUiServices ui;
    MainWindow window;
    SimTab* tab;
};

TEST_F(SimTabTest, PanelFollowsTheMechanism) {
    ASSERT_NE(tab, nullptr);
    // At start: code 10 with the x = 0 option cleared.
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(panel_labels(),
              (Rows{{"n1", "E1 [V]"}, {"C_R1,0 [mol/dm³]", "D_R1 [cm²/s]"}, {"C_O1,0 [mol/dm³]", "D_O1 [cm²/s]"}}));
    ASSERT_NE(x0_box(), nullptr);
    EXPECT_FALSE(x0_box()->isChecked());
    EXPECT_EQ(x0_box()->text(), "濃度プロファイルに x = 0 も表示する");
    EXPECT_EQ(tab->findChild<QLabel*>("simcv_scheme")->text(), "R1 <--> O1");

    // Code 14: a fourth row, the box gone, the k_cat entry 12 characters wide.
    choose("14: ECcat(*)");
    EXPECT_EQ(panel_labels().at(3), (std::vector<std::string>{"k_cat [dm³/(mol・s)]", "Sub0 [mol/dm³]"}));
    EXPECT_EQ(x0_box(), nullptr);
    // Compares the two entries' size hints instead of checking an absolute width, so the frame and
    // margins cancel out and only the difference in character count remains, two digit widths.
    const int digit = field("simcv14_kcat")->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    EXPECT_EQ(field("simcv14_kcat")->sizeHint().width() - field("simcv14_Sub0")->sizeHint().width(), 2 * digit);
    EXPECT_EQ(field("simcv14_Sub0")->text(), "0.001");
    EXPECT_EQ(tab->findChild<QLabel*>("simcv_scheme")->text(), "R1 <--> O1, O1 + Substrate -> R1 + X");

    // Ticking the box under code 10, then choosing code 10 again, clears it.
    choose("10: E(*)");
    QTest::mouseClick(x0_box(), Qt::LeftButton);
    ASSERT_TRUE(state.sim.process_10_Kelvara_var.get());
    // Setting the state variable directly, with no widget involved, must still clear both the x =
    // 0 flag and the box.
    state.sim.simcv_proc_var.set("10: E(*)");
    EXPECT_FALSE(state.sim.process_10_Kelvara_var.get());
    EXPECT_FALSE(x0_box()->isChecked());

    // Values typed under one code stay with it; codes 22 and 23 do not share settings.
    choose("22: ECE(*)");
    QLineEdit* kO1 = field("simcv22_kO1");
    ASSERT_NE(kO1, nullptr);
    // Selecting everything first makes the typed text replace the old value instead of being added
    // to it.
    kO1->selectAll();
    QTest::keyClicks(kO1, "2.5");
    choose("23: ECE(**)");
    // Code 23 shows its own default, not the 2.5 typed under code 22.
    EXPECT_EQ(field("simcv23_kO1")->text(), "1.0");
    EXPECT_EQ(panel_labels().at(0), (std::vector<std::string>{"n1", "E1 [V]", "k1", "α1"}));
    choose("22: ECE(*)");
    EXPECT_EQ(field("simcv22_kO1")->text(), "2.5");

    choose("11: E(**)");
    EXPECT_EQ(panel_labels().at(3).at(1), "D_O1[cm²/s]");
}

// Draws the E-I voltammogram on the main axes, then changes the display choice so that a second
// plot opens a separate figure window.
TEST_F(SimTabTest, VoltammogramOnTheMainGraphAndInAWindow) {
    click("CV (E-I) を描画");
    figure::Axes& ax = window.plot_view().main_axes();
    EXPECT_EQ(ax.title.text, "CV (E–I)");
    EXPECT_TRUE(ax.title.visible);
    EXPECT_EQ(ax.xaxis().label.text, "E / V");
    ASSERT_EQ(ax.artists().size(), 1u);
    const auto* line = dynamic_cast<const figure::Line*>(ax.artists()[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->xs().size(), 2001u);
    EXPECT_EQ(line->props.color, QColor("#1f77b4"));
    EXPECT_EQ(state.status_var.get(), "CV (E–I) を描画しました。");

    state.sim.disp_cv_var.set("別ウィンドウ");
    const auto before = window.figure_windows().open_ids().size();
    click("t–I を描画");
    ASSERT_EQ(window.figure_windows().open_ids().size(), before + 1);
    EXPECT_EQ(ax.title.text, "CV (E–I)");  // the main graph is untouched
    // Closes every open figure window so that none outlives the test.
    for (auto id : window.figure_windows().open_ids()) window.figure_windows().close(id);
}

TEST_F(SimTabTest, LongRunIsCancelledFromTheStatusBar) {
    // A finer potential step makes the run long enough to still be in progress when the cancel
    // button is clicked.
    state.sim.simcv_dE_var.set("2e-5");
    figure::Axes& ax = window.plot_view().main_axes();
    const QString title = ax.title.text;
    click("CV (E-I) を描画");
    QtJobRunner* runner = tab->runner();
    // The click returns while the job is still running, and the other draw buttons stay disabled
    // until it ends.
    ASSERT_TRUE(runner->busy());
    EXPECT_FALSE(tab->button("t–E を描画")->isEnabled());
    ASSERT_NE(runner->cancel_button(), nullptr);
    QTest::mouseClick(runner->cancel_button(), Qt::LeftButton);
    // Processes events while waiting, up to ten seconds, so the runner can report the end of the
    // cancelled job.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner->busy(); }, 10000));
    EXPECT_EQ(state.status_var.get(), "シミュレーションを中止しました。");
    // A cancelled run leaves the main axes exactly as they were, with the same title and no
    // artists, and shows no message through the UI services.
    EXPECT_EQ(ax.title.text, title);
    EXPECT_TRUE(ax.artists().empty());
    EXPECT_TRUE(tab->button("t–E を描画")->isEnabled());
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace quorvex::gui
