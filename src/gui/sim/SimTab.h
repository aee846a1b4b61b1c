#pragma once
// The Sim tab ("シム"): the CV inputs, the mechanism parameter panel (rebuilt whenever the
// mechanism changes), the CV outputs, the concentration profiles and the chronoamperometry
// group, one below the other on one scrolling page.

#include <QWidget>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/app/AppContext.h"
#include "core/sim/ui/SimController.h"
#include "gui/app/Theme.h"

class QGridLayout;
class QGroupBox;
class QPushButton;

namespace quorvex::gui {

class QtJobRunner;

class SimTab : public QWidget {
    Q_OBJECT
public:
    SimTab(AppContext& ctx, sim::SimController& sim, QWidget* parent = nullptr);
    ~SimTab() override;

    // The button with this text, for tests.
    QPushButton* button(const QString& text) const;
    QGroupBox* panel() const { return panel_; }
    QtJobRunner* runner() const { return runner_; }

    // One labelled entry of a row: the label, the setting, the width in characters.
    struct Field {
        const char* label;
        Var<std::string>* var;
        int width;
    };

private:
    QWidget* build_cv_group();
    QWidget* build_panel_group();
    QWidget* build_output_group();
    QWidget* build_profile_group();
    QWidget* build_chrono_group();
    QWidget* build_chrono_buttons(QWidget* parent);
    void _rebuild_cv_params();
    // Label and entry pairs from column 0 of a grid row.
    void add_fields(QGridLayout* grid, int row, std::initializer_list<Field> fields, QWidget* parent);
    QPushButton* run_button(QWidget* parent, const char* text, ButtonStyle style, std::function<void()> action);

    AppContext& ctx_;
    sim::SimController& sim_;
    QtJobRunner* runner_ = nullptr;
    QGroupBox* panel_ = nullptr;
    std::vector<QPushButton*> run_buttons_;
};

}  // namespace quorvex::gui
