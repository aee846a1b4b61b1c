#pragma once
// "列選択（解析ファイル）": which of a record's unfiltered columns the analysis list keeps.

#include <QDialog>
#include <optional>
#include <vector>

#include "core/analysis/AnalysisController.h"

class QListWidget;

namespace quorvex::gui {

class ColumnFilterDialog : public QDialog {
    Q_OBJECT
public:
    ColumnFilterDialog(const analysis::ColumnFilterRequest& request, analysis::AnalysisController& an,
                       QWidget* parent = nullptr);

    QListWidget* columns() const { return list_; }
    // The chosen positions among the unfiltered headers, in their order.
    std::vector<std::size_t> chosen() const;

    // Runs the dialog modally: the kept positions on OK, nothing on Cancel.
    static std::optional<std::vector<std::size_t>> ask(const analysis::ColumnFilterRequest& request,
                                                       analysis::AnalysisController& an, QWidget* parent);

private:
    analysis::AnalysisController& an_;
    QListWidget* list_ = nullptr;
};

}  // namespace quorvex::gui
