#pragma once
// What the drawing commands (plot, render) make of the drawn graph: an image file written as
// the save-image dialog writes it, and/or a JSON description of the figure on standard output.

#include <QGuiApplication>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "plot/HeadlessApp.h"

namespace quorvex::cli {

// The offscreen Qt application drawing needs (fonts, painting), unless a platform is chosen.
std::unique_ptr<QGuiApplication> start_headless_qt();

// Usage text and option names of -o, --describe and the image-export options.
std::string figure_outputs_usage();
std::vector<std::string> with_figure_output_options(std::vector<std::string> own);
std::vector<std::string> with_figure_output_switches(std::vector<std::string> own);

struct FigureOutputs {
    std::optional<std::string> out;  // .png, .svg or .pdf
    bool describe = false;
};
// Throws UsageError when neither -o nor --describe is given, OUT has another extension or an
// image-export option is malformed.
FigureOutputs figure_outputs(const Args& args, const std::string& command);

// Describes the drawn figure, then saves it with the image-export settings in `app`'s state
// overridden by the command line, and prints the description. Returns the exit status: 0, or
// 3 with the drawing's status on standard error when no series could be drawn.
int write_figure_outputs(const FigureOutputs& outputs, const Args& args, plot::HeadlessApp& app);

}  // namespace quorvex::cli
