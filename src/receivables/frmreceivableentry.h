#pragma once
// The late-charge (receivable) window: charges exams, doctor fees and
// supplies to a patient whose bill is made. The billed-patient search is its
// only opener: it loads the window, writes the patient header, sets the
// account and company class and shows it modal.
//
// The window is the out-patient window's twin on the shared request window;
// what differs is given here: its 34-column grid and its locks, its header
// read on every activation, its reason boxes and its file-number prefixes.

#include "receivables/receivable_header.h"
#include "receivables/receivable_saving.h"

#include "charges/receivable_markups.h"
#include "requests/frmrequestwindow.h"

class frmReceivableEntry : public requests::frmRequestWindow {
    RAD_FORM_DERIVED(frmReceivableEntry, requests::frmRequestWindow)
public:
    RAD_CONTROL(Label, lblRequestCaption);
    RAD_CONTROL(Frame, fraPatient);
    RAD_CONTROL(TextBox, txtOPDNo);
    RAD_CONTROL(TextBox, txtAdmNo);
    RAD_CONTROL(Label, lblChargeType);
    RAD_CONTROL(Frame, fraDoctor); // "Attending Doctor"
    RAD_CONTROL(Frame, Frame5);    // the reason, surgical-history and diagnosis boxes
    RAD_CONTROL(TextBox, txtSurgical);
    RAD_CONTROL(Frame, Frame9); // the file-number controls
    RAD_CONTROL(TextBox, txtORNo);

    const requests::RequestWindowTraits &Traits() const override;
    QString StayNumber() const override;

    // Set by the opener after the window has loaded.
    void SetAccount(const QString &account);
    QString Account() const { return Opening.Account; }
    void SetCompanyClassID(const QString &companyClassId);
    QString CompanyClassID() const { return Opening.CompanyClassID; }
    // The room class the exams are priced by ("" until the patient's
    // registration is read).
    QString RoomClassID() const { return Opening.RoomClassID; }

    // The request as the window holds it, for a save.
    receivables::ReceivableRequest Request();

    // The late-charge pricing, mark-ups and totals.
    void LoadMarkUpOption() override;
    void GetMarkUps() override;
    void EvaluateMarkUps() override;
    void ReapplyMarkUps() override;
    void ComputeTotal() override;
    // The mark-up boxes and the beyond-regular-hours answer, as a save's
    // pass takes them.
    charges::Conditions MarkUpConditions() const;
    const charges::ReceivableMarkUpState &MarkUpState() const { return markUps_; }

    // The late charge as a save takes it.
    receivables::LateCharge LateChargeOfWindow();

    // The patient's history is asked for with the reason and the surgical
    // history; the window keeps the history's chief complaint and
    // admitting diagnosis and changes none of its boxes.
    void GetDiagnosis();
    QString HistoryChiefComplaint() const { return briefChief_; }
    QString HistoryDiagnosis() const { return briefDiagnosis_; }
    bool isMerovinPatient(const QString &IdNum);

    // Kept for callers to come; no step of the window runs them. The
    // default film of the exam on the line above, as a line of its own, on
    // the line the cursor stands on.
    void LoadDefaultFilm();
    // Every line becomes a fixed-rate portable line, its regular price kept
    // in column 22.
    void ApplyNursePortableFlag();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;

    platform::TextBox &StayBox() override { return *txtOPDNo; }
    platform::TextBox &HistoryBox() override { return *txtSurgical; }
    platform::Frame &FileNumberFrame() override { return *Frame9; }
    bool ExitAsks() override { return true; }
    QString ExitRemarkOnYes() override { return Traits().exitRemark; }
    void AfterDoctorPicked() override;
    bool priceExam(const QString &code) override;

    const common::GridColumns &ExamColumns() const override;
    requests::GridLayout ExamLayout() const override;
    requests::EntryRules ExamEntryRules() const override;

    // No opener hands this window a ward request or a schedule.
    bool NursingRequestStep() override { return true; }
    bool ScheduledRequestStep() override { return true; }

private:
    // Save and Save/Print.
    void SaveLateCharge(charges::CommandKind command);
    // The header of an admission again from its record, and the room class
    // the exams are priced by.
    void LoadPatientHeader();
    void txtSurgical_KeyPress(int &KeyAscii);
    void txtSurgical_LostFocus();

    void showBoxes(const charges::BoxEnabling &boxes);

    bool Activated = false;
    // The chief complaint and admitting diagnosis of the patient's history,
    // as the last look at it found them.
    QString briefChief_, briefDiagnosis_;
    // The section's mark-up settings and option, read as the window loads.
    charges::ReceivableMarkUpState markUps_;
};
