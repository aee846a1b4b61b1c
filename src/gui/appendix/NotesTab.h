#pragma once
// The Notes tab ("メモ"): the tips with the version, the label and function cheat sheet, and
// the user's memo, which project files carry.

#include <QWidget>

#include "core/appendix/NotesSettings.h"

class QTextEdit;

namespace quorvex::gui {

// Width of the three text areas in characters.
inline constexpr int MEMO_TEXT_WIDTH = 72;

class NotesTab : public QWidget {
    Q_OBJECT
public:
    NotesTab(appendix::NotesSettings& notes, QWidget* parent = nullptr);

    QTextEdit* txt_tips() const { return txt_tips_; }
    QTextEdit* txt_commonlabels() const { return txt_commonlabels_; }
    QTextEdit* txt_usermemo() const { return txt_usermemo_; }

private:
    // A group with one text area `lines` high; fixed text makes the area read-only.
    QTextEdit* add_area(const char* title, int lines, const QString* fixed_text, int stretch);
    void bind_memo(Var<std::string>& memo);

    QTextEdit* txt_tips_ = nullptr;
    QTextEdit* txt_commonlabels_ = nullptr;
    QTextEdit* txt_usermemo_ = nullptr;
};

}  // namespace quorvex::gui
