#pragma once
// The Appendix tab ("付録"): the molecular-weight calculator with its growing result area,
// and below it the Gaussian 16 extraction frame, shown only after the access word.

#include <QWidget>

#include "core/app/AppContext.h"
#include "core/appendix/AppendixController.h"

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorvex::gui {

class AppendixTab : public QWidget {
    Q_OBJECT
public:
    AppendixTab(AppContext& ctx, appendix::AppendixController& controller, QWidget* parent = nullptr);

    // The button with this text, for tests.
    QPushButton* button(const QString& text) const;
    QLineEdit* formula_entry() const { return formula_; }
    QPlainTextEdit* result_area() const { return result_; }
    QPlainTextEdit* preview_area() const { return preview_; }
    QGroupBox* g16_frame() const { return g16_frame_; }

private:
    QGroupBox* build_calculator();
    QGroupBox* build_result();
    QGroupBox* build_g16_frame();
    QLayout* build_g16_rows(QWidget* frame);
    // Runs an extraction; one that may take a while runs off the UI thread behind a progress
    // dialog that keeps the window from taking other commands meanwhile.
    appendix::G16Extraction run_extraction(const appendix::G16Request& request, bool with_counts);

    AppContext& ctx_;
    appendix::AppendixController& controller_;
    QLineEdit* formula_ = nullptr;
    QPlainTextEdit* result_ = nullptr;
    QPlainTextEdit* preview_ = nullptr;
    QGroupBox* g16_frame_ = nullptr;
};

// Total size of the files in bytes (files that cannot be read count as empty).
std::uintmax_t g16_total_bytes(const std::vector<std::string>& paths);

// Above this many bytes in all, an extraction runs off the UI thread with a progress dialog
// (about a third of a second of parsing).
inline constexpr std::uintmax_t kG16BackgroundBytes = 40'000'000;

}  // namespace quorvex::gui
