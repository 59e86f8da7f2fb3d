// The worklist's preferences on the window: applying them, the settings
// panel and its colour samples.
#include "worklist/frmstatuspatientlist.h"

#include "platform/forms/errors.h"

using namespace platform;

namespace {
// Turns a switch position into its check box. Loading and saving both go through this one table,
// so a box's place here must match its position in Columns and ColumnSwitches. The index is not
// checked; callers stay within 0 to ColumnSwitchCount - 1.
CheckBox *columnBox(frmStatusPatientList &w, int index)
{
    // If ColumnSwitchCount grows without a box being added here, the extra entries are null
    // pointers that the loops would dereference.
    CheckBox *boxes[worklist::ColumnSwitchCount] = {
        w.chkTransDate, w.chkRegNum,  w.chkHospNum,    w.chkPatient,        w.chkProcedure,
        w.chkRoomID,    w.chkAge,     w.chkSex,        w.chkRefNum,         w.chkRequest,
        w.chkSection,   w.chkRadtech, w.chkVerifiedBy, w.chkClassification, w.chkTimeVerfied};
    return boxes[index];
}
} // namespace

// Reloads the stored preferences and pushes them onto the menus, search fields, option buttons and
// colour samples. Unsaved choices in those controls are overwritten, so save before calling this.
void frmStatusPatientList::regSettings()
{
    const worklist::ListPreferences p = worklist::LoadListPreferences();
    mnuHospNum->SetValue(p.searchByHospNum ? 1 : 0);
    Label4(3)->SetVisible(p.searchByHospNum);
    txtHospNum->SetVisible(p.searchByHospNum);
    mnuResidentDoctor->SetValue(p.searchByResident ? 1 : 0);
    for (QWidget *w :
         std::initializer_list<QWidget *>{Label4(5), txtResidentID, txtResident, cmdSearchDoctor2})
        w->setVisible(p.searchByResident);
    mnuAccession->SetValue(p.searchByAccession ? 1 : 0);
    Label4(4)->SetVisible(p.searchByAccession);
    txtAccession->SetVisible(p.searchByAccession);
    mnuGrouping->SetValue(p.groupBy ? 1 : 0);
    Label4(7)->SetVisible(p.groupBy);
    Frame4->SetVisible(p.groupBy);
    // "A" selects mnuSelectAll and "B" selects mnuTop100; any other value, an empty one included,
    // falls to mnuTop200.
    strSelectAll = p.selectAll;
    (p.selectAll == QLatin1String("A")   ? mnuSelectAll
     : p.selectAll == QLatin1String("B") ? mnuTop100
                                         : mnuTop200)
        ->SetValue(true);
    optOrderByFieldName(p.orderField)->SetValue(true);
    optOrderBy(p.descending ? 1 : 0)->SetValue(true);
    regEnableEmailColorCoding = p.emailColorCoding;
    if (p.emailColorCoding) chkEmail->SetValue(1);
    regEnableWithImageColorCoding = p.imageColorCoding;
    if (p.imageColorCoding) chkImageAvail->SetValue(1);
    strcolor = p.emailColor;
    lblEmailColor->SetBackColor(p.emailColor);
    strImagecolor = p.imageColor;
    lblImageAvailColor->SetBackColor(p.imageColor);
    SearchByExam = p.searchByExam;
    for (QWidget *w : std::initializer_list<QWidget *>{Label4(6), txtExams, chkExamCode})
        w->setVisible(p.searchByExam);
    // These last settings are read from the check boxes, not from the loaded preferences, so the
    // boxes must already hold their values, as ShowColumnSettings gives them.
    const bool body = CheckByInterpretation->Value() == 1;
    Label6->SetVisible(body);
    txtReportBody->SetVisible(body);
    Timer1->SetEnabled(checkBoxPendingReq->Value() == 1);
}

// The column boxes come from the switches held in Columns, while the two boxes below are read
// through their own worklist calls.
void frmStatusPatientList::ShowColumnSettings()
{
    for (int i = 0; i < worklist::ColumnSwitchCount; ++i)
        columnBox(*this, i)->SetValue(Columns[size_t(i)] ? 1 : 0);
    CheckByInterpretation->SetValue(worklist::InterpretationSearchTicked() ? 1 : 0);
    checkBoxPendingReq->SetValue(worklist::PendingRequestPollTicked() ? 1 : 0);
}

void frmStatusPatientList::showSettings()
{
    regSettings();
    fraMonitoringSettings->SetVisible(true);
    fraMonitoringSettings->raise();
    // Centres the panel: in a window 1000 wide, a panel 400 wide starts at 500 - 200 = 300.
    fraMonitoringSettings->Move(ScaleWidth() / 2 - fraMonitoringSettings->Width() / 2,
                                ScaleHeight() / 2 - fraMonitoringSettings->Height() / 2);
}

// Collects the panel's state into a fresh ListPreferences, stores it and reapplies it. The column
// switches and the two extra ticks are stored separately from the preferences.
void frmStatusPatientList::cmdOKSettings_Click()
{
    fraMonitoringSettings->SetVisible(false);
    worklist::ListPreferences p;
    p.searchByHospNum = mnuHospNum->Value() == 1;
    // A search that is switched off loses its text too, since regSettings then hides the field and
    // the user could no longer see or clear what was left in it.
    if (!p.searchByHospNum) txtHospNum->SetText(QString());
    p.searchByResident = mnuResidentDoctor->Value() == 1;
    if (!p.searchByResident) txtResidentID->SetText(QString());
    p.searchByAccession = mnuAccession->Value() == 1;
    if (!p.searchByAccession) txtAccession->SetText(QString());
    p.groupBy = mnuGrouping->Value() == 1;
    if (!p.groupBy) {
        chkStatExams->SetValue(0);
        chkRoutine->SetValue(0);
    }
    p.selectAll = mnuSelectAll->Value() ? QStringLiteral("A")
                  : mnuTop100->Value()  ? QStringLiteral("B")
                                        : QStringLiteral("C");
    strSelectAll = p.selectAll;
    // The numbers stored here are the indexes regSettings uses to pick the option button again: 0
    // or 1 for the field, and button 1 for descending.
    p.orderField = optOrderByFieldName(0)->Value() ? 0 : 1;
    p.descending = !optOrderBy(0)->Value();
    worklist::ColumnSwitches switches{};
    for (int i = 0; i < worklist::ColumnSwitchCount; ++i)
        switches[size_t(i)] = columnBox(*this, i)->Value() == 1;
    // Must run before Columns is reloaded below, or the old switches would be read back.
    worklist::SaveColumnSettings(switches, CheckByInterpretation->Value() == 1,
                                 checkBoxPendingReq->Value() == 1);
    Columns = worklist::LoadColumnSettings();
    InitWorklistGrid();
    p.emailColorCoding = chkEmail->Value() == 1;
    p.emailColor = lblEmailColor->BackColor();
    p.imageColorCoding = chkImageAvail->Value() == 1;
    p.imageColor = lblImageAvailColor->BackColor();
    p.searchByExam = CheckByExam->Value() == 1;
    if (!p.searchByExam) txtExams->SetText(QString());
    if (CheckByInterpretation->Value() != 1) txtReportBody->SetText(QString());
    // Must come before regSettings, which loads the stored preferences again and would otherwise
    // put the old values back.
    worklist::SaveListPreferences(p);
    regSettings();
}

// Changes just the sample label. The new colour is stored when cmdOKSettings_Click reads the
// label's BackColor.
void frmStatusPatientList::pickColour(Label &sample)
{
    try {
        CommonDialog1->CancelError = true;
        CommonDialog1->Flags = 1;
        // The dialog starts from the sample's present colour.
        CommonDialog1->Color = sample.BackColor();
        if (CommonDialog1->ShowColor()) sample.SetBackColor(CommonDialog1->Color);
    } catch (...) {
        // Cancel keeps the sample's colour.
    }
}
