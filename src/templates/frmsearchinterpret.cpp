/*
 * Fills a pick list with the section's coded templates, previews the highlighted one and hands the
 * picked one's text to result entry. The PickList base drives the window through the parts, rules,
 * statement and take overrides, while the handlers wired in Design start new runs through RunList.
 * The filters have no copy of their own: statement() reads them from the boxes and label captions
 * each time. Moving to a row copies its description into the search box, which is how Enter tells
 * a pick from a new search. The hidden indicator label decides whether a pick is appended, and a
 * completed pick empties it.
 */
#include "templates/frmsearchinterpret.h"

#include "templates/clsinterpretation.h"
#include "templates/result_entry_link.h"
#include "templates/statements.h"

#include "common/color_scheme.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/grid_support.h"
#include "lookups/lookup_pattern.h"
#include "platform/forms/layout.h"
#include "platform/richtext/rtf_codec.h"

#include <QTextDocument>

#include <optional>

using namespace platform;
using common::Prog;

namespace templates {

// The static is made on the first call, so the link can be installed whatever order the program's
// other statics start in. The reference is writable: assigning to it installs the link that take()
// later reads.
ResultEntryAppend &AppendToResultEntry()
{
    static ResultEntryAppend append;
    return append;
}

namespace {

// A stored template's text as the user reads it: rich text as plain text,
// the stored backticks as apostrophes.
QString readableText(const QString &stored)
{
    QString text = stored;
    // Only text that looks like RTF goes through a document; other text keeps its line ends as
    // stored.
    if (platform::rtf::looksLikeRtf(stored.toUtf8())) {
        QTextDocument doc;
        platform::rtf::read(stored, &doc);
        text = doc.toPlainText();
        // The last paragraph's end is no line of the text.
        while (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
    }
    // Undoes TemplateText for both kinds of text: "patient`s" reads "patient's". A backtick that
    // was typed as one comes out as an apostrophe too.
    return text.replace(QLatin1Char('`'), QLatin1Char('\''));
}

// A template code as the list holds it: a whole number of 16 bits ("007" is 7).
std::optional<int> templateCode(const QString &cell)
{
    bool ok = false;
    const int code = cell.trimmed().toInt(&ok);
    // toInt clears ok for an empty cell, for "12a" and for numbers past the int range; the bounds
    // then refuse what fits an int but not 16 bits, such as 40000.
    if (!ok || code < -32768 || code > 32767) return std::nullopt;
    return code;
}

const lookups::PickListRules &interpretRules()
{
    // Built once and shared, so the returned reference stays good. Column 1 holds the description
    // and column 2 the template code; the handlers below rely on those positions.
    static const lookups::PickListRules rules = [] {
        lookups::PickListRules r;
        r.columns = {{nullptr, 200}, {nullptr, 4500}, {nullptr, 1000}};
        r.upperCase = true;
        r.down = lookups::DownKey::TopRow;
        r.closeIsCancel = true;
        r.schemeColorsTitle = false;
        return r;
    }();
    return rules;
}

} // namespace
} // namespace templates

void frmSearchInterpret::Design()
{
    // The base goes first, because the search box's KeyDown handler is picked up further down and
    // chained to, not replaced.
    PickList::Design();
    FixedDialog(*this, QStringLiteral("Coded Interpretation"), 9330, 8400);
    common::DesignTitleBand(*this, *Shape2, *lblSTitle, QStringLiteral("Coded Interpretation"), 900,
                            {12, true, -1, QStringLiteral("Tahoma")});
    Place({{imgTitle, nullptr, 120, 120, 660, 660},
           {lblSTitle, nullptr, 900, 60, 6000, 375},
           {lblHospital, nullptr, 900, 420, 6000, 255, "#Hospital#"},
           {lblTitle, nullptr, 900, 660, 6000, 255},
           {txtSearchStr, nullptr, 120, 1020, 7080, 315},
           {Label9, nullptr, 120, 1440, 1200, 255, "Radiologist :"},
           {txtRadioID, nullptr, 1380, 1410, 1000, 315},
           {cmdRadio, nullptr, 2420, 1410, 375, 315, "..."},
           {txtRadio, nullptr, 2840, 1410, 4360, 315},
           {lblExamID, nullptr, 7320, 1020, 900, 255},
           {lblGender, nullptr, 8280, 1020, 900, 255},
           {fraDispWinFrame, nullptr, 120, 1830, 7080, 3900, "Records List"},
           {grdDispWindow, fraDispWinFrame, 120, 240, 6840, 3240},
           {lblTotalCap, fraDispWinFrame, 120, 3540, 1300, 255, "Total Records:"},
           {lblTotal, fraDispWinFrame, 1440, 3540, 1200, 255},
           {Label1, nullptr, 120, 5820, 3000, 255, "Interpretation Preview"},
           {lblPrevInter, nullptr, 120, 6120, 9000, 1500},
           {cmdSelect, nullptr, 7320, 1830, 1815, 435, "&Select"},
           {cmdCancel, nullptr, 7320, 2340, 1815, 435, "&Cancel"},
           {chkViewAll, nullptr, 7320, 4800, 1815, 255, "View All"},
           {chkAutoSearch, nullptr, 7320, 5160, 1815, 255, "AutoSearch"},
           {lblIndicator, nullptr, 7320, 5460, 1815, 255, "form indicator"},
           {imgHelpTip, nullptr, 120, 7740, 240, 240},
           {lblHelpTip, nullptr, 420, 7740, 6000, 255, "Help Tip"}});
    lblPrevInter->SetWordWrap(true);
    // The caption is a signal for take(), not something for the user, so the label stays hidden.
    lblIndicator->SetVisible(false);
    txtSearchStr->SetTabIndex(0);
    grdDispWindow->SetTabIndex(1);

    // Enter searches when the text is not the current row's description,
    // and selects when it is (below the first row).
    txtSearchStr->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) {
            lookups::UpperCaseTyped(KeyAscii);
            return;
        }
        // The key is zeroed so that the box does not handle Enter as well.
        KeyAscii = 0;
        FlexGrid &grid = *grdDispWindow;
        const int row = grid.Row();
        const QString current = grid.Cols() > 1 && row < grid.Rows() ? grid.TextMatrix(row, 1) : QString();
        // With row 3 highlighted its description is already in the box, so Enter picks it; once a
        // letter is changed the texts differ and Enter searches instead. The comparison is exact,
        // blanks included.
        if (txtSearchStr->Text() != current)
            SearchInterpretations();
        else if (row > 1)
            Pick();
    };
    auto keyDown = txtSearchStr->KeyDown; // Down arrow into the list
    // Marks the coming text change as the user's own. The Down arrow is left out because it moves
    // into the list, where the row change rewrites the box.
    txtSearchStr->KeyDown = [this, keyDown](int &KeyCode, int Shift) {
        if (KeyCode != vbKeyDown) typed_ = true;
        if (keyDown) keyDown(KeyCode, Shift);
    };
    txtSearchStr->Change = [this] {
        // Text put in by code while typed_ is false neither becomes the criteria nor starts a
        // search. The flag is dropped at the end, so the next change needs a key press of its own.
        if (!typed_) return;
        criteria_ = txtSearchStr->Text();
        if (autoSearch_) SearchInterpretations();
        typed_ = false;
    };
    txtSearchStr->GotFocus = [this] { txtSearchStr->SelectAll(); };
    grdDispWindow->RowColChange = [this] {
        FlexGrid &grid = *grdDispWindow;
        const int row = grid.Row();
        // Row 0 holds the headings, and the preview needs column 2, so both are checked before
        // anything is copied.
        if (row < 1 || row >= grid.Rows() || grid.Cols() < 3) return;
        PutSearchText(grid.TextMatrix(row, 1));
        ShowInterpretationPreview();
    };
    chkViewAll->Click = [this] {
        // Value 2 is the greyed state, neither ticked nor cleared. For the other two the old rows
        // are dropped down to the heading before the list is run again.
        if (chkViewAll->Value() == 2) return;
        grdDispWindow->Clear();
        grdDispWindow->SetRows(1);
        RunList();
    };
    chkAutoSearch->Click = [this] { autoSearch_ = chkAutoSearch->Value() == 1; };
    cmdRadio->Click = [this] { cmdRadio_Click(); };
}

void frmSearchInterpret::Form_Load()
{
    lblHospital->SetCaption(Prog.HospitalName);
    lblSTitle->SetCaption(QStringLiteral("Coded Interpretation"));
    // SearchCaption is copied only here, so it must be set before the window loads.
    lblTitle->SetCaption(SearchCaption);
    PickList::Form_Load();
    FlexGrid &grid = *grdDispWindow;
    for (int c = 1; c < grid.Cols(); ++c)
        grid.SetCellFontBold(0, c, true);
    // An empty list has only the heading row, hence the check before moving to the first template.
    if (grid.Rows() > 1) grid.SetRow(1);
    if (grid.Cols() > 1) grid.SetCol(1);
    autoSearch_ = chkAutoSearch->Value() == 1;
}

void frmSearchInterpret::Form_Activate()
{
    // The list is read afresh on activation, so it follows the filters as they stand then; the
    // base's own activation work comes after the rows are in.
    grdDispWindow->Clear();
    grdDispWindow->SetRows(1);
    RunList();
    PickList::Form_Activate();
}

void frmSearchInterpret::SearchInterpretations()
{
    RunList();
}

void frmSearchInterpret::ShowInterpretationPreview()
{
    FlexGrid &grid = *grdDispWindow;
    const int row = grid.Row();
    if (row < 1 || row >= grid.Rows() || grid.Cols() < 3) return;
    // Each call asks the server again, since the grid holds only description and code. The section
    // goes with the code, and a code without a row shows a sentence in place of the text.
    Recordset rs = common::Open(
        templates::sql::InterpretationPreview(grid.TextMatrix(row, 2).trimmed(), Prog.CurrentRevenueID));
    lblPrevInter->SetCaption(rs.IsOpen() && !rs.Eof()
                                 ? templates::readableText(rs.Text(QStringLiteral("Interpretation")))
                                 : QStringLiteral("No text is kept for this template."));
}

void frmSearchInterpret::cmdRadio_Click()
{
    try {
        templates::clsInterpretation radiologist;
        // A refused ID leaves both boxes as they were. An accepted one is replaced by the ID that
        // the lookup holds, and the list takes it up as a filter on its next run.
        if (!radiologist.Validate(txtRadioID->Text())) return;
        txtRadioID->SetText(radiologist.DoctorID);
        txtRadio->SetText(radiologist.FirstName + QLatin1Char(' ') + radiologist.LastName);
    } catch (const DbError &e) {
        MsgBox(DbErrorText(e), vbOKOnly, lookups::AppTitle);
    }
}

lookups::PickList::Parts frmSearchInterpret::parts()
{
    return {Shape2, lblSTitle, txtSearchStr, nullptr, grdDispWindow, lblTotal, cmdSelect, cmdCancel};
}

const lookups::PickListRules &frmSearchInterpret::rules() const
{
    return templates::interpretRules();
}

QString frmSearchInterpret::statement()
{
    // Only a ticked box (1) counts as View All. The filters are trimmed, and empty ones are still
    // sent, so the procedure gets the same number of arguments each time.
    return templates::sql::InterpretationList(chkViewAll->Value() == 1, Prog.CurrentRevenueID,
                                              txtSearchStr->Text().trimmed(), lblExamID->Caption().trimmed(),
                                              txtRadioID->Text().trimmed(), lblGender->Caption().trimmed());
}

bool frmSearchInterpret::take(int row)
{
    FlexGrid &grid = *grdDispWindow;
    // Returning false from here on keeps the list open; nothing has been appended and the
    // indicator still stands, so another pick works the same way.
    if (row < 1 || row >= grid.Rows() || grid.Cols() < 3) {
        MsgBox(QStringLiteral("No selected data"), vbOKOnly);
        return false;
    }
    // A code that is no template code, or names no template of the section,
    // changes nothing: the list stays open for another pick.
    const QString cell = grid.TextMatrix(row, 2);
    const std::optional<int> code = templates::templateCode(cell);
    if (!code) {
        MsgBox(QStringLiteral("The template code \"%1\" is not a whole number; nothing was added.").arg(cell),
               vbExclamation, lookups::AppTitle);
        return false;
    }
    // The number is written out again, so a cell of " 007 " looks up and hands on "7".
    const QString codeText = QString::number(*code);
    Recordset rs = common::Open(templates::sql::InterpretationByCode(codeText, Prog.CurrentRevenueID));
    if (!rs.IsOpen() || rs.Eof()) {
        MsgBox(QStringLiteral("There is no template %1 in this section; nothing was added.").arg(codeText),
               vbExclamation, lookups::AppTitle);
        return false;
    }
    const QString text = templates::readableText(rs.Text(QStringLiteral("Interpretation")));
    rs.Close();
    if (lblIndicator->Caption() == QLatin1String("frmRetrieve")) {
        const templates::ResultEntryAppend &append = templates::AppendToResultEntry();
        // The link is tested before the call because calling an empty std::function throws. Any
        // indicator other than "frmRetrieve" skips the append, and the pick still counts as made.
        if (!append || !append(text, codeText))
            MsgBox(QStringLiteral("No result entry window is open; nothing was added."), vbExclamation,
                   lookups::AppTitle);
    }
    // Good for one pick only: whoever wants the next one appended must set the indicator again.
    lblIndicator->SetCaption(QString());
    return true;
}
