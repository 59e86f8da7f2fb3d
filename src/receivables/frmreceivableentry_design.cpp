// The late-charge window as designed: title band, patient header, attending
// doctor, the reason boxes, examinations with the file number and total, the
// mark-up boxes and the command row.
#include "receivables/frmreceivableentry.h"

#include "common/color_scheme.h"
#include "platform/forms/layout.h"

using namespace platform;

// The shared request window's design runs first and this one then moves, re-captions, hides and
// locks controls, so its settings are the last word. A control placed before that call could be
// moved again by it.
void frmReceivableEntry::Design()
{
    frmRequestWindow::Design();
    // The frames sit at left 120 and are 11595 wide, which leaves the same 120 at the right edge:
    // 11835 - 120 - 11595 = 120. A change of the window's width has to be carried into the frames,
    // the title band and Shape1.
    FixedDialog(*this, QStringLiteral("Receivable Request Entry"), 11835, 10300);
    common::DesignTitleBand(*this, *Shape2, *lblRequestCaption, Traits().title, 780, {14});
    Shape1->Move(0, 0, 11835, 780);
    // Each row gives control, container, left, top, width, height and sometimes a caption; a null
    // container means the window itself, and positions count from the container's corner. The
    // frames stack with gaps of 50: the patient frame ends at 900 + 1900 = 2800 and the doctor
    // frame starts at 2850. Making one taller means moving everything below it. txtAdmNo and
    // txtOPDNo share one spot on purpose, as only one of them is shown, and txtORNo at 13000 lies
    // beyond the window's right edge.
    Place({{lblChargeType, nullptr, 9500, 240, 2200, 315, " Cash Price"},

           // Patient.
           {fraPatient, nullptr, 120, 900, 11595, 1900},
           {lblLabel(10), fraPatient, 120, 270, 1000, 255, "Last Name "},
           {txtSname, fraPatient, 120, 510, 2400, 315},
           {lblLabel(11), fraPatient, 2600, 270, 1000, 255, "First Name  "},
           {txtFname, fraPatient, 2600, 510, 2400, 315},
           {lblLabel(12), fraPatient, 5080, 270, 1000, 255, "Middle Name "},
           {txtMname, fraPatient, 5080, 510, 1800, 315},
           {lblLabel(13), fraPatient, 6960, 270, 1200, 255, "Hospital No."},
           {txtHospNo, fraPatient, 6960, 510, 1500, 315},
           {lblLabel(14), fraPatient, 8540, 270, 1000, 255, "Adm No."},
           {txtAdmNo, fraPatient, 8540, 510, 1500, 315},
           {txtOPDNo, fraPatient, 8540, 510, 1500, 315},
           {lblLabel(15), fraPatient, 10120, 270, 1000, 255, "Room No."},
           {txtRoomNo, fraPatient, 10120, 510, 1350, 315},
           {lblLabel(16), fraPatient, 120, 900, 1000, 255, "Birth Date"},
           {txtBirth, fraPatient, 1150, 870, 1400, 315},
           {txtAge, fraPatient, 2600, 870, 700, 315},
           {picOld, fraPatient, 3400, 840, 1600, 330},
           {lblLabel(17), fraPatient, 120, 1300, 1500, 255, "House No./Street"},
           {txtHouse, fraPatient, 1650, 1270, 3300, 315},
           {lblLabel(18), fraPatient, 5050, 1300, 900, 255, "Barangay"},
           {txtBarangay, fraPatient, 5950, 1270, 2200, 315},
           {lblLabel(19), fraPatient, 8250, 1300, 1200, 255, "Province/Town"},
           {txtTown, fraPatient, 9450, 1270, 2000, 315},
           {fraDoctor, nullptr, 120, 2850, 11595, 700, "Attending Doctor"},
           {txtDoctorID, fraDoctor, 120, 270, 1000, 315},
           {cmdDoctor, fraDoctor, 1140, 270, 350, 315},
           {txtDoctor, fraDoctor, 1520, 270, 5000, 315},

           // Reasons.
           {Frame5, nullptr, 120, 3600, 11595, 1200},
           {lblLabel(21), Frame5, 120, 150, 2700, 255, "Reason for the Imaging Request :  "},
           {txtReason, Frame5, 2900, 120, 8550, 315},
           {lblLabel(22), Frame5, 120, 510, 2700, 255, "Surgical History of the Patient :  "},
           {txtSurgical, Frame5, 2900, 480, 8550, 315},
           {lblLabel(23), Frame5, 120, 870, 2700, 255, "Admission Diagnosis : "},
           {txtDiagnosis, Frame5, 2900, 840, 8550, 315},

           // Examinations.
           {Frame2, nullptr, 120, 4850, 11595, 3900},
           {grdTable, Frame2, 120, 240, 11355, 2700},
           {txtEntry, Frame2, 0, 0, 900, 285},
           {cmbType, Frame2, 0, 0, 1200, 315},
           {cmdFilm, Frame2, 0, 0, 900, 285},
           {Frame9, Frame2, 120, 3000, 4400, 800},
           {lblLabel(5), Frame9, 120, 330, 700, 255, "File # :"},
           {txtFileNumber, Frame9, 850, 300, 1500, 315},
           {cmdFileNum, Frame9, 2370, 300, 350, 315},
           {CmdNewFileNo, Frame9, 2750, 300, 700, 315},
           {cmdSaveFileNum, Frame9, 3480, 300, 800, 315},
           {lblLabel(0), Frame2, 7700, 3030, 1200, 255, "Total:"},
           {txtTotal, Frame2, 8950, 3000, 1500, 315},
           {lblOpenAddInfo, nullptr, 120, 8850, 1700, 255},
           {txtORNo, nullptr, 13000, 900, 1100, 315},

           // Mark-ups.
           {chkHoliday, nullptr, 2000, 8850, 2600, 285},
           {chkStat, nullptr, 4650, 8850, 900, 285},
           {chkPortable, nullptr, 5600, 8850, 1200, 285},
           {chkERPatient, nullptr, 6850, 8850, 1300, 285},
           {cmdSupplies, nullptr, 9900, 8810, 1500, 400},

           // Commands.
           {cmdSave, nullptr, 6700, 9500, 1500, 435},
           {cmdPrint, nullptr, 8300, 9500, 1500, 435},
           {cmdClose, nullptr, 9900, 9500, 1500, 435}});
    // The ampersand makes the letter after it the access key, so P prints and C closes.
    cmdPrint->SetCaption(QStringLiteral("Save/&Print"));
    cmdClose->SetCaption(QStringLiteral("&Close"));
    // The out-patient window's extras have no place here.
    for (QWidget *c : std::initializer_list<QWidget *>{
             Label12.get(), cmdCDF.get(), cmdEmailDetails.get(), ScheduleExam.get(), cmdSendPayment.get(),
             txtPReason.get(), cmboTransplan.get(), lblTransplant.get(), txtORNo.get(), lblOpenAddInfo.get()})
        c->setVisible(false);
    // The civil-status options in this window's order.
    const char *const civil[] = {"Child", "Single", "Married", "Widow/er", "Separated", "Divorced"};
    // The bound 6 must match the captions above, and the order matters because other code picks an
    // option by its index: the search ticks option 1 for a blank status, which is Single here.
    for (int i = 0; i < 6; ++i) {
        optCivil(i)->SetCaption(QString::fromLatin1(civil[i]));
        // A row of their own, apart from the sex options.
        optCivil(i)->SetContainer(fraPatient);
        // Each option is 1050 wide in steps of 1060. The first starts at 5000, just where picOld
        // ends (3400 + 1600), and the sixth at 5000 + 5 * 1060 = 10300 ends at 11350, inside the
        // frame's 11595.
        optCivil(i)->Move(5000 + i * 1060, 900, 1050, 255);
    }
    // The sex options keep the container they already have, so these positions count from that
    // container and not from the patient frame.
    optSex(0)->Move(0, 30, 800, 255);
    optSex(1)->Move(820, 30, 850, 255);
    picOld->SetVisible(true);
    // Hidden but still in use: this box is the window's stay box, and a save takes its idNum from
    // it. The search writes the same number here and in txtAdmNo.
    txtOPDNo->SetVisible(false);
    // Locked boxes refuse typing but still take text from code, which is how the search fills in
    // the header. The doctor and reason boxes are left out of this list.
    for (TextBox *box :
         {txtHospNo.get(), txtAdmNo.get(), txtSname.get(), txtFname.get(), txtMname.get(), txtRoomNo.get(),
          txtBirth.get(), txtAge.get(), txtHouse.get(), txtBarangay.get(), txtTown.get()})
        box->SetLocked(true);
    // The key is passed by reference, so the handler can change or cancel the keystroke before the
    // box takes it.
    txtSurgical->KeyPress = [this](int &k) { txtSurgical_KeyPress(k); };
    txtSurgical->LostFocus = [this] { txtSurgical_LostFocus(); };
    // Used without a null check, so fileNumbers_ has to exist before this line is reached.
    fileNumbers_->SetFoundationPrefix(true);
    // Both buttons run the same save and differ only in the command kind they pass, so a change to
    // the saving steps belongs in SaveLateCharge and not here.
    cmdSave->Click = [this] { SaveLateCharge(charges::CommandKind::Save); };
    cmdPrint->Click = [this] { SaveLateCharge(charges::CommandKind::SaveAndPrint); };
}
