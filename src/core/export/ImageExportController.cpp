/*
 * Turns the save dialog's text inputs into an ExportPlan or an InputWarning, derives the preview's
 * size, scale and title, and runs the save sequence in ImageExportController::save.
 * make_export_plan is the only place that validates the inputs and warns. The preview functions
 * read the same settings but never warn: unreadable sizes fall back to the on-screen size.
 * follow_aspect_lock observes the width, unit and dpi Vars and rewrites the height text after each
 * change.
 */
#include "core/export/ImageExportController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "core/base/FloatParse.h"
#include "core/base/Log.h"
#include "core/base/NumberFormat.h"

namespace quorvex::image_export {

namespace {

InputWarning numeric_warning() {
    return {"入力エラー", "幅・高さ・DPI を数値で指定してください。"};
}

InputWarning positive_warning() {
    return {"入力エラー", "幅・高さ・DPI は正の数を指定してください。"};
}

// A non-positive current size would make the ratio infinite or NaN, so it counts as no change.
double ratio_or_one(double value, double current) {
    return current > 0 ? value / current : 1.0;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::pair<double, double> _convert_to_inches(double width, double height, std::string_view unit, double dpi) {
    // Example: 1200 px at 300 dpi is 4 in, 254 mm is 10 in; a dpi of 0 gives a non-finite size
    // that make_export_plan rejects.
    if (unit == "px") return {width / dpi, height / dpi};
    if (unit == "mm") return {width / 25.4, height / 25.4};
    return {width, height};
}

double visual_scale_factor(double width_in, double height_in, double current_width_in, double current_height_in) {
    const double factor = (ratio_or_one(width_in, current_width_in) + ratio_or_one(height_in, current_height_in)) / 2.0;
    // Example: a figure twice as wide and equally high as on screen gives (2 + 1) / 2 = 1.5.
    return std::max(factor, 1e-6);
}

std::optional<double> crop_margin_in(const SaveImageOptions& options) {
    // Only the tight boundary crops; kBoundaryStandard and any other text leave the margin empty.
    if (!options.boundary.starts_with("tight")) return std::nullopt;
    const std::optional<double> mm = parse_float(options.extra_margin_mm);
    // max(0, NaN) stays 0, as a margin that is not a number is no margin.
    const double margin = mm && *mm > 0 ? *mm : 0.0;
    // Example: the default "2.0" mm becomes about 0.079 in.
    return margin / 25.4;
}

std::variant<ExportPlan, InputWarning> make_export_plan(const ImageExportSettings& settings,
                                                        const SaveImageOptions& options, const FigureSize& current) {
    ExportPlan plan;
    plan.crop_margin_in = crop_margin_in(options);
    plan.run_tight_layout = options.run_tight_layout;
    plan.autoscale_x = options.autoscale_x;
    plan.autoscale_y = options.autoscale_y;
    // With the current size nothing is parsed, so unreadable size texts never raise a warning.
    plan.use_current_size = settings.save_use_current_size_var.get();
    if (plan.use_current_size) {
        plan.width_in = current.width_in;
        plan.height_in = current.height_in;
        plan.dpi = current.dpi;
        return plan;
    }
    const auto width = parse_float(settings.save_width_var.get());
    const auto height = parse_float(settings.save_height_var.get());
    const auto dpi = parse_float(settings.save_dpi_var.get());
    // The numeric check comes first, so a text that is not a number never reaches the positivity
    // check.
    if (!width || !height || !dpi) return numeric_warning();
    const std::string& unit = settings.save_units_var.get();
    const auto [w_in, h_in] = _convert_to_inches(*width, *height, unit, *dpi);
    // The negated comparisons also reject NaN and infinite-from-zero-dpi results.
    if (!(w_in > 0) || !(h_in > 0) || !(*dpi > 0)) return positive_warning();
    plan.width_in = w_in;
    plan.height_in = h_in;
    plan.dpi = *dpi;
    // For inch and mm sizes, or with the option off, visual_scale keeps its default 1.0.
    if (unit == "px" && options.keep_visual_text_scale)
        plan.visual_scale = visual_scale_factor(w_in, h_in, current.width_in, current.height_in);
    return plan;
}

std::pair<long, long> pixel_size(const ExportPlan& plan) {
    // Example: 4 in at 300 dpi is 1200 px; lround rounds halves away from zero.
    return {std::lround(plan.width_in * plan.dpi), std::lround(plan.height_in * plan.dpi)};
}

std::optional<std::string> locked_height(const std::string& width_text, const FigureSize& current) {
    const std::optional<double> width = parse_float(width_text);
    if (!width || !(current.width_in > 0) || !(current.height_in > 0)) return std::nullopt;
    // Example: width "120" on an 8.8 × 5.6 in figure gives 120 × 0.636… which is about 76.36.
    return format_fixed(*width * (current.height_in / current.width_in), 2);
}

std::vector<Subscription> follow_aspect_lock(ImageExportSettings& settings, std::function<FigureSize()> current) {
    // settings is captured by reference and must outlive the subscriptions; the argument is
    // ignored and the width is reread. Height is not observed, so setting it here starts no
    // further change.
    auto apply = [&settings, current](const std::string&) {
        if (!settings.save_lock_aspect_var.get()) return;
        if (auto height = locked_height(settings.save_width_var.get(), current()))
            settings.save_height_var.set(*height);
    };
    std::vector<Subscription> out;
    out.push_back(settings.save_width_var.observe(apply));
    out.push_back(settings.save_units_var.observe(apply));
    out.push_back(settings.save_dpi_var.observe(apply));
    return out;
}

std::string current_size_text(const FigureSize& current) {
    return fmt::format("（{} × {} inch @ {} DPI）", format_fixed(current.width_in, 2),
                       format_fixed(current.height_in, 2), format_shortest(current.dpi));
}

std::vector<FileFilter> get_available_filetypes() {
    // The engine writes all three formats in every build.
    return {{"PNG画像", "*.png"}, {"SVG", "*.svg"}, {"PDF", "*.pdf"}};
}

PreviewParams _get_save_image_params(const ImageExportSettings& settings, const FigureSize& current) {
    PreviewParams params;
    // An empty size_in tells the preview to use the on-screen size.
    if (settings.save_use_current_size_var.get()) return params;
    const auto width = parse_float(settings.save_width_var.get());
    const auto height = parse_float(settings.save_height_var.get());
    if (!width || !height) {
        // Unreadable width or height falls back to the on-screen size without a warning.
        params.size_in = std::pair{current.width_in, current.height_in};
        return params;
    }
    // The unit is lowercased and an empty one means px, so "PX" or "" both count as pixels.
    // Example: 800 × 600 px becomes 8 × 6 in at 100 dpi.
    std::string unit = lower(settings.save_units_var.get());
    if (unit.empty()) unit = "px";
    // Shown at 100 dpi whatever the resolution asked for: pixels come out one to one.
    params.size_in = _convert_to_inches(*width, *height, unit, params.dpi);
    return params;
}

double preview_visual_scale(const ImageExportSettings& settings, const SaveImageOptions& options,
                            const PreviewParams& params, const FigureSize& current) {
    if (settings.save_units_var.get() != "px" || !options.keep_visual_text_scale || !params.size_in) return 1.0;
    return visual_scale_factor(params.size_in->first, params.size_in->second, current.width_in, current.height_in);
}

std::string preview_title(const PreviewParams& params) {
    // The dpi is truncated toward zero for display.
    const auto dpi = static_cast<long long>(params.dpi);
    if (!params.size_in) return fmt::format("画像保存プレビュー（現在サイズ, {} dpi）", dpi);
    // Inches times 100 are the pixels at the preview's 100 dpi: 8 in shows as 800.
    return fmt::format("画像保存プレビュー ({}×{} px, {} dpi)", static_cast<long long>(params.size_in->first * 100),
                       static_cast<long long>(params.size_in->second * 100), dpi);
}

bool ImageExportController::save(const SaveImageOptions& options, const FigureSize& current, const Writer& write) {
    FileDialogOptions dialog;
    dialog.title = "画像として保存";
    dialog.default_extension = ".png";
    dialog.filters = get_available_filetypes();
    // The path is asked for before the inputs are checked; a cancel returns false with no message.
    const std::optional<std::string> path = ctx_.ui.save_file(dialog);
    if (!path) return false;

    // A warning returns false, so the dialog stays open for the user to correct the inputs.
    const auto planned = make_export_plan(ctx_.state.save_image, options, current);
    if (const auto* warning = std::get_if<InputWarning>(&planned)) {
        ctx_.ui.show_warning(warning->title, warning->text);
        return false;
    }
    try {
        write(std::get<ExportPlan>(planned), *path);
    } catch (const std::exception& e) {
        log::exception("image save failed", e);
        ctx_.ui.show_error("保存エラー", std::string("保存に失敗しました。\n") + e.what());
        // Returning true closes the dialog after a failed write too; the viewer and the success
        // message are skipped.
        return true;
    }
    // A viewer that cannot be opened is only logged; the success message is still shown.
    if (ctx_.state.save_image.save_open_after_var.get() && !ctx_.ui.open_in_viewer(*path))
        log::warning("画像を開けませんでした: no application accepted " + *path);
    ctx_.ui.show_info("保存完了", "保存しました:\n" + *path);
    return true;
}

}  // namespace quorvex::image_export
