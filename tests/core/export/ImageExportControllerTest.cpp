// The save dialog's rules without the figure: sizes and the WYSIWYG factor from the inputs,
// the warnings that keep the dialog open, margins, the aspect lock, the preview's size and
// title, and the save sequence's messages.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/base/Error.h"
#include "core/export/ImageExportController.h"
#include "support/FakeUiServices.h"

namespace quorvex::image_export {
namespace {

// A screen figure of 8.8 × 5.6 inches at 100 DPI, in the order current_size_text prints it.
const FigureSize kScreen{8.8, 5.6, 100.0};

// Fills the use-current flag and the manual size group as text, the way the dialog's entries
// would.
void set_inputs(ImageExportSettings& s, bool current, const char* w, const char* h, const char* unit, const char* dpi) {
    s.save_use_current_size_var.set(current);
    s.save_width_var.set(w);
    s.save_height_var.set(h);
    s.save_units_var.set(unit);
    s.save_dpi_var.set(dpi);
}

TEST(ImageExportPlan, SizesFactorsAndWarnings) {
    const InputWarning numeric{"入力エラー", "幅・高さ・DPI を数値で指定してください。"};
    const InputWarning positive{"入力エラー", "幅・高さ・DPI は正の数を指定してください。"};
    // Traces: 120 mm is 120 / 25.4 ≈ 4.724 in, × 300 = 1417.3 and rounds to 1417 px; at 2 DPI,
    // 17.6 px is 8.8 in and 11.2 px rounds to 11. A non-number or empty entry gives the numeric
    // warning, while zero, negative or nan give the positive one.
    const struct {
        bool current;
        const char *w, *h, *unit, *dpi;
        bool keep_visual;
        double width_in, height_in, dpi_out, factor;
        long px_w, px_h;
        std::optional<InputWarning> warning;
    } cases[] = {
        {false, "120", "100", "mm", "300", true, 120 / 25.4, 100 / 25.4, 300, 1.0, 1417, 1181, {}},
        // (4/8.8 + 2.667/5.6) / 2
        {false, "1200", "800", "px", "300", true, 4.0, 800 / 300.0, 300, 0.465368, 1200, 800, {}},
        {false, "1200", "800", "px", "300", false, 4.0, 800 / 300.0, 300, 1.0, 1200, 800, {}},
        // Physical sizes are never scaled, whatever the option says.
        {false, "4", "3", "inch", "200", true, 4.0, 3.0, 200, 1.0, 800, 600, {}},
        {false, "17.6", "11.2", "px", "2", true, 8.8, 5.6, 2, 1.0, 18, 11, {}},
        // The current size ignores every entry of the manual group.
        {true, "abc", "", "px", "0", true, 8.8, 5.6, 100, 1.0, 880, 560, {}},
        {false, "abc", "100", "mm", "300", true, 0, 0, 0, 0, 0, 0, numeric},
        {false, "120", "100", "mm", "", true, 0, 0, 0, 0, 0, 0, numeric},
        {false, "120", "100", "mm", "0", true, 0, 0, 0, 0, 0, 0, positive},
        {false, "120", "-5", "mm", "300", true, 0, 0, 0, 0, 0, 0, positive},
        {false, "1200", "800", "px", "0", true, 0, 0, 0, 0, 0, 0, positive},
        {false, "nan", "800", "px", "300", true, 0, 0, 0, 0, 0, 0, positive},
    };
    for (const auto& c : cases) {
        ImageExportSettings s;
        set_inputs(s, c.current, c.w, c.h, c.unit, c.dpi);
        SaveImageOptions o;
        o.keep_visual_text_scale = c.keep_visual;
        // make_export_plan returns either an ExportPlan or the InputWarning that the dialog shows
        // while it stays open.
        const auto planned = make_export_plan(s, o, kScreen);
        const std::string what = std::string(c.w) + " x " + c.h + " " + c.unit + " @ " + c.dpi;
        if (c.warning) {
            ASSERT_TRUE(std::holds_alternative<InputWarning>(planned)) << what;
            EXPECT_EQ(std::get<InputWarning>(planned), *c.warning) << what;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<ExportPlan>(planned)) << what;
        const ExportPlan& p = std::get<ExportPlan>(planned);
        EXPECT_EQ(p.use_current_size, c.current) << what;
        EXPECT_NEAR(p.width_in, c.width_in, 1e-9) << what;
        EXPECT_NEAR(p.height_in, c.height_in, 1e-9) << what;
        EXPECT_DOUBLE_EQ(p.dpi, c.dpi_out) << what;
        EXPECT_NEAR(p.visual_scale, c.factor, 1e-6) << what;
        EXPECT_EQ(pixel_size(p), std::pair(c.px_w, c.px_h)) << what;
    }
}

TEST(ImageExportPlan, ConversionAndFactorRules) {
    // 254 mm is exactly 10 in; pixels are divided by the DPI.
    EXPECT_EQ(_convert_to_inches(254, 127, "mm", 300), std::pair(10.0, 5.0));
    EXPECT_EQ(_convert_to_inches(600, 300, "px", 300), std::pair(2.0, 1.0));
    EXPECT_EQ(_convert_to_inches(6, 3, "inch", 300), std::pair(6.0, 3.0));
    // A unit other than mm or px, cm here, is taken as inches unchanged.
    EXPECT_EQ(_convert_to_inches(6, 3, "cm", 300), std::pair(6.0, 3.0));
    // The factor is the mean of the width and height ratios: (2 + 2) / 2.
    EXPECT_DOUBLE_EQ(visual_scale_factor(17.6, 11.2, 8.8, 5.6), 2.0);
    // A ratio over no size counts as 1; the factor never reaches 0.
    EXPECT_DOUBLE_EQ(visual_scale_factor(17.6, 11.2, 0, 5.6), 1.5);
    // Ratios near 1.1e-13 are raised to the floor of 1e-6.
    EXPECT_DOUBLE_EQ(visual_scale_factor(1e-12, 1e-12, 8.8, 5.6), 1e-6);
}

TEST(ImageExportPlan, CropMarginFromTheBoundaryAndTheMarginText) {
    const struct {
        const char* boundary;
        const char* margin;
        // nullopt means no crop margin at all.
        std::optional<double> inches;
    } cases[] = {
        {kBoundaryTight, "2.0", 2.0 / 25.4},
        {kBoundaryTight, "x", 0.0},
        {kBoundaryTight, "", 0.0},
        {kBoundaryTight, "-3", 0.0},
        {kBoundaryTight, "nan", 0.0},
        {kBoundaryTight, " 25.4 ", 1.0},
        {kBoundaryStandard, "2.0", std::nullopt},
    };
    // With the tight boundary, the margin text is trimmed and read as millimetres, so " 25.4 "
    // gives 1 inch; unreadable, empty, negative or nan text gives 0, and the standard boundary
    // gives no margin.
    for (const auto& c : cases) {
        SaveImageOptions o;
        o.boundary = c.boundary;
        o.extra_margin_mm = c.margin;
        EXPECT_EQ(crop_margin_in(o), c.inches) << c.boundary << " " << c.margin;
    }
}

TEST(ImageExportDialogRules, AspectLockFollowsWidthUnitAndDpi) {
    // The height keeps the screen's aspect: 120 × 5.6 / 8.8 = 76.3636…, printed with two decimals.
    EXPECT_EQ(locked_height("120", kScreen), "76.36");
    EXPECT_EQ(locked_height("abc", kScreen), std::nullopt);
    // A zero screen width gives no height instead of a division by it.
    EXPECT_EQ(locked_height("120", FigureSize{0, 5.6, 100}), std::nullopt);

    ImageExportSettings s;
    FigureSize screen = kScreen;
    // The callback is read each time the lock recomputes, so changing screen below changes later
    // heights; the returned subscriptions are held for the rest of the test.
    const auto subscriptions = follow_aspect_lock(s, [&screen] { return screen; });
    s.save_width_var.set("120");
    EXPECT_EQ(s.save_height_var.get(), "100") << "the lock is off";
    s.save_lock_aspect_var.set(true);
    // With the lock on, a width entry sets the height.
    s.save_width_var.set("120");
    EXPECT_EQ(s.save_height_var.get(), "76.36");
    screen = {10, 5, 100};
    // A unit change recomputes with the new screen: 120 × 5 / 10 = 60.
    s.save_units_var.set("px");
    EXPECT_EQ(s.save_height_var.get(), "60.00");
    screen = {10, 2, 100};
    // A DPI change recomputes too: 120 × 2 / 10 = 24.
    s.save_dpi_var.set("72");
    EXPECT_EQ(s.save_height_var.get(), "24.00");
    s.save_width_var.set("wide");
    // An unreadable width leaves the last height in place.
    EXPECT_EQ(s.save_height_var.get(), "24.00");
}

TEST(ImageExportDialogRules, CurrentSizeTextAndFileTypes) {
    // The size has two decimals and the DPI one.
    EXPECT_EQ(current_size_text(kScreen), "（8.80 × 5.60 inch @ 100.0 DPI）");
    EXPECT_EQ(current_size_text({6.4, 4.8, 72.5}), "（6.40 × 4.80 inch @ 72.5 DPI）");
    const auto types = get_available_filetypes();
    // Three types, in the order png, svg, pdf.
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0].description, "PNG画像");
    EXPECT_EQ(types[0].patterns, "*.png");
    EXPECT_EQ(types[1].patterns, "*.svg");
    EXPECT_EQ(types[2].patterns, "*.pdf");
}

TEST(ImageExportPreview, SizeScaleAndTitle) {
    const struct {
        bool current;
        const char *w, *h, *unit;
        bool keep_visual;
        // nullopt means the preview keeps the current size.
        std::optional<std::pair<double, double>> size;
        double factor;
        const char* title;
    } cases[] = {
        {true, "1200", "800", "px", true, std::nullopt, 1.0, "画像保存プレビュー（現在サイズ, 100 dpi）"},
        {false, "1200", "800", "px", true, std::pair(12.0, 8.0), (12 / 8.8 + 8 / 5.6) / 2,
         "画像保存プレビュー (1200×800 px, 100 dpi)"},
        {false, "1200", "800", "px", false, std::pair(12.0, 8.0), 1.0, "画像保存プレビュー (1200×800 px, 100 dpi)"},
        // Shown at 100 pixels per inch, whatever the DPI setting; never scaled.
        {false, "254", "127", "mm", true, std::pair(10.0, 5.0), 1.0, "画像保存プレビュー (1000×500 px, 100 dpi)"},
        {false, "3", "2", "inch", true, std::pair(3.0, 2.0), 1.0, "画像保存プレビュー (300×200 px, 100 dpi)"},
        // An empty unit reads as px; an unreadable size falls back to the screen's.
        {false, "640", "480", "", true, std::pair(6.4, 4.8), 1.0, "画像保存プレビュー (640×480 px, 100 dpi)"},
        {false, "wide", "480", "px", true, std::pair(8.8, 5.6), 1.0, "画像保存プレビュー (880×560 px, 100 dpi)"},
    };
    for (const auto& c : cases) {
        ImageExportSettings s;
        set_inputs(s, c.current, c.w, c.h, c.unit, "300");
        SaveImageOptions o;
        o.keep_visual_text_scale = c.keep_visual;
        // Every case asks for 300 DPI, yet the preview works at 100 DPI: 1200 px is 12 in, and 254
        // mm is 10 in, shown as 1000 px.
        const PreviewParams p = _get_save_image_params(s, kScreen);
        ASSERT_EQ(p.size_in.has_value(), c.size.has_value()) << c.title;
        if (c.size) {
            EXPECT_NEAR(p.size_in->first, c.size->first, 1e-12) << c.title;
            EXPECT_NEAR(p.size_in->second, c.size->second, 1e-12) << c.title;
        }
        EXPECT_DOUBLE_EQ(p.dpi, 100.0);
        // Only the pixel unit with the keep option is scaled: (12 / 8.8 + 8 / 5.6) / 2 ≈ 1.396.
        EXPECT_NEAR(preview_visual_scale(s, o, p, kScreen), c.factor, 1e-12) << c.title;
        EXPECT_EQ(preview_title(p), c.title);
    }
}

class ImageExportSave : public ::testing::Test {
protected:
    AppState state;
    quorvex::testing::FakeUiServices ui;
    AppContext ctx{state, ui, {}};
    ImageExportController controller{ctx};
    // Each call of the writer callback, with the plan and path it got; empty means nothing was
    // written.
    std::vector<std::pair<ExportPlan, std::string>> written;

    // Saves with the given options against kScreen, recording each write instead of drawing; the
    // returned bool is true when the image dialog should close.
    bool save(const SaveImageOptions& options = {}) {
        return controller.save(options, kScreen,
                               [this](const ExportPlan& p, const std::string& path) { written.emplace_back(p, path); });
    }
};

TEST_F(ImageExportSave, CancelledFileDialogKeepsTheDialogOpen) {
    // nullopt answers the file dialog as cancelled.
    ui.path_answers.push_back(std::nullopt);
    // false keeps the image dialog open, with no message and no write.
    EXPECT_FALSE(save());
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "画像として保存");
    EXPECT_EQ(ui.dialogs[0].default_extension, ".png");
    EXPECT_EQ(ui.dialogs[0].filters.size(), 3u);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(written.empty());
}

TEST_F(ImageExportSave, InputWarningKeepsTheDialogOpenAndWritesNothing) {
    set_inputs(state.save_image, false, "abc", "100", "mm", "300");
    // A path is queued, yet the unreadable width ends the save with a warning and no write.
    ui.path_answers.push_back("/tmp/out.png");
    EXPECT_FALSE(save());
    EXPECT_EQ(ui.last_message(),
              (HeadlessUiServices::Message{"warning", "入力エラー", "幅・高さ・DPI を数値で指定してください。"}));
    EXPECT_TRUE(written.empty());
}

TEST_F(ImageExportSave, SuccessReportsThePathAndOpensTheViewerWhenAsked) {
    // All four combinations of opening after saving and a viewer that starts or fails.
    for (const bool open_after : {false, true}) {
        for (const bool viewer_ok : {true, false}) {
            ui.messages.clear();
            ui.opened_in_viewer.clear();
            written.clear();
            state.save_image.save_open_after_var.set(open_after);
            ui.viewer_result = viewer_ok;
            ui.path_answers.push_back("/tmp/図.pdf");
            EXPECT_TRUE(save());
            ASSERT_EQ(written.size(), 1u);
            EXPECT_EQ(written[0].second, "/tmp/図.pdf");
            // With default settings the plan uses the current size and a 2 mm crop margin, 2 /
            // 25.4 inches.
            EXPECT_TRUE(written[0].first.use_current_size);
            ASSERT_TRUE(written[0].first.crop_margin_in);
            EXPECT_DOUBLE_EQ(*written[0].first.crop_margin_in, 2.0 / 25.4);
            EXPECT_EQ(ui.opened_in_viewer,
                      open_after ? std::vector<std::string>{"/tmp/図.pdf"} : std::vector<std::string>{});
            // A viewer that cannot start is only logged.
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.last_message(),
                      (HeadlessUiServices::Message{"info", "保存完了", "保存しました:\n/tmp/図.pdf"}));
        }
    }
}

TEST_F(ImageExportSave, WriteFailureShowsTheErrorAndClosesTheDialog) {
    state.save_image.save_open_after_var.set(true);
    ui.path_answers.push_back("/full/out.png");
    // A writer that throws Error: the save still returns true.
    const bool closes = controller.save(
        {}, kScreen, [](const ExportPlan&, const std::string&) { throw Error("cannot write /full/out.png"); });
    EXPECT_TRUE(closes);
    // The message joins a fixed first line and the error's text with a newline.
    EXPECT_EQ(ui.last_message(),
              (HeadlessUiServices::Message{"error", "保存エラー", "保存に失敗しました。\ncannot write /full/out.png"}));
    // The viewer is not opened after a failed write, even though it was asked for.
    EXPECT_TRUE(ui.opened_in_viewer.empty());
}

}  // namespace
}  // namespace quorvex::image_export
