// The Labels/Axes, Range/Ticks and Style tabs driven through the real window: each control
// writes its setting and the graph shows the effect, at once or at the next drawing as the
// setting's observers decide.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>

#include "figure/Artist.h"
#include "gui/app/MainWindow.h"
#include "gui/data/FilesTab.h"
#include "gui/plot/LabelsAxesTab.h"
#include "gui/plot/NavigationToolbar.h"
#include "gui/plot/RangeTicksTab.h"
#include "gui/plot/StyleTab.h"
#include "support/FakeUiServices.h"

namespace quorvex::gui {
namespace {

namespace fs = std::filesystem;
using figure::Side;

// Remembers what each colour chooser was opened with.
struct RecordingUi : testing::FakeUiServices {
    std::vector<std::pair<std::string, std::string>> colour_dialogs;  // title, starting colour
    std::optional<std::string> choose_color(const std::string& title, const std::string& initial) override {
        colour_dialogs.emplace_back(title, initial);
        return FakeUiServices::choose_color(title, initial);
    }
};

class PlotTabs : public ::testing::Test {
protected:
    PlotTabs() : window(state, &ui) {
        dir = fs::temp_directory_path() / ("quorvex-plottabs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        state.read_defaults.default_header_rows_var.set(1);
    }
    ~PlotTabs() override { fs::remove_all(dir); }

    // Loads one file and draws it.
    void draw(const std::string& name, const std::string& text) {
        const auto p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << text;
        window.components().files.add_paths({p});
        window.context().hooks.plot();
    }
    // x from 0 to 10, y = x - 3 (negative, zero and positive values).
    void draw_ramp() {
        std::string text = "x,y\n";
        for (int i = 0; i <= 10; ++i) text += std::to_string(i) + "," + std::to_string(i - 3) + "\n";
        draw("ramp.csv", text);
    }

    template <typename W>
    W* find(const char* name) {
        W* w = window.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The first button with this text in `within` (the whole window by default); other tabs
    // have buttons of the same name.
    QPushButton* button(const QString& text, QWidget* within = nullptr) {
        for (auto* b : (within ? within : &window)->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    void type(const char* entry, const QString& text, bool enter = false) {
        QLineEdit* e = find<QLineEdit>(entry);
        e->selectAll();
        // One key event carrying the whole text, as an input method delivers Japanese.
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, text, Qt::NoModifier);
        if (enter) QTest::keyClick(e, Qt::Key_Return);
    }
    // A user's pick in a read-only box.
    void pick(const char* name, const QString& text) {
        QComboBox* combo = find<QComboBox>(name);
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    // Lets the event loop run the debounced redraws.
    void settle(int ms = 0) {
        QTest::qWait(ms);
        QCoreApplication::processEvents();
    }

    figure::Axes& ax() { return *window.plot_view().ax; }
    figure::Axis& x() { return ax().xaxis(); }
    figure::Axis& y() { return ax().yaxis(); }
    std::pair<double, double> xlim() { return x().limits(); }
    std::pair<double, double> ylim() { return y().limits(); }
    std::vector<const figure::AxLine*> zero_lines(figure::Orientation o) {
        std::vector<const figure::AxLine*> out;
        for (const auto& a : ax().artists())
            if (auto* l = dynamic_cast<const figure::AxLine*>(a.get()); l && l->orientation() == o) out.push_back(l);
        return out;
    }
    const figure::Line* first_line() {
        for (const auto& a : ax().artists())
            if (auto* l = dynamic_cast<const figure::Line*>(a.get())) return l;
        return nullptr;
    }

    AppState state;
    RecordingUi ui;
    MainWindow window;
    fs::path dir;
};

using Pair = std::pair<double, double>;

// Each switch and choice of the Labels/Axes tab, its setting, and what the graph shows at once.
TEST_F(PlotTabs, LabelsAxesControlsChangeTheGraphAtOnce) {
    draw_ramp();
    auto& a = state.plot.axes;
    const auto click = [this](const char* name) { find<QCheckBox>(name)->click(); };
    const struct {
        const char* what;
        std::function<void()> act;
        std::function<bool()> setting;
        std::function<bool()> shown;
    } cases[] = {
        {"major grid off", [&] { click("grid"); }, [&] { return !a.grid_var.get(); },
         [&] { return !x().major_grid.visible && !y().major_grid.visible; }},
        {"minor grid on", [&] { click("minor_grid"); }, [&] { return a.minor_grid_var.get(); },
         [&] { return x().minor_grid.visible && y().minor_grid.visible; }},
        {"minor ticks on", [&] { click("minor_ticks"); }, [&] { return a.minor_ticks_var.get(); },
         [&] { return x().tick_side(Side::Bottom).minor.length_pt == 4.0; }},
        {"title hidden", [&] { click("title_show"); }, [&] { return !a.title_show_var.get(); },
         [&] { return ax().title.text.isEmpty(); }},
        {"x label hidden", [&] { click("xlabel_show"); }, [&] { return !a.xlabel_show_var.get(); },
         [&] { return !x().label.visible; }},
        {"y label hidden", [&] { click("ylabel_show"); }, [&] { return !a.ylabel_show_var.get(); },
         [&] { return !y().label.visible; }},
        {"x reversed", [&] { click("x_invert"); }, [&] { return state.plot.range.x_invert_var.get(); },
         [&] { return xlim().first > xlim().second; }},
        {"y flipped", [&] { click("y_invert"); }, [&] { return state.plot.range.y_invert_var.get(); },
         [&] { return ylim().first > ylim().second; }},
        {"legend hidden", [&] { click("legend"); }, [&] { return !a.legend_var.get(); },
         [&] { return ax().legend() && !ax().legend()->visible; }},
        {"x tick labels hidden", [&] { click("xticklabel_show"); }, [&] { return !a.xticklabel_show_var.get(); },
         [&] { return !x().tick_side(Side::Bottom).labels; }},
        {"top ticks shown", [&] { click("xtop_ticks_show"); }, [&] { return a.xtop_ticks_show_var.get(); },
         [&] { return x().tick_side(Side::Top).marks; }},
        {"ticks inside", [&] { pick("tick_dir", "内側"); }, [&] { return a.tick_dir_var.get() == "内側"; },
         [&] {
             return x().tick_side(Side::Top).direction == figure::TickDirection::In &&
                    y().tick_side(Side::Left).direction == figure::TickDirection::In;
         }},
        {"axis label size", [&] { find<QDoubleSpinBox>("axis_label_size")->setValue(14.5); },
         [&] { return a.axis_label_size_var.get() == 14.5; }, [&] { return x().label.font.size_pt == 14.5; }},
        {"tick label size", [&] { find<QDoubleSpinBox>("tick_label_size")->setValue(7.0); },
         [&] { return a.tick_label_size_var.get() == 7.0; },
         [&] { return y().tick_side(Side::Left).label_size_pt == 7.0; }},
    };
    for (const auto& c : cases) {
        c.act();
        EXPECT_TRUE(c.setting()) << c.what;
        EXPECT_TRUE(c.shown()) << c.what;
    }
    // Texts reach the graph at the next drawing only.
    type("title", "新しい題");
    type("xlabel", "$E$ / V");
    EXPECT_EQ(a.title_var.get(), "新しい題");
    EXPECT_EQ(x().label.text, "X軸");
    click("title_show");
    window.context().hooks.plot();
    EXPECT_EQ(ax().title.text, "新しい題");
    EXPECT_EQ(x().label.text, "$E$ / V");
}

// Zero lines: shown, styled and coloured from the tab, and made once again after clearing.
TEST_F(PlotTabs, ZeroLinesFollowTheirControlsAndSurviveClearing) {
    draw_ramp();
    find<QCheckBox>("show_y0")->click();
    ASSERT_EQ(zero_lines(figure::Orientation::Horizontal).size(), 1u);
    pick("y0_ls", "破線 (--)");
    find<QDoubleSpinBox>("y0_lw")->setValue(2.5);
    ui.color_answers.push_back("#ff0000");
    // The "色…" button sits beside its swatch.
    const auto colour_button = [this](const char* swatch) {
        return find<QFrame>(swatch)->parentWidget()->findChild<QPushButton*>();
    };
    QPushButton* colour = colour_button("y0_color");
    ASSERT_NE(colour, nullptr);
    colour->click();
    ASSERT_EQ(ui.colour_dialogs.size(), 1u);
    EXPECT_EQ(ui.colour_dialogs[0], std::make_pair(std::string("y=0 線の色"), std::string("#666666")));
    EXPECT_EQ(state.plot.axes.y0_color_var.get(), "#ff0000");
    EXPECT_EQ(find<QFrame>("y0_color")->palette().color(QPalette::Window), QColor("#ff0000"));
    const auto check_line = [&](const char* when) {
        const auto lines = zero_lines(figure::Orientation::Horizontal);
        ASSERT_EQ(lines.size(), 1u) << when;
        EXPECT_EQ(lines[0]->props.style, figure::LineStyle::Dashed) << when;
        EXPECT_EQ(lines[0]->props.width_pt, 2.5) << when;
        EXPECT_EQ(lines[0]->props.color, QColor("#ff0000")) << when;
    };
    check_line("after the controls");

    // A cancelled chooser changes nothing.
    ui.color_answers.push_back(std::nullopt);
    colour->click();
    EXPECT_EQ(ui.colour_dialogs.back().second, "#ff0000");
    EXPECT_EQ(state.plot.axes.y0_color_var.get(), "#ff0000");

    button("グラフをクリア")->click();
    window.context().hooks.plot();
    check_line("after clearing and drawing");
    EXPECT_TRUE(zero_lines(figure::Orientation::Vertical).empty());

    find<QCheckBox>("show_y0")->click();
    EXPECT_TRUE(zero_lines(figure::Orientation::Horizontal).empty());

    ui.color_answers.push_back("#00aa00");
    colour_button("x0_color")->click();
    EXPECT_EQ(ui.colour_dialogs.back().first, "x=0 線の色");
    EXPECT_EQ(state.plot.axes.x0_color_var.get(), "#00aa00");
    find<QCheckBox>("show_x0")->click();
    const auto vertical = zero_lines(figure::Orientation::Vertical);
    ASSERT_EQ(vertical.size(), 1u);
    EXPECT_EQ(vertical[0]->props.color, QColor("#00aa00"));
}

// "上X・右Y を消す" takes the right axis away at once, hides the top and right frame, and
// keeps later drawings on the left axis.
TEST_F(PlotTabs, OnlyBottomLeftRemovesTheRightAxis) {
    const auto p = (dir / "two.csv").string();
    std::ofstream(p) << "x,a,b\n0,1,100\n1,2,200\n2,3,300\n";
    window.components().files.add_paths({p});
    state.datasets[0].y_names = {"a", "b"};
    state.datasets[0].series_styles["b"].axis = "right";
    window.context().hooks.plot();
    ASSERT_TRUE(window.plot_view().ax2);
    EXPECT_TRUE(state.plot.axes.right_y_ticks_show_var.get());

    find<QCheckBox>("only_bottom_left_axes")->click();
    EXPECT_FALSE(window.plot_view().ax2);
    EXPECT_FALSE(ax().spine(Side::Top).visible);
    EXPECT_FALSE(ax().spine(Side::Right).visible);
    EXPECT_TRUE(ax().spine(Side::Bottom).visible);
    EXPECT_FALSE(find<QCheckBox>("right_y_ticks_show")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("right_ylabel_show")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("xtop_ticks_show")->isChecked());

    window.context().hooks.plot();
    EXPECT_FALSE(window.plot_view().ax2);
    EXPECT_EQ(ax().artists().size(), 2u);
    EXPECT_FALSE(ax().spine(Side::Right).visible);
}

// Automatic ranges with their margins, a single point's padding, and the no-margin switch.
TEST_F(PlotTabs, AutomaticRangesAndPadding) {
    const struct {
        const char* text;
        Pair x, y;
    } cases[] = {
        {"x,y\n5,1000\n", {4, 6}, {990, 1010}},
        {"x,y\n0,-2\n", {-1, 1}, {-3, -1}},
        {"x,y\n0,0\n10,20\n", {-0.5, 10.5}, {-1, 21}},
    };
    int n = 0;
    for (const auto& c : cases) {
        button("全クリア", window.files_tab())->click();
        draw("p" + std::to_string(n++) + ".csv", c.text);
        EXPECT_EQ(xlim(), c.x) << c.text;
        EXPECT_EQ(ylim(), c.y) << c.text;
    }
    find<QCheckBox>("no_margin_mode")->click();  // applies at once
    EXPECT_EQ(xlim(), Pair(0, 10));
    EXPECT_EQ(ylim(), Pair(0, 20));
}

// Manual limits through the entries: Enter applies, equal values fall back to the data range
// with the status, values typed the wrong way round are kept until the next drawing.
TEST_F(PlotTabs, ManualLimitsFromTheEntries) {
    draw_ramp();
    find<QCheckBox>("x_auto")->click();
    EXPECT_FALSE(state.plot.range.x_auto_var.get());
    type("xmin", "2");
    type("xmax", "8", true);
    EXPECT_EQ(xlim(), Pair(2, 8));

    type("xmin", "3");
    type("xmax", "3", true);
    EXPECT_EQ(state.status_var.get(), "X軸の手動設定が不正のため、自動に切替。");
    EXPECT_EQ(window.status_label()->text(), "X軸の手動設定が不正のため、自動に切替。");
    EXPECT_EQ(xlim(), Pair(-0.5, 10.5));
    EXPECT_FALSE(state.plot.range.x_auto_var.get());
    EXPECT_EQ(find<QLineEdit>("xmin")->text(), "3");

    type("xmin", "10");
    type("xmax", "0");
    button("適用")->click();
    EXPECT_EQ(xlim(), Pair(10, 0));
    window.context().hooks.plot();
    EXPECT_EQ(xlim(), Pair(0, 10));
    EXPECT_EQ(state.status_var.get(), "描画完了");

    button("データに合わせる")->click();
    EXPECT_TRUE(find<QCheckBox>("x_auto")->isChecked());
    EXPECT_EQ(xlim(), Pair(-0.5, 10.5));
}

// "現在の範囲を読込" on a reversed X axis writes the smaller value as minimum and keeps the
// reversal; "オートXY" in the footer fits the data again.
TEST_F(PlotTabs, ReadCurrentRangeAndAutoXY) {
    draw_ramp();
    find<QCheckBox>("x_invert")->click();
    ASSERT_EQ(xlim(), Pair(10.5, -0.5));
    button("現在の範囲を読込")->click();
    EXPECT_EQ(find<QLineEdit>("xmin")->text(), "-0.5");
    EXPECT_EQ(find<QLineEdit>("xmax")->text(), "10.5");
    EXPECT_EQ(find<QLineEdit>("ymin")->text(), "-3.5");
    EXPECT_FALSE(find<QCheckBox>("x_auto")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("y_auto")->isChecked());
    EXPECT_EQ(xlim(), Pair(10.5, -0.5));

    type("xmax", "4", true);
    EXPECT_EQ(xlim(), Pair(4, -0.5));
    button("オートXY")->click();
    EXPECT_TRUE(state.plot.range.x_auto_var.get());
    EXPECT_TRUE(state.plot.range.y_auto_var.get());
    EXPECT_EQ(xlim(), Pair(10.5, -0.5));
}

std::vector<double> in_view(const figure::Axis& axis, const std::vector<double>& ticks) {
    const auto [a, b] = axis.limits();
    std::vector<double> out;
    for (double t : ticks)
        if (t >= std::min(a, b) - 1e-9 && t <= std::max(a, b) + 1e-9) out.push_back(t);
    return out;
}

// Tick intervals: Enter in an entry or the button applies them; equal major and minor
// intervals leave no minor subdivision; a logarithmic axis ignores them.
TEST_F(PlotTabs, TickIntervals) {
    draw_ramp();
    type("x_major_interval", "2.5", true);
    EXPECT_EQ(in_view(x(), x().compute_ticks(400).major), (std::vector<double>{0, 2.5, 5, 7.5, 10}));

    find<QCheckBox>("minor_ticks")->click();
    type("x_minor_interval", "2.5");
    type("y_major_interval", "4");
    type("y_minor_interval", "1");
    button("目盛間隔を適用")->click();
    // Minor ticks on major positions are not drawn: equal intervals leave none.
    EXPECT_TRUE(in_view(x(), x().compute_ticks(400).minor).empty());
    EXPECT_EQ(in_view(y(), y().compute_ticks(300).major), (std::vector<double>{0, 4}));
    EXPECT_EQ(in_view(y(), y().compute_ticks(300).minor), (std::vector<double>{-3, -2, -1, 1, 2, 3, 5, 6, 7}));

    type("y_minor_interval", "-1", true);  // not a positive number: automatic minor ticks
    EXPECT_FALSE(in_view(y(), y().compute_ticks(300).minor).empty());
}

// Scale modes redraw through the debounce; data at or below zero still draws on a log axis;
// "linearにリセット" puts both back.
TEST_F(PlotTabs, ScaleModesRedrawAndReset) {
    draw_ramp();
    state.status_var.set("");
    pick("y_axis_scale_mode", "対数 (log10)");
    EXPECT_EQ(state.plot.range.y_axis_scale_mode_var.get(), "対数 (log10)");
    settle(20);
    EXPECT_EQ(state.status_var.get(), "描画完了");
    EXPECT_EQ(y().scale(), figure::Scale::Log10);
    type("y_major_interval", "4", true);
    const auto ticks = in_view(y(), y().compute_ticks(300).major);
    for (double t : ticks) EXPECT_DOUBLE_EQ(std::log10(t), std::round(std::log10(t))) << t;

    pick("x_axis_scale_mode", "対数 (log10)");
    settle(20);
    EXPECT_EQ(x().scale(), figure::Scale::Log10);
    state.status_var.set("");
    button("linearにリセット")->click();
    EXPECT_EQ(state.plot.range.x_axis_scale_mode_var.get(), "linear");
    EXPECT_EQ(find<QComboBox>("x_axis_scale_mode")->currentText(), "線形 (linear)");
    EXPECT_EQ(find<QComboBox>("y_axis_scale_mode")->currentText(), "線形 (linear)");
    settle(20);
    EXPECT_EQ(state.status_var.get(), "描画完了");
    EXPECT_EQ(x().scale(), figure::Scale::Linear);
    EXPECT_EQ(y().scale(), figure::Scale::Linear);
}

// Typing a factor only reports it; Enter draws with it; the reset button puts both to 1.0.
TEST_F(PlotTabs, ScaleFactorsApplyOnEnter) {
    draw_ramp();
    type("x_scale", "1e3");
    EXPECT_EQ(state.status_var.get(), "倍率を更新しました（描画で反映）");
    EXPECT_EQ(first_line()->xs().back(), 10.0);
    QTest::keyClick(find<QLineEdit>("x_scale"), Qt::Key_Return);
    EXPECT_EQ(first_line()->xs().back(), 10000.0);
    EXPECT_EQ(state.status_var.get(), "描画完了");

    type("y_scale", "-1");
    button("倍率を 1.0 にリセット")->click();
    EXPECT_EQ(find<QLineEdit>("x_scale")->text(), "1.0");
    EXPECT_EQ(find<QLineEdit>("y_scale")->text(), "1.0");
    EXPECT_EQ(state.status_var.get(), "倍率を更新しました（描画で反映）");
    QTest::keyClick(find<QLineEdit>("y_scale"), Qt::Key_Return);
    EXPECT_EQ(first_line()->xs().back(), 10.0);
}

// The global series style reaches the next drawing; the markers switch redraws by itself;
// frame and tick sizes show at once.
TEST_F(PlotTabs, StyleControls) {
    draw_ramp();
    pick("linestyle", "破線 (--)");
    find<QDoubleSpinBox>("linewidth")->setValue(2.4);
    pick("marker", "四角 (s)");
    find<QDoubleSpinBox>("markersize")->setValue(5.0);
    EXPECT_EQ(first_line()->props.style, figure::LineStyle::Solid);  // not before drawing
    window.context().hooks.plot();
    EXPECT_EQ(first_line()->props.style, figure::LineStyle::Dashed);
    EXPECT_DOUBLE_EQ(first_line()->props.width_pt, 2.4);
    EXPECT_EQ(first_line()->props.marker, figure::Marker::Square);
    EXPECT_EQ(first_line()->props.marker_size_pt, 5.0);

    find<QCheckBox>("markers_enabled")->click();
    EXPECT_EQ(first_line()->props.marker, figure::Marker::Square);
    settle(300);
    EXPECT_EQ(first_line()->props.marker, figure::Marker::None);

    pick("plot_type", "散布図");
    window.context().hooks.plot();
    EXPECT_EQ(first_line(), nullptr);
    EXPECT_TRUE(plot::holds_series(&ax()));

    const struct {
        const char* spin;
        double value;
        std::function<double()> shown;
    } sizes[] = {
        {"spine_lw", 2.5, [&] { return ax().spine(Side::Left).width_pt; }},
        {"tick_major_length", 9.0, [&] { return x().tick_side(Side::Bottom).major.length_pt; }},
        {"tick_major_width", 1.7, [&] { return y().tick_side(Side::Left).major.width_pt; }},
        {"tick_minor_width", 0.5, [&] { return x().tick_side(Side::Top).minor.width_pt; }},
    };
    for (const auto& s : sizes) {
        find<QDoubleSpinBox>(s.spin)->setValue(s.value);
        EXPECT_DOUBLE_EQ(s.shown(), s.value) << s.spin;
    }
    // The minor length shows only while minor ticks or the minor grid are on.
    find<QDoubleSpinBox>("tick_minor_length")->setValue(7.0);
    EXPECT_EQ(x().tick_side(Side::Bottom).minor.length_pt, 0.0);
    find<QCheckBox>("minor_grid")->click();
    find<QDoubleSpinBox>("tick_minor_length")->setValue(6.5);
    EXPECT_EQ(x().tick_side(Side::Bottom).minor.length_pt, 6.5);
}

// The places kept for the frames of later subsystems exist, empty, in their tabs.
TEST_F(PlotTabs, FramesSitInTheirPlaces) {
    EXPECT_EQ(window.range_ticks_tab()->scale_arrow_slot()->objectName(), "scale_arrow_slot");
    const std::pair<QWidget*, const char*> filled[] = {
        {window.style_tab()->regression_slot(), "regression_frame"},
        {window.style_tab()->function_plot_slot(), "function_plot_group"},
        {window.style_tab()->cvseg_slot(), "cvseg_block"},
        {window.range_ticks_tab()->scale_arrow_slot(), "scale_arrow_editor"},
    };
    for (const auto& [slot, frame] : filled) {
        ASSERT_NE(slot, nullptr);
        ASSERT_NE(slot->layout(), nullptr);
        ASSERT_EQ(slot->layout()->count(), 1);
        EXPECT_EQ(slot->layout()->itemAt(0)->widget()->objectName(), frame);
    }
}

// "最小" and "標準" in the footer size the window.
TEST_F(PlotTabs, FooterWindowSizes) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    button("最小")->click();
    settle();
    EXPECT_EQ(window.size(), QSize(1050, 595));
    button("標準")->click();
    settle();
    EXPECT_EQ(window.size(), QSize(1200, 680));
}

// Every navigation button shows an icon of its own, drawn, not its text.
TEST_F(PlotTabs, NavigationButtonsHaveDistinctIcons) {
    const auto buttons = window.toolbar()->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 6);
    std::vector<QImage> images;
    for (auto* b : buttons) {
        ASSERT_FALSE(b->icon().isNull()) << b->text().toStdString();
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_FALSE(b->toolTip().isEmpty());
        const QImage img = b->icon().pixmap(QSize(24, 24)).toImage();
        int inked = 0;
        for (int yy = 0; yy < img.height(); ++yy)
            for (int xx = 0; xx < img.width(); ++xx) inked += qAlpha(img.pixel(xx, yy)) > 0;
        EXPECT_GT(inked, 20) << b->text().toStdString();
        for (const auto& other : images) EXPECT_NE(img, other) << b->text().toStdString();
        images.push_back(img);
    }
}

}  // namespace
}  // namespace quorvex::gui
