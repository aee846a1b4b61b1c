// Saving the main graph as an image: the graph on screen stays exactly as it was, the files
// have the planned pixel size / page size / view box, ticks stay where the screen shows them,
// and pixel sizes scale texts, lines and legends by the WYSIWYG factor. Also the preview's
// simplified copy.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <filesystem>
#include <sstream>

#include "core/base/Error.h"
#include "figure/Layout.h"
#include "plot/FigureCopy.h"
#include "plot/GraphFixture.h"
#include "plot/ImageExporter.h"

namespace quorvex::plot {
namespace {

namespace fs = std::filesystem;
using figure::Axes;
using figure::Axis;
using image_export::ExportPlan;
using image_export::SaveImageOptions;
using testing::dataset;

// Locators and formatters are printed by pointer, so replacing one with an equal-looking object
// still changes the text. That is how a save that swaps locators without restoring them would show
// up.
void describe_axis(std::ostream& o, const figure::Figure& f, const Axis& a) {
    const auto [v0, v1] = a.limits();
    o << " scale " << int(a.scale()) << " lim " << v0 << ' ' << v1 << " inv " << a.inverted() << " auto "
      << a.autoscale() << " margin " << a.margin() << " loc " << a.major_locator().get() << ' '
      << a.minor_locator().get() << " fmt " << a.major_formatter().get() << ' ' << a.minor_formatter().get();
    const figure::AxisTicks t = figure::drawn_ticks(f, a);
    o << " ticks";
    for (double v : t.major) o << ' ' << v;
    o << " |";
    for (double v : t.minor) o << ' ' << v;
    for (const QString& s : t.major_labels.labels) o << ' ' << s.toStdString();
    // Tick parameters are printed for both the low and the high side of the axis.
    for (const figure::TickSideParams* s : {&a.tick_side(a.low_side()), &a.tick_side(a.high_side())})
        o << " side " << s->marks << s->labels << int(s->direction) << ' ' << s->major.length_pt << ' '
          << s->major.width_pt << ' ' << s->minor.length_pt << ' ' << s->minor.width_pt << ' ' << s->label_size_pt
          << ' ' << s->pad_pt;
    o << " grid " << a.major_grid.visible << a.major_grid.width_pt << ' ' << a.minor_grid.visible
      << a.minor_grid.width_pt << " label " << a.label.text.toStdString() << ' ' << a.label.font.size_pt << ' '
      << a.label.font.families.join(",").toStdString() << '\n';
}

// Adds the style fields of the artist's concrete kind after the fields every artist has.
void describe_artist(std::ostream& o, const figure::Artist& a) {
    o << "  artist " << int(a.kind()) << ' ' << a.visible << ' ' << a.zorder << ' ' << a.alpha << ' '
      << a.label.toStdString();
    if (const auto* l = dynamic_cast<const figure::Line*>(&a))
        o << " line " << l->xs().size() << ' ' << l->props.width_pt << ' ' << l->props.marker_size_pt << ' '
          << l->props.color.name().toStdString();
    if (const auto* s = dynamic_cast<const figure::Scatter*>(&a)) o << " scatter " << s->props.area_pt2;
    if (const auto* z = dynamic_cast<const figure::AxLine*>(&a)) o << " axline " << z->props.width_pt;
    if (const auto* t = dynamic_cast<const figure::Text*>(&a)) o << " text " << t->props.font.size_pt;
    o << '\n';
}

// Everything about the figure a save could disturb: size, layout, limits, locators, ticks
// as drawn, fonts, line widths, legends and every artist's style.
std::string describe(figure::Figure& f) {
    std::ostringstream o;
    o << "figure " << f.width_in() << ' ' << f.height_in() << ' ' << f.dpi() << " subplot " << f.subplot.left << ' '
      << f.subplot.right << ' ' << f.subplot.top << ' ' << f.subplot.bottom << ' ' << f.auto_layout << '\n';
    for (const auto& a : f.axes()) {
        o << "axes twin " << a->is_twin() << " title " << a->title.text.toStdString() << ' ' << a->title.font.size_pt
          << '\n';
        // A twin shares the main axes' X axis, so only its Y axis is described.
        if (!a->is_twin()) describe_axis(o, f, a->xaxis());
        describe_axis(o, f, a->yaxis());
        for (auto side : {figure::Side::Bottom, figure::Side::Top, figure::Side::Left, figure::Side::Right})
            o << " spine " << a->spine(side).visible << ' ' << a->spine(side).width_pt;
        if (const figure::Legend* l = a->legend()) {
            const auto& p = l->params;
            o << "\n legend " << l->visible << ' ' << l->entries().size() << ' ' << p.font.size_pt << ' '
              << p.border_pad << ' ' << p.label_spacing << ' ' << p.handle_length << ' ' << p.handle_text_pad << ' '
              << p.border_axes_pad << ' ' << p.column_spacing << ' ' << p.marker_scale << ' ' << p.handle_height << ' '
              << p.frame_width_pt;
        }
        o << '\n';
        for (const auto& artist : a->artists()) describe_artist(o, *artist);
    }
    return o.str();
}

// An unreadable file gives an empty QSize, which fails any size comparison.
QSize png_size(const fs::path& p) {
    return QImage(QString::fromStdString(p.string())).size();
}

// Returns an empty string when the file cannot be opened.
std::string slurp(const fs::path& p) {
    QFile f(QString::fromStdString(p.string()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// "w h" of the first match of `pattern`'s two captured numbers, rounded.
std::pair<long, long> two_numbers(const std::string& text, const char* pattern) {
    // Returns {-1, -1} when the pattern does not match, so a missing view box or media box fails
    // the comparison.
    const auto m = QRegularExpression(pattern).match(QString::fromStdString(text));
    if (!m.hasMatch()) return {-1, -1};
    return {std::lround(m.captured(1).toDouble()), std::lround(m.captured(2).toDouble())};
}

class ImageSave : public testing::GraphFixture {
protected:
    // The process id in the name keeps test processes that run at the same time from sharing a
    // directory.
    fs::path dir = fs::temp_directory_path() / ("quorvex-image-save-" + std::to_string(::getpid()));

    void SetUp() override {
        fs::create_directories(dir);
        state.datasets.push_back(
            dataset("/d/cv.csv", "E,I,J\n-0.5,1e-6,3\n0,4e-6,2\n0.5,-2e-6,5\n0.8,7e-6,1\n", "E", {"I", "J"}));
        state.datasets[0].series_styles["J"].axis = "right";
        state.datasets[0].series_styles["I"].marker = "o";
        state.plot.axes.minor_ticks_var.set(true);
        composer.plot();
        ASSERT_NE(view.ax2, nullptr);
        // A scatter series and a free text, which only the save scales.
        view.ax->scatter({0.1, 0.2}, {1e-6, 2e-6}, {}, "dots");
        view.ax->text(0, 0, "note");
    }
    void TearDown() override { fs::remove_all(dir); }

    // make_export_plan returns a variant. std::get throws if it holds anything other than a plan,
    // for example for invalid input.
    ExportPlan plan(const char* w, const char* h, const char* unit, const char* dpi, bool current = false,
                    SaveImageOptions options = {}) {
        auto& s = state.save_image;
        s.save_use_current_size_var.set(current);
        s.save_width_var.set(w);
        s.save_height_var.set(h);
        s.save_units_var.set(unit);
        s.save_dpi_var.set(dpi);
        return std::get<ExportPlan>(image_export::make_export_plan(s, options, app.exporter.current_size()));
    }
};

TEST_F(ImageSave, EveryUnitAndFormatLeavesTheGraphOnScreenAsItWas) {
    SaveImageOptions whole;
    whole.boundary = image_export::kBoundaryStandard;
    SaveImageOptions autoscaled;
    autoscaled.autoscale_x = autoscaled.autoscale_y = true;
    autoscaled.run_tight_layout = false;
    // Zero sizes mark cropped saves, where only bounds are checked. For 120 × 100 mm at 300 dpi,
    // 120/25.4 × 300 = 1417.3 rounds to 1417 and 100/25.4 × 300 = 1181.1 rounds to 1181. "Current"
    // uses the screen's 8.8 × 5.6 in at 100 dpi, which is 880 × 560.
    const struct {
        const char *w, *h, *unit, *dpi;
        bool current;
        SaveImageOptions options;
        long png_w, png_h;  // the whole figure, not cropped
    } cases[] = {
        {"120", "100", "mm", "300", false, whole, 1417, 1181}, {"1200", "800", "px", "300", false, whole, 1200, 800},
        {"4", "3", "inch", "150", false, whole, 600, 450},     {"", "", "mm", "", true, whole, 880, 560},
        {"1200", "800", "px", "300", false, autoscaled, 0, 0}, {"120", "100", "mm", "300", false, {}, 0, 0},
    };
    const std::string before = describe(fig);
    for (const auto& c : cases) {
        const ExportPlan p = plan(c.w, c.h, c.unit, c.dpi, c.current, c.options);
        for (const char* ext : {"png", "svg", "pdf"}) {
            // The file name depends only on the unit, so cases with the same unit overwrite the
            // same files.
            const fs::path out = dir / (std::string(c.unit) + "." + ext);
            const std::string what = std::string(c.w) + c.unit + " " + ext;
            app.exporter.write(p, out.string());
            EXPECT_EQ(describe(fig), before) << what;
            ASSERT_GT(fs::file_size(out), 0u) << what;
            const std::string text = slurp(out);
            const auto [w_px, h_px] = image_export::pixel_size(p);
            // The PDF media box is in points, at 72 per inch, while the SVG view box is in pixels.
            const double w_pt = p.width_in * 72, h_pt = p.height_in * 72;
            if (c.png_w) {
                if (std::string(ext) == "png") {
                    EXPECT_EQ(png_size(out), QSize(c.png_w, c.png_h)) << what;
                } else if (std::string(ext) == "svg") {
                    EXPECT_EQ(two_numbers(text, R"re(viewBox="0 0 ([\d.]+) ([\d.]+)")re"), std::pair(w_px, h_px))
                        << what;
                } else {
                    EXPECT_EQ(two_numbers(text, R"re(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])re"),
                              std::pair(std::lround(w_pt), std::lround(h_pt)))
                        << what;
                }
            } else if (std::string(ext) == "png") {
                // Cropped to the content: never larger than the figure plus the margins.
                const QSize s = png_size(out);
                EXPECT_GT(s.width(), w_px / 2) << what;
                // The crop may add 2 mm on each side. At 300 dpi that is 2/25.4 × 300 ≈ 23.6,
                // rounded to 24 px.
                EXPECT_LE(s.width(), w_px + 2 * std::lround(2.0 / 25.4 * p.dpi)) << what;
                EXPECT_LE(s.height(), h_px + 2 * std::lround(2.0 / 25.4 * p.dpi)) << what;
            }
            // The status reports text restoration when the plan scaled the visuals, and tick
            // restoration otherwise.
            EXPECT_EQ(state.status_var.get(),
                      p.visual_scale != 1.0 ? "保存: テキストサイズを復元しました" : "保存: 目盛位置を復元しました");
        }
    }
}

// A missing directory and an unsupported extension both throw Error, and the graph description
// must still match.
TEST_F(ImageSave, AFailedWriteLeavesTheGraphAsItWas) {
    const std::string before = describe(fig);
    EXPECT_THROW(app.exporter.write(plan("1200", "800", "px", "300"), (dir / "missing" / "x.png").string()), Error);
    EXPECT_THROW(app.exporter.write(plan("1", "1", "mm", "300"), (dir / "x.gif").string()), Error);
    EXPECT_EQ(describe(fig), before);
}

TEST_F(ImageSave, PixelSizesScaleEverythingByTheFactorAndKeepTheScreenTicks) {
    // prepare lays out the screen figure so that drawn_ticks reads the ticks the screen actually
    // shows.
    fig.prepare();
    const figure::AxisTicks screen_x = figure::drawn_ticks(fig, view.ax->xaxis());
    const figure::AxisTicks screen_y = figure::drawn_ticks(fig, view.ax->yaxis());
    const ExportPlan p = plan("1200", "800", "px", "300");
    // 1200 × 800 px at 300 dpi is 4 × 2.667 in. Against the 8.8 × 5.6 in screen, (4/8.8 +
    // 2.667/5.6)/2 = (0.4545 + 0.4762)/2 ≈ 0.465368.
    ASSERT_NEAR(p.visual_scale, 0.465368, 1e-6);
    const auto copy = app.exporter.figure_for(p);
    EXPECT_DOUBLE_EQ(copy->width_in(), 4.0);
    EXPECT_DOUBLE_EQ(copy->dpi(), 300.0);
    copy->prepare();
    Axes& left = *copy->main_axes();
    // At a third of the screen's length the automatic ticks would be fewer.
    EXPECT_EQ(figure::drawn_ticks(*copy, left.xaxis()).major, screen_x.major);
    EXPECT_EQ(figure::drawn_ticks(*copy, left.yaxis()).major, screen_y.major);
    EXPECT_EQ(figure::drawn_ticks(*copy, left.yaxis()).minor, screen_y.minor);

    const double f = p.visual_scale;
    const auto* live_line = testing::artists_of<figure::Line>(view.ax)[0];
    const auto* line = testing::artists_of<figure::Line>(&left)[0];
    EXPECT_DOUBLE_EQ(line->props.width_pt, live_line->props.width_pt * f);
    EXPECT_DOUBLE_EQ(line->props.marker_size_pt, live_line->props.marker_size_pt * f);
    // An area scales by the square of the factor. 36 is the scatter's area here, since "dots" was
    // drawn with default properties.
    EXPECT_DOUBLE_EQ(testing::artists_of<figure::Scatter>(&left)[0]->props.area_pt2, 36.0 * f * f);
    EXPECT_DOUBLE_EQ(left.title.font.size_pt, view.ax->title.font.size_pt * f);
    EXPECT_DOUBLE_EQ(testing::artists_of<figure::Text>(&left)[0]->props.font.size_pt,
                     testing::artists_of<figure::Text>(view.ax)[0]->props.font.size_pt * f);
    EXPECT_DOUBLE_EQ(left.spine(figure::Side::Left).width_pt, view.ax->spine(figure::Side::Left).width_pt * f);
    EXPECT_DOUBLE_EQ(left.xaxis().tick_side(figure::Side::Bottom).major.length_pt,
                     view.ax->xaxis().tick_side(figure::Side::Bottom).major.length_pt * f);
    EXPECT_DOUBLE_EQ(left.yaxis().major_grid.width_pt, view.ax->yaxis().major_grid.width_pt * f);
    ASSERT_NE(left.legend(), nullptr);
    EXPECT_DOUBLE_EQ(left.legend()->params.border_pad, view.ax->legend()->params.border_pad * f);
    Axes& right = *copy->twin_of(left);
    EXPECT_DOUBLE_EQ(right.yaxis().tick_side(figure::Side::Right).label_size_pt,
                     view.ax2->yaxis().tick_side(figure::Side::Right).label_size_pt * f);

    // Physical sizes keep every size as on screen.
    const auto mm = app.exporter.figure_for(plan("120", "100", "mm", "300"));
    EXPECT_DOUBLE_EQ(mm->main_axes()->title.font.size_pt, view.ax->title.font.size_pt);
    EXPECT_DOUBLE_EQ(testing::artists_of<figure::Line>(mm->main_axes())[0]->props.width_pt, live_line->props.width_pt);
}

TEST_F(ImageSave, TheCopyHasEveryArtistAndItsLegendPointsAtTheCopies) {
    // A copy must describe identically, and each legend entry must point at an artist inside the
    // copy (or at nothing), never back into the original figure.
    const auto copy = copy_figure(fig);
    EXPECT_EQ(describe(*copy), describe(fig));
    const figure::Legend* legend = copy->main_axes()->legend();
    ASSERT_NE(legend, nullptr);
    for (const figure::LegendEntry& e : legend->entries()) {
        bool in_copy = false;
        for (const auto& a : copy->axes())
            for (const auto& artist : a->artists()) in_copy = in_copy || artist.get() == e.artist;
        EXPECT_TRUE(in_copy || !e.artist) << e.label.toStdString();
    }
}

// Each size is doubled: title 12 → 24, major tick length 3.5 → 7, minor tick width 0.6 → 1.2,
// marker 6 → 12, scatter area 36 → 144 (the square), legend border pad 0.4 → 0.8 and frame 1 → 2.
TEST(FigureScaling, FactorTwoDoublesAndFactorOneKeeps) {
    figure::Figure f(6, 4, 100);
    Axes& ax = f.add_axes();
    ax.plot({0, 1}, {0, 1}, {}, "a");
    ax.scatter({0, 1}, {1, 0}, {}, "b");
    ax.set_legend(figure::Legend(ax.legend_entries()));
    const std::string start = describe(f);
    scale_visuals(f, 1.0);
    EXPECT_EQ(describe(f), start);
    scale_visuals(f, 2.0);
    EXPECT_DOUBLE_EQ(ax.title.font.size_pt, 24.0);
    EXPECT_DOUBLE_EQ(ax.xaxis().tick_side(figure::Side::Bottom).major.length_pt, 7.0);
    EXPECT_DOUBLE_EQ(ax.xaxis().tick_side(figure::Side::Bottom).minor.width_pt, 1.2);
    EXPECT_DOUBLE_EQ(testing::artists_of<figure::Line>(&ax)[0]->props.marker_size_pt, 12.0);
    EXPECT_DOUBLE_EQ(testing::artists_of<figure::Scatter>(&ax)[0]->props.area_pt2, 144.0);
    EXPECT_DOUBLE_EQ(ax.legend()->params.border_pad, 0.8);
    EXPECT_DOUBLE_EQ(ax.legend()->params.frame_width_pt, 2.0);
    // Without legends and series (the preview's scaling) those keep their sizes.
    scale_visuals(f, 0.5, {.legends = false, .series = false});
    EXPECT_DOUBLE_EQ(ax.title.font.size_pt, 12.0);
    EXPECT_DOUBLE_EQ(ax.legend()->params.border_pad, 0.8);
    EXPECT_DOUBLE_EQ(testing::artists_of<figure::Scatter>(&ax)[0]->props.area_pt2, 144.0);
}

TEST(FigureScaling, FreezingKeepsAMinorLocatorWithoutMinorTicks) {
    figure::Figure f(6, 4, 100);
    Axes& ax = f.add_axes();
    ax.plot({0, 10}, {0, 1});
    ax.yaxis().set_minor_locator(std::make_shared<figure::AutoMinorLocator>());
    f.prepare();
    const figure::LocatorPtr x_minor = ax.xaxis().minor_locator();
    const figure::LocatorPtr y_minor = ax.yaxis().minor_locator();
    const auto x_ticks = figure::drawn_ticks(f, ax.xaxis()).major;
    // freeze_ticks swaps the major locator for a FixedLocator at the current ticks and replaces
    // the Y axis's automatic minor locator, but it leaves the X axis's minor locator object as it
    // was.
    freeze_ticks(f);
    EXPECT_EQ(ax.xaxis().minor_locator(), x_minor);
    EXPECT_NE(ax.yaxis().minor_locator(), y_minor);
    EXPECT_NE(dynamic_cast<const figure::FixedLocator*>(ax.xaxis().major_locator().get()), nullptr);
    // After shrinking the figure, the frozen X ticks stay the same instead of thinning out.
    f.set_size_inches(2, 1);
    f.prepare();
    EXPECT_EQ(figure::drawn_ticks(f, ax.xaxis()).major, x_ticks);
}

TEST_F(ImageSave, HeadlessExportWarnsLikeTheDialog) {
    auto& s = state.save_image;
    s.save_use_current_size_var.set(false);
    s.save_width_var.set("abc");
    // Bad input throws Error with the dialog's warning text, and no file is written.
    try {
        export_figure_image(app, s, {}, (dir / "a.png").string());
        ADD_FAILURE() << "no warning";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "幅・高さ・DPI を数値で指定してください。");
    }
    EXPECT_FALSE(fs::exists(dir / "a.png"));
    s.save_width_var.set("300");
    s.save_height_var.set("200");
    s.save_units_var.set("px");
    s.save_dpi_var.set("100");
    SaveImageOptions whole;
    whole.boundary = image_export::kBoundaryStandard;
    export_figure_image(app, s, whole, (dir / "a.png").string());
    EXPECT_EQ(png_size(dir / "a.png"), QSize(300, 200));
}

TEST_F(ImageSave, PreviewCopiesTheLeftAxesLinesAndScalesTextsForPixelSizes) {
    auto& s = state.save_image;
    s.save_use_current_size_var.set(false);
    s.save_width_var.set("1200");
    s.save_height_var.set("800");
    s.save_units_var.set("px");
    // No DPI is set here, so the size comes from the saved settings and the stored DPI.
    const auto params = image_export::_get_save_image_params(s, app.exporter.current_size());
    figure::Figure preview(params.size_in->first, params.size_in->second, params.dpi);
    app.exporter.build_preview(preview, {});
    // 1200 × 800 px as 12 × 8 in implies 100 dpi.
    EXPECT_EQ(preview.size_px(), QSizeF(1200, 800));
    ASSERT_EQ(preview.axes().size(), 1u);
    const Axes& ax = *preview.axes()[0];
    EXPECT_EQ(ax.title.text, view.ax->title.text);
    EXPECT_EQ(ax.xaxis().limits(), view.ax->xaxis().limits());
    EXPECT_EQ(ax.yaxis().major_locator(), view.ax->yaxis().major_locator());
    EXPECT_EQ(testing::artists_of<figure::Line>(&ax).size(), testing::artists_of<figure::Line>(view.ax).size());
    // The preview copies only the left axes' lines, so the scatter is missing and there is a
    // single axes.
    EXPECT_TRUE(testing::artists_of<figure::Scatter>(&ax).empty());
    ASSERT_NE(ax.legend(), nullptr);
    // The factor averages the two ratios between the preview's inch size (12 × 8) and the screen's
    // (8.8 × 5.6).
    const double f = (12 / 8.8 + 8 / 5.6) / 2;
    EXPECT_DOUBLE_EQ(ax.title.font.size_pt, 12.0 * f);  // the default size: fonts are not copied
    // Line widths in the preview keep the screen values, because only texts are scaled.
    EXPECT_DOUBLE_EQ(testing::artists_of<figure::Line>(&ax)[0]->props.width_pt,
                     testing::artists_of<figure::Line>(view.ax)[0]->props.width_pt);
}

}  // namespace
}  // namespace quorvex::plot
