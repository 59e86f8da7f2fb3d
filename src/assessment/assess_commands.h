#pragma once
// The three commands that end an assessment: "&Save", "Save/&Print" and
// "Request for Quotation". Each makes its own checks (the reason for the
// imaging, the requesting doctor, the administrator gate), saves through
// SaveCashAssessment and, saved, writes its remark and prints; the
// quotation's assessment is revoked right after, saved or not. Every
// message is shown here; the outcome tells the window what to do:
//
//     const auto outcome = assessment::RunAssessCommand(form, assessment::AssessCommand::Save);
//     if (outcome.doctorId) { txtDoctorID->SetText(*outcome.doctorId); txtDoctor->SetText(*outcome.doctor); }
//     if (outcome.refusal) ... (focus, e-mail frame, entry cell)
//     if (outcome.clearSurname) txtSname->SetText("");
//     if (outcome.closeWindow) Unload();

#include "assessment/assess_saving.h"

#include <QString>

#include <optional>

namespace assessment {

enum class AssessCommand { Save, SaveAndPrint, RequestQuotation };

struct AssessCommandOutcome {
    bool saved = false;
    bool closeWindow = false;
    // The surname box is emptied before the window closes (Save/Print and
    // the quotation), so that closing asks nothing.
    bool clearSurname = false;
    QString number; // the assessment number saved under
    // The connection went as the assessment was committed and whether it
    // was kept is still not known: the window offers no Save again.
    bool endUnknown = false;
    // A refusal of the command's checks or of the save, already shown:
    // where the focus goes, whether the e-mail frame opens.
    std::optional<charges::Refusal> refusal;
    // The quotation puts "0" and a blank into an empty requesting doctor;
    // the window's boxes take them.
    std::optional<QString> doctorId, doctor;
};

// The quotation command is offered at client ZORP only.
bool OffersQuotation();

// The command's checks, its save and what follows it.
AssessCommandOutcome RunAssessCommand(const AssessmentEntry &form, AssessCommand command,
                                      charges::SectionPort *sections = nullptr);

} // namespace assessment
