// The result window's panels (versions list, one version, the reason for
// editing), its keys and sizing, and what closing it does.
#include "results/frmresultentry.h"

#include "results/result_rules.h"
#include "results/result_services.h"
#include "results/statements.h"

#include "common/clsfunction.h"
#include "common/grid_sort.h"
#include "common/messages.h"
#include "common/request_hold.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/settings/settings.h"

using namespace platform;
using common::Prog;

// --- Versions --------------------------------------------------------------------------

void frmResultEntry::cmdView_Click()
{
    // The toggle reads the panel's own visibility rather than a separate flag, so it stays right
    // after imgClosePrevious_Click has hidden the list.
    if (pctPrevious->Visible()) {
        pctPrevious->SetVisible(false);
        cmdView->SetCaption(QStringLiteral("View Versions"));
        return;
    }
    // The list stands on the upper edge of the button bar: with the bar at 9000 and a list 2400
    // high, its top is 6600. This is worked out at each opening because Form_Resize moves the bar.
    pctPrevious->SetTop(pctButtons->Top() - pctPrevious->Height());
    pctPrevious->SetLeft(cmdView->Left());
    pctPrevious->SetVisible(true);
    pctPrevious->ZOrder(0);
    cmdView->SetCaption(QStringLiteral("Hide Versions"));
}

// Fetches the stored row for the version in column 1 of the current grid row and shows its text in
// the version panel. The reason panel is borrowed to show that version's reason, so the user's own
// entries are set aside first and the entry area is locked until one of the two close handlers
// runs.
void frmResultEntry::grdVersions_DblClick()
{
    pctPrevious->ZOrder(0);
    const QString version = grdVersions->TextMatrix(grdVersions->Row(), 1);
    Recordset rs = common::Open(results::sql::VersionRow(HistoryTable(), ReqRequestNum, version));
    if (rs.Eof()) {
        MsgBox(QStringLiteral("No data selected."), vbOKOnly);
    } else {
        // Only the first version opened takes the copy. If the user had typed "typo" and opens one
        // version and then another, the second pass would otherwise store the first version's
        // reason over "typo", and closing would bring back the wrong text.
        if (!reasonBeforeVersion_.kept) {
            reasonBeforeVersion_.kept = true;
            reasonBeforeVersion_.reason = txtReasonEdit->Text();
            for (int i = 0; i < 4; ++i)
                reasonBeforeVersion_.boxes[i] = chkClassification(i)->Value();
        }
        txtVerifier->SetText(rs.Text(QStringLiteral("Resident")));
        txtDateVerification->SetText(rs.Text(QStringLiteral("VerifyDate")));
        // A version is shown exactly as it was stored.
        txtPrevResult->SetTextRTF(rs.Text(QStringLiteral("Interpretation")));
        txtReasonEdit->SetText(rs.Text(QStringLiteral("Reason")));
        SetReasonCategory(rs.Text(QStringLiteral("ReasonCategory")));
        SelectedVersion = version;
    }
    // These two images discard or save the reason, and the panel now holds a stored version's
    // reason rather than the user's. The close handlers bring them back.
    Image12->SetVisible(false);
    imgSaveReasonEdit->SetVisible(false);
    // Centred across and raised above the middle by the list's height: in a window 12000 high, a
    // panel of 4500 and a list of 2000 give 6000 - 3000 - 2000 = 1000. At a window height of 9000
    // the same sum is -500, which the next line lifts to 0.
    pctResultVersion->Move(Width() / 2 - pctResultVersion->Width() / 2,
                           Height() / 2 - pctResultVersion->Height() / 1.5 - pctPrevious->Height());
    if (pctResultVersion->Top() < 0) pctResultVersion->SetTop(0);
    // Placed after the top is corrected, because the reason panel hangs directly from the version
    // panel's lower edge.
    pctReasonEdit->Move(Width() / 2 - pctReasonEdit->Width() / 2,
                        pctResultVersion->Top() + pctResultVersion->Height());
    pctResultVersion->SetVisible(true);
    pctReasonEdit->SetVisible(true);
    pctResultVersion->ZOrder(0);
    pctReasonEdit->ZOrder(0);
    pctReasonEdit->SetEnabled(false);
    pctEntry->SetEnabled(false);
    pctButtons->SetEnabled(false);
}

// Puts back what grdVersions_DblClick set aside. With nothing kept it returns at once, so both
// close handlers can call it unconditionally; clearing the flag lets the next version opened take
// a fresh copy.
void frmResultEntry::restoreReasonAfterVersion()
{
    if (!reasonBeforeVersion_.kept) return;
    reasonBeforeVersion_.kept = false;
    txtReasonEdit->SetText(reasonBeforeVersion_.reason);
    for (int i = 0; i < 4; ++i)
        chkClassification(i)->SetValue(reasonBeforeVersion_.boxes[i]);
}

// Closes the list together with any version opened from it, and undoes the locking done by
// grdVersions_DblClick. It also works when only the list is open, since the restore then does
// nothing.
void frmResultEntry::imgClosePrevious_Click()
{
    restoreReasonAfterVersion();
    pctPrevious->SetVisible(false);
    Image12->SetVisible(true);
    imgSaveReasonEdit->SetVisible(true);
    pctResultVersion->SetVisible(false);
    pctReasonEdit->SetVisible(false);
    SelectedVersion.clear();
    pctEntry->SetEnabled(true);
    pctButtons->SetEnabled(true);
    pctReasonEdit->SetEnabled(true);
    cmdView->SetCaption(QStringLiteral("View Versions"));
}

// Closes the version alone and leaves the list panel as it is, so another version can be picked
// from it.
void frmResultEntry::cmdCloseVersion_Click()
{
    restoreReasonAfterVersion();
    Image12->SetVisible(true);
    imgSaveReasonEdit->SetVisible(true);
    pctResultVersion->SetVisible(false);
    pctReasonEdit->SetVisible(false);
    txtPrevResult->SetTextRTF(QString());
    txtPrevResult->SetText(QString());
    cmdView->SetCaption(QStringLiteral("Show Versions"));
    // The version no longer shown, the window is the user's again.
    SelectedVersion.clear();
    pctReasonEdit->SetEnabled(true);
    pctEntry->SetEnabled(true);
    pctButtons->SetEnabled(true);
}

// --- Reason for editing ------------------------------------------------------------------

void frmResultEntry::Image12_Click()
{
    // Cancelling throws away the typed reason and the ticks without saving, then unlocks the entry
    // area.
    txtReasonEdit->SetText(QString());
    for (int i = 0; i < 4; ++i)
        chkClassification(i)->SetValue(0);
    pctReasonEdit->SetVisible(false);
    pctEntry->SetEnabled(true);
    pctButtons->SetEnabled(true);
}

void frmResultEntry::chkOthers_Click()
{
    if (chkOthers->Value() == 1) {
        txtOtherCategory->SetEnabled(true);
        txtOtherCategory->SetFocus();
    } else {
        // The text must go with the tick, because imgSaveReasonEdit_Click accepts text here in
        // place of a ticked category.
        txtOtherCategory->SetText(QString());
        txtOtherCategory->SetEnabled(false);
    }
}

// Demands a category and a reason before handing over to ContinueVerifyPrint. Either refusal
// returns with the panel still open and its contents untouched.
void frmResultEntry::imgSaveReasonEdit_Click()
{
    bool ticked = false;
    for (int i = 0; i < 4; ++i)
        ticked = ticked || chkClassification(i)->Value() == 1;
    if (!ticked && txtOtherCategory->Text().isEmpty()) {
        MsgBox(QStringLiteral("Please select a category in the checklist."), vbInformation,
               common::ProgramTitle);
        return;
    }
    if (txtReasonEdit->Text().isEmpty()) {
        MsgBox(QStringLiteral("Reason for editting field is blank."), vbInformation, common::ProgramTitle);
        return;
    }
    const bool saved = ContinueVerifyPrint(VerifyRequested, PrintRequested);
    if (!saved) return; // the save said why; the panel keeps the reason
    // Cleared only once the save has succeeded; doing it earlier would lose the reason when a save
    // is refused.
    txtReasonEdit->SetText(QString());
    for (int i = 0; i < 4; ++i)
        chkClassification(i)->SetValue(0);
    pctEntry->SetEnabled(true);
    pctButtons->SetEnabled(true);
    pctReasonEdit->SetVisible(false);
    RefreshWorklist();
    closeAtCommandEnd();
}

// --- Keys and sizing -----------------------------------------------------------------------

void frmResultEntry::Form_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    try {
        // A shortcut does what its button would do and no more: it is ignored until the window is
        // loaded or while the button is disabled.
        auto run = [this](CommandButton *button, void (frmResultEntry::*command)()) {
            if (Loaded && button->isEnabled()) (this->*command)();
        };
        switch (KeyCode) {
        case vbKeyF1:
            if (results::Services().showHelp) results::Services().showHelp();
            break;
        case vbKeyF2:
            run(cmdDirectPrintVerify, &frmResultEntry::cmdDirectPrintVerify_Click);
            break;
        case vbKeyF3:
            run(cmdSaveVerify, &frmResultEntry::cmdSaveVerify_Click);
            break;
        case vbKeyF4:
            run(cmdPrintVerify, &frmResultEntry::cmdPrintVerify_Click);
            break;
        case vbKeyF5:
            run(cmdSave, &frmResultEntry::cmdSave_Click);
            break;
        case vbKeyF6:
            run(cmdPrint, &frmResultEntry::cmdPrint_Click);
            break;
        case vbKeyF11:
            if (txtSname->Text().isEmpty() && txtFname->Text().isEmpty())
                MsgBox(QStringLiteral("Unable to proceed, No patient selected"), vbInformation,
                       QStringLiteral("ERROR"));
            break;
        default:
            break;
        }
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e), vbOKOnly);
    }
}

void frmResultEntry::Form_KeyPress(int &KeyAscii)
{
    // KeyAscii is a reference, so the caller sees the replaced character: typing O'Neil is passed
    // on as O`Neil.
    if (KeyAscii == '\'') KeyAscii = '`';
}

void frmResultEntry::Form_DragDrop(ControlEvents &Source, double X, double Y)
{
    // Only picture box panels move; for another kind of control the cast gives null and the drop
    // is ignored.
    if (auto *panel = dynamic_cast<PictureBox *>(&Source)) panel->Move(X, Y);
}

void frmResultEntry::Form_Resize()
{
    // A window too small for the bar keeps the sizes it can take.
    auto fit = [](double value, const std::function<void(double)> &set) {
        if (value > 0) set(value);
    };
    const double h = Height(), w = Width();
    // The entry area and the bar are sized from the window first, since the steps below read the
    // new entry height. A window 12000 high with a bar of 1000 gives an entry height of 10100 and
    // a bar top of 10150.
    fit(h - pctButtons->Height() - 900, [this](double v) { pctEntry->SetHeight(v); });
    fit(h - pctButtons->Height() - 850, [this](double v) { pctButtons->SetTop(v); });
    // The 1 added here and taken off in the setter lets a left edge of exactly 0 through, which
    // fit would otherwise reject. A window narrower than the panel by 2 units or more leaves the
    // old position.
    fit((w - pctEntry->Width()) / 2 + 1, [this](double v) { pctEntry->SetLeft(v - 1); });
    fit((w - pctButtons->Width()) / 2 + 1, [this](double v) { pctButtons->SetLeft(v - 1); });
    fit(h - Shape1->Top() - pctButtons->Height(), [this](double v) { Shape1->SetHeight(v); });
    fit(h - txtInterpretation->Top() - pctButtons->Height() - 1000,
        [this](double v) { txtInterpretation->SetHeight(v); });
    // The page line keeps its place under the result box, inside the entry
    // area: the box ends above it rather than over it.
    const double pageTop = pctEntry->Height() - Label38->Height() - 30;
    // This can only shorten the box set just above. With an entry height of 10100, a label of 300
    // and a box top of 1500, pageTop is 9770 and the limit 8240, so a box of 8500 is cut to 8240.
    fit(pageTop - 30 - txtInterpretation->Top(), [this](double v) {
        if (txtInterpretation->Height() > v) txtInterpretation->SetHeight(v);
    });
    fit(pageTop, [this](double v) {
        for (platform::Label *line : {Label38.get(), lblPageNum.get(), lblLineBreaks.get()})
            line->SetTop(v);
    });
    picInfo->SetHeight(tbrFormatting->Height());
}

// --- Closing -----------------------------------------------------------------------------------

void frmResultEntry::Form_Unload(int &Cancel)
{
    (void)Cancel;
    // A second unload while the first is under way, or after it, must not repeat the steps below,
    // such as the log entry and the release of the hold.
    if (closing_) return;
    closing_ = true;
    const QString plain = txtInterpretation->Text();
    // An empty box counts as unchanged, so leaving without a text does not lead to the viewer step
    // below.
    const bool unchanged = plain.isEmpty() || results::SameResultText(LoadedResultRTF, plain);
    // Each closing step has its own try block, so a failed log entry, for instance, cannot keep
    // the request hold from being released.
    try {
        if (Loaded)
            common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode,
                                                 QStringLiteral("Exit Retrieve and Inquiry Result: ") +
                                                     txtTransNo->Text() + QStringLiteral("; "));
    } catch (const std::exception &) {
    }
    try {
        const QString autoClose =
            platform::GetSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("FRMRESULTENTRY"),
                                 QStringLiteral("AUTOCLOSEPACS"), QStringLiteral("0"));
        // The address is fetched only when the result text was changed and the setting is a number
        // other than 0. A missing setting defaults to "0", and text that is not a number converts
        // to 0, so both leave the step out.
        if (Loaded && !unchanged && Prog.SetupPACSProvider == QLatin1String("URL") &&
            autoClose.toDouble() != 0 && cmdViewImages->isEnabled()) {
            Recordset rs = common::Open(results::sql::GenerateViewerUrl(
                txtTransNum->Text(), ReqRevenueID, txtHospitalNo->Text(), results::ViewerCredential(),
                txtBirth->Text(), txtPatientName->Text(), txtRadio->Text()));
            QString address;
            // The address is spread over the rows and joined in the order they arrive: rows "a="
            // with "1" and "&b=" with "2" give "a=1&b=2". With no rows it stays empty and nothing
            // is opened.
            for (; !rs.Eof(); rs.MoveNext())
                address += rs.Text(QStringLiteral("urlstring")) + rs.Text(QStringLiteral("urlfldvalue"));
            if (!address.isEmpty() && results::Services().openAddress)
                results::Services().openAddress(address);
        }
    } catch (const std::exception &) {
        // The viewer stays open; closing goes on.
    }
    try {
        if (Prog.RisSetting22)
            common::ReleaseRequestHold(ReqRequestNum,
                                       txtHospNo->Text().isEmpty() ? ReqHospNum : txtHospNo->Text(),
                                       ReqRevenueID, RequestHeldBy);
    } catch (const std::exception &) {
    }
    try {
        // A refresh still owed is carried out now, before the window's helpers are dropped.
        if (worklistStale_) refreshWorklistNow();
    } catch (const std::exception &) {
    }
    try {
        ModFunc::SaveFormPosition(*this, QStringLiteral("Result Entry"));
    } catch (const std::exception &) {
    }
    // Dictation stops with the window.
    dictation_.reset();
    templates_.reset();
    tools_.reset();
    // The main window polls again whatever failed above.
    if (results::Services().switchMainTimerOn) results::Services().switchMainTimerOn();
}
