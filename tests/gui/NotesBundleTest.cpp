// The Notes tab and the project buttons of the Files tab, driven through the real window.

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <filesystem>
#include <fstream>

#include "gui/app/MainWindow.h"
#include "gui/appendix/NotesTab.h"
#include "gui/data/FilesTab.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

namespace fs = std::filesystem;
using Message = HeadlessUiServices::Message;

// Fixture driving the real MainWindow over its own AppState and fake UI services, with a scratch
// directory for input files and a counter of draws.
class NotesBundle : public ::testing::Test {
protected:
    // The window takes `state` and `ui`, so both are declared before it. The plot hook is
    // reassigned so each draw only bumps `plots`, which lets a test count draws. One header row
    // makes "E,I" the column names rather than data.
    NotesBundle() : window(state, &ui) {
        // The directory name depends only on the process id, so every test in one run reuses it.
        // The destructor deletes it and the next constructor makes it again.
        dir = fs::temp_directory_path() / ("quorvex-notes-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        window.context().hooks.plot = [this] { ++plots; };
        state.read_defaults.default_header_rows_var.set(1);
    }
    ~NotesBundle() override { fs::remove_all(dir); }

    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the path is returned. Binary mode keeps each "\n" as written.
    std::string file(const std::string& name, const std::string& text) {
        const auto p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Buttons are found by their visible text on the Files tab. A failed ASSERT here ends only
    // this helper, but the test is still marked as failed.
    void click(const QString& text) {
        QPushButton* b = window.files_tab()->button(text);
        ASSERT_NE(b, nullptr) << text.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QStringList list_rows() const {
        QStringList rows;
        for (int i = 0; i < window.files_tab()->files_list()->count(); ++i)
            rows << window.files_tab()->files_list()->item(i)->text();
        return rows;
    }

    AppState state;
    testing::FakeUiServices ui;
    MainWindow window;
    fs::path dir;
    int plots = 0;
};

TEST_F(NotesBundle, FixedTextsAreReadOnlyAndEndWithTheVersion) {
    NotesTab* notes = window.notes_tab();
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->txt_tips()->isReadOnly());
    EXPECT_TRUE(notes->txt_commonlabels()->isReadOnly());
    EXPECT_FALSE(notes->txt_usermemo()->isReadOnly());
    const QString tips = notes->txt_tips()->toPlainText();
    EXPECT_TRUE(tips.startsWith("【ファイル】\n・"));
    EXPECT_TRUE(tips.contains("\n\n\n\nQuorvex  Version 1.0.0\n\n")) << tips.toStdString();
    EXPECT_TRUE(tips.contains("「Licenses」"));
    const QString labels = notes->txt_commonlabels()->toPlainText();
    EXPECT_TRUE(labels.startsWith("軸ラベル例：\n 波長：Wavelength/nm\n"));
    EXPECT_TRUE(labels.contains("\n 電流：$I$/A,\u3000$I$/mA,\u3000$I$/μA\n"));
    EXPECT_TRUE(labels.contains("\n \n軸ラベル例（MathTextをより美しく使う）：\n※ "));
    EXPECT_TRUE(labels.contains(
        "\n CD：$\\Delta\\epsilon\\mathrm{/dm}^3\\ \\mathrm{mol}^{-1}\\ \\mathrm{cm}^{-1}$\n \n関数：x, y,"));
}

// Typing a memo, saving with "プロット保存", changing everything and loading with
// "プロット読込" brings back the file, its list row and the memo text as typed.
TEST_F(NotesBundle, ProjectButtonsSaveAndLoadThroughTheWindow) {
    // Files are added through the component directly, with no file dialog.
    window.components().files.add_paths({file("cv.csv", "E,I\n0.1,1\n0.2,2\n")});
    QTextEdit* memo = window.notes_tab()->txt_usermemo();
    memo->setFocus();
    // The key presses and the direct insert both have to reach `user_memo_var`. Return contributes
    // exactly one "\n" to the stored text.
    QTest::keyClicks(memo, "scan 1");
    QTest::keyClick(memo, Qt::Key_Return);
    memo->insertPlainText("走査速度 100 mV/s");
    EXPECT_EQ(state.notes.user_memo_var.get(), "scan 1\n走査速度 100 mV/s");

    const std::string path = (dir / "p.quorvexz").string();
    // The fake answers the save dialog's path request with this queued path.
    ui.path_answers.push_back(path);
    click("プロット保存");
    ASSERT_EQ(ui.last_message(), (Message{"info", "プロット保存", "プロジェクトを保存しました。"}));

    click("全クリア");
    // The memo is emptied by hand so that only loading can bring its text back.
    memo->clear();
    EXPECT_EQ(state.notes.user_memo_var.get(), "");
    ASSERT_TRUE(list_rows().isEmpty());

    // A fresh answer is queued for the load dialog's path request.
    ui.path_answers.push_back(path);
    click("プロット読込");
    ASSERT_EQ(ui.last_message(), (Message{"info", "プロット読込", "プロジェクトを読み込みました。"}));
    EXPECT_EQ(list_rows(), QStringList{"cv.csv"});
    EXPECT_EQ(memo->toPlainText(), "scan 1\n走査速度 100 mV/s");
    // Exactly one hook call over the whole test, so loading draws once, and adding, saving and
    // clearing never go through the hook.
    EXPECT_EQ(plots, 1);
    // The status label names only the file, not its directory.
    EXPECT_EQ(window.status_label()->text(), "読込完了: p.quorvexz");
}

}  // namespace
}  // namespace quorvex::gui
