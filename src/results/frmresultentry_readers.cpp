// The people of a result around their boxes: the doctors panel a picker
// lists into, the keys and the emptying of the reader boxes, the reason
// panel's category box, the hover panels of the long request texts, and the
// image viewer with its study-date note.
#include "results/frmresultentry.h"

#include "platform/vb/wall_clock.h"
#include "results/image_viewer_link.h"
#include "results/result_rules.h"

#include "common/state.h"
#include "platform/forms/layout.h"
#include "platform/vb/vb.h"

using namespace platform;
using common::Prog;

namespace {

// A box hidden by the site's layout or disabled takes no focus: the move
// is skipped and the focus stays where it was.
void focusIfAble(QWidget *box)
{
    if (box->isVisible() && box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
}

// The pick of a row of the doctors panel into the slot its title names;
// the heading row names nobody.
void pickDoctor(frmResultEntry &w, int row)
{
    if (row < 1 || row >= w.grdDoctors->Rows()) return;
    const results::DoctorPick pick = results::DoctorPickOf(w.lblDoctors->Caption(), Prog.ClientCode);
    TextBox *code = w.txtRadTechID, *name = w.txtRadTech;
    if (pick.slot == results::DoctorSlot::Reader) {
        code = w.txtRadioID;
        name = w.txtRadiologist;
    } else if (pick.slot == results::DoctorSlot::SecondReader) {
        code = w.txtRadioID2;
        name = w.txtRadio2;
    }
    code->SetText(w.grdDoctors->TextMatrix(row, pick.codeColumn));
    name->SetText(w.grdDoctors->TextMatrix(row, pick.nameColumn));
}

// Emptying a name empties its row: what is left in the code box would name
// a doctor the result no longer shows. Blanks are a name as typed.
void emptyRowWhenNameEmpty(TextBox &name, TextBox &code)
{
    if (!name.Text().isEmpty()) return;
    code.SetText(QString());
    name.SetText(QString());
}

} // namespace

void frmResultEntry::designReaderFields()
{
    Place({{Picture2, pctEntry, 0, 0, 15030, 1780},
           {txtDiagnosis, pctDiagnosis, 60, 60, 4860, 1360},
           {txtSurgicalToolTip, pctToolTip, 60, 60, 4860, 1360},
           {txtRadTechID, pctHidden}});
    // The band lies under the request fields it holds.
    Picture2->ZOrder(1);
    for (TextBox *box : {txtDiagnosis.get(), txtSurgicalToolTip.get()}) {
        box->SetMultiLine(true);
        box->SetLocked(true);
    }
    cmdDraftHistory->SetToolTipText(QStringLiteral("View draft history"));

    grdDoctors->Click = [this] { grdDoctors_Click(); };
    grdDoctors->DblClick = [this] { grdDoctors_DblClick(); };
    grdDoctors->KeyDown = [this](int &KeyCode, int Shift) { grdDoctors_KeyDown(KeyCode, Shift); };

    txtRadiologist->Validate = [this](bool &Cancel) { txtRadiologist_Validate(Cancel); };
    txtRadio3->Validate = [this](bool &Cancel) { txtRadio3_Validate(Cancel); };
    txtRadio4->Validate = [this](bool &Cancel) { txtRadio4_Validate(Cancel); };
    txtRadioID3->KeyDown = [this](int &KeyCode, int Shift) { txtRadioID3_KeyDown(KeyCode, Shift); };
    txtRadioID4->KeyDown = [this](int &KeyCode, int Shift) { txtRadioID4_KeyDown(KeyCode, Shift); };
    txtRadTech->KeyPress = [this](int &KeyAscii) { txtRadTech_KeyPress(KeyAscii); };

    txtOtherCategory->Click = [this] { txtOtherCategory_Click(); };
    txtOtherCategory->Validate = [this](bool &Cancel) { txtOtherCategory_Validate(Cancel); };
    txtReasonEdit->Click = [this] { txtReasonEdit_Click(); };

    txtAdmDiagnosis->MouseMove = [this](int, int, double, double) { txtAdmDiagnosis_MouseMove(); };
    txtSurgical->MouseMove = [this](int, int, double, double) { txtSurgical_MouseMove(); };
    pctEntry->MouseMove = [this](int, int, double, double) { pctEntry_MouseMove(); };
    Picture2->MouseMove = [this](int, int, double, double) { Picture2_MouseMove(); };
    // The editor's tools hand the pointer to the ruler; the panels close first.
    txtInterpretation->MouseMove = [this, ruler = txtInterpretation->MouseMove](int Button, int Shift,
                                                                                double X, double Y) {
        txtInterpretation_MouseMove();
        if (ruler) ruler(Button, Shift, X, Y);
    };

    cmdViewImages->Click = [this] { cmdViewImages_Click(); };
    imgNoteFromPacs->Click = [this] { imgNoteFromPacs_Click(); };
}

// --- The doctors panel ------------------------------------------------------------------

void frmResultEntry::grdDoctors_Click()
{
    if (results::DoctorPicksOnClick(grdDoctors->Rows())) grdDoctors_DblClick();
}

void frmResultEntry::grdDoctors_DblClick()
{
    // A click on the heading leaves the current row where it was: the row
    // under the mouse says the heading was meant.
    pickDoctor(*this, grdDoctors->MouseRow() == 0 ? 0 : grdDoctors->Row());
    pctDoctors->SetVisible(false);
}

void frmResultEntry::grdDoctors_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKeyReturn) pickDoctor(*this, grdDoctors->Row());
    pctDoctors->SetVisible(false);
}

// --- Reader boxes -----------------------------------------------------------------------

void frmResultEntry::txtRadiologist_Validate(bool &Cancel)
{
    (void)Cancel;
    emptyRowWhenNameEmpty(*txtRadiologist, *txtRadioID);
}

void frmResultEntry::txtRadio3_Validate(bool &Cancel)
{
    (void)Cancel;
    emptyRowWhenNameEmpty(*txtRadio3, *txtRadioID3);
}

void frmResultEntry::txtRadio4_Validate(bool &Cancel)
{
    (void)Cancel;
    emptyRowWhenNameEmpty(*txtRadio4, *txtRadioID4);
}

void frmResultEntry::txtRadioID3_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode != vbKeyReturn) return;
    cmdRadio3_Click();
    if (!txtRadio3->Text().isEmpty()) focusIfAble(txtRadioID4);
}

void frmResultEntry::txtRadioID4_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode != vbKeyReturn) return;
    cmdRadio4_Click();
    focusIfAble(txtInterpretation);
}

void frmResultEntry::txtRadTech_KeyPress(int &KeyAscii)
{
    // At VAD the technologist is picked through the "..." button only.
    if (KeyAscii == 13 && Prog.ClientCode != QLatin1String("VAD")) cmdRadCode_Click();
}

// --- The reason panel's category ------------------------------------------------------------

void frmResultEntry::txtOtherCategory_Click()
{
    pctReasonEdit->ZOrder(0);
}

void frmResultEntry::txtOtherCategory_Validate(bool &Cancel)
{
    (void)Cancel;
    // Unticking runs the box's own click, which empties and disables it.
    if (txtOtherCategory->Text().isEmpty()) chkOthers->SetValue(0);
}

void frmResultEntry::txtReasonEdit_Click()
{
    pctReasonEdit->ZOrder(0);
}

// --- Hover panels -----------------------------------------------------------------------------

void frmResultEntry::txtAdmDiagnosis_MouseMove()
{
    if (txtAdmDiagnosis->Text().size() <= results::DiagnosisHoverLength) return;
    txtDiagnosis->SetText(txtAdmDiagnosis->Text());
    pctDiagnosis->SetVisible(true);
    pctToolTip->SetVisible(false);
}

void frmResultEntry::txtSurgical_MouseMove()
{
    if (txtSurgical->Text().size() <= results::SurgicalHoverLength) return;
    txtSurgicalToolTip->SetText(txtSurgical->Text());
    pctToolTip->SetVisible(true);
    pctDiagnosis->SetVisible(false);
}

void frmResultEntry::txtInterpretation_MouseMove()
{
    pctDiagnosis->SetVisible(false);
    pctToolTip->SetVisible(false);
}

void frmResultEntry::pctEntry_MouseMove()
{
    pctToolTip->SetVisible(false);
}

void frmResultEntry::Picture2_MouseMove()
{
    pctToolTip->SetVisible(false);
}

// --- Image viewer and the study date ----------------------------------------------------------

void frmResultEntry::cmdViewImages_Click()
{
    if (!Loaded) return;
    results::ViewerRequest request;
    request.requestNum = txtTransNum->Text();
    request.transNo = txtTransNo->Text();
    request.revenueId = ReqRevenueID;
    request.hospNum = txtHospitalNo->Text();
    request.birth = txtBirth->Text();
    request.patientName = txtPatientName->Text();
    request.radiologist = txtRadio->Text();
    results::OpenImageViewer(request);
}

void frmResultEntry::imgNoteFromPacs_Click()
{
    // The archive's study date as a day; the note stays to be clicked again.
    if (!vb::IsDate(ReqProcedureDate)) return;
    dtpExamDate->SetValue(platform::WallClock(vb::CDate(ReqProcedureDate).date()));
}
