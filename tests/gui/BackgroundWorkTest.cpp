// Reading a large file and preparing its graph in the real window: the window goes back to
// its event loop while the work runs, shows the progress, and the status bar's "中止" stops
// a read without touching the list.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "figure/Artist.h"
#include "gui/app/MainWindow.h"
#include "gui/app/QtJobRunner.h"
#include "gui/data/FilesTab.h"
#include "gui/plot/FigureCanvas.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

namespace fs = std::filesystem;

class BackgroundWork : public ::testing::Test {
protected:
    BackgroundWork() : window(state, &ui) {
        path = (fs::temp_directory_path() / ("quorvex-bg-" + std::to_string(::getpid()) + ".csv")).string();
        std::ofstream out(path, std::ios::binary);
        out << "time,E,I,Q\n";
        for (int i = 0; i < 200'000; ++i) out << i << ",0.125," << i % 97 << ",-3.5e-06\n";
        state.read_defaults.default_header_rows_var.set(1);
        // A zero delay makes the runner offer its cancel button at once, so the first test can
        // click it while the read is still running.
        window.data_runner()->set_offer_cancel_after(std::chrono::milliseconds(0));
    }
    ~BackgroundWork() override { fs::remove(path); }

    FilesController& files() { return window.components().files; }

    AppState state;
    quorvex::testing::FakeUiServices ui;
    MainWindow window;
    std::string path;
};

TEST_F(BackgroundWork, CancelledReadLeavesTheListAsItWas) {
    ASSERT_GT(fs::file_size(path), FilesController::kBackgroundBytes);
    files().add_paths({path});
    // add_paths came back before the file was read: the window's thread is free meanwhile.
    EXPECT_EQ(files().reads_running(), 1);
    EXPECT_TRUE(state.datasets.empty());
    EXPECT_TRUE(state.status_var.get().starts_with("読み込み中… 0 MB / ")) << state.status_var.get();
    bool timer_ran = false;
    // timer_ran becomes true only if events queued on the window's thread are handled before the
    // runner goes idle.
    QTimer::singleShot(0, &window, [&] { timer_ran = true; });
    QPushButton* cancel = window.data_runner()->cancel_button();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "中止");
    QTest::mouseClick(cancel, Qt::LeftButton);
    // A 20-second limit for the cancelled read to wind down.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.data_runner()->busy(); }, 20000));
    EXPECT_TRUE(timer_ran);
    EXPECT_EQ(files().reads_running(), 0);
    EXPECT_TRUE(state.datasets.empty());
    EXPECT_EQ(window.files_tab()->files_list()->count(), 0);
    EXPECT_EQ(state.status_var.get(), "読み込みを中止しました。");
    EXPECT_TRUE(cancel->isHidden());
    // Cancelling adds nothing to the list and raises no message box; only the status line reports
    // it.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BackgroundWork, ReadAndDrawingFinishOnTheWindowsThread) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    files().add_paths({path});
    ASSERT_EQ(files().reads_running(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return files().reads_running() == 0; }, 20000));
    ASSERT_EQ(state.datasets.size(), 1u);
    EXPECT_EQ(window.files_tab()->files_list()->count(), 1);
    // The counts in the status text are joined with no-break spaces.
    EXPECT_EQ(state.status_var.get(), "追加\u00a01件 / 合計\u00a01件");

    const int draws = window.canvas()->draw_count();
    window.context().hooks.plot();
    // The plot hook returns while the composer is still preparing, and the status shows the
    // drawing progress.
    EXPECT_TRUE(window.composer().preparing());
    EXPECT_TRUE(state.status_var.get().starts_with("描画中… ")) << state.status_var.get();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.composer().preparing(); }, 20000));
    EXPECT_EQ(state.status_var.get(), "描画完了");
    EXPECT_GT(window.canvas()->draw_count(), draws);
    const auto& artists = window.plot_view().main_axes().artists();
    ASSERT_EQ(artists.size(), 3u);
    const auto* line = dynamic_cast<const figure::Line*>(artists[1].get());
    ASSERT_NE(line, nullptr);
    // Every row is drawn, none dropped, and row 100 holds I = 100 % 97 = 3.
    EXPECT_EQ(line->xs().size(), 200'000u);
    EXPECT_EQ(line->ys()[100], 3.0);
}

}  // namespace
}  // namespace quorvex::gui
