// "プロット保存" and "プロット読込": what the user sees, what is kept on failure, and that a
// failed save never costs the file that was there.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/persist/BundleArchive.h"
#include "core/persist/ProjectBundle.h"
#include "support/FakeUiServices.h"

namespace quorvex::persist {
namespace {

namespace fs = std::filesystem;
using Message = HeadlessUiServices::Message;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProjectFiles : public ::testing::Test {
protected:
    ProjectFiles() : ctx{state, ui, {}}, files(ctx), bundle(ctx, files) {
        ctx.hooks.plot = [this] { ++plots; };
        dir = fs::temp_directory_path() / ("quorvex-bundle-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        state.read_defaults.default_header_rows_var.set(1);
    }
    ~ProjectFiles() override { fs::remove_all(dir); }

    std::string file(const std::string& name, const std::string& text) {
        const auto p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    void save(const std::string& path) {
        ui.path_answers.push_back(path);
        bundle.save_project_bundle();
    }
    void load(const std::string& path) {
        ui.path_answers.push_back(path);
        bundle.load_project_bundle();
    }
    std::vector<std::string> folder() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    AppState state;
    testing::FakeUiServices ui;
    AppContext ctx;
    FilesController files;
    ProjectBundle bundle;
    fs::path dir;
    int plots = 0;
};

TEST_F(ProjectFiles, SaveAndLoadRestoreDataSettingsAndLists) {
    files.add_paths({file("cv.csv", "E,I\n0.1,\"1,5\"\n0.2,2\n"), file("b.csv", "t,U\n0,1\n")});
    state.datasets[0].x_expr = "x-0.1";
    state.datasets[1].visible = false;
    state.notes.user_memo_var.set("ピーク電位を確認\n2行目");
    state.plot.axes.title_var.set("CV");
    const std::string path = (dir / "p.quorvexz").string();
    save(path);
    EXPECT_EQ(ui.dialogs.back().title, "プロット保存");
    EXPECT_EQ(ui.dialogs.back().default_extension, ".quorvexz");
    ASSERT_EQ(ui.last_message(), (Message{"info", "プロット保存", "プロジェクトを保存しました。"}));
    EXPECT_EQ(state.status_var.get(), "保存完了: p.quorvexz");
    EXPECT_EQ(folder(), (std::vector<std::string>{"b.csv", "cv.csv", "p.quorvexz"}));

    // Another graph in between; loading brings the saved one back.
    files.clear_files();
    state.notes.user_memo_var.set("");
    state.plot.axes.title_var.set("other");
    state.files.sel_file_name_var.set("stale");
    fs::remove(dir / "cv.csv");  // the data comes from the archive
    load(path);
    ASSERT_EQ(ui.last_message(), (Message{"info", "プロット読込", "プロジェクトを読み込みました。"}));
    EXPECT_EQ(state.status_var.get(), "読込完了: p.quorvexz");
    EXPECT_EQ(plots, 1);
    ASSERT_EQ(state.datasets.size(), 2u);
    EXPECT_EQ(state.datasets[0].headers, (std::vector<std::string>{"E", "I"}));
    EXPECT_EQ(state.datasets[0].rows.to_vectors(),
              (std::vector<std::vector<std::string>>{{"0.1", "1,5"}, {"0.2", "2"}}));
    EXPECT_EQ(state.datasets[0].x_expr, "x-0.1");
    EXPECT_EQ(state.datasets[0].header_rows, 1);
    EXPECT_FALSE(state.datasets[0].enc);
    EXPECT_FALSE(state.datasets[1].visible);
    EXPECT_EQ(state.files.file_names_var.get(), (std::vector<std::string>{"cv.csv", "b.csv"}));
    EXPECT_EQ(state.files.file_choice_var.get(), -1);
    EXPECT_EQ(state.files.sel_file_name_var.get(), kNotSelected);
    EXPECT_EQ(state.notes.user_memo_var.get(), "ピーク電位を確認\n2行目");
    EXPECT_EQ(state.plot.axes.title_var.get(), "CV");
}

TEST_F(ProjectFiles, CancelAndMissingFile) {
    ui.path_answers.push_back(std::nullopt);
    bundle.save_project_bundle();
    ui.path_answers.push_back(std::nullopt);
    bundle.load_project_bundle();
    EXPECT_TRUE(ui.messages.empty());
    load((dir / "nothing.quorvexz").string());
    EXPECT_EQ(ui.last_message(), (Message{"error", "プロット読込", "ファイルが見つかりません。"}));
}

TEST_F(ProjectFiles, FailedLoadsKeepTheDatasetsOrKeepListsInStep) {
    files.add_paths({file("keep.csv", "x,y\n1,2\n")});
    file("plain.quorvexz", "not a zip");
    load((dir / "plain.quorvexz").string());
    EXPECT_EQ(ui.last_message().title, "プロット読込");
    EXPECT_TRUE(ui.last_message().text.starts_with("読込に失敗しました。\nZIP 形式のファイルではありません: "));
    ASSERT_EQ(state.datasets.size(), 1u);
    EXPECT_EQ(state.datasets[0].path, (dir / "keep.csv").string());

    // A wrong-typed setting after the datasets were read: the new datasets stay, the list
    // shows them, the settings before the bad one are applied, and nothing is drawn.
    Json doc = _build_session_bundle(state);
    doc["labels"]["title"] = "applied";
    doc["style"]["linewidth"] = "wide";
    const std::string bytes = write_bundle_archive(doc, state.datasets, "2024-01-01T00:00:00");
    file("bad.quorvexz", bytes);
    files.clear_files();
    load((dir / "bad.quorvexz").string());
    EXPECT_EQ(ui.last_message(),
              (Message{"error", "プロット読込",
                       "読込に失敗しました。\nstyle.linewidth: expected a finite number, got \"wide\""}));
    EXPECT_EQ(state.datasets.size(), 1u);
    EXPECT_EQ(state.files.file_names_var.get(), (std::vector<std::string>{"keep.csv"}));
    EXPECT_EQ(state.plot.axes.title_var.get(), "applied");
    EXPECT_EQ(plots, 0);
}

// Failing saves must leave whatever was at the target, and no temporary file behind.
TEST_F(ProjectFiles, FailedSavesLeaveTheOldFileAndNoLitter) {
    const std::string good = file("good.quorvexz", "the previous project");
    fs::create_directories(dir / "folder");
    const std::string bytes_before = slurp(good);

    // Into a folder that does not exist, and onto a folder.
    save((dir / "missing" / "p.quorvexz").string());
    EXPECT_EQ(ui.last_message().title, "プロット保存");
    EXPECT_TRUE(ui.last_message().text.starts_with("保存に失敗しました。\n[Errno 2]")) << ui.last_message().text;
    save((dir / "folder").string());
    EXPECT_TRUE(ui.last_message().text.starts_with("保存に失敗しました。\n[Errno 21]")) << ui.last_message().text;
    EXPECT_TRUE(fs::is_directory(dir / "folder"));

    // A write that fails part way (the disk is "full" past 64 KiB for this process): the
    // previous file is intact. A file size limit holds for every user, root included.
    std::mt19937 rng(1);
    std::string noise = "x,y\n";
    for (int i = 0; i < 40000; ++i) noise += std::to_string(rng()) + "," + std::to_string(rng()) + "\n";
    files.add_paths({file("noise.csv", noise)});
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    save(good);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous_handler);
    EXPECT_TRUE(ui.last_message().text.starts_with("保存に失敗しました。\n[Errno 27]")) << ui.last_message().text;
    EXPECT_EQ(slurp(good), bytes_before);
    EXPECT_EQ(folder(), (std::vector<std::string>{"folder", "good.quorvexz", "noise.csv"}));

    // And the same save without the limit replaces it.
    save(good);
    EXPECT_EQ(ui.last_message(), (Message{"info", "プロット保存", "プロジェクトを保存しました。"}));
    EXPECT_EQ(read_bundle_archive(good).datasets.size(), 1u);
}

// Saved and loaded projects come to the front of the recent list; one that is gone leaves it
// with the box "プロット読込" shows for it; one that fails to read stays, being still there.
TEST_F(ProjectFiles, RecentProjectsFollowSavesAndLoads) {
    using Paths = std::vector<std::string>;
    const auto recent = [this] { return state.recent_projects_var.get().paths(); };
    files.add_paths({file("a.csv", "x,y\n1,2\n")});
    const std::string one = (dir / "one.quorvexz").string(), two = (dir / "two.quorvexz").string();
    save(one);
    save(two);
    EXPECT_EQ(recent(), (Paths{two, one}));
    load(one);
    EXPECT_EQ(recent(), (Paths{one, two}));

    bundle.open_project(two);  // without a dialog: the box, the redraw and the status of the button
    EXPECT_EQ(ui.last_message(), (Message{"info", "プロット読込", "プロジェクトを読み込みました。"}));
    EXPECT_EQ(state.status_var.get(), "読込完了: two.quorvexz");
    EXPECT_EQ(plots, 2);
    EXPECT_EQ(recent(), (Paths{two, one}));

    fs::remove(two);
    bundle.open_project(two);
    EXPECT_EQ(ui.last_message(), (Message{"error", "プロット読込", "ファイルが見つかりません。"}));
    EXPECT_EQ(recent(), (Paths{one}));

    file("one.quorvexz", "damaged");
    bundle.open_project(one);
    EXPECT_TRUE(ui.last_message().text.starts_with("読込に失敗しました。\n"));
    EXPECT_EQ(recent(), (Paths{one}));
    save((dir / "missing" / "p.quorvexz").string());  // a failed save is no recent project
    EXPECT_EQ(recent(), (Paths{one}));
    EXPECT_EQ(plots, 2);
}

}  // namespace
}  // namespace quorvex::persist
