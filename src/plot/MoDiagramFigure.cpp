/*
 * Draws an MO level diagram on a figure and opens it in a window of its own. For each column,
 * draw_mo_diagram draws every level as one blue line broken by NaN, and the first `occupied`
 * levels again as a red line above it, with a dash width taken from the file count. It then pins
 * the x range and ticks to the diagram's named positions and adds labels, dotted grids, a title
 * and a frameless legend. open_mo_diagram opens the window, draws into its figure when the window
 * has one, and returns the window's id either way.
 */
#include "plot/MoDiagramFigure.h"

#include <cmath>
#include <map>

#include "figure/Axes.h"
#include "figure/Formatter.h"
#include "figure/Locator.h"

namespace quorvex::plot {
namespace {

// Tick labels named per position ("α" at 1, "β" at 2).
class NamedTickFormatter : public figure::Formatter {
public:
    explicit NamedTickFormatter(std::map<double, QString> names) : names_(std::move(names)) {}
    // The lookup is an exact match on the double key, and any tick position that is not a key gets
    // an empty label; the formatter ignores the two view-limit arguments.
    figure::TickLabels format(std::span<const double> ticks, double, double) const override {
        figure::TickLabels out;
        for (const double t : ticks) {
            const auto it = names_.find(t);
            out.labels.push_back(it == names_.end() ? QString() : it->second);
        }
        return out;
    }

private:
    std::map<double, QString> names_;
};

// Width of one dash in data units: a file alone gets a broad dash; several files sit side
// by side, each dash a little narrower than the spacing so that neighbours stay apart.
double dash_width(std::size_t files) {
    // For example, one file gives dashes 0.3 wide, and three files give dashes 0.85 ×
    // kMoFileSpacing wide, centred on each column's x.
    return files <= 1 ? 0.3 : appendix::kMoFileSpacing * 0.85;
}

// The levels as one line broken by NaN between the dashes.
figure::Line& dashes(figure::Axes& ax, double x, std::span<const double> levels, double width, const QColor& color,
                     double zorder, const QString& label) {
    std::vector<double> xs, ys;
    for (const double e : levels) {
        // Each level adds three points (left end, right end, NaN), so n levels make 3n points in a
        // single artist, and the NaN keeps neighbouring dashes from being joined.
        xs.insert(xs.end(), {x - width / 2, x + width / 2, std::nan("")});
        ys.insert(ys.end(), {e, e, std::nan("")});
    }
    figure::LineProps props;
    props.color = color;
    props.width_pt = 2.0;
    figure::Line& line = ax.plot(std::move(xs), std::move(ys), props, label);
    // The red occupied line gets zorder 5 and the blue line zorder 2, so an occupied level shows
    // red where the two dashes lie on top of each other.
    line.zorder = zorder;
    return line;
}

}  // namespace

void draw_mo_diagram(figure::Figure& figure, const appendix::MoDiagram& d) {
    figure::Axes& ax = figure.add_axes();
    ax.clear();
    const double width = dash_width(d.files);
    bool labelled = false;
    for (const appendix::MoDiagramColumn& c : d.columns) {
        // Only the first column names the two kinds in the legend.
        dashes(ax, c.x, c.levels_ev, width, QColor("blue"), 2, labelled ? QString() : QString("All"));
        // c.occupied must not exceed the number of levels, because span::first takes that many
        // from the front.
        dashes(ax, c.x, std::span(c.levels_ev).first(c.occupied), width, QColor("red"), 5,
               labelled ? QString() : QString("Occupied"));
        labelled = true;
    }
    figure::Axis& x = ax.xaxis();
    // With autoscale off, the range stays 0 to x_max whatever the dashes span.
    x.set_autoscale(false);
    x.set_limits(0.0, d.x_max);
    std::vector<double> positions;
    std::map<double, QString> names;
    for (const auto& [pos, name] : d.ticks) {
        positions.push_back(pos);
        names[pos] = QString::fromStdString(name);
    }
    x.set_major_locator(std::make_shared<figure::FixedLocator>(positions));
    // No minor ticks, so only the named positions carry ticks and labels.
    x.set_minor_locator(std::make_shared<figure::NullLocator>());
    x.set_major_formatter(std::make_shared<NamedTickFormatter>(std::move(names)));
    x.label.text = "Spin";
    ax.yaxis().label.text = "エネルギー / eV";
    for (figure::Axis* axis : {&ax.xaxis(), &ax.yaxis()}) {
        axis->major_grid.visible = true;
        axis->major_grid.style = figure::LineStyle::Dotted;
        axis->major_grid.alpha = 0.3;
    }
    ax.title.text = "MO Diagram (Kelvara style)";
    figure::LegendParams params;
    params.loc = figure::LegendLoc::Best;
    params.frame_on = false;
    // With no columns there are no entries, and no legend is set.
    if (auto entries = ax.legend_entries(); !entries.empty()) ax.set_legend(figure::Legend(std::move(entries), params));
    figure.auto_layout = true;
}

FigureWindows::Id open_mo_diagram(FigureWindows& windows, const appendix::MoDiagram& diagram) {
    const FigureWindows::Id id = windows.open("MO Diagram (Kelvara style)", kMoDiagramWidth, kMoDiagramHeight);
    // When the window gives no figure, nothing is drawn, but the id is still returned.
    if (figure::Figure* f = windows.figure(id)) {
        draw_mo_diagram(*f, diagram);
        windows.draw(id);
    }
    return id;
}

}  // namespace quorvex::plot
