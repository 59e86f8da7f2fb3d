#pragma once
// The standard controls: text box, label, command button, check box, option
// button, frame, combo and list boxes, picture box, image, shape, line, timer,
// date picker and masked edit. Each is its Qt widget with the VB-style
// properties the windows use; events are the hooks of ControlEvents.
//
// Values set from code raise the same events as the user's changes
// (Change on Text, Click on a check box's or option button's Value, Click on
// a list's ListIndex), except during the window's Design().

#include "platform/forms/control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVariant>

#include <memory>
#include <stdexcept>

class QDateTimeEdit;
class QPainter;
class QKeyEvent;
class QShortcut;

namespace platform {

// Alignment of text boxes and labels.
constexpr int vbLeftJustify = 0;
constexpr int vbRightJustify = 1;
constexpr int vbCenter = 2;

// Check box values.
constexpr int vbUnchecked = 0;
constexpr int vbChecked = 1;
constexpr int vbGrayed = 2;

// A picture file that is missing (53) or not a picture (481).
class PictureError : public std::runtime_error {
public:
    PictureError(long number, const QString &what) : std::runtime_error(what.toStdString()), number_(number)
    {
    }
    long Number() const { return number_; }

private:
    long number_;
};

// A picture from a file; an empty path gives no picture.
QPixmap LoadPicture(const QString &path = QString());

// "&Save" -> "Save" (and "&&" -> "&"): the caption as shown without an access key.
QString StripAccessKey(const QString &caption);
// The access key of a caption ('S' for "&Save"); a null QChar when none.
QChar AccessKey(const QString &caption);

class TextBox : public Control<QWidget> {
public:
    explicit TextBox(QWidget *parent);

    QString Text() const;
    void SetText(const QString &text);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const;
    void SetSelText(const QString &text); // replaces the selection
    void SelectAll();
    int MaxLength() const { return maxLength_; } // 0: no limit
    void SetMaxLength(int length);
    bool Locked() const { return locked_; }
    void SetLocked(bool on);
    QString PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(const QString &ch); // "" shows the text
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool on); // design time
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);

    QLineEdit *lineEdit() const { return line_; }
    QPlainTextEdit *textEdit() const { return multi_; }
    QWidget *editor() const;

    std::vector<QObject *> eventTargets() override;
    bool wantsReturn() const override { return multiLine_; }
    // A click in the box raises Click (and a double click DblClick), as
    // windows use to bring the panel the box lies on to the front.
    bool clicksFromMouse() const override { return true; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    QPalette::ColorRole backRole() const override { return QPalette::Base; }

private:
    void build();
    void takeEntered(int position, int added);
    QLineEdit *line_ = nullptr;
    QPlainTextEdit *multi_ = nullptr;
    int maxLength_ = 0;
    bool settingText_ = false;
    bool locked_ = false;
    bool multiLine_ = false;
    QString passwordChar_;
    int alignment_ = vbLeftJustify;
};

class Label : public Control<QLabel> {
public:
    explicit Label(QWidget *parent);
    QString Caption() const { return caption_; }
    void SetCaption(const QString &caption);
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    void SetAutoSize(bool on);
    void SetWordWrap(bool on) { setWordWrap(on); }
    void SetBackStyle(int style);   // 0 transparent, 1 opaque
    void SetBorderStyle(int style); // 0 none, 1 fixed single
    bool UseMnemonic = true;
    bool clicksFromMouse() const override { return true; }

private:
    void updateAccessKey();
    QString caption_;
    int alignment_ = vbLeftJustify;
    bool autoSize_ = false;
    QShortcut *accessKey_ = nullptr;
};

class CommandButton : public Control<QPushButton> {
public:
    explicit CommandButton(QWidget *parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    // Enter anywhere on the window presses the default button, Esc the cancel button.
    bool Default() const;
    void SetDefault(bool on);
    bool Cancel() const;
    void SetCancel(bool on);
    // Setting Value to true presses the button (raises Click).
    void SetValue(bool on);
    void SetPicture(const QPixmap &picture);
};

class CheckBox : public Control<QCheckBox> {
public:
    explicit CheckBox(QWidget *parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    int Value() const;
    void SetValue(int value); // raises Click when it changes

protected:
    // A click anywhere in the box ticks it, not only on its text.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

class OptionButton : public Control<QRadioButton> {
public:
    explicit OptionButton(QWidget *parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    bool Value() const { return isChecked(); }
    // True raises Click when it changes and clears the others of its
    // container; False clears this one alone, raising nothing, so a group
    // may be left with none set.
    void SetValue(bool on);

protected:
    void nextCheckState() override;
    // An arrow key chooses the next button of the group and gives it the
    // focus; its Click runs after that, so that where the event procedure
    // puts the focus is where the clerk types next.
    void keyPressEvent(QKeyEvent *event) override;
    // A double click raises DblClick after the click's own Click.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // A click anywhere in the box chooses it, not only on its text.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    bool clickChanged_ = false;
};

class Frame : public Control<QGroupBox> {
public:
    explicit Frame(QWidget *parent);
    QString Caption() const { return title(); }
    void SetCaption(const QString &caption) { setTitle(caption); }
    void SetBorderStyle(int style); // 0 none, 1 fixed single
    bool clicksFromMouse() const override { return true; }
};

// Items with item data, as the combo and list boxes share them.
class ComboBox : public Control<QComboBox> {
public:
    explicit ComboBox(QWidget *parent);

    // 0 drop-down combo (typing allowed), 1 simple combo, 2 drop-down list.
    int Style() const { return style_; }
    void SetStyle(int style);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool on) { sorted_ = on; }

    // Adds at `index` (-1: the end, or the sorted place); NewIndex tells where.
    void AddItem(const QString &text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    void SetList(int index, const QString &text);
    long ItemData(int index) const;
    void SetItemData(int index, long data);
    int NewIndex() const { return newIndex_; }
    // -1: nothing chosen. Setting it raises Click.
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int index);
    QString Text() const;
    // A drop-down list chooses the item with that text (none when missing).
    void SetText(const QString &text);
    bool Locked() const { return locked_; }
    void SetLocked(bool on);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    void SetMaxLength(int length);

private:
    int style_ = 0;
    bool sorted_ = false;
    bool locked_ = false;
    int newIndex_ = -1;
    int maxLength_ = 0;
};

class ListBox : public Control<QListWidget> {
public:
    explicit ListBox(QWidget *parent);

    bool Sorted() const { return sorted_; }
    void SetSorted(bool on) { sorted_ = on; }
    // 0 one item, 1 simple multiple, 2 extended multiple.
    void SetMultiSelect(int mode);
    // 1: every item has a check box; Selected(i) is its check.
    void SetStyle(int style);

    void AddItem(const QString &text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    void SetList(int index, const QString &text);
    long ItemData(int index) const;
    void SetItemData(int index, long data);
    int NewIndex() const { return newIndex_; }
    int ListIndex() const { return currentRow(); }
    void SetListIndex(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool on);
    int SelCount() const;
    int TopIndex() const;
    void SetTopIndex(int index);
    QString Text() const;

    // Style 1: an item's check changed.
    std::function<void(int Item)> ItemCheck;

private:
    bool sorted_ = false;
    int style_ = 0;
    int newIndex_ = -1;
};

// A picture, and a surface the program draws on (twips from the inside's
// top-left corner): Print, PaintPicture, Line, or any painting through hDC.
// What is drawn is kept (the box keeps it as AutoRedraw does) until Cls, and
// Image() gives it as a picture.
class PictureBox : public Control<QFrame> {
public:
    explicit PictureBox(QWidget *parent);
    ~PictureBox() override;
    const QPixmap &Picture() const { return picture_; }
    void SetPicture(const QPixmap &picture);
    void SetAutoSize(bool on);
    void SetBorderStyle(int style);
    bool clicksFromMouse() const override { return true; }

    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool on) { autoRedraw_ = on; }
    double ScaleWidth() const;
    double ScaleHeight() const;
    double CurrentX = 0, CurrentY = 0;
    // Clears what was drawn to the back colour; CurrentX and CurrentY to 0.
    void Cls();
    // Text with its top at CurrentY from CurrentX in the box's font and fore
    // colour; then the start of the next line.
    void Print(const QString &text = QString());
    void PaintPicture(const QPixmap &picture, double x, double y, double width = -1, double height = -1);
    void Line(double x1, double y1, double x2, double y2, long color = -1);
    // The drawing's painter (96 dots to the inch: 15 twips a dot), for
    // renderers that draw on the box; valid until the box is shown or read.
    QPainter *hDC();
    // What has been drawn, over the picture.
    QPixmap Image();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage &drawing();
    void endDrawing();
    QPixmap picture_;
    bool autoSize_ = false;
    bool autoRedraw_ = true;
    QImage drawing_;
    std::unique_ptr<QPainter> painter_;
};

class Image : public Control<QLabel> {
public:
    explicit Image(QWidget *parent);
    const QPixmap &Picture() const { return picture_; }
    void SetPicture(const QPixmap &picture);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    bool clicksFromMouse() const override { return true; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    QPixmap picture_;
    bool stretch_ = false;
};

// Rectangles, ovals and circles; they take no mouse or keys.
class Shape : public Control<QWidget> {
public:
    explicit Shape(QWidget *parent);
    // 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square.
    int ShapeKind = 0;
    int BackStyle = 0; // 0 transparent, 1 opaque (BackColor)
    int FillStyle = 1; // 0 solid (FillColor), 1 transparent
    long FillColor = 0;
    long BorderColor = 0;
    int BorderStyle = 1; // 0 none
    int BorderWidth = 1; // pixels
    void SetShape(int shape)
    {
        ShapeKind = shape;
        update();
    }
    void SetFillStyle(int style)
    {
        FillStyle = style;
        update();
    }
    void SetFillColor(long color)
    {
        FillColor = color;
        update();
    }
    void SetBorderColor(long color)
    {
        BorderColor = color;
        update();
    }
    void SetBackStyle(int style)
    {
        BackStyle = style;
        update();
    }
    void SetBorderStyle(int style)
    {
        BorderStyle = style;
        update();
    }
    void SetBorderWidth(int pixels)
    {
        BorderWidth = pixels;
        update();
    }
    // Back colour of an opaque shape (painted, not the palette).
    long ShapeBackColor = 0xFFFFFF;
    void SetShapeBackColor(long color)
    {
        ShapeBackColor = color & 0xFFFFFFFFL;
        update();
    }
    // BackColor is the colour an opaque shape paints (BackStyle 1).
    long BackColor() const { return ShapeBackColor; }
    void SetBackColor(long color) { SetShapeBackColor(color); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    // A shape lies beneath the other controls of its container (a band
    // under its heading, a frame under what it frames), above the shapes
    // made before it.
    void stackBeneathControls();
};

class Line : public Control<QWidget> {
public:
    explicit Line(QWidget *parent);
    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    // End points in twips within the container.
    void SetPoints(double x1, double y1, double x2, double y2);
    long BorderColor = 0;
    int BorderWidth = 1;
    void SetBorderColor(long color)
    {
        BorderColor = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};

// Fires OnTimer every Interval milliseconds while Enabled (also while a modal
// window is open, but not while a wait on the server is told: told_wait.h).
// An Interval of 0 stops it.
class Timer : public QObject, public ControlEvents {
public:
    explicit Timer(QWidget *parent);
    QWidget *controlWidget() override { return nullptr; }
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    std::function<void()> OnTimer;
    void fire(); // one tick, as the clock would

private:
    void sync();
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

// A date (and time) that can also hold no date when it has a check box.
//
// A custom format may hold callback fields, runs of X ("'Week 'XX dd/MM"):
// the window gives their text through Format and handles the keys typed in
// them through CallbackKeyDown (the field's X run names it). A click puts
// the user in a field; Left, Right, Tab or leaving the picker takes him out.
class DatePicker : public Control<QWidget> {
public:
    explicit DatePicker(QWidget *parent);
    // 0 long date, 1 short date (M/d/yyyy), 2 time, 3 CustomFormat.
    void SetFormat(int format);
    void SetCustomFormat(const QString &format); // "MM/dd/yyyy hh:mm tt"
    QString CustomFormat() const { return customFormat_; }
    // A key pressed while the caret is in a callback field; setting
    // CallbackDate sets the picker's date.
    std::function<void(int KeyCode, int Shift, const QString &CallbackField, QDateTime &CallbackDate)>
        CallbackKeyDown;
    // The text a callback field shows.
    std::function<void(const QString &CallbackField, QString &FormattedString)> Format;
    bool CheckBox() const { return checkBox_ != nullptr; }
    void SetCheckBox(bool on);
    // A QDateTime, or a null QVariant when the check box is cleared.
    QVariant Value() const;
    void SetValue(const QVariant &value);
    QDateTime DateTime() const;
    void SetMinDate(const QDate &date);
    void SetMaxDate(const QDate &date);
    QDateTimeEdit *editor() const { return edit_; }
    std::vector<QObject *> eventTargets() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrange();
    // Builds the display format, the callback fields shown as their text.
    void applyCustomFormat();
    // The callback field at a character position of the shown text.
    QString callbackFieldAt(int position) const;
    bool callbackKey(QKeyEvent *event);
    QDateTimeEdit *edit_ = nullptr;
    QCheckBox *checkBox_ = nullptr;
    int format_ = 1;
    QString customFormat_;
    struct FieldSpan {
        QString field;
        int start = 0, length = 0;
    };
    std::vector<FieldSpan> callbackSpans_;
    bool hasCallbackFields_ = false;
    QString currentField_; // the callback field the user clicked
};

// A text box held to a pattern ("##/##/####"); Text shows the prompt
// characters of unfilled places, ClipText only what was typed.
class MaskedEdit : public Control<QLineEdit> {
public:
    explicit MaskedEdit(QWidget *parent);
    QString Mask() const { return mask_; }
    void SetMask(const QString &mask);
    QString PromptChar() const { return promptChar_; }
    void SetPromptChar(const QString &ch);
    QString Text() const;
    void SetText(const QString &text);
    QString ClipText() const;
    int SelStart() const { return cursorPosition(); }
    void SetSelStart(int start) { setCursorPosition(start); }
    int SelLength() const { return selectedText().size(); }
    void SetSelLength(int length) { setSelection(cursorPosition(), length); }
    void SetMaxLength(int length) { setMaxLength(length > 0 ? length : 32767); }
    void SetLocked(bool on) { setReadOnly(on); }

protected:
    QPalette::ColorRole backRole() const override { return QPalette::Base; }

private:
    QString mask_;
    QString promptChar_ = QStringLiteral("_");
};

// VB mask -> Qt input mask.
QString QtInputMask(const QString &vbMask, QChar prompt);

} // namespace platform
