/*
 * Gives a rich-text box its editing tools, file commands and page indicator. BuildToolbar creates
 * the buttons and AttachToolbar routes their clicks to ButtonClick, which finds the tool by the
 * button's key. The tools act on the box's current selection, and some set their button's pressed
 * state. AttachIndicator hooks the box's selection changes, so that UpdateIndicator recomputes
 * page and line from the caret and the lines-per-page setting. InsertImage, SaveAs and Open are
 * not reached through the click table.
 */
#include "editor/editor_tools.h"

#include "platform/dialogs/dialogs.h"
#include "platform/files/checked_file.h"
#include "platform/forms/forms.h"
#include "platform/settings/settings.h"

#include <QFontDialog>
#include <QPainter>

namespace editor {

namespace {

const QString kTitle = QStringLiteral("Ruzivodaru Rozadev Azariz");

// "The following error has occurred:" with the number and the description.
void showToolError(long number, const QString &description, const QString &title)
{
    platform::MsgBox(
        QStringLiteral("The following error has occurred:\r\nError # %1 - %2").arg(number).arg(description),
        platform::vbCritical, title);
}

// A small picture with a glyph for a toolbar button.
QPixmap glyph(const QString &text, bool bold = false, bool italic = false, bool underline = false)
{
    QPixmap pm(20, 20);
    // A new pixmap has undefined contents, so it is cleared before the glyph is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f(QStringLiteral("Serif"), 10);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, text);
    return pm;
}

} // namespace

int PageOfLine(int line, int linesPerPage)
{
    if (line < linesPerPage) return 1;
    return (line + linesPerPage - 1) / linesPerPage;
}

// Uses defaultLines when no setting is stored. A returned value lies between 1 and 32767;
// otherwise the result is empty and error, if given, tells why. UpdateIndicator compares that
// text, so rewording it here changes what happens there.
std::optional<int> LinesPerPageSetting(int defaultLines, QString *error)
{
    const QString text =
        platform::GetSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("RESULTENTRY"),
                             QStringLiteral("TOTALLINEBREAKSPERPAGE"), QString::number(defaultLines))
            .trimmed();
    bool ok = false;
    const int lines = text.toInt(&ok);
    // An empty text, "40.5" or a number outside 16 bits is a type mismatch.
    if (!ok || lines > 32767 || lines < -32768) {
        if (error) *error = QStringLiteral("Type mismatch");
        return std::nullopt;
    }
    if (lines <= 0) {
        // The page is the line divided by the setting.
        if (error)
            *error = lines == 0 ? QStringLiteral("Division by zero")
                                : QStringLiteral("Invalid procedure call or argument");
        return std::nullopt;
    }
    return lines;
}

EditorTools::EditorTools(platform::RichTextBox *text, EditorToolsOptions options)
    : text_(text), options_(std::move(options))
{
    // SelectFont asks for the font through this callable; an empty result means the user
    // cancelled.
    chooseFont = [](const QFont &initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial);
        if (!ok) return std::nullopt;
        return f;
    };
}

EditorTools::~EditorTools() = default;

// Adds the buttons in display order without connecting them. Each key must match an entry in
// ButtonClick's table and the key its tool passes to setPressed; a key changed in one place alone
// leaves the button without effect or without its pressed look.
void EditorTools::BuildToolbar(platform::Toolbar *t)
{
    auto add = [t](const char *key, const QString &tip, const QPixmap &pic, int style) {
        const int i = t->AddButton(QString::fromLatin1(key), QString(), pic, tip);
        t->SetButtonStyle(i, style);
    };
    auto separator = [t] { t->AddButton(QString(), QStringLiteral("-")); };
    t->AddButton(QStringLiteral("Font"), QString(11, QLatin1Char(' ')), glyph(QStringLiteral("F")));
    separator();
    add("Bold", QStringLiteral("Bold"), glyph(QStringLiteral("B"), true), platform::tbrDefault);
    add("Italic", QStringLiteral("Italic"), glyph(QStringLiteral("I"), false, true), platform::tbrDefault);
    add("Underline", QStringLiteral("Underline"), glyph(QStringLiteral("U"), false, false, true),
        platform::tbrDefault);
    separator();
    add("Image", QStringLiteral("Load an Image to Text Area"), glyph(QStringLiteral("▣")),
        platform::tbrDefault);
    add("Color", QStringLiteral("Color"), glyph(QStringLiteral("A")), platform::tbrDefault);
    add("Lowercase", QStringLiteral("Lower Case"), glyph(QStringLiteral("a")), platform::tbrDefault);
    add("Uppercase", QStringLiteral("Upper Case"), glyph(QStringLiteral("A")), platform::tbrDefault);
    separator();
    add("AlignLeft", QStringLiteral("Align Left"), glyph(QStringLiteral("≡")), platform::tbrButtonGroup);
    add("AlignCenter", QStringLiteral("Center"), glyph(QStringLiteral("☰")), platform::tbrButtonGroup);
    add("AlignRight", QStringLiteral("Align Right"), glyph(QStringLiteral("≣")), platform::tbrButtonGroup);
    add("Bullets", QStringLiteral("Bullets"), glyph(QStringLiteral("•")), platform::tbrDefault);
    separator();
}

// Keeps the toolbar for setPressed and replaces any click handler it had, unlike AttachIndicator,
// which keeps the earlier one.
void EditorTools::AttachToolbar(platform::Toolbar *toolbar)
{
    toolbar_ = toolbar;
    toolbar->ButtonClick = [this](const QString &key, int) { ButtonClick(key); };
}

void EditorTools::AttachIndicator(platform::Label *pageNumber, platform::Label *lineBreaks)
{
    page_ = pageNumber;
    line_ = lineBreaks;
    // The handler already on the box is kept and runs first. Attaching twice would make
    // UpdateIndicator run twice for each selection change.
    auto previous = text_->SelChange;
    text_->SelChange = [this, previous] {
        if (previous) previous();
        UpdateIndicator();
    };
}

// Both labels are used without a check, so neither may be null. The double-clicks only show a
// message.
void EditorTools::AttachIndicatorNotes(platform::Label *pageNumber, platform::Label *caption)
{
    pageNumber->setToolTip(QStringLiteral("double-click for result template settings"));
    pageNumber->DblClick = [] {
        platform::MsgBox(QStringLiteral("Please contact IT Department for result template settings."),
                         platform::vbInformation, kTitle);
    };
    caption->DblClick = [] {
        platform::MsgBox(
            QStringLiteral("Please contact IT Department for template, page, formattin settings."),
            platform::vbInformation, kTitle);
    };
}

// A key that is in no table row, such as a separator's empty one, does nothing.
void EditorTools::ButtonClick(const QString &key)
{
    using Tool = void (EditorTools::*)();
    static const std::pair<const char *, Tool> tools[] = {
        {"Font", &EditorTools::SelectFont},
        {"Bold", &EditorTools::SelectBold},
        {"Italic", &EditorTools::SelectItalic},
        {"Underline", &EditorTools::SelectUnderline},
        {"Image", &EditorTools::SelectImage},
        {"Color", &EditorTools::SelectColor},
        {"Lowercase", &EditorTools::SelectLowercase},
        {"Uppercase", &EditorTools::SelectUppercase},
        {"AlignLeft", &EditorTools::SelectAlignLeft},
        {"AlignCenter", &EditorTools::SelectAlignCenter},
        {"AlignRight", &EditorTools::SelectAlignRight},
        {"Bullets", &EditorTools::SelectBullets},
    };
    // With the option off, an Image click is dropped here, because BuildToolbar adds that button
    // regardless.
    if (key == QLatin1String("Image") && !options_.imageButton) return;
    // A tool that fails stops where it failed; the click returns quietly.
    for (const auto &[name, tool] : tools) {
        if (key != QLatin1String(name)) continue;
        try {
            (this->*tool)();
        } catch (const std::exception &) {
        }
        return;
    }
}

void EditorTools::setPressed(const QString &key, bool pressed)
{
    // Tools also work with no toolbar or with one that lacks the key; an index of 0 counts as not
    // found.
    if (toolbar_ && toolbar_->ButtonIndex(key)) toolbar_->SetButtonValue(key, pressed);
}

void EditorTools::SelectFont()
{
    // When the selection reports no single font name or size, the dialog starts from the box's own
    // family and 10 points. The size is cut to a whole number, so 10.5 is offered as 10.
    const QFont initial(text_->SelFontName().value_or(text_->font().family()),
                        static_cast<int>(text_->SelFontSize().value_or(10)));
    const std::optional<QFont> chosen = chooseFont(initial);
    if (!chosen) return; // Cancel ends the tool without a message
    text_->SetSelFontName(chosen->family());
    const double size = chosen->pointSizeF() > 0 ? chosen->pointSizeF() : chosen->pointSize();
    text_->SetSelFontSize(size);
    // Only the name and size are stored; the styles below apply to the selection alone.
    platform::SaveSetting(QStringLiteral("RADIOLOGY"), QStringLiteral("ResultEntry_Font_Settings"),
                          QStringLiteral("FontName"), chosen->family());
    platform::SaveSetting(QStringLiteral("RADIOLOGY"), QStringLiteral("ResultEntry_Font_Settings"),
                          QStringLiteral("FontSize"), QString::number(size));
    text_->SetSelItalic(chosen->italic());
    text_->SetSelBold(chosen->bold());
    text_->SetSelUnderline(chosen->underline());
    text_->SetSelStrikeThru(chosen->strikeOut());
}

void EditorTools::toggle(const QString &key, std::optional<bool> (platform::RichTextBox::*get)() const,
                         void (platform::RichTextBox::*set)(bool))
{
    // A selection that mixes both states becomes set, as a click on a
    // half-bold word makes it bold.
    (text_->*set)(!(text_->*get)().value_or(false));
    // The state is read back from the box, so the button shows what the box took rather than what
    // was asked.
    setPressed(key, (text_->*get)().value_or(false));
}

void EditorTools::SelectBold()
{
    toggle(QStringLiteral("Bold"), &platform::RichTextBox::SelBold, &platform::RichTextBox::SetSelBold);
}

void EditorTools::SelectItalic()
{
    toggle(QStringLiteral("Italic"), &platform::RichTextBox::SelItalic, &platform::RichTextBox::SetSelItalic);
}

void EditorTools::SelectUnderline()
{
    toggle(QStringLiteral("Underline"), &platform::RichTextBox::SelUnderline,
           &platform::RichTextBox::SetSelUnderline);
}

void EditorTools::SelectBullets()
{
    toggle(QStringLiteral("Bullets"), &platform::RichTextBox::SelBullet,
           &platform::RichTextBox::SetSelBullet);
}

void EditorTools::SelectColor()
{
    // A selection without a single colour starts the dialog at black; Cancel changes nothing.
    const std::optional<QColor> chosen =
        platform::CurrentDialogs().ChooseColor(text_->SelColor().value_or(Qt::black));
    if (chosen) text_->SetSelColor(*chosen);
}

// Replaces the selection with its re-cased text and selects it again, so that another tool can
// follow on the same words. The start is read first, because the replacement may move the
// selection. For "Mass" at 4, characters 4 to 8 are selected again.
void EditorTools::changeCase(bool upper)
{
    const QString selected = text_->SelText();
    if (selected.isEmpty()) return;
    const int start = text_->SelStart();
    text_->SetSelText(upper ? selected.toUpper() : selected.toLower());
    text_->SetSelStart(start);
    text_->SetSelLength(static_cast<int>(selected.size()));
}

void EditorTools::SelectLowercase()
{
    changeCase(false);
}

void EditorTools::SelectUppercase()
{
    changeCase(true);
}

// Unlike toggle, a second click on the same alignment keeps it set and its button pressed.
void EditorTools::align(int alignment, const QString &key)
{
    text_->SetSelAlignment(alignment);
    setPressed(key, true); // the group releases the other two
}

void EditorTools::SelectAlignLeft()
{
    align(platform::RichTextBox::AlignLeft, QStringLiteral("AlignLeft"));
}

void EditorTools::SelectAlignCenter()
{
    align(platform::RichTextBox::AlignCenter, QStringLiteral("AlignCenter"));
}

void EditorTools::SelectAlignRight()
{
    align(platform::RichTextBox::AlignRight, QStringLiteral("AlignRight"));
}

// fileName goes both ways: its value is proposed in the dialog, and it is overwritten only when a
// file is chosen. On Cancel or an empty choice the result is false and the name stays.
bool EditorTools::pictureFrom(const QString &title, const QString &filter, QString *fileName)
{
    platform::FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    request.fileName = *fileName;
    request.defaultExt = QStringLiteral("*.bmp");
    const std::optional<QString> chosen = platform::CurrentDialogs().OpenFile(request);
    if (!chosen || chosen->isEmpty()) return false;
    *fileName = *chosen;
    return true;
}

void EditorTools::SelectImage()
{
    // A local name, so this dialog proposes no file, whereas InsertImage proposes its last one.
    QString file;
    if (!pictureFrom(QStringLiteral("Select Picture"),
                     QStringLiteral(
                         "Picture Files(*.bmp,*.jpg,*.gif,*.wmf)|*.bmp;*.jpg;*.gif;*.wmf|All Files(*.*)|*.*"),
                     &file))
        return;
    // The picture goes into the document through the codec: no working file
    // in the program folder, nothing on the clipboard.
    if (!text_->insertPictureFromFile(file))
        showToolError(481, QStringLiteral("Invalid picture"), QStringLiteral("Select Picture Error"));
}

// The chosen name stays in imageFileName_, even when the picture can't be inserted, and is
// proposed next time.
void EditorTools::InsertImage()
{
    if (!pictureFrom(
            QStringLiteral("Insert Picture"),
            QStringLiteral("All Supported Pictures (*.bmp;*.dib;*.gif;*.jpg;*.ico;*.wmf)|*.bmp;*.dib;*.gif;"
                           "*.jpg;*.ico;*.wmf|Bitmap (*.bmp;*.dib)|*.bmp;*.dib|GIF (*.gif)|*.gif|JPEG "
                           "(*.jpg)|*.jpg|Icon (*.ico)|*.ico|MetaFile (*.wmf)|*.wmf"),
            &imageFileName_))
        return;
    // The user's clipboard stays as it was.
    if (!text_->insertPictureFromFile(imageFileName_))
        platform::MsgBox(QStringLiteral("481 Invalid picture"), platform::vbCritical,
                         QStringLiteral("Zeph Picture Error!"));
}

void EditorTools::SaveAs()
{
    platform::FileDialogRequest request;
    request.filter =
        QStringLiteral("Rich Text Documents(*.rtf)|*.rtf|Text Files(*.txt)|*.txt|All Files(*.*)|*.*");
    request.defaultExt = QStringLiteral("*.rtf");
    request.fileName = options_.saveAsName ? options_.saveAsName() : QString();
    const std::optional<QString> chosen = platform::CurrentDialogs().SaveFile(request);
    if (!chosen || chosen->isEmpty()) return;
    // ".RTF" is as much a rich-text file as ".rtf".
    const bool rtf = chosen->endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive);
    // The name alone decides the format, not the filter picked: "scan.RTF" is saved as rich text,
    // "scan.txt" or "scan" as plain text. Only a FileWriteError is reported here; other exceptions
    // go on to the caller.
    try {
        text_->SaveFile(*chosen, rtf ? platform::RichTextBox::RtfFile : platform::RichTextBox::TextFile);
    } catch (const platform::FileWriteError &e) {
        showToolError(75, e.message(), QStringLiteral("Save As Error"));
    }
}

void EditorTools::Open()
{
    platform::FileDialogRequest request;
    request.filter =
        QStringLiteral("Rich Text Documents(*.rtf)|*.rtf|Text Files(*.txt)|*.txt|All Files(*.*)|*.*");
    request.defaultExt = QStringLiteral("*.rtf");
    const std::optional<QString> chosen = platform::CurrentDialogs().OpenFile(request);
    if (!chosen || chosen->isEmpty()) return;
    // A false result from LoadFile is shown as error 53, whatever its cause.
    if (!text_->LoadFile(*chosen, platform::RichTextBox::RtfFile))
        showToolError(53, QStringLiteral("File not found"), QStringLiteral("Open Error"));
}

// Reads the setting at each run, so a changed value shows at the next caret move. Either label may
// be missing.
void EditorTools::UpdateIndicator()
{
    if (!text_) return;
    const int line = text_->GetLineFromChar(text_->SelStart());
    int defaultLines = options_.defaultLinesPerPage;
    const QString section = options_.sectionCode ? options_.sectionCode() : QString();
    // 36 is only the fallback for these two sections; a stored setting still wins.
    if (section == QLatin1String("RI") || section == QLatin1String("P4")) defaultLines = 36;
    QString error;
    const std::optional<int> lines = LinesPerPageSetting(defaultLines, &error);
    if (!lines) {
        // A zero or negative setting clears the page number, while a type mismatch leaves the old
        // one standing. The line number is not touched in either case.
        if (page_ && error != QLatin1String("Type mismatch")) page_->SetCaption(QString());
        platform::MsgBox(error, platform::vbInformation, kTitle);
        return;
    }
    if (page_) page_->SetCaption(QString::number(PageOfLine(line, *lines)));
    if (line_) line_->SetCaption(QString::number(line));
}

} // namespace editor
