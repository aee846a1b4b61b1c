// A potentiostat export (metadata block, "Name = value" lines, blank lines, then the column
// names over ", "-separated data) added through the Files tab with the default settings.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "figure/Artist.h"
#include "gui/app/MainWindow.h"
#include "gui/data/FilesTab.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

// Collects the Line artists of the main axes and skips any other kind; the main axes must exist.
std::vector<const figure::Line*> drawn_lines(MainWindow& window) {
    std::vector<const figure::Line*> out;
    for (const auto& a : window.plot_view().ax->artists())
        if (const auto* line = dynamic_cast<const figure::Line*>(a.get())) out.push_back(line);
    return out;
}

// Clicks the first button with this text that is visible within root, so hidden buttons with the
// same text are skipped; when none is found the failure is recorded and the test goes on.
void press(QWidget& root, const QString& text) {
    for (auto* b : root.findChildren<QPushButton*>())
        if (b->text() == text && b->isVisibleTo(&root)) return QTest::mouseClick(b, Qt::LeftButton);
    ADD_FAILURE() << "no visible button " << text.toStdString();
}

TEST(InstrumentExport, DrawsWithTheDefaultsAndTheEstimateBringsTheColumnNames) {
    AppState state;
    testing::FakeUiServices ui;
    MainWindow window(state, &ui);
    window.resize(window.minimumSize());
    window.show();
    FilesTab* tab = window.files_tab();
    QWidget* estimate = tab->findChild<QWidget*>("header_estimate");
    ASSERT_NE(estimate, nullptr);
    // The header estimate stays hidden until a file needs it.
    EXPECT_FALSE(estimate->isVisibleTo(tab));

    ui.open_files_answers.push_back({std::string(QUORVEX_TEST_DATA) + "/reader/potentiostat_cv.txt"});
    press(*tab, "追加");
    press(window, "描画");
    auto lines = drawn_lines(window);
    ASSERT_EQ(lines.size(), 1u);
    // With the default settings the file draws as one series of 53 points whose column has no real
    // name.
    EXPECT_EQ(lines[0]->xs().size(), 53u);
    EXPECT_EQ(lines[0]->label, "potentiostat_cv.txt : col_1");
    EXPECT_EQ(lines[0]->xs().front(), -0.5);
    EXPECT_EQ(lines[0]->ys().front(), 1.5e-6);

    // The estimate sits beside the header-row count, within the window at its smallest.
    ASSERT_TRUE(estimate->isVisibleTo(tab));
    // The estimate offers 21 header rows for this export.
    EXPECT_EQ(estimate->findChild<QLabel*>()->text(), "推定: 21 行");
    // The estimate's geometry is relative to its parent, so it is shifted by the parent's offset
    // in the tab before it is compared with the tab width.
    const QRect shown = estimate->geometry().translated(estimate->parentWidget()->mapTo(tab, QPoint()));
    EXPECT_LE(shown.right(), tab->width()) << shown.right() << " > " << tab->width();
    EXPECT_GE(estimate->width(), estimate->sizeHint().width());  // not squeezed

    // Re-reading with the estimate stores 21 header rows, brings the real column names, selects
    // Current/A and hides the estimate.
    press(*tab, "推定値で再読込");
    EXPECT_EQ(state.datasets.at(0).header_rows, 21);
    EXPECT_EQ(tab->x_combo()->currentText(), "Potential/V");
    ASSERT_EQ(tab->y_list()->count(), 2);
    EXPECT_EQ(tab->y_list()->item(1)->text(), "Current/A");
    EXPECT_TRUE(tab->y_list()->item(1)->isSelected());
    EXPECT_FALSE(estimate->isVisibleTo(tab));
    EXPECT_EQ(window.status_label()->text(), "再読込完了: potentiostat_cv.txt");

    press(window, "描画");
    lines = drawn_lines(window);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->xs().size(), 53u);
    EXPECT_EQ(lines[0]->label, "potentiostat_cv.txt : Current/A");
    if (const char* shot = std::getenv("QUORVEX_INSTRUMENT_SCREENSHOT")) window.grab().save(shot);
}

}  // namespace
}  // namespace quorvex::gui
