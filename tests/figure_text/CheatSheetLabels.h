#pragma once

#include <QStringList>

#include "core/appendix/LabelCheatSheet.h"

namespace quorvex::testing {

// The Notes tab's ready-made axis labels: each must lay out as intended.
inline QStringList cheat_sheet_labels() {
    QStringList out;
    for (const auto label : appendix::kLabelCheatSheet)
        out << QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    return out;
}

}  // namespace quorvex::testing
