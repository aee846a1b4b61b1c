// The figure of `quorvex-cli g16 --mo-diagram`: the MO level diagram at the size of a
// separate figure window, saved by the image exporter.

#include <QGuiApplication>

#include "cli/G16Diagram.h"
#include "cli/Output.h"
#include "core/base/Error.h"
#include "figure/Export.h"
#include "plot/MoDiagramFigure.h"

namespace quorvex::cli {
namespace {

void write_mo_diagram(const appendix::MoDiagram& diagram, const std::string& path) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "quorvex-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication qt_app(argc, argv);
    figure::Figure figure(plot::kMoDiagramWidth, plot::kMoDiagramHeight, 100.0);
    plot::draw_mo_diagram(figure, diagram);
    try {
        figure::save_figure(figure, QString::fromStdString(path));
    } catch (const Error& e) {
        throw OutputError(std::string("保存に失敗しました。\n") + e.what());
    }
}

const G16DiagramWriterRegistration registration{write_mo_diagram};

}  // namespace
}  // namespace quorvex::cli
