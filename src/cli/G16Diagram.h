#pragma once
// The MO level diagram of `quorvex-cli g16 --mo-diagram` is drawn by the plotting layers,
// which a core-only build leaves out: that part registers its writer here when it is built.

#include <string>

#include "core/appendix/G16MoDiagram.h"

namespace quorvex::cli {

// Draws the diagram and saves it (PNG, SVG or PDF by the path's extension); throws
// OutputError when the file cannot be written.
using G16DiagramWriter = void (*)(const appendix::MoDiagram& diagram, const std::string& path);

// The registered writer, or null in a build without the plotting layers.
G16DiagramWriter& g16_diagram_writer();

struct G16DiagramWriterRegistration {
    explicit G16DiagramWriterRegistration(G16DiagramWriter writer) { g16_diagram_writer() = writer; }
};

}  // namespace quorvex::cli
