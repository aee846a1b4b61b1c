#pragma once
// "読込デフォルト設定": encoding, separator and header rows used when files are added, or
// "自動推定" for the header-row count estimated from each file.

#include <QDialog>

#include "core/app/AppState.h"

namespace quorvex::gui {

class ReadDefaultsDialog : public QDialog {
    Q_OBJECT
public:
    ReadDefaultsDialog(ReadDefaults& defaults, QWidget* parent);
};

}  // namespace quorvex::gui
