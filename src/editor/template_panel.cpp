/*
 * Finds report templates for the current request and puts the chosen one into the result text.
 * Both buttons query the database with the section, reader, sex and search text; a normal search
 * with one match loads it directly, otherwise the rows go to the grid in the floating panel. From
 * there the highlighted row's code, in column 2, leads to the stored text, read afresh for the
 * preview and again when the template is applied. The request's callbacks are asked at each
 * search, so they give the values of that moment.
 */
#include "editor/template_panel.h"

#include "common/session.h"
#include "editor/statements.h"
#include "platform/forms/forms.h"
#include "platform/richtext/rtf_codec.h"

#include <QTextDocument>

namespace editor {

namespace {

// The searches show a failure's standard text and end; the window stays
// usable.
template <class Work> void trapped(Work work)
{
    try {
        work();
    } catch (const std::exception &e) {
        platform::MsgBox(platform::ErrorText(e), platform::vbOKOnly);
    }
}

// A callback that was not set counts as an empty value, since calling an empty std::function would
// throw.
QString text(const std::function<QString()> &f)
{
    return f ? f().trimmed() : QString();
}

// A template's text as its list shows it: what the stored rich text reads,
// on one line, never its control words.
QString listedText(const QString &stored)
{
    // The document is a scratch one: the codec reads the rich text into it, and simplified() turns
    // line breaks and runs of spaces into single spaces so the text fits a grid row.
    QTextDocument doc;
    platform::rtf::read(stored, &doc);
    return doc.toPlainText().simplified();
}

} // namespace

// Sets up controls the window owns; the panel only keeps their pointers. The handlers capture
// this, so the object must stay at one address and outlive the events of these controls.
TemplatePanel::TemplatePanel(const TemplatePanelControls &controls, TemplateRequest request)
    : c_(controls), r_(std::move(request))
{
    c_.cmdNormalTemp->SetCaption(QStringLiteral("Normal Temp."));
    c_.cmdNormalTemp->setToolTip(QStringLiteral("Load Normal Template for this exam"));
    c_.cmdCodedTemp->SetCaption(QStringLiteral("Coded Temp."));
    c_.cmdCodedTemp->setToolTip(QStringLiteral("Browse templates for this modality"));
    c_.pctInterpretations->SetVisible(false);
    // A panel narrower than 1000 is taken as not laid out yet and gets a working size; a wider one
    // keeps its own.
    if (c_.pctInterpretations->Width() < 1000) c_.pctInterpretations->Move(0, 0, 10500, 5400);
    c_.Label33->SetContainer(c_.pctInterpretations);
    c_.Label33->SetCaption(QStringLiteral("Coded Interpretations"));
    c_.Label33->Move(120, 60, 6000, 255);
    c_.txtInterpretSearch->SetContainer(c_.pctInterpretations);
    c_.txtInterpretSearch->Move(1900, 360, 4000, 315);
    c_.grdInterpretations->SetContainer(c_.pctInterpretations);
    c_.grdInterpretations->Move(120, 760, 5900, 4500);
    c_.txtInterpretPreview->SetContainer(c_.pctInterpretations);
    c_.txtInterpretPreview->Move(6100, 360, 4300, 4900);
    c_.txtInterpretPreview->SetLocked(true);

    c_.cmdNormalTemp->Click = [this] { ShowNormalTemplates(); };
    c_.cmdCodedTemp->Click = [this] { ShowCodedTemplates(); };
    c_.txtInterpretSearch->Change = [this] { liveSearch(); };
    c_.txtInterpretSearch->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == platform::vbKeyDown)
            c_.grdInterpretations->SetFocus();
        else if (KeyCode == platform::vbKeyEscape)
            Hide();
    };
    c_.grdInterpretations->Click = [this] { PreviewTemplate(); };
    c_.grdInterpretations->RowColChange = [this] { PreviewTemplate(); };
    c_.grdInterpretations->DblClick = [this] { ApplyHighlighted(); };
    c_.grdInterpretations->KeyDown = [this](int &KeyCode, int Shift) {
        if (KeyCode == platform::vbKeyReturn) {
            // Zeroed so that the key is used up here and not handled again after the template is
            // applied.
            KeyCode = 0;
            ApplyHighlighted(); // as a double-click does
        } else if (KeyCode == platform::vbKeyUp && Shift == platform::vbShiftMask) {
            c_.txtInterpretSearch->SetFocus();
        }
    };
    c_.pctInterpretations->DblClick = [this] { Hide(); };
}

QString TemplatePanel::sexLetter() const
{
    // Without a male callback the letter is "F", the same as for a callback that answers false.
    return r_.male && r_.male() ? QStringLiteral("M") : QStringLiteral("F");
}

// Needs the data source set first, as it goes by the columns and rows the grid then has. Row 0
// holds the headings, so the highlight is put on row 1, and only when there is one.
void TemplatePanel::formatGrid()
{
    platform::FlexGrid *g = c_.grdInterpretations;
    for (int c = 1; c < g->Cols(); ++c)
        g->SetCellFontBold(0, c, true);
    if (g->Rows() > 1) g->SetRow(1);
    if (g->Cols() > 1) g->SetCol(1);
    g->SetColWidth(0, 200);
    if (g->Cols() > 1) g->SetColWidth(1, 4500);
    if (g->Cols() > 2) g->SetColWidth(2, 1000);
}

void TemplatePanel::centre()
{
    platform::PictureBox *p = c_.pctInterpretations;
    // The lower limit of 0 keeps the panel's top left corner in view when the window is smaller: a
    // window 9000 wide and a panel of 10500 would give -750.
    p->Move(std::max(0.0, c_.window->ScaleWidth() / 2 - p->Width() / 2),
            std::max(0.0, c_.window->ScaleHeight() / 2 - p->Height() / 2));
}

void TemplatePanel::ShowNormalTemplates()
{
    trapped([this] {
        platform::Recordset rs = common::Open(sql::NormalTemplates(r_.section ? r_.section() : QString(),
                                                                   c_.txtInterpretSearch->Text().trimmed(),
                                                                   text(r_.reader), sexLetter()));
        // Three outcomes: several matches open the list, a single one replaces the result text
        // without showing the panel, and none changes nothing.
        if (rs.RecordCount() > 1) {
            c_.grdInterpretations->SetDataSource(rs);
            formatGrid();
            c_.grdInterpretations->SetColWidth(3, 4500);
            // The list shows each template's words; the template applied is
            // read again from the table, as stored.
            platform::FlexGrid *g = c_.grdInterpretations;
            if (g->Cols() > 3)
                for (int r = g->FixedRows(); r < g->Rows(); ++r)
                    g->SetTextMatrix(r, 3, listedText(g->TextMatrix(r, 3)));
            c_.Label33->SetCaption(QStringLiteral("Coded Interpretations/Templates - NORMAL"));
            centre();
            c_.pctInterpretations->SetVisible(true);
            c_.pctInterpretations->raise();
        } else if (rs.RecordCount() == 1) {
            c_.txtInterpretation->SetTextRTF(rs.Text(QStringLiteral("Interpretation")));
            // Hands over the text as the box gives it back, not as stored, so the receiver can
            // compare it with a later TextRTF of the same box.
            if (r_.normalLoaded) r_.normalLoaded(c_.txtInterpretation->TextRTF());
        }
    });
}

void TemplatePanel::ShowCodedTemplates()
{
    trapped([this] {
        platform::Recordset rs = common::Open(sql::CodedTemplates(
            r_.section ? r_.section() : QString(), c_.txtInterpretSearch->Text().trimmed(), text(r_.exam),
            text(r_.reader), sexLetter()));
        // Unlike the normal search, the panel opens for any number of matches, even none, so the
        // user can change the search text there.
        c_.grdInterpretations->SetDataSource(rs);
        formatGrid();
        c_.Label33->SetCaption(QStringLiteral("Coded Interpretations/Templates"));
        c_.pctInterpretations->SetVisible(true);
        c_.pctInterpretations->raise();
        centre();
    });
}

void TemplatePanel::liveSearch()
{
    // Typing runs the coded list again; a failing search leaves the list as
    // it was and says nothing, so typing goes on.
    try {
        platform::Recordset rs = common::Open(sql::CodedTemplates(
            r_.section ? r_.section() : QString(), c_.txtInterpretSearch->Text().trimmed(), text(r_.exam),
            text(r_.reader), sexLetter()));
        // Reached only when the query succeeded, which is what keeps the old rows after a failure.
        // Unlike the buttons' searches, it does not set the column widths or the highlight again.
        c_.grdInterpretations->SetDataSource(rs);
    } catch (const std::exception &) {
    }
}

void TemplatePanel::PreviewTemplate()
{
    platform::FlexGrid *g = c_.grdInterpretations;
    // Row 0 is the heading, and with fewer than three columns there is no code to look up; the
    // preview then keeps what it showed.
    if (g->Row() <= 0 || g->Cols() < 3) return;
    platform::Recordset rs =
        common::Open(sql::TemplateText(g->TextMatrix(g->Row(), 2), r_.section ? r_.section() : QString()));
    if (!rs.Eof()) c_.txtInterpretPreview->SetTextRTF(rs.Text(0));
}

void TemplatePanel::ApplyHighlighted()
{
    platform::FlexGrid *g = c_.grdInterpretations;
    // A grid with one row has headings only, so there is nothing to apply.
    if (g->Row() <= 0 || g->Rows() <= 1) {
        platform::MsgBox(QStringLiteral("No selected data"), platform::vbOKOnly);
        return;
    }
    // The code is taken from the grid, but the text comes from the table, because the normal
    // list's column 3 holds plain words without formatting.
    const QString code = g->TextMatrix(g->Row(), 2);
    platform::Recordset rs = common::Open(sql::TemplateText(code, r_.section ? r_.section() : QString()));
    if (!rs.Eof()) c_.txtInterpretation->SetTextRTF(rs.Text(0));
    c_.txtInterpretationCode->SetText(code);
    Hide();
}

void TemplatePanel::Hide()
{
    c_.pctInterpretations->SetVisible(false);
}

} // namespace editor
