/*
 * Drives the series-style dialog end to end through the real main window. A three-column CSV is
 * added through the Files tab using a fake file-open answer, the dialog is opened from its button,
 * and a zero-delay timer edits its controls while it runs modally. The edits are checked twice:
 * first as the dataset's stored style map, then as the properties of the lines drawn by the next
 * plot. The fake UI services hand out the file path and the picked colour in the order they are
 * asked for, so both answers are queued before the clicks that consume them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "figure/Artist.h"
#include "gui/app/MainWindow.h"
#include "gui/data/FilesTab.h"
#include "gui/plot/SeriesStyleDialog.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

namespace fs = std::filesystem;

// The dialog as the user reaches it: "系列スタイル" in the Files tab of the real window, edits
// in its controls, OK, then the next drawing.
TEST(SeriesStyleDialogTest, EditsFromTheFilesTabReachTheNextDrawing) {
    // The process id keeps this directory apart from other runs of the same test on the machine.
    const fs::path dir = fs::temp_directory_path() / ("quorvex-series-style-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "cv.csv").string();
    std::ofstream(path) << "E,I,J\n0,1,5\n1,2,6\n2,3,7\n";

    AppState state;
    testing::FakeUiServices ui;
    MainWindow window(state, &ui);
    // Set before the add click so the file is read with one header row.
    state.read_defaults.default_header_rows_var.set(1);
    ui.open_files_answers.push_back({path});
    QTest::mouseClick(window.files_tab()->button("追加"), Qt::LeftButton);
    ASSERT_EQ(state.datasets.size(), 1u);
    // Queued now because the colour is requested from inside the dialog, after its modal loop has
    // started and the test can no longer act between steps.
    ui.color_answers.push_back(std::string("#ff0000"));

    bool seen = false;
    // Opening the dialog runs its own event loop and blocks the click below, so the edits are
    // scheduled beforehand; the zero delay fires once that loop runs. If no modal dialog is active
    // the lambda returns early, seen stays false and the ASSERT after the click fails.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<SeriesStyleDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), "系列スタイルの設定（色・線種・太さ・マーカー・マーカーサイズ・凡例名・軸）");
        EXPECT_EQ(dialog->size(), QSize(1120, 400));
        EXPECT_EQ(dialog->editor().rows().size(), 2u);  // I and J; not the X column E
        const auto& i = dialog->row_widgets(0);
        // Both start disabled while their mode combos are at index 0; choosing index 1 enables
        // them, as checked just after.
        EXPECT_FALSE(i.color_button->isEnabled());
        EXPECT_FALSE(i.width->isEnabled());
        i.linestyle->setCurrentText("破線 (--)");
        i.color_mode->setCurrentIndex(1);
        EXPECT_TRUE(i.color_button->isEnabled());
        QTest::mouseClick(i.color_button, Qt::LeftButton);
        EXPECT_EQ(i.swatch->palette().color(QPalette::Window), QColor("#ff0000"));
        i.width_mode->setCurrentIndex(1);
        EXPECT_TRUE(i.width->isEnabled());
        EXPECT_EQ(i.width->text(), "");  // nothing given yet
        QTest::keyClicks(i.width, "3.5");
        i.marker->setCurrentText("四角 (s)");
        i.label->setText("  電流 ");  // trimmed on OK
        const auto& j = dialog->row_widgets(1);
        j.label->setText("ignored");
        // Reset discards the label typed just before, so J's stored style keeps only the axis
        // chosen after it.
        QTest::mouseClick(j.reset, Qt::LeftButton);
        j.axis->setCurrentIndex(1);
        QTest::mouseClick(dialog->button("OK"), Qt::LeftButton);
        // If OK did not close the dialog, reject ends the modal loop so the click on the 系列スタイル
        // button returns instead of waiting forever.
        if (dialog->isVisible()) dialog->reject();
    });
    QTest::mouseClick(window.files_tab()->button("系列スタイル"), Qt::LeftButton);
    ASSERT_TRUE(seen);

    const auto& styles = state.datasets[0].series_styles;
    // Only the fields that were set are present; J compares equal to a style holding just axis =
    // right, which shows the reset left every other field at its default.
    EXPECT_EQ(styles,
              (std::map<std::string, SeriesStyle>{
                  {"I", {.color = "#ff0000", .linestyle = "--", .linewidth = 3.5, .marker = "s", .label = "電流"}},
                  {"J", {.axis = "right"}}}));
    EXPECT_EQ(state.status_var.get(), "系列スタイルを更新しました。");

    window.composer().plot();
    const figure::Axes* ax = window.plot_view().ax;
    ASSERT_NE(ax, nullptr);
    ASSERT_EQ(ax->artists().size(), 1u);
    const auto* line = dynamic_cast<const figure::Line*>(ax->artists()[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->label, "電流");
    EXPECT_EQ(line->props.color, QColor("#ff0000"));
    EXPECT_EQ(line->props.style, figure::LineStyle::Dashed);
    EXPECT_EQ(line->props.width_pt, 3.5);
    EXPECT_EQ(line->props.marker, figure::Marker::Square);
    const figure::Axes* right = window.plot_view().ax2;
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(right->artists().size(), 1u);
    // J was given no label, so it is drawn with the default made from the file name and the
    // column.
    EXPECT_EQ(right->artists()[0]->label, "cv.csv : J");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quorvex::gui
