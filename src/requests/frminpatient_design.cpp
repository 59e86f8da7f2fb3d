// The in-patient request window as designed: the title band, the patient's
// name, hospital information, address and personal data, the reasons, the
// examinations with the file number and the technologist, the mark-up boxes
// and the command row.
#include "requests/frminpatient.h"

#include "common/color_scheme.h"
#include "common/keyfilters.h"
#include "common/messages.h"
#include "platform/forms/layout.h"
#include "requests/services.h"

using namespace platform;

// Builds the in-patient request window before it loads. The base class's design runs first, then
// one table gives the controls their container, place, size and sometimes a caption, and the lines
// after it hide, lock or wire up single controls. Two paths lead from the surname box to the same
// look-up, the Enter key and the box's validation, while the admission number has a validation of
// its own. Coordinates in a frame count from that frame, so moving a frame takes its controls
// along.
void frmInPatient::Design()
{
    // The shared design has to run first: what is set below then has the last word where both
    // touch the same control.
    frmRequestWindow::Design();
    // The table below keeps within this size. Its rightmost edge is that of Frame2, 120 + 11595 =
    // 11715 of 11835, and its lowest that of lblExecPackage, 10420 + 255 = 10675 of 11085.
    // Widening a row past these means changing the size here and the width of Shape1.
    FixedDialog(*this, QStringLiteral("In-Patient Request Entry"), 11835, 11085);
    SetBorderStyle(1);
    common::DesignTitleBand(*this, *Shape2, *Label6, Traits().title, 780, {14});
    // The shape repeats the window's width and the 780 given to the title band, so the three
    // numbers change together. The first frames start at 930, which leaves 150 free under the
    // band.
    Shape1->Move(0, 0, 11835, 780);
    // A row holds the control, its container (nullptr for the window itself), left, top, width,
    // height and an optional caption. Offsets of nested frames add up: the "File Number :" label
    // lies at 120 in fraFileNumber, which lies at 120 in Frame2, itself at 120, so it starts 360
    // from the window's left edge. A frame's row stands before the rows of the controls in it.
    Place({{Label12, nullptr, 10100, 120, 1500, 255},
           {cmdCDF, nullptr, 8700, 120, 1200, 375, "&CDF"},

           // Patient's name.
           {Frame1, nullptr, 120, 930, 6060, 1440, "Patient's Name"},
           {lblLabel(10), Frame1, 120, 300, 1500, 255, "Last Name "},
           {txtSname, Frame1, 1700, 270, 4200, 315},
           {lblLabel(11), Frame1, 120, 660, 1500, 255, "First Name  "},
           {txtFname, Frame1, 1700, 630, 4200, 315},
           {lblLabel(12), Frame1, 120, 1020, 1500, 255, "Middle Name "},
           {txtMname, Frame1, 1700, 990, 4200, 315},

           // Hospital information and the requesting doctor.
           {Frame3, nullptr, 6300, 930, 5400, 1440, "Hospital Information"},
           {lblLabel(13), Frame3, 120, 300, 1100, 255, "Hospital No."},
           {txtHospNo, Frame3, 1250, 270, 1250, 315},
           {lblLabel(14), Frame3, 2580, 300, 760, 255, "Adm. No."},
           {txtAdmNo, Frame3, 3360, 270, 1960, 315},
           {lblLabel(15), Frame3, 120, 660, 1100, 255, "Room No."},
           {txtRoomNo, Frame3, 1250, 630, 1250, 315},
           {lblLabel(16), Frame3, 2580, 660, 760, 255, "Adm Date"},
           {txtAdmDate, Frame3, 3360, 630, 1960, 315},
           {lblLabel(17), Frame3, 60, 1020, 1270, 255, "Requesting. DR."},
           {txtDoctorID, Frame3, 1350, 990, 800, 315},
           {cmdDoctor, Frame3, 2170, 990, 350, 315},
           {txtDoctor, Frame3, 2550, 990, 2700, 315},

           // Address.
           {lblLabel(18), nullptr, 120, 2490, 1100, 255, "Hs No./ St."},
           {txtHouse, nullptr, 1250, 2460, 4900, 315},
           {lblLabel(19), nullptr, 120, 2850, 1100, 255, "Brgy."},
           {txtBarangay, nullptr, 1250, 2820, 4900, 315},
           {lblLabel(20), nullptr, 120, 3210, 1100, 255, "Prov./Town"},
           {txtTown, nullptr, 1250, 3180, 4900, 315},
           {lblLabel(21), nullptr, 120, 3570, 1100, 255, "Civil Status"},
           {txtCivil, nullptr, 1250, 3540, 1800, 315},
           {lblLabel(22), nullptr, 3200, 3570, 800, 255, "Gender"},
           {txtGender, nullptr, 4100, 3540, 2050, 315},

           // Personal data.
           {lblLabel(23), nullptr, 6300, 2490, 1100, 255, "Birth Date"},
           {txtBirth, nullptr, 7450, 2460, 1500, 315},
           {lblLabel(24), nullptr, 9100, 2490, 600, 255, "Age"},
           {txtAge, nullptr, 9750, 2460, 1950, 315},
           {lblLabel(25), nullptr, 6300, 2850, 1100, 255, "Account"},
           {txtAccountName, nullptr, 7450, 2820, 4250, 315},
           {lblLabel(26), nullptr, 6300, 3210, 2200, 255, "Philhealth Membership"},
           {txtPhilhealth, nullptr, 8550, 3180, 3150, 315},
           {picOld, nullptr, 6300, 3540, 5400, 300},

           // Reasons.
           {lblLabel(27), nullptr, 120, 3930, 2600, 255, "Admission Diagnosis : "},
           {txtDiagnosis, nullptr, 2800, 3900, 8900, 315},
           {lblLabel(28), nullptr, 120, 4290, 2600, 255, "Reason for the Imaging Request :  "},
           {txtReason, nullptr, 2800, 4260, 8900, 315},
           {lblLabel(29), nullptr, 120, 4650, 2600, 255, "Brief History of the Patient :  "},
           {txtBriefKo, nullptr, 2800, 4620, 8900, 315},
           {lblLabel(30), nullptr, 120, 5010, 2600, 255, "Reason :  "},
           {txtPReason, nullptr, 2800, 4980, 5400, 315},
           {lblTransplant, nullptr, 8300, 5010, 1200, 255},
           {cmboTransplan, nullptr, 9500, 4980, 2200, 315},
           {lblExecPackage, nullptr, 120, 10420, 1900, 255, "Executive Package"},

           // Examinations.
           {Frame2, nullptr, 120, 5400, 11595, 3900},
           {grdTable, Frame2, 60, 240, 11415, 2600},
           {txtEntry, Frame2, 0, 0, 900, 285},
           {cmbType, Frame2, 0, 0, 1200, 315},
           {cmdFilm, Frame2, 0, 0, 900, 285},
           {fraFileNumber, Frame2, 120, 2900, 5000, 900},
           {lblLabel(31), fraFileNumber, 120, 300, 1200, 255, "File Number :"},
           {txtFileNumber, fraFileNumber, 1350, 270, 1500, 315},
           {cmdFileNum, fraFileNumber, 2870, 270, 350, 315},
           {CmdNewFileNo, fraFileNumber, 3250, 270, 700, 315},
           {cmdSaveFileNum, fraFileNumber, 4000, 270, 800, 315},
           {lblRadTech, Frame2, 5300, 2960, 1000, 255, "Rad tech :"},
           {txtRadTech, Frame2, 6350, 2930, 2200, 315},
           {txtRadTechID, Frame2, 6350, 2930, 2200, 315},
           {cmdRadCode, Frame2, 8570, 2930, 350, 315},
           {lblLabel(32), Frame2, 5300, 3350, 1400, 255, "ChargeSlip No.:"},
           {txtCSlip, Frame2, 6750, 3320, 1600, 315},
           {lblLabel(33), Frame2, 8900, 2960, 1300, 255, "Total Amount :"},
           {txtTotal, Frame2, 10200, 2930, 1275, 315},
           {lblItemID, Frame2, 8900, 3350, 2500, 255},

           // Mark-ups.
           {chkHoliday, nullptr, 135, 9360, 1800, 285},
           {chkStat, nullptr, 2050, 9360, 900, 285},
           {chkERPatient, nullptr, 3050, 9360, 1300, 285},
           {chkPortable, nullptr, 4450, 9360, 1200, 285},
           {Label22, nullptr, 6000, 9390, 3000, 255, "Double-click an exam to cancel"},

           // Commands.
           {cmdEmailDetails, nullptr, 120, 9945, 1200, 435, "&E-Mail"},
           {lblOpenAddInfo, nullptr, 1400, 10020, 1700, 255},
           {ScheduleExam, nullptr, 3150, 9945, 1400, 435},
           {cmdSupplies, nullptr, 4600, 9945, 1100, 435, "Supplies"},
           {cmdSendPayment, nullptr, 5750, 9945, 1600, 435},
           {cmdSave, nullptr, 7450, 9945, 1300, 435},
           {cmdPrint, nullptr, 8850, 9945, 1300, 435},
           {cmdClose, nullptr, 10250, 9945, 1300, 435}});
    cmdEmailDetails->SetToolTipText(QStringLiteral("E-Mail Address(es) entry."));
    // The controls hidden from here on already have their place from the table, so showing one
    // later needs no further layout.
    cmdEmailDetails->SetVisible(false);
    lblExecPackage->SetVisible(false);
    cmdSupplies->SetVisible(false);
    cmdSendPayment->SetVisible(false);
    txtCSlip->SetVisible(false);
    lblItemID->SetVisible(false);
    // This box has the same rectangle as txtRadTech (6350, 2930, 2200 by 315). With both visible
    // one would cover the other, so only the name's box starts out shown.
    txtRadTechID->SetVisible(false);
    // The table does not place the two sex options. Move leaves their container alone, so these
    // coordinates count from the one they already have. The first ends at 60 + 900 = 960 and the
    // second starts at 1000, a gap of 40.
    optSex(0)->Move(60, 20, 900, 255);
    optSex(1)->Move(1000, 20, 900, 255);

    txtSname->SetMaxLength(30);
    // The surname comes first in the tab order because a plain opening starts with the look-up by
    // surname.
    txtSname->SetTabIndex(0);
    txtAdmNo->SetMaxLength(20);
    // Locking stops the clerk's typing only; code can still put the numbers and the date into
    // these boxes. The raw pointers are taken because the loop's list copies its elements.
    for (TextBox *box : {txtHospNo.get(), txtAdmNo.get(), txtAdmDate.get()})
        box->SetLocked(true);
    // The key code comes by reference, so what is assigned to it is what the box receives. The
    // test for 13, the Enter key, is made on the converted code.
    txtSname->KeyPress = [this](int &k) {
        k = ModFunc::UpperCaseKey(k);
        if (k == 13) txtSname_Validate();
    };
    // The cancel argument is left untouched, so a failed look-up does not hold the focus in the
    // box through it. Enter followed by leaving the box calls the look-up twice, so
    // txtSname_Validate has to bear a repeated call with the same surname.
    txtSname->Validate = [this](bool &) { txtSname_Validate(); };
    txtAdmNo->Validate = [this](bool &) { txtAdmNo_Validate(); };
    // No patient is handed over here, so the handler captures nothing. The out-patient window's
    // button passes the hospital and OPD numbers instead.
    cmdCDF->Click = [] { requests::Services().fundViewing(); };
}
