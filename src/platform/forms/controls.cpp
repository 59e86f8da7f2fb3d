/*
 * Implements the windows' controls over Qt widgets, with each constructor connecting Qt's signals
 * to the fire functions of ControlEvents. A property set by code therefore often raises the same
 * hook as a user's action; where it must not, signals are blocked or the value is set before the
 * connection is made. Text boxes and editable combo boxes share one validator, LineText, which
 * normalizes and limits what is typed but lets text set by code through. Picture boxes collect
 * drawing in an image of their own and paint it over the picture. The date picker keeps wall-clock
 * values in an editor set to UTC and translates VB formats, as the masked box translates VB masks.
 */
#include "platform/forms/controls.h"

#include "platform/database/told_wait.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/vb/characters.h"
#include "platform/vb/wall_clock.h"

#include <QDateTimeEdit>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace platform {

// An empty path gives a null pixmap, which the SetPicture functions below take as no picture.
QPixmap LoadPicture(const QString &path)
{
    if (path.isEmpty()) return QPixmap();
    // Existence is tested before reading, because the null image of a failed read would not tell a
    // missing file (53) from one that cannot be decoded (481).
    if (!QFileInfo::exists(path)) throw PictureError(53, QStringLiteral("File not found: ") + path);
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) throw PictureError(481, QStringLiteral("Invalid picture: ") + path);
    return QPixmap::fromImage(image);
}

// Gives the caption as shown: a single ampersand disappears and a doubled one becomes one. "Save
// && E&xit" gives "Save & Exit", and an ampersand at the very end is dropped.
QString StripAccessKey(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

// Returns the upper-case character after the first ampersand that is not doubled, so "Save &&
// E&xit" gives X. The loop stops one short of the end, so a trailing ampersand names no key;
// without a key the result is a null QChar, which callers test with isNull().
QChar AccessKey(const QString &caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            // Steps over the second ampersand of the pair; otherwise "&&x" would be read as the
            // access key X.
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return QChar();
}

namespace {

// Gives the horizontal part only, with unknown values falling to the left; callers add the
// vertical part.
Qt::Alignment hAlign(int alignment)
{
    switch (alignment) {
    case vbRightJustify:
        return Qt::AlignRight;
    case vbCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// Text entering a box by hand (typed, pasted, dropped, committed by an
// input method) as the servers will hold it: whole characters, brought to
// the one form a key of the keyboard gives (NFC: E and a combining acute
// become É, so that a pasted name is found by a typed one), except in a
// password box, whose text must stay what its owner chose. A lone surrogate
// is half a letter and no character: it is dropped.
QString enteringText(const QString &text, bool password)
{
    const QString whole = WithoutLoneSurrogates(text);
    return password ? whole : whole.normalized(QString::NormalizationForm_C);
}

// A line box's limit, counted in characters as the servers count them
// (QLineEdit::setMaxLength counts UTF-16 units and cuts a letter beyond the
// Basic Multilingual Plane in half): an edit that would pass it keeps the
// head of what it brings as far as whole characters fit, as QLineEdit keeps
// the head of a paste. Text set by code is not held to it; a box holding
// more than its limit so takes no more.
class LineText : public QValidator {
public:
    // The rule is a child of the edit and is freed with it. Qt validates an edit before it emits
    // textChanged, so during validate() before_ still holds the text as it stood before the edit.
    explicit LineText(QLineEdit *edit) : QValidator(edit), edit_(edit), before_(edit->text())
    {
        QObject::connect(edit, &QLineEdit::textChanged, this,
                         [this](const QString &text) { before_ = text; });
    }
    void setLimit(int limit) { limit_ = limit; }
    // Text set by code is taken as it is.
    void setByCode(QLineEdit *edit, const QString &text)
    {
        // setText() runs validate() before it returns, so the flag has to be up around that call
        // and down again afterwards, or typed text would pass unchecked too.
        byCode_ = true;
        edit->setText(text);
        byCode_ = false;
    }

    // Trims what is brought rather than refusing the edit, so the answer is always Acceptable.
    // With a limit of 5, a box holding "abcd" and "XYZ" pasted after the b, input is "abXYZcd"
    // with pos 5. Head and tail count 5 and 2, which is 2 over, so the head is cut to "abX" and
    // the box holds "abXcd" with the caret at 3.
    State validate(QString &input, int &pos) const override
    {
        if (byCode_) return Acceptable;
        const bool password = edit_->echoMode() != QLineEdit::Normal;
        // What an edit brings ends at the caret.
        QString head = enteringText(input.left(pos), password);
        const QString tail = enteringText(input.mid(pos), password);
        if (limit_ > 0) {
            // A box that code filled beyond its limit may keep its present length. With a limit of
            // 5 and 8 characters held, 8 are allowed: deleting works without cutting the rest,
            // while one more typed character is trimmed away.
            const int allowed = std::max(limit_, CharacterCount(before_));
            const int over = CharacterCount(head) + CharacterCount(tail) - allowed;
            if (over > 0) head = LeftCharacters(head, std::max(0, CharacterCount(head) - over));
        }
        input = head + tail;
        // Composing or trimming may have shortened the head, so the caret is placed anew at its
        // end.
        pos = static_cast<int>(head.size());
        return Acceptable;
    }

private:
    QLineEdit *edit_;
    QString before_;
    // 0 means no limit; validate() then only drops lone surrogates and composes characters.
    int limit_ = 0;
    bool byCode_ = false;
};

// Returns the box's rule and installs one on first use, so callers need not know whether a limit
// was ever set. Any validator of another type on the edit is replaced.
LineText *lineRule(QLineEdit *edit)
{
    auto *rule = dynamic_cast<LineText *>(const_cast<QValidator *>(edit->validator()));
    if (!rule) {
        rule = new LineText(edit);
        edit->setValidator(rule);
    }
    return rule;
}

void limitLine(QLineEdit *edit, int limit)
{
    lineRule(edit)->setLimit(limit);
}

} // namespace

// ---- TextBox ----------------------------------------------------------------

TextBox::TextBox(QWidget *parent) : Control<QWidget>(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    build();
}

// Makes the Qt editor that fits multiLine_ and gives it the settings kept in the box's own fields.
// The text is read first because deleting the old editor destroys it, and it is put back before
// the change signals are connected, so switching editors raises no Change. The connections use the
// new editor as their context and end with it.
void TextBox::build()
{
    const QString text = Text();
    delete line_;
    delete multi_;
    line_ = nullptr;
    multi_ = nullptr;
    if (multiLine_) {
        multi_ = new QPlainTextEdit(this);
        multi_->setPlainText(text);
        multi_->setReadOnly(locked_);
        // contentsChange tells which range was inserted, which textChanged does not, so
        // takeEntered can correct just the characters an edit brought.
        QObject::connect(multi_->document(), &QTextDocument::contentsChange, multi_,
                         [this](int position, int, int added) { takeEntered(position, added); });
        QObject::connect(multi_, &QPlainTextEdit::textChanged, multi_, [this] { fireChange(); });
    } else {
        line_ = new QLineEdit(this);
        line_->setText(text);
        line_->setReadOnly(locked_);
        line_->setFrame(true);
        limitLine(line_, maxLength_);
        if (!passwordChar_.isEmpty()) line_->setEchoMode(QLineEdit::Password);
        line_->setAlignment(hAlign(alignment_) | Qt::AlignVCenter);
        QObject::connect(line_, &QLineEdit::textChanged, line_, [this] { fireChange(); });
    }
    QWidget *e = editor();
    e->setGeometry(rect());
    e->show();
    // Focus given to the box goes on to the editor. Both this and the event targets still refer to
    // the deleted editor after a switch, so they are renewed on each build.
    setFocusProxy(e);
    refreshEventTargets();
}

// Exactly one of line_ and multi_ is set once build() has run.
QWidget *TextBox::editor() const
{
    return line_ ? static_cast<QWidget *>(line_) : static_cast<QWidget *>(multi_);
}

std::vector<QObject *> TextBox::eventTargets()
{
    std::vector<QObject *> out;
    if (line_) out.push_back(line_);
    if (multi_) {
        // Keys and focus arrive at the text edit itself but mouse events at its viewport, so both
        // are watched.
        out.push_back(multi_);
        out.push_back(multi_->viewport());
    }
    return out;
}

void TextBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (QWidget *e = editor()) e->setGeometry(rect());
}

QString TextBox::Text() const
{
    if (line_) return line_->text();
    if (multi_) return multi_->toPlainText();
    return QString();
}

// What a multi-line box takes of an edit, as a line box's rule
// (LineText): the characters brought, whole and in NFC, as far as the
// limit lets them in.
void TextBox::takeEntered(int position, int added)
{
    // settingText_ is up while SetText or the replacement below changes the document; without this
    // test the replacement would call this function again from within itself. An edit that only
    // removes text has nothing to correct.
    if (settingText_ || added <= 0) return;
    QTextDocument *document = multi_->document();
    QTextCursor brought(document);
    // A document's first edit is told with its closing paragraph mark.
    brought.setPosition(std::min(position, document->characterCount() - 1));
    brought.setPosition(std::min(position + added, document->characterCount() - 1), QTextCursor::KeepAnchor);
    // QTextCursor separates paragraphs with U+2029. Turning it into a newline lets the text be
    // counted and put back in the form toPlainText() gives.
    const QString text = brought.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QString kept = enteringText(text, false);
    if (maxLength_ > 0) {
        // The document already holds the new text, so its count is taken out and the normalized
        // one put in. With a limit of 10, 8 characters held and 5 pasted, this is 13 - 5 + 5 - 10
        // = 3 over, and the first 2 of the 5 are kept.
        const int over =
            CharacterCount(multi_->toPlainText()) - CharacterCount(text) + CharacterCount(kept) - maxLength_;
        if (over > 0) kept = LeftCharacters(kept, std::max(0, CharacterCount(kept) - over));
    }
    if (kept == text) return;
    // Two guards are needed: the blocker keeps the replacement from raising a Change of its own,
    // while settingText_ stops contentsChange, which comes from the document and is not blocked.
    const QSignalBlocker quiet(multi_);
    settingText_ = true;
    brought.insertText(kept);
    settingText_ = false;
}

void TextBox::SetText(const QString &text)
{
    // Typed limits do not bind code, but a multi-line box's text is cut to
    // its limit, whole characters kept.
    const QString t = maxLength_ > 0 && multiLine_ ? LeftCharacters(text, maxLength_) : text;
    // Setting the text already shown raises no Change and leaves the caret and selection where
    // they are.
    if (t == Text()) return;
    if (line_) {
        lineRule(line_)->setByCode(line_, t);
    } else {
        // The flag lets the text past takeEntered, yet multi_ still emits textChanged, so Change
        // is raised as it is for a line box.
        settingText_ = true;
        multi_->setPlainText(t);
        settingText_ = false;
    }
}

// With a selection this is its start, whichever end the caret stands at. Positions count UTF-16
// units, as Qt does, whereas MaxLength counts whole characters.
int TextBox::SelStart() const
{
    if (line_) return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    return multi_->textCursor().selectionStart();
}

// Clamps the position to the text and drops any selection, leaving a bare caret there.
void TextBox::SetSelStart(int start)
{
    start = std::clamp(start, 0, static_cast<int>(Text().size()));
    if (line_) {
        line_->deselect();
        line_->setCursorPosition(start);
    } else {
        QTextCursor c = multi_->textCursor();
        c.setPosition(start);
        multi_->setTextCursor(c);
    }
}

int TextBox::SelLength() const
{
    if (line_) return line_->selectedText().size();
    QTextCursor c = multi_->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TextBox::SetSelLength(int length)
{
    const int start = SelStart();
    // Keeps the selection within the text: with 10 units of text and the start at 7, a length of 5
    // becomes 3.
    length = std::clamp(length, 0, static_cast<int>(Text().size()) - start);
    if (line_) {
        line_->setSelection(start, length);
    } else {
        QTextCursor c = multi_->textCursor();
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        multi_->setTextCursor(c);
    }
}

QString TextBox::SelText() const
{
    if (line_) return line_->selectedText();
    return multi_->textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n'));
}

// Replaces the selection, or inserts at the caret when there is none. Unlike SetText it raises
// neither code flag, so the text is treated as typed: normalized and held to the limit.
void TextBox::SetSelText(const QString &text)
{
    if (line_)
        line_->insert(text);
    else
        multi_->textCursor().insertText(text);
}

void TextBox::SelectAll()
{
    // The start goes first, because SetSelLength measures from SelStart().
    SetSelStart(0);
    SetSelLength(static_cast<int>(Text().size()));
}

void TextBox::SetMaxLength(int length)
{
    // A negative length counts as 0, no limit. Text already in the box is not cut here; the limit
    // binds the edits that follow.
    maxLength_ = std::max(0, length);
    if (line_) limitLine(line_, maxLength_);
}

void TextBox::SetLocked(bool on)
{
    locked_ = on;
    if (line_) line_->setReadOnly(on);
    if (multi_) multi_->setReadOnly(on);
}

void TextBox::SetPasswordChar(const QString &ch)
{
    // Only the first character counts, and an empty string turns masking off. It is kept for a
    // multi-line box as well, so that build() can choose the password echo when the box becomes a
    // single line. The echo mode also tells LineText to leave the text uncomposed.
    passwordChar_ = ch.left(1);
    if (!line_) return;
    line_->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    // The style property takes the character's code as a number, so an asterisk is written as 42.
    if (!passwordChar_.isEmpty())
        line_->setStyleSheet(
            QStringLiteral("lineedit-password-character: %1").arg(passwordChar_.at(0).unicode()));
    else
        line_->setStyleSheet(QString());
}

// The two Qt editors cannot be turned into each other, so the box is rebuilt; a pointer to the old
// editor is dead afterwards.
void TextBox::SetMultiLine(bool on)
{
    if (on == multiLine_) return;
    multiLine_ = on;
    build();
}

void TextBox::SetAlignment(int alignment)
{
    alignment_ = alignment;
    // A multi-line box only remembers the value, which build() applies when it makes a line
    // editor.
    if (line_) line_->setAlignment(hAlign(alignment) | Qt::AlignVCenter);
}

// ---- Label ------------------------------------------------------------------

Label::Label(QWidget *parent) : Control<QLabel>(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without this QLabel would guess the format and could render a caption containing markup as
    // rich text.
    setTextFormat(Qt::PlainText);
}

// caption_ keeps the ampersands that the shown text loses, since updateAccessKey finds the key
// from them. UseMnemonic is read here, so it takes effect when set before the caption.
void Label::SetCaption(const QString &caption)
{
    caption_ = caption;
    setText(UseMnemonic ? StripAccessKey(caption) : caption);
    if (autoSize_) adjustSize();
    updateAccessKey();
}

// Alt and a label's access key move the focus to the control after the label
// in the tab order.
void Label::updateAccessKey()
{
    const QChar key = UseMnemonic ? AccessKey(caption_) : QChar();
    if (key.isNull()) {
        // A caption without a key must take the old shortcut away, or Alt and the former letter
        // would still move the focus.
        delete accessKey_;
        accessKey_ = nullptr;
        return;
    }
    // The shortcut is made and connected once; later captions only change its key, so one press
    // never runs several connections.
    if (!accessKey_) {
        accessKey_ = new QShortcut(this);
        accessKey_->setContext(Qt::WindowShortcut);
        QObject::connect(accessKey_, &QShortcut::activated, this, [this] {
            // Qt's focus chain is a ring, so the walk ends when it comes back to the label. The
            // ControlEvents test passes over widgets that are mere parts of a control, such as the
            // editor inside a text box, and the other tests leave out what Tab could not reach
            // now.
            for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
                if (dynamic_cast<ControlEvents *>(w) && w->window() == window() && w->isEnabled() &&
                    w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) {
                    w->setFocus(Qt::ShortcutFocusReason);
                    return;
                }
            }
        });
    }
    // Qt's key codes for letters and digits equal their upper-case character codes, which is why
    // AccessKey returns upper case: "E&xit" gives X and so Alt+X.
    accessKey_->setKey(QKeySequence(Qt::ALT | Qt::Key(key.unicode())));
}

void Label::SetAlignment(int alignment)
{
    alignment_ = alignment;
    setAlignment(hAlign(alignment) | Qt::AlignTop);
}

void Label::SetAutoSize(bool on)
{
    autoSize_ = on;
    if (on) adjustSize();
}

void Label::SetBackStyle(int style)
{
    // SetBackColor turns the same fill on, so a label meant to be transparent needs its style set
    // after its colour.
    setAutoFillBackground(style == 1);
}

void Label::SetBorderStyle(int style)
{
    setFrameStyle(style == 1 ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
}

// ---- CommandButton ----------------------------------------------------------

CommandButton::CommandButton(QWidget *parent) : Control<QPushButton>(parent)
{
    // In a dialog Qt would otherwise let a button with the focus act as the default button, beside
    // the one the form keeps.
    setAutoDefault(false);
    QObject::connect(this, &QPushButton::clicked, this, [this] { fireClick(); });
}

bool CommandButton::Default() const
{
    return ParentForm() && ParentForm()->defaultButton() == this;
}

// The form holds the one default button and Default() asks it, so making another button the
// default takes the role from this one without a call here. Switching off clears the form's entry
// only when this button holds it. Before the control is attached to a form nothing happens.
void CommandButton::SetDefault(bool on)
{
    if (!ParentForm()) return;
    if (on)
        ParentForm()->setDefaultButton(this);
    else if (Default())
        ParentForm()->setDefaultButton(nullptr);
    setDefault(on);
}

bool CommandButton::Cancel() const
{
    return ParentForm() && ParentForm()->cancelButton() == this;
}

void CommandButton::SetCancel(bool on)
{
    if (!ParentForm()) return;
    if (on)
        ParentForm()->setCancelButton(this);
    else if (Cancel())
        ParentForm()->setCancelButton(nullptr);
}

// The button holds no value: setting true runs Click as a press would, and setting false does
// nothing.
void CommandButton::SetValue(bool on)
{
    if (on) fireClick();
}

void CommandButton::SetPicture(const QPixmap &picture)
{
    setIcon(QIcon(picture));
    // Without a matching icon size Qt would shrink a larger picture to the style's usual icon
    // size.
    if (!picture.isNull()) setIconSize(picture.size());
}

// ---- CheckBox and OptionButton -----------------------------------------------

CheckBox::CheckBox(QWidget *parent) : Control<QCheckBox>(parent)
{
    // stateChanged comes for changes by code too, so SetValue raises Click when it alters the
    // state and nothing when the state stays as it was.
    QObject::connect(this, &QCheckBox::stateChanged, this, [this] { fireClick(); });
}

int CheckBox::Value() const
{
    switch (checkState()) {
    case Qt::Checked:
        return vbChecked;
    case Qt::PartiallyChecked:
        return vbGrayed;
    default:
        return vbUnchecked;
    }
}

void CheckBox::SetValue(int value)
{
    if (value == vbGrayed) setTristate(true);
    setCheckState(value == vbChecked  ? Qt::Checked
                  : value == vbGrayed ? Qt::PartiallyChecked
                                      : Qt::Unchecked);
}

namespace {

// The button an arrow key chose, held while the key moves the focus to it.
struct ArrowChoice {
    // Up only while keyPressEvent hands an arrow key to Qt; the toggled handler then records the
    // button instead of raising Click.
    bool moving = false;
    // Guarded, so that a button destroyed while the key is handled reads as null.
    QPointer<OptionButton> chosen;
};
// One record serves every option button, because the key is handled by the button being left while
// toggled comes from the one being reached.
ArrowChoice &arrowChoice()
{
    static ArrowChoice choice;
    return choice;
}

} // namespace

OptionButton::OptionButton(QWidget *parent) : Control<QRadioButton>(parent)
{
    // The button that loses the choice also emits toggled, with false, and raises nothing; one
    // change of choice gives one Click.
    QObject::connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        if (arrowChoice().moving)
            arrowChoice().chosen = this;
        else
            fireClick();
    });
    // A click on the button already chosen still raises Click.
    QObject::connect(this, &QRadioButton::clicked, this, [this] {
        if (!clickChanged_) fireClick();
        clickChanged_ = false;
    });
}

// Qt calls this before it emits clicked, so the flag tells that handler whether the click changes
// anything. On an unchosen button it is true: toggled raises Click and clicked only resets the
// flag. On a chosen one it is false, toggled stays silent and clicked raises the Click.
void OptionButton::nextCheckState()
{
    clickChanged_ = !isChecked();
    QRadioButton::nextCheckState();
}

void OptionButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    // The key checks the next button before it moves the focus there: run
    // as it checks, the Click's own SetFocus would be undone by that move.
    ArrowChoice &choice = arrowChoice();
    choice.moving = true;
    choice.chosen = nullptr;
    QRadioButton::keyPressEvent(event);
    // Lowered before Click runs; otherwise an option button chosen by the handler would only be
    // recorded and its own Click lost.
    choice.moving = false;
    // The shared record is emptied before the handler runs, so an arrow key handled from within it
    // starts afresh.
    if (QPointer<OptionButton> chosen = std::exchange(choice.chosen, nullptr)) chosen->fireClick();
}

void OptionButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    QRadioButton::mouseDoubleClickEvent(event);
    fireDblClick();
}

void OptionButton::SetValue(bool on)
{
    if (on || !isChecked()) {
        setChecked(on);
        return;
    }
    // A chosen button of a group unchecks only with its group's exclusion off.
    const bool exclusive = autoExclusive();
    // With exclusion off the group may end up with no button chosen. The former setting is put
    // back rather than simply true, in case it was off.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(exclusive);
}

// ---- Frame ------------------------------------------------------------------

Frame::Frame(QWidget *parent) : Control<QGroupBox>(parent) {}

void Frame::SetBorderStyle(int style)
{
    setFlat(style == 0);
}

// ---- ComboBox ---------------------------------------------------------------

ComboBox::ComboBox(QWidget *parent) : Control<QComboBox>(parent)
{
    SetStyle(0);
    // Otherwise Enter in an editable box would add the typed text to the list as a new item.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(12);
    QObject::connect(this, &QComboBox::currentIndexChanged, this, [this](int) { fireClick(); });
}

// Style 2 is the list without typing; the other values are editable. Changing between two editable
// styles returns early. QComboBox makes a new line edit each time it becomes editable, so the
// Change connection, lock and limit are applied again, and the event targets are read anew.
void ComboBox::SetStyle(int style)
{
    style_ = style;
    const bool editable = style != 2;
    if (editable == isEditable()) return;
    setEditable(editable);
    if (editable) {
        // textEdited reports the user's own edits only, so choosing an item or setting the text by
        // code raises no Change here, unlike in a TextBox.
        QObject::connect(lineEdit(), &QLineEdit::textEdited, this, [this] { fireChange(); });
        lineEdit()->setReadOnly(locked_);
        limitLine(lineEdit(), maxLength_);
    }
    refreshEventTargets();
}

// A valid index wins even in a sorted box. Otherwise the item goes to the end or, when sorted,
// after the last item that is not greater, ignoring case: "banana" added to "Apple" and "Cherry"
// lands at 1, and an equal text goes behind those already there.
void ComboBox::AddItem(const QString &text, int index)
{
    int at = index;
    if (at < 0 || at > count()) {
        at = count();
        if (sorted_) {
            at = 0;
            while (at < count() && QString::compare(itemText(at), text, Qt::CaseInsensitive) <= 0)
                ++at;
        }
    }
    // Read before the insertion, because QComboBox makes the first item of an empty box current
    // and overwrites the typed text. Both are put back below with signals blocked, so no Click is
    // raised.
    const int current = currentIndex();
    const QString edit = isEditable() ? currentText() : QString();
    {
        QSignalBlocker block(this);
        insertItem(at, text, QVariant::fromValue<qlonglong>(0));
        // Adding never chooses an item.
        if (current < 0) {
            setCurrentIndex(-1);
            if (isEditable()) setEditText(edit);
        }
    }
    newIndex_ = at;
}

// Removing the chosen item leaves none chosen, where Qt would move on to a neighbour. Text in the
// edit part stays, no Click is raised, and an index out of range is ignored.
void ComboBox::RemoveItem(int index)
{
    if (index < 0 || index >= count()) return;
    const bool wasCurrent = index == currentIndex();
    {
        QSignalBlocker block(this);
        const QString edit = isEditable() ? currentText() : QString();
        removeItem(index);
        if (wasCurrent) {
            setCurrentIndex(-1);
            if (isEditable()) setEditText(edit);
        }
    }
}

void ComboBox::Clear()
{
    QSignalBlocker block(this);
    clear();
    if (isEditable()) setEditText(QString());
}

QString ComboBox::List(int index) const
{
    return index >= 0 && index < count() ? itemText(index) : QString();
}

void ComboBox::SetList(int index, const QString &text)
{
    if (index >= 0 && index < count()) setItemText(index, text);
}

long ComboBox::ItemData(int index) const
{
    return index >= 0 && index < count() ? static_cast<long>(itemData(index).toLongLong()) : 0;
}

void ComboBox::SetItemData(int index, long data)
{
    if (index >= 0 && index < count()) setItemData(index, QVariant::fromValue<qlonglong>(data));
}

// An index out of range means no choice (-1). A real change raises Click through
// currentIndexChanged; setting the present index again does not.
void ComboBox::SetListIndex(int index)
{
    if (index < -1 || index >= count()) index = -1;
    if (index == currentIndex()) return;
    setCurrentIndex(index);
    if (index < 0 && isEditable()) setEditText(QString());
}

QString ComboBox::Text() const
{
    return currentText();
}

// An editable box takes the text as it is, past its limit if need be. A list-only box chooses the
// item equal to the text, ignoring case; when there is none, findText gives -1 and the choice is
// cleared.
void ComboBox::SetText(const QString &text)
{
    if (isEditable()) {
        lineRule(lineEdit())->setByCode(lineEdit(), text);
        return;
    }
    SetListIndex(findText(text, Qt::MatchFixedString));
}

void ComboBox::SetLocked(bool on)
{
    locked_ = on;
    if (lineEdit()) lineEdit()->setReadOnly(on);
}

int ComboBox::SelStart() const
{
    if (!lineEdit()) return 0;
    return lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : lineEdit()->cursorPosition();
}

void ComboBox::SetSelStart(int start)
{
    if (lineEdit()) lineEdit()->setCursorPosition(start);
}

int ComboBox::SelLength() const
{
    return lineEdit() ? lineEdit()->selectedText().size() : 0;
}

void ComboBox::SetSelLength(int length)
{
    // The length runs from the caret, so SetSelStart has to come first.
    if (lineEdit()) lineEdit()->setSelection(lineEdit()->cursorPosition(), length);
}

void ComboBox::SetMaxLength(int length)
{
    maxLength_ = std::max(0, length);
    if (lineEdit()) limitLine(lineEdit(), maxLength_);
}

// ---- ListBox ----------------------------------------------------------------

ListBox::ListBox(QWidget *parent) : Control<QListWidget>(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(this, &QListWidget::currentRowChanged, this, [this](int) { fireClick(); });
    QObject::connect(this, &QListWidget::itemDoubleClicked, this, [this] { fireDblClick(); });
    QObject::connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // ItemCheck belongs to the list box and not to ControlEvents, so it has no fire function:
        // the test for Design() and the error trap are applied here.
        if (style_ == 1 && ItemCheck && !designing()) runEvent("ItemCheck", [&] { ItemCheck(row(item)); });
    });
}

void ListBox::SetMultiSelect(int mode)
{
    setSelectionMode(mode == 1   ? QAbstractItemView::MultiSelection
                     : mode == 2 ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::SingleSelection);
}

// AddItem looks at the style to give an item its check box, so the style is set before the list is
// filled.
void ListBox::SetStyle(int style)
{
    style_ = style;
}

void ListBox::AddItem(const QString &text, int index)
{
    int at = index;
    if (at < 0 || at > count()) {
        at = count();
        if (sorted_) {
            at = 0;
            while (at < count() && QString::compare(item(at)->text(), text, Qt::CaseInsensitive) <= 0)
                ++at;
        }
    }
    // Made without a parent, as an item given the list at once would be appended at the end
    // instead of going to its sorted place; insertItem then makes the list its owner.
    auto *it = new QListWidgetItem(text);
    it->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(0));
    if (style_ == 1) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    QSignalBlocker block(this);
    const int current = currentRow();
    insertItem(at, it);
    if (current < 0) setCurrentRow(-1);
    newIndex_ = at;
}

void ListBox::RemoveItem(int index)
{
    if (index < 0 || index >= count()) return;
    QSignalBlocker block(this);
    const bool wasCurrent = index == currentRow();
    // takeItem hands the item back to the caller, who has to free it.
    delete takeItem(index);
    if (wasCurrent) setCurrentRow(-1);
}

void ListBox::Clear()
{
    QSignalBlocker block(this);
    clear();
}

QString ListBox::List(int index) const
{
    return index >= 0 && index < count() ? item(index)->text() : QString();
}

void ListBox::SetList(int index, const QString &text)
{
    if (index >= 0 && index < count()) item(index)->setText(text);
}

long ListBox::ItemData(int index) const
{
    return index >= 0 && index < count() ? static_cast<long>(item(index)->data(Qt::UserRole).toLongLong())
                                         : 0;
}

void ListBox::SetItemData(int index, long data)
{
    if (index >= 0 && index < count())
        item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
}

void ListBox::SetListIndex(int index)
{
    if (index < -1 || index >= count()) index = -1;
    if (index == currentRow()) return;
    if (index < 0) {
        setCurrentRow(-1);
        // The current row and the selection are separate in Qt; without this the former row could
        // stay highlighted.
        clearSelection();
    } else {
        setCurrentRow(index);
    }
}

// In style 1 an item counts as selected when its box is ticked, whatever is highlighted. SelCount
// and SetSelected follow the same rule.
bool ListBox::Selected(int index) const
{
    if (index < 0 || index >= count()) return false;
    if (style_ == 1) return item(index)->checkState() == Qt::Checked;
    return item(index)->isSelected();
}

void ListBox::SetSelected(int index, bool on)
{
    if (index < 0 || index >= count()) return;
    if (style_ == 1)
        item(index)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    else
        item(index)->setSelected(on);
}

int ListBox::SelCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        if (Selected(i)) ++n;
    return n;
}

int ListBox::TopIndex() const
{
    // The item under the viewport's upper left corner is the first one showing; an empty list has
    // none there and gives 0.
    QListWidgetItem *it = itemAt(0, 0);
    return it ? row(it) : 0;
}

void ListBox::SetTopIndex(int index)
{
    if (index >= 0 && index < count()) scrollToItem(item(index), QAbstractItemView::PositionAtTop);
}

QString ListBox::Text() const
{
    return currentRow() >= 0 ? item(currentRow())->text() : QString();
}

// ---- PictureBox and Image -----------------------------------------------------

PictureBox::PictureBox(QWidget *parent) : Control<QFrame>(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void PictureBox::SetPicture(const QPixmap &picture)
{
    picture_ = picture;
    // The frame takes its width on both sides, so a 100 by 50 picture in a frame 1 pixel wide
    // needs a box of 102 by 52 to show whole.
    if (autoSize_ && !picture.isNull()) resize(picture.size() + QSize(2 * frameWidth(), 2 * frameWidth()));
    update();
}

void PictureBox::SetAutoSize(bool on)
{
    autoSize_ = on;
    SetPicture(picture_);
}

void PictureBox::SetBorderStyle(int style)
{
    setFrameStyle(style == 1 ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
}

PictureBox::~PictureBox()
{
    // The painter works on drawing_, so it has to end before that image is destroyed with the
    // other members.
    endDrawing();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    if (!picture_.isNull()) p.drawPixmap(contentsRect().topLeft(), picture_);
    // A painter left open by hDC() is ended before the image it draws on is shown. The drawing
    // goes over the picture and is transparent where nothing was drawn.
    endDrawing();
    if (!drawing_.isNull()) p.drawImage(contentsRect().topLeft(), drawing_);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (drawing_.isNull() || drawing_.size() == contentsRect().size()) return;
    // A larger box keeps what was drawn and is clear beyond it.
    endDrawing();
    // A box with no area still gets one pixel, because an image of zero size is null and cannot be
    // painted on. A smaller box cuts off what no longer fits.
    QImage grown(contentsRect().size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    grown.setDotsPerMeterX(drawing_.dotsPerMeterX());
    grown.setDotsPerMeterY(drawing_.dotsPerMeterY());
    QPainter p(&grown);
    p.drawImage(0, 0, drawing_);
    p.end();
    drawing_ = grown;
}

QImage &PictureBox::drawing()
{
    if (drawing_.isNull()) {
        drawing_ = QImage(contentsRect().size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        drawing_.fill(Qt::transparent);
        // 96 dots an inch over 0.0254 metres is 3779.5, rounded to 3780. Fonts sized in points are
        // scaled by this figure, so text drawn here matches a 96 dpi screen.
        const int dotsPerMeter = qRound(96 / 0.0254); // one dot, one screen pixel
        drawing_.setDotsPerMeterX(dotsPerMeter);
        drawing_.setDotsPerMeterY(dotsPerMeter);
    }
    return drawing_;
}

// Gives the painter on the drawing, opened on first use. It stays valid only until the box is next
// painted, resized, cleared or read through Image(), as these end it; ask for it again for each
// piece of drawing rather than keeping the pointer.
QPainter *PictureBox::hDC()
{
    if (!painter_) {
        QImage &image = drawing();
        painter_ = std::make_unique<QPainter>(&image);
        painter_->setRenderHint(QPainter::TextAntialiasing);
    }
    // Set on every call, so a font or ForeColor changed since the last drawing takes effect, and a
    // pen that Line() coloured for itself does not last.
    painter_->setFont(font());
    painter_->setPen(ToQColor(ForeColor()));
    return painter_.get();
}

void PictureBox::endDrawing()
{
    if (painter_) painter_->end();
    painter_.reset();
}

double PictureBox::ScaleWidth() const
{
    return PixelsToTwips(contentsRect().width());
}

double PictureBox::ScaleHeight() const
{
    return PixelsToTwips(contentsRect().height());
}

void PictureBox::Cls()
{
    // The painter must let go of the image before it is replaced. The null image makes drawing()
    // start a new one when next needed; the picture itself stays.
    endDrawing();
    drawing_ = QImage();
    CurrentX = CurrentY = 0;
    update();
}

// Each line of the text starts at CurrentX and goes one font height lower, and the ascent is added
// because drawText wants the baseline. Two lines in a font 15 pixels high move CurrentY down by 30
// pixels' worth of twips, and CurrentX returns to 0. hDC() comes first because it makes the image
// whose resolution the font metrics use.
void PictureBox::Print(const QString &text)
{
    QPainter *p = hDC();
    const QFontMetrics fm(font(), &drawing_);
    int y = TwipsToPixels(CurrentY);
    const int x = TwipsToPixels(CurrentX);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        p->drawText(x, y + fm.ascent(), line);
        y += fm.height();
    }
    CurrentX = 0;
    CurrentY = PixelsToTwips(y);
    update();
}

void PictureBox::PaintPicture(const QPixmap &picture, double x, double y, double width, double height)
{
    QPainter *p = hDC();
    // A negative width or height stands for the picture's own size, which is already in pixels and
    // is not converted.
    const QRect target(TwipsToPixels(x), TwipsToPixels(y), width < 0 ? picture.width() : TwipsToPixels(width),
                       height < 0 ? picture.height() : TwipsToPixels(height));
    p->drawPixmap(target, picture);
    update();
}

void PictureBox::Line(double x1, double y1, double x2, double y2, long color)
{
    QPainter *p = hDC();
    // A negative colour means ForeColor. The end point becomes the current position, so a Print
    // that follows starts there.
    p->setPen(ToQColor(color < 0 ? ForeColor() : color));
    p->drawLine(TwipsToPixels(x1), TwipsToPixels(y1), TwipsToPixels(x2), TwipsToPixels(y2));
    CurrentX = x2;
    CurrentY = y2;
    update();
}

// Puts together what the box shows inside its frame: background, picture, then drawing. They start
// at 0,0 because the result has no frame, and the fill comes first as a new pixmap's contents are
// undefined.
QPixmap PictureBox::Image()
{
    endDrawing();
    QPixmap out(contentsRect().size().expandedTo(QSize(1, 1)));
    out.fill(ToQColor(BackColor()));
    QPainter p(&out);
    if (!picture_.isNull()) p.drawPixmap(0, 0, picture_);
    if (!drawing_.isNull()) p.drawImage(0, 0, drawing_);
    return out;
}

Image::Image(QWidget *parent) : Control<QLabel>(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Image::SetPicture(const QPixmap &picture)
{
    picture_ = picture;
    // Without stretching the control takes the picture's size; with it the control keeps its size
    // and refresh() fits the picture.
    if (!stretch_ && !picture.isNull()) resize(picture.size());
    refresh();
}

void Image::SetStretch(bool on)
{
    stretch_ = on;
    refresh();
}

void Image::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (stretch_) refresh();
}

void Image::refresh()
{
    if (picture_.isNull()) {
        clear();
        return;
    }
    // Scales from the original each time, so repeated resizing does not wear the picture down.
    setPixmap(stretch_ ? picture_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : picture_);
}

// ---- Shape and Line ---------------------------------------------------------

Shape::Shape(QWidget *parent) : Control<QWidget>(parent)
{
    // Clicks pass through the shape to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    stackBeneathControls();
}

bool Shape::event(QEvent *event)
{
    // Moved into another container, it goes beneath that one's controls.
    if (event->type() == QEvent::ParentChange) stackBeneathControls();
    return Control<QWidget>::event(event);
}

void Shape::stackBeneathControls()
{
    // An opaque shape made after the label it stands under would paint over
    // it: the drawing order of a window's controls is the order they are
    // made, and a window's design makes its controls in no particular one.
    if (!parentWidget()) return;
    // Qt keeps child widgets in stacking order, so the first control found is the lowest one and
    // going under it goes under the rest. Other shapes are passed over; the newest lands directly
    // beneath that control and so above the shapes made before it.
    for (QObject *sibling : parentWidget()->children()) {
        auto *control = qobject_cast<QWidget *>(sibling);
        // Only the window's controls: a container's own parts stay beneath.
        if (!control || control == this || control->isWindow() || !dynamic_cast<ControlEvents *>(control) ||
            dynamic_cast<Shape *>(control))
            continue;
        stackUnder(control);
        return;
    }
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF r = rect();
    const int bw = BorderStyle == 0 ? 0 : BorderWidth;
    // The pen is centred on the outline, so the rectangle shrinks by half its width, and by one
    // more pixel at the right and bottom to stay inside the widget. A 100 by 50 shape with a
    // border of 2 is drawn from 1,1 to 98,48.
    r.adjust(bw / 2.0, bw / 2.0, -bw / 2.0 - (bw ? 1 : 0), -bw / 2.0 - (bw ? 1 : 0));
    // The odd kinds are the equal-sided forms of rectangle, ellipse and rounded rectangle: they
    // take the shorter side and are centred, so 100 by 50 gives a square of 50.
    if (ShapeKind == 1 || ShapeKind == 3 || ShapeKind == 5) {
        const double side = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    auto draw = [&] {
        switch (ShapeKind) {
        case 2:
        case 3:
            p.drawEllipse(r);
            break;
        case 4:
        case 5:
            p.drawRoundedRect(r, r.width() / 8, r.height() / 8);
            break;
        default:
            p.drawRect(r);
        }
    };
    // The same outline is drawn up to three times: background, fill, then border. The border comes
    // last so that neither filling covers its inner half.
    p.setPen(Qt::NoPen);
    if (BackStyle == 1) {
        p.setBrush(ToQColor(ShapeBackColor));
        draw();
    }
    if (FillStyle == 0) {
        p.setBrush(ToQColor(FillColor));
        draw();
    }
    p.setBrush(Qt::NoBrush);
    if (bw > 0) {
        p.setPen(QPen(ToQColor(BorderColor), bw));
        draw();
    }
}

Line::Line(QWidget *parent) : Control<QWidget>(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The widget covers the box around both points, widened by the border so that a level or upright
// line still has an area to paint. The points are kept as given, since the box alone would not
// tell which way the line slopes.
void Line::SetPoints(double x1, double y1, double x2, double y2)
{
    x1_ = x1, y1_ = y1, x2_ = x2, y2_ = y2;
    const int l = TwipsToPixels(std::min(x1, x2)), t = TwipsToPixels(std::min(y1, y2));
    const int r = TwipsToPixels(std::max(x1, x2)), b = TwipsToPixels(std::max(y1, y2));
    setGeometry(l, t, r - l + BorderWidth, b - t + BorderWidth);
    update();
}

void Line::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(ToQColor(BorderColor), BorderWidth));
    // The points are measured in the container, the painter in the widget. A line from pixel 40,10
    // to 10,30 has its widget at 10,10 and is drawn from 30,0 to 0,20.
    const QPoint o = pos();
    p.drawLine(QPoint(TwipsToPixels(x1_), TwipsToPixels(y1_)) - o,
               QPoint(TwipsToPixels(x2_), TwipsToPixels(y2_)) - o);
}

// ---- Timer ------------------------------------------------------------------

Timer::Timer(QWidget *parent) : QObject(parent)
{
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { fire(); });
}

void Timer::fire()
{
    if (!(OnTimer || (array_ && array_->OnTimer))) return;
    // What a timer does may need the connection a told wait is waiting on:
    // its ticks meanwhile are skipped, the next one comes after the wait.
    if (WaitUnderWay()) return;
    // The handler may let events run that close the window and free this
    // timer with it.
    QPointer<Timer> alive(this);
    runEvent("Timer", [this, alive] {
        if (OnTimer) OnTimer();
        // alive is tested first: when OnTimer has freed the timer, reading array_ or the index
        // would touch freed memory.
        if (alive && array_ && array_->OnTimer) array_->OnTimer(Index());
    });
}

void Timer::SetInterval(int milliseconds)
{
    interval_ = std::max(0, milliseconds);
    sync();
}

void Timer::SetEnabled(bool on)
{
    enabled_ = on;
    sync();
}

// An interval of 0 stops the timer, where a QTimer started with 0 would fire on every pass of the
// event loop. Setting either property on a running timer starts its interval afresh.
void Timer::sync()
{
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

// ---- DatePicker ---------------------------------------------------------------

namespace {

// The date box's editor, which chooses a part of the date whole as Tab does
// (its text selected, so that digits typed replace it): the editor would
// otherwise leave a caret inside the part and refuse every digit that made
// it too long.
class DateEditor : public QDateTimeEdit {
public:
    using QDateTimeEdit::QDateTimeEdit;

    // The part at `index` (from 0, kept within the parts) chosen whole.
    void choosePart(int index)
    {
        const int count = sectionCount();
        if (count <= 0) return;
        index = std::clamp(index, 0, count - 1);
        if (count == 1) {
            setSelectedSection(sectionAt(0));
            return;
        }
        // Tab's own step from the part beside it: a part's kind alone may
        // not name it (a long date's weekday and day are both days).
        setCurrentSectionIndex(index > 0 ? index - 1 : 1);
        focusNextPrevChild(index > 0);
    }

    // Left and Right step from part to part, Home and End go to the first
    // and the last part, each chosen whole; Alt's keys are the calendar's.
    bool walk(const QKeyEvent &key)
    {
        if (key.modifiers().testFlag(Qt::AltModifier)) return false;
        const int here = currentSectionIndex();
        switch (key.key()) {
        case Qt::Key_Left:
            // At the first part this asks for -1, which choosePart clamps to 0, so the part stays
            // chosen; Right at the last part works likewise.
            choosePart(here - 1);
            return true;
        case Qt::Key_Right:
            choosePart(here + 1);
            return true;
        case Qt::Key_Home:
            choosePart(0);
            return true;
        case Qt::Key_End:
            choosePart(sectionCount() - 1);
            return true;
        default:
            return false;
        }
    }
};

} // namespace

DatePicker::DatePicker(QWidget *parent) : Control<QWidget>(parent)
{
    edit_ = new DateEditor(this);
    // The editor holds the date and time written as a time in UTC, which
    // skips no hour: in local time it moves a day whose midnight the zone
    // skipped to 01:00 and steps over the hour its clocks went forward.
    edit_->setTimeSpec(Qt::UTC);
    // Set before dateTimeChanged is connected, so the starting value raises no Change.
    SetValue(QDateTime::currentDateTime());
    edit_->setCalendarPopup(true);
    edit_->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    setFocusProxy(edit_);
    QObject::connect(edit_, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (hasCallbackFields_) applyCustomFormat(); // the fields' texts may follow the date
        fireChange();
    });
    edit_->installEventFilter(this);
    // Keys are filtered on the date editor, but the mouse reaches the line edit inside it, so both
    // are watched.
    if (auto *line = edit_->findChild<QLineEdit *>()) line->installEventFilter(this);
    arrange();
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    // A part of the date reached by a click or a key is chosen whole, as
    // one reached by Tab is.
    auto *editor = static_cast<DateEditor *>(edit_);
    // Waits for the release, because by then the press has moved the caret and the current part is
    // the one clicked. A click on a callback field is left alone, as such a field is literal text
    // to the editor.
    if (event->type() == QEvent::MouseButtonRelease && watched != edit_ &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && edit_->hasFocus() &&
        currentField_.isEmpty() && edit_->currentSection() != QDateTimeEdit::NoSection)
        editor->choosePart(edit_->currentSectionIndex());
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A callback field gets the key first. For Left and Right it gives up the field and
        // returns false, so walk() then steps on to a date part.
        if (hasCallbackFields_ && callbackKey(key)) return true;
        if (editor->walk(*key)) return true;
    }
    if (hasCallbackFields_) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusOut) {
            // A click chooses the field under it; leaving the picker, none.
            currentField_.clear();
            auto *line = qobject_cast<QLineEdit *>(watched);
            if (line && event->type() == QEvent::MouseButtonPress)
                currentField_ = callbackFieldAt(
                    line->cursorPositionAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
        }
    }
    return Control<QWidget>::eventFilter(watched, event);
}

namespace {

// One part of a custom format: Qt format letters, literal text, or a
// callback field (an X run).
struct FormatPart {
    enum Kind { Letters, Literal, Field } kind;
    QString text;
};

// VB's custom date format in parts, as Qt writes them.
std::vector<FormatPart> splitCustomFormat(const QString &format)
{
    // Equal characters in a row form one part, and punctuation passes through as letters do. "dd
    // XXX tt" gives the letters dd, a space, the field XXX, a space and AP, which is how Qt writes
    // the t run.
    std::vector<FormatPart> parts;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) { // quoted text; '' inside is one quote
            QString text;
            int j = i + 1;
            for (; j < format.size(); ++j) {
                if (format[j] != QLatin1Char('\'')) {
                    text += format[j];
                } else if (j + 1 < format.size() && format[j + 1] == QLatin1Char('\'')) {
                    text += QLatin1Char('\'');
                    ++j;
                } else {
                    break;
                }
            }
            parts.push_back({FormatPart::Literal, text});
            // Skips the closing quote; a quote never closed takes the rest of the format as its
            // text.
            i = j + 1;
            continue;
        }
        int j = i;
        while (j < format.size() && format[j] == c)
            ++j;
        const QString run = format.mid(i, j - i);
        if (c == QLatin1Char('X'))
            parts.push_back({FormatPart::Field, run});
        else if (c == QLatin1Char('t'))
            parts.push_back({FormatPart::Letters, QStringLiteral("AP")});
        else
            parts.push_back({FormatPart::Letters, run});
        i = j;
    }
    return parts;
}

QString quoteLiteral(const QString &text)
{
    // Empty text must give nothing at all, since two quotes with nothing between them would show
    // as a quote. A quote inside is doubled: o'clock becomes 'o''clock'.
    if (text.isEmpty()) return QString();
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

} // namespace

// Rebuilds the Qt format from customFormat_, asking the Format hook for each field's text and
// noting where that text will stand. It runs again whenever the date changes while fields exist,
// as their texts may depend on it.
void DatePicker::applyCustomFormat()
{
    callbackSpans_.clear();
    const auto parts = splitCustomFormat(customFormat_);
    hasCallbackFields_ = std::any_of(parts.begin(), parts.end(),
                                     [](const FormatPart &p) { return p.kind == FormatPart::Field; });
    // Neighbouring literal texts and fields make one quoted literal: two
    // quoted ones side by side would read as a quote between them.
    QString qt, literal;
    const QDateTime now = edit_->dateTime();
    for (const FormatPart &p : parts) {
        switch (p.kind) {
        case FormatPart::Letters:
            qt += quoteLiteral(literal) + p.text;
            literal.clear();
            break;
        case FormatPart::Literal:
            literal += p.text;
            break;
        case FormatPart::Field: {
            // The field starts as blanks of its own length, which remain if no handler supplies a
            // text.
            QString shown = QString(p.text.size(), QLatin1Char(' '));
            if (Format && !designing()) runEvent("Format", [&] { Format(p.text, shown); });
            // The field's place is found by writing the date with the format built so far and
            // measuring it: after "MM/dd " a field starts at 6. Parts such as month names vary in
            // length, so it cannot be read off the format itself.
            const int start =
                static_cast<int>(edit_->locale().toString(now, qt + quoteLiteral(literal)).size());
            callbackSpans_.push_back({p.text, start, static_cast<int>(shown.size())});
            literal += shown;
            break;
        }
        }
    }
    qt += quoteLiteral(literal);
    // As this runs on every date change, an unchanged format is not set again, which would make
    // the editor work out its parts anew.
    if (edit_->displayFormat() != qt) edit_->setDisplayFormat(qt);
}

QString DatePicker::callbackFieldAt(int position) const
{
    // Caret positions lie between characters, so both ends count: a field at 6 with length 3
    // answers to 6 through 9. Where two fields touch, the first one wins.
    for (const FieldSpan &f : callbackSpans_)
        if (position >= f.start && position <= f.start + f.length) return f.field;
    return QString();
}

// Offers a key to the chosen callback field and returns true when the editor must not see it. Keys
// without a field, or without a code of their own, go on to the editor.
bool DatePicker::callbackKey(QKeyEvent *event)
{
    const QString field = currentField_;
    const int key = event->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Left || key == Qt::Key_Right) {
        currentField_.clear(); // on to the picker's own fields
        return false;
    }
    const int code = KeyCodeFromQt(key, event->modifiers());
    if (field.isEmpty() || code == 0) return false;
    QDateTime date = DateTime();
    const QDateTime before = date;
    if (CallbackKeyDown && !designing())
        runEvent("CallbackKeyDown",
                 [&] { CallbackKeyDown(code, ShiftFromQt(event->modifiers()), field, date); });
    // The handler changes the date through its reference. Only a valid, different one is set, and
    // that refreshes the fields' texts by way of dateTimeChanged.
    if (date != before && date.isValid()) SetValue(date);
    return true; // the field's keys are the window's alone
}

std::vector<QObject *> DatePicker::eventTargets()
{
    return {edit_};
}

void DatePicker::SetFormat(int format)
{
    format_ = format;
    // The other formats have no callback fields; a flag left over from a custom one would keep the
    // event filter offering keys to them. applyCustomFormat sets it again where needed.
    hasCallbackFields_ = false;
    callbackSpans_.clear();
    switch (format) {
    case 0:
        edit_->setDisplayFormat(QStringLiteral("dddd, MMMM dd, yyyy"));
        break;
    case 2:
        edit_->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
        break;
    case 3:
        applyCustomFormat();
        break;
    default:
        edit_->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    }
}

void DatePicker::SetCustomFormat(const QString &format)
{
    customFormat_ = format;
    applyCustomFormat();
}

void DatePicker::SetCheckBox(bool on)
{
    if (on == (checkBox_ != nullptr)) return;
    if (on) {
        checkBox_ = new QCheckBox(this);
        checkBox_->setFocusPolicy(Qt::NoFocus);
        // Ticked before the connection is made, so adding the box raises no Change.
        checkBox_->setChecked(true);
        checkBox_->show();
        QObject::connect(checkBox_, &QCheckBox::toggled, this, [this](bool checked) {
            edit_->setEnabled(checked);
            fireChange();
        });
    } else {
        delete checkBox_;
        checkBox_ = nullptr;
        // The box may have been unticked and the editor disabled with it, and nothing else would
        // enable it again.
        edit_->setEnabled(true);
    }
    arrange();
}

// An unticked box gives an invalid QVariant, meaning no date; the editor still keeps its date
// underneath.
QVariant DatePicker::Value() const
{
    if (checkBox_ && !checkBox_->isChecked()) return QVariant();
    return DateTime();
}

void DatePicker::SetValue(const QVariant &value)
{
    const bool none = !value.isValid() || value.isNull();
    // Setting no value unticks the box; without a check box there is no way to show it, so the
    // date stays as it was.
    if (none) {
        if (checkBox_) checkBox_->setChecked(false);
        return;
    }
    // A date alone is its day's first moment as written (QVariant makes it
    // 01:00 where the zone skipped midnight).
    const QDateTime dt =
        value.typeId() == QMetaType::QDate ? platform::WallClock(value.toDate()) : value.toDateTime();
    if (checkBox_) checkBox_->setChecked(true);
    // The date and time are relabelled as UTC, not converted: 14:30 stays 14:30. DateTime() takes
    // them out the same way.
    edit_->setDateTime(QDateTime(dt.date(), dt.time(), Qt::UTC));
}

QDateTime DatePicker::DateTime() const
{
    const QDateTime shown = edit_->dateTime();
    return platform::WallClock(shown.date(), shown.time());
}

void DatePicker::SetMinDate(const QDate &date)
{
    edit_->setMinimumDate(date);
}

void DatePicker::SetMaxDate(const QDate &date)
{
    edit_->setMaximumDate(date);
}

void DatePicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Places the check box 2 pixels from the left and gives the editor the rest: a box 20 wide puts it
// at 22. The width is held at 0 or more for a picker narrower than its check box.
void DatePicker::arrange()
{
    int left = 0;
    if (checkBox_) {
        const int w = checkBox_->sizeHint().width();
        checkBox_->setGeometry(2, 0, w, height());
        left = w + 2;
    }
    edit_->setGeometry(left, 0, std::max(0, width() - left), height());
}

// ---- MaskedEdit ---------------------------------------------------------------

QString QtInputMask(const QString &vbMask, QChar prompt)
{
    // Translates a VB mask to Qt's and appends the prompt after a semicolon: "(###) ###-####" with
    // an underscore gives "(000) 000-0000;_". An empty mask stays empty, because a lone semicolon
    // and prompt would not mean an unmasked box.
    if (vbMask.isEmpty()) return QString();
    // Characters that Qt reads as instructions. As literals of the VB mask they need a backslash,
    // so a plain D is written \D.
    static const QString qtMeta = QStringLiteral("AaNnXx90DdHhBb#><![]{}\\");
    QString out;
    for (int i = 0; i < vbMask.size(); ++i) {
        const QChar c = vbMask[i];
        switch (c.unicode()) {
        // For digits, as for the letters below, Qt's optional form is used, so a place left empty
        // does not make the input unacceptable.
        case '#':
        case '9':
            out += QLatin1Char('0');
            break;
        case '?':
            out += QLatin1Char('a');
            break;
        case 'A':
        case 'a':
            out += QLatin1Char('n');
            break;
        case '&':
        case 'C':
            out += QLatin1Char('x');
            break;
        case '>':
        case '<':
            out += c;
            break;
        case '\\':
            if (i + 1 < vbMask.size()) {
                const QChar lit = vbMask[++i];
                if (qtMeta.contains(lit)) out += QLatin1Char('\\');
                out += lit;
            }
            break;
        default:
            if (qtMeta.contains(c)) out += QLatin1Char('\\');
            out += c;
        }
    }
    return out + QLatin1Char(';') + prompt;
}

MaskedEdit::MaskedEdit(QWidget *parent) : Control<QLineEdit>(parent)
{
    QObject::connect(this, &QLineEdit::textChanged, this, [this] { fireChange(); });
}

void MaskedEdit::SetMask(const QString &mask)
{
    mask_ = mask;
    setInputMask(QtInputMask(mask, promptChar_.isEmpty() ? QLatin1Char(' ') : promptChar_.at(0)));
}

void MaskedEdit::SetPromptChar(const QString &ch)
{
    promptChar_ = ch.left(1);
    // The prompt is part of Qt's mask string, so the mask has to be set again for it to show.
    SetMask(mask_);
}

QString MaskedEdit::Text() const
{
    // With a mask the text includes its literals and prompts, as the user sees it; ClipText gives
    // only what was typed.
    return mask_.isEmpty() ? text() : displayText();
}

void MaskedEdit::SetText(const QString &text)
{
    setText(text);
}

QString MaskedEdit::ClipText() const
{
    if (mask_.isEmpty()) return text();
    // Keep what stands at the places to type, skipping literals and prompts.
    const QString shown = displayText();
    const QChar prompt = promptChar_.isEmpty() ? QLatin1Char(' ') : promptChar_.at(0);
    QString out;
    int pos = 0;
    // i walks the mask and pos the shown text. Case marks take no place on screen, and a backslash
    // pair takes two in the mask but one on screen. Mask ##/## showing "12/3_" with the prompt _
    // gives "123".
    for (int i = 0; i < mask_.size() && pos < shown.size(); ++i) {
        const QChar c = mask_[i];
        if (c == QLatin1Char('>') || c == QLatin1Char('<')) continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            ++pos;
            continue;
        }
        const bool place = QStringLiteral("#9?Aa&C").contains(c);
        if (place && shown[pos] != prompt) out += shown[pos];
        ++pos;
    }
    return out;
}

} // namespace platform
