#pragma once
// The header-row estimate of the chosen file beside the header-row count: "推定: N 行" and
// the button "推定値で再読込", shown only while there is an estimate to offer.

class QWidget;

namespace quorvex {
class FilesController;
struct FilesPanel;
}  // namespace quorvex

namespace quorvex::gui {

QWidget* make_header_estimate_row(QWidget* parent, FilesPanel& panel, FilesController& files);

}  // namespace quorvex::gui
