// The note's formatting buttons.
#include "ui/richtext/NoteFormatBar.h"

#include "ui/widgets/ChooserDialogs.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

namespace almanest {

// Connects a row of buttons with a text edit in both directions. A click changes the format of the
// selection or of the text typed next, and a change of cursor or character format in the edit sets
// the buttons to match. Setting a button from code emits the same toggled signal as a click, so
// showing_ is raised during that update to keep it from writing back into the note. The order of
// the AddButton calls is the order of the buttons on screen.
TNoteFormatBar::TNoteFormatBar(QTextEdit& note, QWidget* parent)
    : QWidget(parent), note_(note), bold_(AddButton(QStringLiteral("B"), "btnTextFormatBold", true)),
      italic_(AddButton(QStringLiteral("I"), "btnTextFormatItalic", true)),
      underline_(AddButton(QStringLiteral("U"), "btnTextFormatUnderLine", true)),
      bullets_(AddButton(QStringLiteral("•"), "btnTextFormatItemSymbol", true))
{
    QToolButton* font = AddButton(QStringLiteral("字体"), "btnTextFormatFont", false);
    alignLeft_ = AddButton(QStringLiteral("左"), "btnTextFormatAlignLeft", true);
    alignCenter_ = AddButton(QStringLiteral("中"), "btnTextFormatAlignCenter", true);
    alignRight_ = AddButton(QStringLiteral("右"), "btnTextFormatAlignRight", true);
    // A button group is exclusive by default, so checking one alignment releases the other two.
    auto* alignment = new QButtonGroup(this);
    alignment->addButton(alignLeft_);
    alignment->addButton(alignCenter_);
    alignment->addButton(alignRight_);
    alignLeft_->setChecked(true);
    // The cast holds because AddButton is what creates the layout, and it creates a QHBoxLayout.
    // The stretch takes the spare width, so the buttons stay together at one end.
    static_cast<QHBoxLayout*>(layout())->addStretch();

    connect(bold_, &QToolButton::toggled, this, [this](bool on) {
        if (!showing_)
            note_.setFontWeight(on ? QFont::Bold : QFont::Normal);
    });
    connect(italic_, &QToolButton::toggled, this, [this](bool on) {
        if (!showing_)
            note_.setFontItalic(on);
    });
    connect(underline_, &QToolButton::toggled, this, [this](bool on) {
        if (!showing_)
            note_.setFontUnderline(on);
    });
    connect(bullets_, &QToolButton::toggled, this, [this](bool on) {
        if (showing_)
            return;
        // textCursor returns a copy, but its edits go straight into the document, so it need not
        // be set back.
        QTextCursor cursor = note_.textCursor();
        if (on) {
            cursor.createList(QTextListFormat::ListDisc);
        } else if (QTextList* list = cursor.currentList()) {
            list->remove(cursor.block());
            // Taken after the removal, which itself changes the block's format; the indent is then
            // cleared so the paragraph does not stay indented like a list item.
            QTextBlockFormat plain = cursor.blockFormat();
            plain.setIndent(0);
            cursor.setBlockFormat(plain);
        }
    });
    const std::pair<QToolButton*, Qt::Alignment> alignments[] = {
        {alignLeft_, Qt::AlignLeft}, {alignCenter_, Qt::AlignHCenter}, {alignRight_, Qt::AlignRight}};
    for (const auto& [button, align] : alignments) {
        // Uses clicked rather than toggled, because toggled would also fire for the button that
        // the group releases.
        connect(button, &QToolButton::clicked, this, [this, align = align] {
            if (!showing_)
                note_.setAlignment(align);
        });
    }
    connect(font, &QToolButton::clicked, this, &TNoteFormatBar::ChooseFont);
    connect(&note_, &QTextEdit::currentCharFormatChanged, this, &TNoteFormatBar::ShowSelectionFormat);
    // Needed besides the signal above: moving to a paragraph with the same character format can
    // still change the alignment or the bullets.
    connect(&note_, &QTextEdit::cursorPositionChanged, this, &TNoteFormatBar::ShowSelectionFormat);
}

QToolButton* TNoteFormatBar::AddButton(const QString& text, const char* name, bool checkable)
{
    // The first calls come from the constructor's member initialisers, before its body runs, so
    // the layout is made here on demand.
    if (layout() == nullptr) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
    }
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    layout()->addWidget(button);
    return button;
}

void TNoteFormatBar::ShowSelectionFormat()
{
    showing_ = true;
    const QTextCursor cursor = note_.textCursor();
    const QTextCharFormat format = cursor.charFormat();
    // Weights between normal and bold show as not bold.
    bold_->setChecked(format.fontWeight() >= QFont::Bold);
    italic_->setChecked(format.fontItalic());
    underline_->setChecked(format.fontUnderline());
    bullets_->setChecked(cursor.currentList() != nullptr);
    // Anything neither centred nor right, justified text included, shows as left.
    const Qt::Alignment align = cursor.blockFormat().alignment();
    (align & Qt::AlignHCenter ? alignCenter_
     : align & Qt::AlignRight ? alignRight_
                              : alignLeft_)
        ->setChecked(true);
    showing_ = false;
}

void TNoteFormatBar::ChooseFont()
{
    // The qualified name is needed because the member function hides the free function of the same
    // name. Without a chosen font the note keeps its own.
    if (const std::optional<QFont> font = almanest::ChooseFont(note_.currentFont(), this))
        note_.setCurrentFont(*font);
    note_.setFocus();
}

} // namespace almanest
