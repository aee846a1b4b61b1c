// The Appendix tab driven offscreen: the calculator, the frame revealed by the access word,
// a preview, a saved table, a table sent to analysis and the MO diagram window.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui/app/MainWindow.h"
#include "gui/appendix/AppendixTab.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

namespace fs = std::filesystem;

class AppendixTabTest : public ::testing::Test {
protected:
    // Each run gets its own temporary folder named after the process id, which the destructor
    // removes with everything saved into it.
    AppendixTabTest() : window(state, &ui) {
        dir = fs::temp_directory_path() / ("quorvex-appendix-gui-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        window.resize(1050, 595);
        window.show();
        window.notebook()->setCurrentIndex(7);
        tab = window.appendix_tab();
    }
    ~AppendixTabTest() override { fs::remove_all(dir); }

    void click(const QString& text) {
        QPushButton* b = tab->button(text);
        ASSERT_NE(b, nullptr) << text.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Typing the formula and pressing Return triggers the same calculation as the 計算 button, as
    // the test then checks.
    void enter(const QString& formula) {
        tab->formula_entry()->clear();
        QTest::keyClicks(tab->formula_entry(), formula);
        QTest::keyClick(tab->formula_entry(), Qt::Key_Return);
    }

    AppState state;
    testing::FakeUiServices ui;
    MainWindow window;
    AppendixTab* tab = nullptr;
    fs::path dir;
};

TEST_F(AppendixTabTest, CalculatorFramePreviewSaveAndSendToAnalysis) {
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(window.notebook()->tabText(7), "付録");
    enter("H2O");
    click("計算");  // the button does what Return does
    const QString twice = tab->result_area()->toPlainText();
    // Results are appended rather than replaced, so one Return plus one button click leaves the
    // heading in the text twice.
    EXPECT_EQ(twice.count("===== Chemical Formula ====="), 2);
    EXPECT_FALSE(tab->g16_frame()->isVisible());

    // This entry shows the frame and leaves the result area exactly as it was.
    enter("Marigold27");
    EXPECT_TRUE(tab->g16_frame()->isVisible());
    EXPECT_EQ(tab->result_area()->toPlainText(), twice);
    EXPECT_EQ(tab->g16_frame()->title(), "Gaussian 16 抽出（.log / .out）（試用版）");

    // The fake services answer dialogs from queued values; the file-select click takes this one.
    ui.open_files_answers.push_back({std::string(QUORVEX_TEST_DATA) + "/appendix/radical_td.log"});
    click("ファイル選択");
    click("プレビュー");
    EXPECT_TRUE(tab->preview_area()->toPlainText().startsWith(
        "===== Gaussian 16 Population analysis using the SCF density ====="));
    EXPECT_TRUE(state.status_var.get().starts_with("付録：抽出プレビュー（")) << state.status_var.get();
    if (const char* shots = std::getenv("QUORVEX_SCREENSHOT_DIR"))
        window.grab().save(QString("%1/appendix_preview.png").arg(shots));

    ui.path_answers.push_back((dir / "mo.csv").string());
    click("CSV保存");
    std::ifstream saved(dir / "mo.csv", std::ios::binary);
    std::string first_line;
    std::getline(saved, first_line);
    // The trailing \r shows the CSV is written with CRLF line ends, because getline strips only
    // the \n.
    EXPECT_EQ(first_line, "file,index,spin,occ,energy_Ha,energy_eV\r");

    std::vector<std::pair<AnalysisDataset, std::string>> received;
    // Replacing the hook captures the dataset sent to analysis, with its label, instead of adding
    // it to the analysis tab.
    window.context().hooks._an_add_dataset = [&](AnalysisDataset r, std::string label, bool) {
        received.emplace_back(std::move(r), std::move(label));
    };
    click("解析に送る");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].second, "g16_1");
    // The sample log gives 22 rows.
    EXPECT_EQ(received[0].first.rows.size(), 22u);
    EXPECT_EQ(received[0].first.x_name, "file");
    EXPECT_EQ(ui.last_message().text, "解析タブに追加しました。列を選んでプレビュー/保存できます。");

    const auto before = window.figure_windows().open_ids().size();
    click("MO準位図");
    // The diagram opens exactly one new figure window.
    EXPECT_EQ(window.figure_windows().open_ids().size(), before + 1);

    enter("NaCl");  // any other calculation hides the frame again
    EXPECT_FALSE(tab->g16_frame()->isVisible());
    // Hiding the frame again keeps the chosen file list.
    EXPECT_EQ(state.appendix.ap_g16_files.get().size(), 1u);
}

}  // namespace
}  // namespace quorvex::gui
