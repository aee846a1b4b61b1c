#include "gui/appendix/NotesTab.h"

#include <QGroupBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/app/AppState.h"
#include "core/appendix/NotesTexts.h"
#include "gui/app/Bind.h"
#include "gui/app/Widgets.h"

namespace quorvex::gui {
namespace {

// Space above each line, between the wrapped parts of a line, and below each line, in pixels.
constexpr int kSpaceAbove = 2, kSpaceWrapped = 1, kSpaceBelow = 3;

// A text area that asks for MEMO_TEXT_WIDTH characters and `lines` lines but gives up width
// to a narrow pane, wrapping at any character.
class MemoArea : public QTextEdit {
public:
    MemoArea(int lines, QWidget* parent) : QTextEdit(parent), lines_(lines) {
        setAcceptRichText(false);
        setLineWrapMode(QTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAnywhere);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        apply_small_font(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        connect(document(), &QTextDocument::contentsChanged, this, [this] { space_lines(); });
    }
    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        const int line = fm.lineSpacing() + kSpaceAbove + kSpaceBelow;
        const int frame = 2 * frameWidth() + 2 * static_cast<int>(document()->documentMargin());
        return {
            fm.horizontalAdvance(QLatin1Char('0')) * MEMO_TEXT_WIDTH + frame + verticalScrollBar()->sizeHint().width(),
            line * lines_ + frame};
    }
    QSize minimumSizeHint() const override { return {80, sizeHint().height()}; }

private:
    // Block margins give the space above and below each line; the line height adds the
    // space between wrapped parts. Applied to blocks that lack it, so typing stays cheap.
    void space_lines() {
        if (spacing_) return;
        spacing_ = true;
        QTextCursor cursor(document());
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
            QTextBlockFormat f = b.blockFormat();
            if (f.topMargin() == kSpaceAbove && f.bottomMargin() == kSpaceBelow) continue;
            f.setTopMargin(kSpaceAbove);
            f.setBottomMargin(kSpaceBelow);
            f.setLineHeight(kSpaceWrapped, QTextBlockFormat::LineDistanceHeight);
            cursor.setPosition(b.position());
            cursor.setBlockFormat(f);
        }
        spacing_ = false;
    }

    int lines_;
    bool spacing_ = false;
};

}  // namespace

NotesTab::NotesTab(appendix::NotesSettings& notes, QWidget* parent) : QWidget(parent) {
    setObjectName("Page");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    const QString tips = QString::fromStdString(appendix::notes_tips_text(kAppVersion));
    const QString labels = QString::fromStdString(appendix::notes_cheat_sheet_text());
    txt_tips_ = add_area("ちょっとしたコツ・バージョン情報", 10, &tips, 0);
    txt_commonlabels_ = add_area("よく使うラベル・関数（コピーしてお使いください）", 10, &labels, 0);
    txt_usermemo_ = add_area("使用者のメモ（プロット保存のJSONに一緒に保存されます）", 7, nullptr, 1);
    bind_memo(notes.user_memo_var);
}

QTextEdit* NotesTab::add_area(const char* title, int lines, const QString* fixed_text, int stretch) {
    auto* group = new QGroupBox(title, this);
    auto* v = new QVBoxLayout(group);
    auto* area = new MemoArea(lines, group);
    if (fixed_text) {
        area->setPlainText(*fixed_text);
        // Read-only, but the text can still be selected and copied.
        area->setReadOnly(true);
        area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    v->addWidget(area);
    static_cast<QVBoxLayout*>(layout())->addWidget(group, stretch);
    return area;
}

// The memo's whole text is the setting; a project load replaces the text.
void NotesTab::bind_memo(Var<std::string>& memo) {
    QTextEdit* area = txt_usermemo_;
    follow(area, memo, [area](const std::string& text) {
        const QString shown = QString::fromStdString(text);
        if (area->toPlainText() != shown) area->setPlainText(shown);
    });
    connect(area, &QTextEdit::textChanged, area, [area, &memo] {
        const std::string text = area->toPlainText().toStdString();
        if (text != memo.get()) memo.set(text);
    });
}

}  // namespace quorvex::gui
