// Desktop conventions of the main window, driven offscreen: files dropped on it, the keys of
// its main buttons, the recent-projects list and the places it remembers per user (in the
// test run's own settings folder, see main.cpp).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "gui/app/MainWindow.h"
#include "gui/app/QtUiServices.h"
#include "gui/app/UserPlaces.h"
#include "gui/app/WindowPlaces.h"
#include "gui/appendix/NotesTab.h"
#include "gui/data/FilesTab.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

namespace fs = std::filesystem;
using Message = HeadlessUiServices::Message;
using Paths = std::vector<std::string>;
const QString kNbsp = QString(QChar(0x00A0));

fs::path fresh_dir(const char* what) {
    const auto dir = fs::temp_directory_path() / ("quorvex-desktop-" + std::to_string(::getpid()) + "-" + what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

class Desktop : public ::testing::Test {
protected:
    Desktop() : dir(fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        QSettings().clear();
        state.read_defaults.default_header_rows_var.set(1);
        window = std::make_unique<MainWindow>(state, &ui);
        window->context().hooks.plot = [this] { ++plots; };
    }
    ~Desktop() override {
        window.reset();
        fs::remove_all(dir);
        QSettings().clear();
    }

    std::string file(const std::string& name, const std::string& text) {
        const auto p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // A project holding one file, saved through the window's own bundle.
    std::string project(const std::string& name) {
        window->components().files.add_paths({file("saved.csv", "x,y\n1,2\n")});
        const std::string p = (dir / name).string();
        EXPECT_TRUE(window->components().bundle.save_to(p));
        window->components().files.clear_files();
        return p;
    }
    QStringList list_rows() const {
        QStringList rows;
        for (int i = 0; i < window->files_tab()->files_list()->count(); ++i)
            rows << window->files_tab()->files_list()->item(i)->text();
        return rows;
    }
    void show_active() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    fs::path dir;
    AppState state;
    testing::FakeUiServices ui;
    std::unique_ptr<MainWindow> window;
    int plots = 0;
};

QMimeData* files_mime(const Paths& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const auto& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
    data->setUrls(urls);
    return data;
}

// A drag entering over the files list is taken by the window, as the list takes no drops of
// its own; the drop then goes to the window, and the files are opened once it is over.
TEST_F(Desktop, DroppedDataFilesAndProjectOnTheWindow) {
    const std::string saved = project("p.quorvexz");
    plots = 0;
    const std::unique_ptr<QMimeData> data(
        files_mime({file("a.csv", "x,y\n1,2\n"), saved, file("b.csv", "t,U\n0,1\n")}));

    QWidget* list = window->files_tab()->files_list()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);

    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(list_rows().isEmpty());  // nothing happens inside the drop itself
    QTRY_COMPARE(list_rows(), QStringList({"saved.csv", "a.csv", "b.csv"}));

    // The project as "プロット読込" loads it, then one status line for both data files.
    EXPECT_EQ(plots, 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], (Message{"info", "プロット読込", "プロジェクトを読み込みました。"}));
    EXPECT_EQ(window->status_label()->text(), "追加" + kNbsp + "2件 / 合計" + kNbsp + "3件");
    EXPECT_EQ(state.recent_projects_var.get().paths(), (Paths{saved}));
    EXPECT_TRUE(ui.dialogs.empty());

    // A drag of text alone is refused.
    QMimeData text;
    text.setText("x,y");
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

// `quorvex FILE...`: files named on the command line open as dropped files do, and the data
// files are then drawn as "描画" draws; what could not be opened is the status line's last word.
TEST_F(Desktop, FilesNamedAtStartOpenThenDraw) {
    const std::string saved = project("p.quorvexz");
    const Message loaded{"info", "プロット読込", "プロジェクトを読み込みました。"};
    struct Case {
        const char* what;
        Paths files;
        std::string problems;
        QStringList rows;
        int plots;  // the project's load draws once, the data files once more
        std::vector<Message> messages;
        QString status;
    };
    const std::string a = file("a.csv", "x,y\n1,2\n");
    const Case cases[] = {
        {"project and data files",
         {a, saved},
         "",
         {"saved.csv", "a.csv"},
         2,
         {loaded},
         "追加" + kNbsp + "1件 / 合計" + kNbsp + "2件"},
        {"a project alone is drawn once", {saved}, "", {"saved.csv"}, 1, {loaded}, "読込完了: p.quorvexz"},
        {"data files alone", {a}, "", {"a.csv"}, 1, {}, "追加" + kNbsp + "1件 / 合計" + kNbsp + "1件"},
        {"problems come last",
         {a, saved},
         "ファイルが見つかりません: b.csv",
         {"saved.csv", "a.csv"},
         2,
         {loaded},
         "ファイルが見つかりません: b.csv"},
        {"nothing to open but problems",
         {},
         "不明なオプションを無視しました: -x",
         {},
         0,
         {},
         "不明なオプションを無視しました: -x"},
    };
    for (const auto& c : cases) {
        window->components().files.clear_files();
        plots = 0;
        ui.messages.clear();
        window->open_at_start(c.files, c.problems);
        EXPECT_EQ(list_rows(), c.rows) << c.what;
        EXPECT_EQ(plots, c.plots) << c.what;
        EXPECT_EQ(ui.messages, c.messages) << c.what;
        EXPECT_EQ(window->status_label()->text(), c.status) << c.what;
    }
    EXPECT_EQ(state.recent_projects_var.get().paths(), (Paths{saved}));
    EXPECT_TRUE(ui.dialogs.empty());
}

TEST_F(Desktop, KeysPressTheirButtonsAndTooltipsNameThem) {
    int image_saves = 0;
    window->context().hooks.save_figure = [&] { ++image_saves; };
    const std::pair<QPushButton*, QString> tips[] = {
        {window->files_tab()->button("追加"), "追加 (Ctrl+O)"},
        {window->footer_button("画像保存"), "画像保存 (Ctrl+S)"},
        {window->files_tab()->button("プロット保存"), "プロット保存 (Ctrl+Shift+S)"},
        {window->footer_button("描画"), "描画 (F5)"},
    };
    for (const auto& [button, tip] : tips) {
        ASSERT_NE(button, nullptr) << tip.toStdString();
        EXPECT_EQ(button->toolTip(), tip);
    }
    EXPECT_EQ(window->footer_button("描画")->text(), "描画");

    show_active();
    window->notebook()->setCurrentIndex(2);  // the keys work from any tab
    QWidget* focus = window->notebook()->currentWidget();
    QTest::keyClick(focus, Qt::Key_F5);
    EXPECT_EQ(plots, 1);
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(image_saves, 1);
    ui.open_files_answers.push_back({});
    QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "CSV/TSV/TXT を選択（複数可）");
    ui.path_answers.push_back(std::nullopt);
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(ui.dialogs.size(), 2u);
    EXPECT_EQ(ui.dialogs[1].title, "プロット保存");
    EXPECT_EQ(image_saves, 1);
}

// The memo and the entries keep the keys they use; the window's keys still reach the window.
TEST_F(Desktop, TextEntriesKeepTheirKeys) {
    show_active();
    window->notebook()->setCurrentIndex(6);
    QTextEdit* memo = window->notes_tab()->txt_usermemo();
    memo->setFocus();
    memo->clear();
    QTest::keyClicks(memo, "os5");
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(memo, "O");
    EXPECT_EQ(memo->toPlainText(), "O");
    QTest::keyClick(memo, Qt::Key_F5);
    EXPECT_EQ(plots, 1);
    EXPECT_EQ(memo->toPlainText(), "O");

    window->notebook()->setCurrentIndex(0);
    auto* entry = window->files_tab()->findChild<QLineEdit*>("file_x_expr");
    ASSERT_NE(entry, nullptr);
    entry->setFocus();
    QTest::keyClicks(entry, "x*2");
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(entry, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(entry, Qt::Key_End);
    QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(entry->text(), "x*2x*2");
    EXPECT_EQ(state.files.file_x_expr_var.get(), "x*2x*2");
    EXPECT_TRUE(ui.dialogs.empty());
}

TEST_F(Desktop, RecentProjectsListBesideLoadOpensAndDropsTheGone) {
    auto* recent = window->files_tab()->findChild<QPushButton*>("RecentProjects");
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->toolTip(), "最近のプロジェクト");
    EXPECT_FALSE(recent->isEnabled());  // nothing to offer yet

    // Beside "プロット読込", in its row.
    window->show();
    QPushButton* load = window->files_tab()->button("プロット読込");
    QTRY_VERIFY(load->isVisible() && recent->isVisible());
    EXPECT_EQ(recent->geometry().center().y(), load->geometry().center().y());
    EXPECT_GT(recent->x(), load->x());
    EXPECT_LT(recent->x(), window->files_tab()->button("プロット保存")->x());

    const std::string kept = project("kept.quorvexz");
    const std::string gone = (dir / "gone.quorvexz").string();
    state.recent_projects_var.set(RecentProjects({gone, kept}));
    EXPECT_TRUE(recent->isEnabled());
    QMenu* menu = recent->menu();
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 4);  // the heading, a separator, the projects
    EXPECT_EQ(menu->actions()[0]->text(), "最近のプロジェクト");
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    EXPECT_TRUE(menu->actions()[2]->text().startsWith("gone.quorvexz    "));
    EXPECT_EQ(menu->actions()[3]->toolTip().toStdString(), kept);

    menu->actions()[2]->trigger();
    EXPECT_EQ(ui.last_message(), (Message{"error", "プロット読込", "ファイルが見つかりません。"}));
    EXPECT_EQ(state.recent_projects_var.get().paths(), (Paths{kept}));
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 3);
    menu->actions()[2]->trigger();
    EXPECT_EQ(ui.last_message(), (Message{"info", "プロット読込", "プロジェクトを読み込みました。"}));
    EXPECT_EQ(list_rows(), QStringList({"saved.csv"}));
    EXPECT_TRUE(ui.dialogs.empty());
}

// Geometry, sash and recent projects are kept when the window closes and put back in a new
// window; "標準" and "最小" still size it as before.
TEST_F(Desktop, PlacesAreRestoredFromTheUserSettings) {
    new WindowPlaces(*window);
    window->show();
    QTRY_COMPARE(window->paned()->sizes().value(1), 546);  // nothing remembered yet
    window->resize(1100, 640);
    QTRY_COMPARE(window->paned()->width(), 1100);
    window->paned()->setSizes({1100 - window->paned()->handleWidth() - 500, 500});
    QTRY_COMPARE(window->paned()->sizes().value(1), 500);
    const std::string p = project("p.quorvexz");
    ui.path_answers.push_back(p);
    window->components().bundle.load_project_bundle();
    window->close();
    const QByteArray geometry = window->saveGeometry();
    EXPECT_EQ(places::window_geometry(), geometry);
    EXPECT_EQ(places::right_pane_width(), 500);
    EXPECT_EQ(places::recent_projects(), (Paths{p}));

    // Qt fits a remembered geometry onto the screen there is: compare with what it makes of it.
    QWidget reference;
    reference.setMinimumSize(window->minimumSize());
    reference.restoreGeometry(geometry);
    AppState state2;
    testing::FakeUiServices ui2;
    MainWindow again(state2, &ui2);
    new WindowPlaces(again);
    EXPECT_EQ(state2.recent_projects_var.get().paths(), (Paths{p}));
    again.show();
    EXPECT_EQ(again.size(), reference.size());
    EXPECT_NE(again.size(), QSize(1200, 680));
    QTRY_COMPARE(again.paned()->sizes().value(1), 500);

    QTest::mouseClick(again.footer_button("標準"), Qt::LeftButton);
    EXPECT_EQ(again.size(), QSize(1200, 680));
    QTest::mouseClick(again.footer_button("最小"), Qt::LeftButton);
    EXPECT_EQ(again.size(), QSize(1050, 595));
    again.close();
    EXPECT_EQ(places::window_geometry(), again.saveGeometry());
}

// Each file dialog opens where the dialog of its title last chose, unless told otherwise.
TEST_F(Desktop, FileDialogsRememberTheirLastFolderByTitle) {
    fs::create_directories(dir / "first");
    fs::create_directories(dir / "other");
    const std::string picked = file("first/p.quorvexz", "x");
    QtUiServices services(nullptr, {});
    QString opened_in;
    const auto answer = [&](const QString& path) {
        QTimer::singleShot(0, [&opened_in, path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            opened_in = dialog->directory().absolutePath();
            if (!path.isEmpty()) dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, path.isEmpty() ? "reject" : "accept");
        });
    };
    const FileDialogOptions load{"プロット読込", {{"Quorvex Project", "*.quorvexz"}}, ".quorvexz", "", ""};
    EXPECT_TRUE(places::last_folder("プロット読込").isEmpty());
    answer(QString::fromStdString(picked));
    EXPECT_EQ(services.open_file(load), picked);
    EXPECT_EQ(places::last_folder("プロット読込").toStdString(), (dir / "first").string());

    answer({});  // the next time it opens there; cancelling changes nothing
    EXPECT_EQ(services.open_file(load), std::nullopt);
    EXPECT_EQ(opened_in.toStdString(), (dir / "first").string());
    EXPECT_EQ(places::last_folder("プロット読込").toStdString(), (dir / "first").string());

    // Another dialog keeps its own folder; a title with "/" in it is one key.
    const FileDialogOptions add{"CSV/TSV/TXT を選択（複数可）", {{"テキスト/CSV", "*.csv"}}, "", "", ""};
    const std::string data = file("other/a.csv", "x,y\n1,2\n");
    answer(QString::fromStdString(data));
    EXPECT_EQ(services.open_files(add), (Paths{data}));
    EXPECT_EQ(places::last_folder("CSV/TSV/TXT を選択（複数可）").toStdString(), (dir / "other").string());
    EXPECT_EQ(places::last_folder("プロット読込").toStdString(), (dir / "first").string());

    // A folder the caller names wins over the remembered one.
    FileDialogOptions told = load;
    told.initial_dir = (dir / "other").string();
    answer({});
    services.open_file(told);
    EXPECT_EQ(opened_in.toStdString(), (dir / "other").string());
}

}  // namespace
}  // namespace quorvex::gui
