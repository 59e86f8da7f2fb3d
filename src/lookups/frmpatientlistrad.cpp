/*
 * Holds a patient list searched by last name and a small dialog that falls back on it. In the
 * list, typing, the find button and Enter lead to PatientList, which refills the grid; ok takes
 * the numbers of the current row and exitWithoutPick cancels. The dialog's cmdFind_Click looks up
 * the typed admission number through the shared AssessInfo object and, when that fails, shows the
 * list modally and tries again with the number picked there. ListOption and SearchString must be
 * set before the list shows, because its Form_Load searches with them.
 */
#include "lookups/frmpatientlistrad.h"

#include "lookups/clsassessinfo.h"
#include "lookups/grid_support.h"
#include "lookups/statements.h"

#include "common/session.h"
#include "platform/forms/layout.h"

#include <cmath>

using namespace platform;

void frmPatientListRad::Design()
{
    SetCaption(QStringLiteral("Patient List ( IN-PATIENT )"));
    SetStartUpPosition(2);
    Move(0, 0, 12000, 8000);
    SetKeyPreview(true);

    fraSearch(0)->Move(120, 120, 11760, 900);
    fraSearch(0)->SetCaption(QStringLiteral("&1. Type first few letters of last name."));
    txtSearch->SetContainer(fraSearch(0));
    txtSearch->Move(120, 360, 5000, 315);
    txtSearch->SetMaxLength(20);
    txtSearch->SetTabIndex(0);
    cmdSearch->SetContainer(fraSearch(0));
    cmdSearch->Move(5200, 330, 400, 375);
    cmdSearch->SetToolTipText(QStringLiteral("Find Name"));
    chkAuto->SetContainer(fraSearch(0));
    chkAuto->Move(5800, 360, 2000, 315);
    chkAuto->SetCaption(QStringLiteral("&Auto search"));
    fraSearch(1)->Move(120, 1100, 11760, 6000);
    fraSearch(1)->SetCaption(QStringLiteral("&2. Select patient then click OK button."));
    flexMSHList->SetContainer(fraSearch(1));
    flexMSHList->Move(120, 300, 11520, 5550);
    flexMSHList->SetFixedRows(1);
    flexMSHList->SetFixedCols(0);
    flexMSHList->SetSelectionMode(flexSelectionByRow);
    flexMSHList->SetTabIndex(1);
    cmdOK->Move(8400, 7200, 1600, 435);
    cmdOK->SetCaption(QStringLiteral("&OK"));
    cmdOK->SetToolTipText(QStringLiteral("Ok"));
    cmdCancel->Move(10200, 7200, 1600, 435);
    cmdCancel->SetCaption(QStringLiteral("E&xit"));
    cmdCancel->SetToolTipText(QStringLiteral("Close Window"));

    // With auto search on, each change of the text already searches, so the button is switched
    // off.
    chkAuto->Click = [this] { cmdSearch->SetEnabled(chkAuto->Value() != 1); };
    cmdSearch->Click = [this] { PatientList(txtSearch->Text(), ListOption); };
    // Form_Load relies on this handler: putting the caller's text in the box is what starts the
    // first search.
    txtSearch->Change = [this] {
        if (chkAuto->Value() == 1) PatientList(txtSearch->Text(), ListOption);
    };
    // The whole text is marked, so the next key typed starts a new name.
    txtSearch->GotFocus = [this] { txtSearch->SelectAll(); };
    txtSearch->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            // Enter searches whether or not auto search is ticked.
            PatientList(txtSearch->Text(), ListOption);
            return;
        }
        lookups::UpperCaseTyped(KeyAscii);
    };
    txtSearch->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyDown && flexMSHList->Enabled()) {
            if (flexMSHList->Rows() > 1) flexMSHList->SetRow(1);
            flexMSHList->SetFocus();
        }
    };
    cmdOK->Click = [this] { ok(); };
    cmdCancel->Click = [this] { exitWithoutPick(); };
    // Needs no row test here, since ok checks the row itself.
    flexMSHList->DblClick = [this] { ok(); };
    flexMSHList->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            ok();
        }
    };
    lookups::WireTopRowEscape(*flexMSHList, *txtSearch, topRowCounter_,
                              [this](bool on) { Emphasize(*flexMSHList, on); });
}

// Clears the numbers of the last showing, so a caller finds them empty unless ok fills them.
void frmPatientListRad::Form_Load()
{
    HospNumber.clear();
    Idnumber.clear();
    isCancel = true;
    topRowCounter_ = 0;
    // The tick must come before the text is set below, or the Change handler would not search.
    chkAuto->SetValue(1);
    cmdSearch->SetEnabled(false);
    DrugID.clear();
    // Putting an empty text into an empty box changes nothing and could not be relied on to start
    // a search, so the full list is asked for directly.
    if (SearchString.isEmpty())
        PatientList(QString(), ListOption);
    else
        txtSearch->SetText(SearchString); // auto search fills the list
}

void frmPatientListRad::Form_KeyDown(int &KeyCode, int)
{
    // The key preview set in Design brings Escape here whichever control has the focus; zeroing it
    // keeps that control from acting on it too.
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        exitWithoutPick();
    }
}

void frmPatientListRad::Form_QueryUnload(int &, int UnloadMode)
{
    // Closing by the window's menu or for the next user is a cancel. The Unload in ok comes with
    // another mode, so its False in isCancel is kept.
    if (UnloadMode == vbFormControlMenu || UnloadMode == UnloadForNextUser) {
        isCancel = true;
        DrugID.clear();
    }
}

void frmPatientListRad::PatientList(const QString &strSearch, int intOption)
{
    SetMousePointer(vbHourglass);
    // Drawing is off until the rows, headings, widths and highlight are all in place, which
    // matters with a refill at each key typed.
    flexMSHList->SetRedraw(false);
    lookups::clsAssessInfo &info = lookups::AssessInfo();
    // The list asks for last names, as its labels tell the user to type.
    if (auto rs = info.PatientList(intOption, 3, strSearch)) {
        flexMSHList->SetDataSource(*rs);
        rs->Close();
    } else {
        // No row: an empty list rather than the previous search's rows.
        flexMSHList->SetRows(1);
    }
    // Follows the data, because binding a recordset brings its own headings. Each "<" sets a
    // column to the left and each "|" starts the next one.
    flexMSHList->SetFormatString(
        QStringLiteral("<Admission No. |<Hospital No. |<Last Name|<First Name |<Middle Name"));
    // At the design width of 11520 this is 1920, so the name columns get 2020 and the last two
    // 2920. The loop stops at eight, the size of the table, or earlier when the grid has fewer
    // columns.
    const double w0 = std::nearbyint(float(flexMSHList->Width()) / 6.0f);
    const double widths[] = {w0, w0, w0 + 100, w0 + 100, w0 + 100, w0, w0 + 1000, w0 + 1000};
    for (int c = 0; c < 8 && c < flexMSHList->Cols(); ++c)
        flexMSHList->SetColWidth(c, widths[c]);
    // The first match becomes the current row before the highlight is drawn, so Enter in the grid
    // or OK takes it.
    if (flexMSHList->Rows() > 1) flexMSHList->SetRow(1);
    Emphasize(*flexMSHList, true);
    flexMSHList->SetRedraw(true);
    SetMousePointer(vbDefault);
}

void frmPatientListRad::Emphasize(FlexGrid &msflexVar, bool lHigh)
{
    lookups::EmphasizeCell(msflexVar, *this, lHigh);
}

void frmPatientListRad::ok()
{
    // Set before the row is looked at, and the window closes in every case. OK on an empty list
    // therefore counts as a pick with empty numbers, which cmdFind_Click answers by opening the
    // list again.
    isCancel = false;
    const int r = flexMSHList->Row();
    if (r >= 1 && flexMSHList->Cols() >= 2) {
        const QString id = flexMSHList->TextMatrix(r, 0);
        // CASH stands where an admission number would be, so there is nothing to look up and the
        // hospital number is used for both.
        if (id == QLatin1String("CASH")) {
            HospNumber = flexMSHList->TextMatrix(r, 1);
            Idnumber = HospNumber;
        } else {
            Recordset rs = common::Open(lookups::sql::PatientSectionFlags(id));
            // The statement is run just to see whether the number has a row; its columns are not
            // read, and without a row both numbers stay empty.
            if (!rs.Eof()) {
                HospNumber = flexMSHList->TextMatrix(r, 1);
                Idnumber = id;
            }
            rs.Close();
        }
    }
    Unload();
}

void frmPatientListRad::exitWithoutPick()
{
    isCancel = true;
    DrugID.clear();
    Unload();
}

void frmSearchPatient::Design()
{
    FixedDialog(*this, QString(), 6600, 3400);

    Frame1->Move(120, 120, 6360, 2300);
    Frame1->SetCaption(QStringLiteral("Search Patient"));
    QWidget *f = Frame1;
    lblPatientCode->SetContainer(f);
    lblPatientCode->Move(120, 360, 1500, 255);
    lblPatientCode->SetCaption(QStringLiteral("Patient Code:"));
    cmbPatientCode->SetContainer(f);
    cmbPatientCode->Move(1700, 320, 2000, 315);
    cmbPatientCode->SetStyle(2);
    cmbPatientCode->AddItem(QStringLiteral("Inpatient"));
    cmbPatientCode->AddItem(QStringLiteral("Outpatient"));
    cmbPatientCode->SetTabIndex(0);
    lblIDNum->SetContainer(f);
    lblIDNum->Move(120, 800, 1500, 255);
    lblIDNum->SetCaption(QStringLiteral("Admission No.:"));
    txtIDNum->SetContainer(f);
    txtIDNum->Move(1700, 760, 2000, 315);
    txtIDNum->SetTabIndex(1);
    cmdFind->SetContainer(f);
    cmdFind->Move(3800, 740, 400, 355);
    cmdFind->SetCaption(QStringLiteral("..."));
    lblHospNum->SetContainer(f);
    lblHospNum->Move(120, 1240, 1500, 255);
    lblHospNum->SetCaption(QStringLiteral("Hospital No.:"));
    txtHospNum->SetContainer(f);
    txtHospNum->Move(1700, 1200, 2000, 315);
    lblPatientName->SetContainer(f);
    lblPatientName->Move(120, 1680, 1500, 255);
    lblPatientName->SetCaption(QStringLiteral("Patient Name:"));
    txtPatientName->SetContainer(f);
    txtPatientName->Move(1700, 1640, 4500, 315);
    txtIdNumDup->SetContainer(f);
    txtIdNumDup->SetVisible(false);
    cmdView->Move(3000, 2550, 1600, 435);
    cmdView->SetCaption(QStringLiteral("&View"));
    cmdClose->Move(4800, 2550, 1600, 435);
    cmdClose->SetCaption(QStringLiteral("&Close"));
    cmdClose->SetCancel(true);

    cmbPatientCode->KeyPress = [this](int &KeyAscii) {
        const QChar c = QChar(KeyAscii).toUpper();
        if (c == QLatin1Char('I')) cmbPatientCode->SetListIndex(0);
        if (c == QLatin1Char('O')) cmbPatientCode->SetListIndex(1);
        if (c == QLatin1Char('I') || c == QLatin1Char('O') || KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            if (txtIDNum->Visible()) txtIDNum->SetFocus();
        }
    };
    txtIDNum->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            // Lets waiting events finish before the lookup reads the box and may open a modal
            // window.
            DoEvents();
            cmdFind_Click();
            DoEvents();
        }
    };
    cmdFind->Click = [this] { cmdFind_Click(); };
    cmdView->Click = [] {};
    cmdClose->Click = [this] { Unload(); };
}

void frmSearchPatient::Form_Load()
{
    cmbPatientCode->SetListIndex(0);
    // View stays off until cmdFind_Click has found a patient.
    cmdView->SetEnabled(false);
}

void frmSearchPatient::cmdFind_Click()
{
    // A pick that is not found again opens the list again, until the user
    // leaves it with Exit.
    for (;;) {
        const bool inPatient = cmbPatientCode->ListIndex() == 0;
        // The numbers ask for all patients of the type, not just current ones, and the same value
        // goes to the lookup and to the list.
        const int category = inPatient ? 6 : 5;
        const QString caption = inPatient ? QStringLiteral("In Patient") : QStringLiteral("Out Patient");
        lookups::clsAssessInfo &info = lookups::AssessInfo();
        if (info.PatientInformationFound(category, 2, txtIDNum->Text().trimmed())) {
            txtPatientName->SetText(info.LastName + QStringLiteral(", ") + info.FirstName + QLatin1Char(' ') +
                                    info.MiddleName);
            txtHospNum->SetText(info.HospNumber);
            txtIDNum->SetText(info.Idnumber);
            // Trimmed copies of the numbers last found, kept apart from the boxes, which the user
            // can edit.
            foundHospNum_ = info.HospNumber.trimmed();
            foundIdNum_ = info.Idnumber.trimmed();
            cmdView->SetEnabled(true);
            return;
        }
        // The numbers are no longer those of the patient shown before.
        txtPatientName->SetText(QString());
        cmdView->SetEnabled(false);
        auto &list = frmPatientListRad::Default();
        list.ListOption = category;
        list.SearchString = txtIDNum->Text();
        list.SetCaption(caption);
        list.Show(vbModal);
        // Both boxes take the list's numbers even after Exit. Its Form_Load cleared them, so
        // leaving without a pick empties the boxes.
        txtHospNum->SetText(list.HospNumber);
        txtIDNum->SetText(list.Idnumber);
        // Exit ends the loop. After a pick it starts over, and the number just put in the box is
        // looked up like a typed one, which fills the name and enables View.
        if (list.isCancel) {
            if (SearchNow) SearchNow = false;
            return;
        }
    }
}
