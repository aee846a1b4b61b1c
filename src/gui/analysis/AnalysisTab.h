#pragma once
// The Analysis tab ("解析"): the analysis list with its buttons, the preview style, the
// column pickers, one group per transform, and the output with the preview text.

#include <QWidget>
#include <span>
#include <string_view>

#include "core/analysis/AnalysisController.h"

class QComboBox;
class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quorvex::gui {

class AnalysisTab : public QWidget {
    Q_OBJECT
public:
    AnalysisTab(AppContext& ctx, analysis::AnalysisController& an, QWidget* parent = nullptr);

    QListWidget* files_list() const { return files_list_; }
    QComboBox* x_combo() const { return x_combo_; }
    QComboBox* y_combo() const { return y_combo_; }
    QPlainTextEdit* preview_text() const { return preview_text_; }
    // The button with this text inside the group with this title ("" for any), for tests.
    QPushButton* button(const QString& text, const QString& group = {}) const;
    // The group box with this title, or null.
    QGroupBox* group(const QString& title) const;

    // A group of one transform: its title and the builder of its controls. Groups whose
    // transform is not part of the program yet have no builder and take no room.
    struct TransformGroup {
        const char* title;
        void (AnalysisTab::*build)(QGroupBox* box);
    };
    static const TransformGroup kTransformGroups[8];

private:
    QWidget* build_top_rows();
    QWidget* build_style_group();
    QWidget* build_columns_group();
    QWidget* build_output_group();
    void build_integral(QGroupBox* box);
    void build_derivative(QGroupBox* box);
    void build_linear(QGroupBox* box);
    void build_cross(QGroupBox* box);
    void build_expr(QGroupBox* box);
    void build_lowpass(QGroupBox* box);
    void build_segdiv(QGroupBox* box);
    void build_clip(QGroupBox* box);
    // The file-A ('A') or file-B ('B') picker of the cross-file group.
    QComboBox* file_picker(QWidget* parent, char which, Var<int>& index);
    // A read-only picker offering the entries, bound to the setting.
    QComboBox* picker(QWidget* parent, std::span<const std::string_view> entries, Var<std::string>& var);
    // A read-only picker offering the names held by `items`, bound to the setting.
    QComboBox* column_picker(QWidget* parent, Var<std::vector<std::string>>& items, Var<std::string>& var);
    // Moves the page's scroll bar to this fraction of its range.
    void scroll_page_to(double fraction);
    void install_preview_wheel();

    AppContext& ctx_;
    analysis::AnalysisController& an_;
    QListWidget* files_list_ = nullptr;
    QComboBox* x_combo_ = nullptr;
    QComboBox* y_combo_ = nullptr;
    QPlainTextEdit* preview_text_ = nullptr;
};

}  // namespace quorvex::gui
