// The window at its smallest, and the Files tab's controls that used to fail without a word.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gui/app/MainWindow.h"
#include "gui/data/FilesTab.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

namespace fs = std::filesystem;

std::string describe(const QWidget* w) {
    QString text;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    if (const auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
    QString name = w->metaObject()->className();
    if (!w->objectName().isEmpty()) name += "#" + w->objectName();
    if (!text.isEmpty()) name += " \"" + text + "\"";
    return name.toStdString();
}

std::string rect_text(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + ")";
}

// The visible widgets a layout places, through its nested layouts.
void placed_widgets(const QLayout* layout, std::vector<QWidget*>& out) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget(); w && w->isVisible() && !w->isWindow()) out.push_back(w);
        if (const QLayout* nested = item->layout()) placed_widgets(nested, out);
    }
}

// Siblings that one layout places may neither overlap nor leave their parent.
void check_siblings(const QWidget* parent, std::vector<std::string>& problems) {
    std::vector<QWidget*> placed;
    placed_widgets(parent->layout(), placed);
    for (std::size_t a = 0; a < placed.size(); ++a) {
        const QRect ra = placed[a]->geometry();
        if (!parent->rect().contains(ra))
            problems.push_back(describe(placed[a]) + " " + rect_text(ra) + " leaves " + describe(parent) + " " +
                               rect_text(parent->rect()));
        for (std::size_t b = a + 1; b < placed.size(); ++b)
            if (ra.intersects(placed[b]->geometry()))
                problems.push_back(describe(placed[a]) + " " + rect_text(ra) + " overlaps " + describe(placed[b]) +
                                   " " + rect_text(placed[b]->geometry()));
    }
}

// A text shown whole needs at least the widget's minimum size hint (its text, for labels,
// buttons, check boxes and frame titles); tabs must all be in the bar; a scrolling page may
// be taller than its view, never wider.
void check_text(const QWidget* w, std::vector<std::string>& problems) {
    if (const auto* bar = qobject_cast<const QTabBar*>(w)) {
        for (int i = 0; i < bar->count(); ++i)
            if (!bar->rect().contains(bar->tabRect(i)))
                problems.push_back("tab \"" + bar->tabText(i).toStdString() + "\" " + rect_text(bar->tabRect(i)) +
                                   " outside its bar " + rect_text(bar->rect()));
        return;
    }
    if (const auto* area = qobject_cast<const QScrollArea*>(w)) {
        if (area->widget() && area->widget()->width() > area->viewport()->width())
            problems.push_back(describe(area) + " content " + std::to_string(area->widget()->width()) +
                               " px wide in a view of " + std::to_string(area->viewport()->width()));
        return;
    }
    const auto* label = qobject_cast<const QLabel*>(w);
    if (!label && !qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QGroupBox*>(w)) return;
    QSize need = w->minimumSizeHint();
    if (label && label->wordWrap()) need = {0, label->heightForWidth(w->width())};
    if (w->width() < need.width() || w->height() < need.height())
        problems.push_back(describe(w) + " " + rect_text(w->geometry()) + " is smaller than its text needs (" +
                           std::to_string(need.width()) + "x" + std::to_string(need.height()) + ")");
}

std::vector<std::string> layout_problems(QWidget* root) {
    std::vector<std::string> problems;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.push_back(root);
    for (QWidget* w : all) {
        if (!w->isVisible() || w->isWindow()) continue;
        if (w->layout()) check_siblings(w, problems);
        check_text(w, problems);
    }
    return problems;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

class WindowFit : public ::testing::Test {
protected:
    WindowFit() : window(state, &ui) {
        dir = fs::temp_directory_path() / ("quorvex-fit-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        window.context().hooks.plot = [] {};
        state.read_defaults.default_header_rows_var.set(1);
    }
    ~WindowFit() override { fs::remove_all(dir); }

    std::string file(const std::string& name, const std::string& text) {
        const auto p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    void show_at(int width, int height) {
        window.resize(width, height);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    void set_right_pane(int width) {
        window.paned()->setSizes({window.paned()->width() - window.paned()->handleWidth() - width, width});
        settle();
    }

    AppState state;
    testing::FakeUiServices ui;
    MainWindow window;
    fs::path dir;
};

// Every tab that exists, at the smallest window with the right pane as it starts and at its
// own minimum, with a file chosen so that the panel holds what the user sees.
TEST_F(WindowFit, EveryTabFitsAtTheSmallestWindow) {
    window.components().files.add_paths(
        {file("voltammogram_scan_rate_100mVs.csv", "time,E,I1,I2,I3,I4,I5,I6\n0,1,2,3,4,5,6,7\n")});
    show_at(1050, 595);
    ASSERT_EQ(window.size(), QSize(1050, 595));
    for (const int right : {546, kMinRight}) {
        set_right_pane(right);
        ASSERT_EQ(window.paned()->widget(1)->width(), right);
        for (int i = 0; i < window.notebook()->count(); ++i) {
            window.notebook()->setCurrentIndex(i);
            settle();
            const auto problems = layout_problems(window.centralWidget());
            std::string lines;
            for (const auto& p : problems) lines += "\n  " + p;
            EXPECT_TRUE(problems.empty())
                << "tab " << window.notebook()->tabText(i).toStdString() << ", right pane " << right << " px:" << lines;
        }
    }
}

// The Appendix tab with its Gaussian 16 frame open shares the height of the smallest window.
TEST_F(WindowFit, AppendixFrameFitsAtTheSmallestWindow) {
    state.appendix.ap_g16_frame_shown.set(true);
    show_at(1050, 595);
    window.notebook()->setCurrentIndex(7);
    for (const int right : {546, kMinRight}) {
        set_right_pane(right);
        const auto problems = layout_problems(window.centralWidget());
        std::string lines;
        for (const auto& p : problems) lines += "\n  " + p;
        EXPECT_TRUE(problems.empty()) << "right pane " << right << " px:" << lines;
        if (const char* shots = std::getenv("QUORVEX_SCREENSHOT_DIR"))
            window.grab().save(QString("%1/appendix_frame_%2.png").arg(shots).arg(right));
    }
}

// Between the smallest right pane and a roomy one, all nine tabs stay in the bar.
TEST_F(WindowFit, EveryTabStaysInTheBarAtEveryPaneWidth) {
    show_at(1200, 680);
    QTabBar* bar = window.notebook()->tabBar();
    for (int right = kMinRight; right <= 640; ++right) {
        set_right_pane(right);
        for (int i = 0; i < bar->count(); ++i)
            ASSERT_TRUE(bar->rect().contains(bar->tabRect(i)))
                << "right pane " << right << " px, tab " << bar->tabText(i).toStdString();
    }
}

// A number typed past the range is brought to the limit, not cut to its first digit, and the
// status line names the limit.
TEST_F(WindowFit, SpinBoxesClampTypedValues) {
    window.components().files.add_paths({file("a.csv", "x,y\n1,2\n3,4\n")});
    show_at(1200, 680);
    auto* spin = window.files_tab()->findChild<QSpinBox*>();
    ASSERT_NE(spin, nullptr);
    const struct {
        const char* typed;
        Qt::Key commit;
        int value;
        const char* status;
    } cases[] = {
        {"99", Qt::Key_Return, 50, "入力値 99 は範囲外のため、上限 50 にしました。"},
        {"-7", Qt::Key_Enter, 0, "入力値 -7 は範囲外のため、下限 0 にしました。"},
        {"12", Qt::Key_Return, 12, nullptr},
    };
    for (const auto& c : cases) {
        state.status_var.set("準備完了");
        spin->selectAll();
        QTest::keyClicks(spin, c.typed);
        QTest::keyClick(spin, c.commit);
        EXPECT_EQ(state.files.sel_header_rows_var.get(), c.value) << c.typed;
        EXPECT_EQ(spin->value(), c.value) << c.typed;
        EXPECT_EQ(state.status_var.get(), c.status ? c.status : "準備完了") << c.typed;
    }

    // Leaving the box commits too: 再読込 then reads with the limit.
    spin->selectAll();
    QTest::keyClicks(spin, "77");
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(spin, &out);
    EXPECT_EQ(state.files.sel_header_rows_var.get(), 50);
    EXPECT_EQ(window.status_label()->text(), "入力値 77 は範囲外のため、上限 50 にしました。");
}

bool row_in_view(QListWidget* list, int row) {
    return list->viewport()->rect().contains(list->visualItemRect(list->item(row)));
}

// A row chosen at the bottom edge of the files list is brought into view, and stays there
// through re-reading and moving.
TEST_F(WindowFit, ChosenFileRowIsScrolledIntoView) {
    std::vector<std::string> paths;
    for (char c = '0'; c < '9'; ++c) paths.push_back(file(std::string{'f', c, '.', 'c', 's', 'v'}, "x,y\n1,2\n"));
    window.components().files.add_paths(paths);
    show_at(1200, 680);
    QListWidget* list = window.files_tab()->files_list();
    list->scrollToTop();
    settle();
    int edge = 0;
    while (edge < list->count() && row_in_view(list, edge)) ++edge;
    ASSERT_LT(edge, list->count());  // the first row not wholly in view

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(edge)).topLeft() + QPoint(4, 1));
    settle();
    ASSERT_EQ(state.files.file_choice_var.get(), edge);
    EXPECT_TRUE(row_in_view(list, edge));

    list->scrollToTop();
    QTest::mouseClick(window.files_tab()->button("再読込"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(row_in_view(list, edge)) << "after re-reading";

    list->scrollToTop();
    QTest::mouseClick(window.files_tab()->button("▼"), Qt::LeftButton);
    settle();
    EXPECT_EQ(list->currentRow(), edge + 1);
    EXPECT_TRUE(row_in_view(list, edge + 1)) << "after moving down";
}

// The toolkit's own buttons and dialogs speak Japanese.
TEST(Translations, StandardButtonsAndDialogsAreJapanese) {
    QMessageBox box(QMessageBox::Warning, "X式", "text", QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "キャンセル");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "アドレス:");
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));  // so the texts reach them
#endif
}

}  // namespace
}  // namespace quorvex::gui
