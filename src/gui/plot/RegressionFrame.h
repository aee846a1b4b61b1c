#pragma once
// "回帰（最小二乗）" in the Style tab: the regression settings and the fit report area.

#include <QGroupBox>
#include <string>

#include "core/app/AppContext.h"

class QPlainTextEdit;
class QSpinBox;

namespace quorvex::gui {

class RegressionFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit RegressionFrame(AppContext& ctx, QWidget* parent = nullptr);

    // Replaces the whole report text; the area stays editable.
    void _update_fit_report_text(const std::string& text);
    QPlainTextEdit* report() const { return txt_fit_report_; }
    QSpinBox* degree_spin() const { return fit_deg_spin_; }

private:
    QPlainTextEdit* txt_fit_report_ = nullptr;
    QSpinBox* fit_deg_spin_ = nullptr;
};

}  // namespace quorvex::gui
