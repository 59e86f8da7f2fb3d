// The out-patient request window as designed: title band, patient header,
// account, requesting doctor, reasons, examinations with totals, the
// department buttons, the mark-up boxes and the command row. The "Old
// Fields" lie outside the visible window.
#include "requests/frmoutpatient.h"

#include "requests/services.h"

#include "common/color_scheme.h"
#include "common/messages.h"
#include "platform/forms/layout.h"

using namespace platform;

// Builds the out-patient request window before it loads: the base class's design, a table of
// placements, loops for the option buttons, then start values and handlers. Most of it is visible
// layout, but one frame lies outside the window and carries values without showing them. The
// department buttons start hidden, and the fund check lists the user's sections on them later. The
// handlers lead to the window's own methods, which read the boxes when the event comes, so values
// filled in after the design count.
void frmOutPatient::Design()
{
    frmRequestWindow::Design();
    // The visible rows end at 120 + 11595 = 11715 on the right and, with the command row, at 10100
    // + 435 = 10535 at the bottom. The old fields start at 13000, beyond the width of 11835.
    FixedDialog(*this, QStringLiteral("Out-Patient Request Entry"), 11835, 11085);
    common::DesignTitleBand(*this, *Shape2, *lblRequestCaption, Traits().title, 780, {14});
    // Uses the window's full width and the title band's height of 780; the patient frame starts at
    // 900, just below it.
    Shape1->Move(0, 0, 11835, 780);
    // The labels' indexes matter beyond this table. Numbers 2 and 3 caption the discount and the
    // net amount, and the loading code hides them by index, so renumbering them would hide the
    // wrong caption. The labels from 10 on are numbered in the order they appear. Nested offsets
    // add up: txtFileNumber lies at 300 in Frame9, which lies at 2800 in Frame2, itself at 5450,
    // so its top is 8550 from the window's. The two technologist boxes in frRad share one
    // rectangle, so only one of them can be seen at a time.
    Place({{Label12, nullptr, 10100, 120, 1500, 255},
           {cmdCDF, nullptr, 8400, 120, 1500, 375, "&CDF Viewing"},

           // Patient.
           {fraPatient, nullptr, 120, 900, 11595, 1500},
           {lblLabel(10), fraPatient, 120, 270, 1000, 255, "Last Name"},
           {txtSname, fraPatient, 120, 510, 2400, 315},
           {lblLabel(11), fraPatient, 2600, 270, 1000, 255, "First Name"},
           {txtFname, fraPatient, 2600, 510, 2400, 315},
           {lblLabel(12), fraPatient, 5080, 270, 1000, 255, "Middle Name"},
           {txtMname, fraPatient, 5080, 510, 1800, 315},
           {lblLabel(13), fraPatient, 6960, 270, 1200, 255, "Hospital No."},
           {txtHospNo, fraPatient, 6960, 510, 1500, 315},
           {lblLabel(14), fraPatient, 8540, 270, 1000, 255, "OPD No."},
           {txtOPDNo, fraPatient, 8540, 510, 1500, 315},
           {lblLabel(15), fraPatient, 10120, 270, 1000, 255, "Room No."},
           {txtRoomNo, fraPatient, 10120, 510, 1350, 315},
           {lblLabel(16), fraPatient, 120, 900, 1000, 255, "Birth Date"},
           {txtBirth, fraPatient, 1150, 870, 1400, 315},
           {lblLabel(17), fraPatient, 2600, 900, 900, 255, "Age/Sex"},
           {txtAgeSex, fraPatient, 3500, 870, 1500, 315},
           {lblLabel(18), fraPatient, 5080, 900, 1100, 255, "Civil Status"},
           {txtCivil, fraPatient, 6200, 870, 1500, 315},
           {fraAddress, nullptr, 120, 2450, 5700, 700, "Address"},
           {txtAddress, fraAddress, 120, 270, 5460, 315},
           {fraAccount, nullptr, 5900, 2450, 5815, 700, "Account Name"},
           {txtAccountNum, fraAccount, 120, 270, 1300, 315},
           {cmdAccount, fraAccount, 1440, 270, 350, 315, "..."},
           {txtAccount, fraAccount, 1820, 270, 2300, 315},
           {lblAccountName, fraAccount, 4200, 300, 1500, 255, " Company"},
           {fraPhilhealth, nullptr, 120, 3200, 5700, 700, "PhilHealth Membership"},
           {lblLabel(19), fraPhilhealth, 120, 300, 700, 255, "Account"},
           {txtAccountName, fraPhilhealth, 850, 270, 1800, 315},
           {lblLabel(20), fraPhilhealth, 2700, 300, 1740, 255, "Philhealth Membership"},
           {txtPhilhealth, fraPhilhealth, 4460, 270, 1140, 315},
           {fraDoctor, nullptr, 5900, 3200, 5815, 700, "Requesting Doctor"},
           {txtDoctorID, fraDoctor, 120, 270, 1000, 315},
           {cmdDoctor, fraDoctor, 1140, 270, 350, 315},
           {txtDoctor, fraDoctor, 1520, 270, 4150, 315},

           // Reasons.
           {lblLabel(21), nullptr, 120, 4000, 2600, 255, "Reason for the Imaging :  "},
           {txtReason, nullptr, 2800, 3970, 8900, 315},
           {lblLabel(22), nullptr, 120, 4360, 2600, 255, "Brief History of the Patient :  "},
           {txtBriefHistory, nullptr, 2800, 4330, 8900, 315},
           {lblLabel(23), nullptr, 120, 4720, 2600, 255, "Admission Diagnosis : "},
           {txtDiagnosis, nullptr, 2800, 4690, 8900, 315},
           {lblLabel(24), nullptr, 120, 5080, 2600, 255, "Remarks:  "},
           {txtPReason, nullptr, 2800, 5050, 5400, 315},
           {lblTransplant, nullptr, 8300, 5080, 1200, 255},
           {cmboTransplan, nullptr, 9500, 5050, 2200, 315},

           // Examinations.
           {Frame2, nullptr, 120, 5450, 11595, 3800},
           {grdTable, Frame2, 60, 240, 11415, 2500},
           {txtEntry, Frame2, 0, 0, 900, 285},
           {cmbType, Frame2, 0, 0, 1200, 315},
           {cmdFilm, Frame2, 0, 0, 900, 285},
           {Frame9, Frame2, 120, 2800, 4400, 900, "File Number"},
           {txtFileNumber, Frame9, 120, 300, 1500, 315},
           {cmdFileNum, Frame9, 1640, 300, 350, 315},
           {CmdNewFileNo, Frame9, 2020, 300, 700, 315},
           {cmdSaveFileNum, Frame9, 2760, 300, 800, 315},
           {frRad, Frame2, 4600, 2800, 3000, 900, "Performed By"},
           {txtRadTech, frRad, 120, 300, 2350, 315},
           {txtRadTechID, frRad, 120, 300, 2350, 315},
           {cmdRadCode, frRad, 2500, 300, 350, 315},
           {lblLabel(0), Frame2, 7700, 2830, 1200, 255, "Total:"},
           {txtTotal, Frame2, 8950, 2800, 1500, 315},
           {lblLabel(2), Frame2, 7700, 3150, 1200, 255, "Discount:"},
           {txtDiscount, Frame2, 8950, 3120, 1500, 315},
           {lblLabel(3), Frame2, 7700, 3470, 1200, 255, "Net Amount:"},
           {txtNetAmount, Frame2, 8950, 3440, 1500, 315},
           {lblDiscount, Frame2, 10500, 3150, 900, 255},
           {lblPatientClass, Frame2, 10500, 3470, 900, 255},
           {lblChargeCount, nullptr, 120, 9280, 5000, 255},
           {frdepartment, nullptr, 5200, 9250, 6515, 400},
           {fraORNo, nullptr, 120, 9600, 2400, 320, "O. R. Number"},
           {txtORNo, fraORNo, 1300, 0, 1100, 315},

           // Mark-ups.
           {chkHoliday, nullptr, 2700, 9650, 1800, 285},
           {chkStat, nullptr, 4550, 9650, 900, 285},
           {chkERPatient, nullptr, 5500, 9650, 1300, 285},
           {chkPortable, nullptr, 6850, 9650, 1200, 285},
           {cmdSupplies, nullptr, 9900, 9660, 1500, 400},

           // Commands.
           {cmdEmailDetails, nullptr, 120, 10100, 1500, 435, "&E-Mail Details"},
           {lblOpenAddInfo, nullptr, 1700, 10180, 1700, 255},
           {ScheduleExam, nullptr, 3450, 10100, 1400, 435},
           {cmdSendPayment, nullptr, 4900, 10100, 1700, 435},
           {cmdSave, nullptr, 6700, 10100, 1500, 435},
           {cmdPrint, nullptr, 8300, 10100, 1500, 435},
           {cmdClose, nullptr, 9900, 10100, 1500, 435},

           // Old fields, outside the window.
           {fraOldFields, nullptr, 13000, 900, 5000, 2600, "Old Fields"},
           {txtAge, fraOldFields, 120, 270, 1500, 315},
           {txtGender, fraOldFields, 1700, 270, 1500, 315},
           {txtHouse, fraOldFields, 120, 630, 4700, 315},
           {txtBarangay, fraOldFields, 120, 990, 4700, 315},
           {txtTown, fraOldFields, 120, 1350, 4700, 315},
           {picOld, fraOldFields, 120, 1710, 4700, 800}});
    // The old fields only hold values for the saving; nobody sees them.
    fraOldFields->SetVisible(false);
    cmdEmailDetails->SetToolTipText(QStringLiteral("E-Mail Address(es) details"));
    txtEmailChargeSlip->SetToolTipText(
        QStringLiteral("This will check if chargeslip exists on request file"));
    // The options keep the container they already have, since Move changes only place and size.
    // The second starts at 1000, 40 past the first one's right edge at 960.
    optSex(0)->Move(60, 20, 900, 255);
    optSex(1)->Move(1000, 20, 900, 255);
    // The civil status is a choice of its own beside the sex: choosing one
    // must not clear the other.
    for (int i = 0; i < 6; ++i) {
        // The container is set before the move because the coordinates count from it.
        optCivil(i)->SetContainer(fraOldFields);
        // Three options to a row, two rows. For i = 4 the column is 4 % 3 = 1 and the row 4 / 3 =
        // 1, which gives left 120 + 1550 = 1670 and top 2000 + 280 = 2280. The last one ends at
        // 3220 + 1500 = 4720, within the frame's width of 5000.
        optCivil(i)->Move(120 + (i % 3) * 1550, 2000 + (i / 3) * 280, 1500, 255);
    }
    for (int i = 0; i < 12; ++i) {
        // A frame of their own makes these buttons one group, so choosing a department does not
        // clear an option elsewhere.
        optDepartment(i)->SetContainer(frdepartment);
        // A step of 530 leaves 10 between buttons 520 wide. The twelfth starts at 60 + 11 * 530 =
        // 5890 and ends at 6410, within the frame's 6515; a thirteenth would end at 6940 and be
        // cut off.
        optDepartment(i)->Move(60 + i * 530, 90, 520, 255);
        // Hidden until CheckFundBalance has sections to list, so a window without a fund check
        // does not offer a switch.
        optDepartment(i)->SetVisible(false);
    }
    // One handler serves the whole array; the index tells optDepartment_Click which button's Tag
    // to read.
    optDepartment.Click = [this](int index) { optDepartment_Click(index); };

    // The header: the openers fill it; the boxes they disable stay open here.
    for (TextBox *box : {txtSname.get(), txtFname.get(), txtMname.get(), txtRoomNo.get(), txtBirth.get(),
                         txtAge.get(), txtHouse.get(), txtBarangay.get(), txtTown.get()})
        box->SetLocked(false);
    // The doctor's number starts as the text "0", not as an empty box, so code that tests for no
    // doctor has to reckon with it.
    txtDoctorID->SetText(QStringLiteral("0"));
    // The hospital and OPD numbers identify the visit, so the clerk cannot type over them. The
    // lock does not stop code: CheckFundBalance still fills them when they are empty.
    txtHospNo->SetLocked(true);
    txtOPDNo->SetLocked(true);
    // Closed by default; Form_Load, which runs after the design, opens it for one site.
    txtPReason->SetEnabled(false);
    // The key goes on by reference. The handler leaves it unchanged and only moves the focus to
    // the brief history on Enter, when SetupImagingReason is on.
    txtReason->KeyPress = [this](int &k) { txtReason_KeyPress(k); };
    cmdAccount->Click = [this] { cmdAccount_Click(); };
    // Change also comes when code sets the text, so the totals written by ShowTotals are enough to
    // trigger it without any typing.
    txtNetAmount->Change = [this] { txtNetAmount_Change(); };
    // The numbers are read and trimmed at the click, so it uses what the header holds by then,
    // including numbers filled in by the fund check.
    cmdCDF->Click = [this] {
        requests::Services().fundDetails(txtHospNo->Text().trimmed(), txtOPDNo->Text().trimmed());
    };
}
