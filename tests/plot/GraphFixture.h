#pragma once
// A headless graph over AppState, as the main window has it: the Files operations, the
// composer and its appearance updates, answering dialogs through the scripted fake.

#include <gtest/gtest.h>

#include "core/data/FilesController.h"
#include "core/data/Reader.h"
#include "figure/Artist.h"
#include "plot/PlotComposer.h"
#include "support/FakeUiServices.h"

namespace quorvex::plot::testing {

inline Dataset dataset(const std::string& path, const std::string& text, std::string x, std::vector<std::string> ys) {
    Dataset ds = parse_data_text(text, "auto", 1);
    ds.path = path;
    ds.x_name = std::move(x);
    ds.y_names = std::move(ys);
    return ds;
}

template <typename T>
std::vector<const T*> artists_of(const figure::Axes* axes) {
    std::vector<const T*> out;
    if (!axes) return out;
    for (const auto& a : axes->artists())
        if (const auto* t = dynamic_cast<const T*>(a.get())) out.push_back(t);
    return out;
}

class GraphFixture : public ::testing::Test {
protected:
    GraphFixture() { ctx.hooks.plot = [this] { composer.plot(); }; }

    AppState state;
    quorvex::testing::FakeUiServices ui;
    AppContext ctx{state, ui, {}};
    figure::Figure fig{8.8, 5.6, 100};
    PlotView view{fig};
    AxesUpdater axes{ctx, view};
    PlotComposer composer{ctx, view, axes};
    FilesController files{ctx};

    std::vector<QString> labels(const figure::Axes* a) {
        std::vector<QString> out;
        for (const auto* line : artists_of<figure::Line>(a)) out.push_back(line->label);
        return out;
    }
};

}  // namespace quorvex::plot::testing
