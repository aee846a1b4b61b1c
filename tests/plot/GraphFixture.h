/*
 * Supplies the shared harness for the plot tests. dataset() parses CSV text and fixes the path and
 * the X and Y columns, artists_of() filters an axes' artists by type, and GraphFixture owns the
 * state, the fake UI, the manual scheduler and the headless windows, builds AppComponents from
 * them and exposes references to its parts.
 */
#pragma once
// The whole application headless, built from the composition root as the main window builds
// it, answering dialogs through the scripted fake.

#include <gtest/gtest.h>

#include "core/app/ManualScheduler.h"
#include "core/data/Reader.h"
#include "figure/Artist.h"
#include "plot/AppComponents.h"
#include "plot/HeadlessFigureWindows.h"
#include "support/FakeUiServices.h"

namespace quorvex::plot::testing {

// Parses the text the way a file read does, then sets the path and the chosen columns. The path is
// only a label here: nothing is read from disk.
inline Dataset dataset(const std::string& path, const std::string& text, std::string x, std::vector<std::string> ys) {
    Dataset ds = parse_data_text(text, "auto", 1);
    ds.path = path;
    ds.x_name = std::move(x);
    ds.y_names = std::move(ys);
    return ds;
}

// Keeps the drawing order. A null axes, such as a missing twin, gives an empty list.
template <typename T>
std::vector<const T*> artists_of(const figure::Axes* axes) {
    std::vector<const T*> out;
    if (!axes) return out;
    for (const auto& a : axes->artists())
        if (const auto* t = dynamic_cast<const T*>(a.get())) out.push_back(t);
    return out;
}

// Members are initialised in declaration order, so state and the three fakes must come before app,
// which binds to them, and the references must come after app.
class GraphFixture : public ::testing::Test {
protected:
    AppState state;
    quorvex::testing::FakeUiServices ui;
    ManualScheduler scheduler;
    HeadlessFigureWindows windows;
    AppComponents app{state, {ui, scheduler, windows}};
    AppContext& ctx = app.ctx;
    figure::Figure& fig = app.figure;
    PlotView& view = app.view;
    AxesUpdater& axes = app.axes;
    PlotComposer& composer = app.composer;
    FilesController& files = app.files;

    // Collects the labels of every Line on the axes, in drawing order.
    std::vector<QString> labels(const figure::Axes* a) {
        std::vector<QString> out;
        for (const auto* line : artists_of<figure::Line>(a)) out.push_back(line->label);
        return out;
    }
};

}  // namespace quorvex::plot::testing
