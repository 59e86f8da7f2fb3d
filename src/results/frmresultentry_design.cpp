// The result window as designed: the header over the result box, the
// readers beside it, the command bar below, and the panels that lie hidden
// until a command shows them.
#include "results/frmresultentry.h"

#include "common/messages.h"
#include "editor/table_insert.h"
#include "platform/forms/layout.h"
#include "resultprint/spell_walk.h"

using namespace platform;

// Sets out the result window and ties its controls to the window's command methods. Each Place row
// gives a control, its parent, left, top, width, height and caption; positions count from the
// parent, and nullptr means the window itself. Placing and starting states come first, then the
// hooks, because the editor's tools and the reader fields attach to controls that already have
// their place. No request is read here: the hooks capture the window and look at its fields when
// they run, so values such as ReqRevenueID may change after the design.
void frmResultEntry::Design()
{
    // Save As cuts its proposed name out of this caption by position (see attachEditorTools), so a
    // change in the length of the fixed words must be matched there.
    SetCaption(QStringLiteral("Result Form"));
    // Lets Form_KeyDown and Form_KeyPress see a key before the control that has the focus, so the
    // window's keys work from whichever box the user is in.
    SetKeyPreview(true);
    // The window shows whole, frame and all, on a screen of 1,024 by 768.
    Move(0, 0, 15150, 11000);

    // The area everything but the command bar lives in.
    Place({{pctEntry, nullptr, 0, 0, 15030, 9000},
           {Shape1, nullptr, 0, 0, 15030, 9000},
           {pctButtons, nullptr, 0, 9100, 15030, 900},
           {pctHidden, nullptr, 0, 0, 100, 100}});
    // Hiding the parent hides all its children, so the entry fields placed in it below need
    // neither a position nor a SetVisible of their own.
    pctHidden->SetVisible(false);
    // Plain widget pointers for the parent column of the tables. A control moved from `entry` to
    // the window (nullptr) would no longer move, hide or be covered with pctEntry.
    QWidget *entry = pctEntry;
    QWidget *bar = pctButtons;
    QWidget *hidden = pctHidden;

    // Header: each box beside its caption, on the band that lies under
    // them (its own child, so the band never covers them).
    QWidget *band = Picture2;
    // Each box of the four columns has its caption on its left.
    Place({{lblHeader(0), band, 60, 90, 1400, 255, "Patient Name :"},
           {txtPatientName, band, 1500, 60, 3900, 300},
           {lblHeader(1), band, 5500, 90, 1300, 255, "Hospital No. :"},
           {txtHospitalNo, band, 6850, 60, 1700, 300},
           {lblHeader(2), band, 8650, 90, 1550, 255, "Admission No. :"},
           {txtIDNum, band, 10250, 60, 1650, 300},
           {lblHeader(3), band, 12000, 90, 1500, 255, "Accession No. :"},
           {txtTransNum, band, 13550, 60, 1350, 300},
           {lblHeader(4), band, 60, 430, 1400, 255, "Ref. Physician :"},
           {txtRefPhysician, band, 1500, 400, 3900, 300},
           {lblHeader(5), band, 5500, 430, 1300, 255, "Age/Sex :"},
           {txtAgeSex, band, 6850, 400, 1700, 300},
           {lblHeader(6), band, 8650, 430, 1550, 255, "Room No. :"},
           {txtRoomNum, band, 10250, 400, 1650, 300},
           {lblHeader(11), band, 12000, 430, 1500, 255, "Result Date :"},
           {txtDateVerified, band, 13550, 400, 1350, 300},
           {lblHeader(7), band, 60, 770, 1400, 255, "Address :"},
           {txtPatientAddress, band, 1500, 740, 7050, 300},
           {lblHeader(12), band, 8650, 770, 1550, 255, "Classification :"},
           {txtPayService, band, 10250, 740, 1650, 300},
           {Label45, band, 12000, 740, 1500, 300, "Num Case"},
           {txtNumcase, band, 13550, 740, 1350, 300},
           {lblHeader(8), band, 60, 1110, 2900, 255, "Reason for Imaging Requests :"},
           {txtReason, band, 3000, 1080, 5550, 300},
           {lblHeader(9), band, 8650, 1110, 1650, 255, "Surgical History :"},
           {txtSurgical, band, 10350, 1080, 4550, 300},
           {lblHeader(10), band, 60, 1450, 2900, 255, "Admitting Diagnosis :"},
           {txtAdmDiagnosis, band, 3000, 1420, 4500, 300},
           {imgNoteFromPacs, band, 7600, 1420, 300, 300},
           {lblStatusCalbrenta, band, 8000, 1420, 1300, 300},
           {frmRemarks, band, 9400, 1380, 5500, 400, "Findings"},
           {txtGetRemarks, frmRemarks, 60, 120, 5300, 260}});
    // The captions leave the mouse to the band beneath them.
    for (int i = 0; i <= 12; ++i)
        lblHeader(i)->setAttribute(Qt::WA_TransparentForMouseEvents);
    // These boxes show what the request holds and take no typing. txtReason, txtSurgical and
    // txtNumcase are left out of the list on purpose of editing: locking a further header box
    // means adding it here, not disabling it.
    for (TextBox *box :
         {txtPatientName.get(), txtHospitalNo.get(), txtIDNum.get(), txtTransNum.get(), txtRefPhysician.get(),
          txtAgeSex.get(), txtRoomNum.get(), txtDateVerified.get(), txtPatientAddress.get(),
          txtPayService.get(), txtAdmDiagnosis.get(), txtGetRemarks.get()})
        box->SetLocked(true);
    imgNoteFromPacs->SetToolTipText(QStringLiteral("There was a study date detected from PACS"));
    // The controls are of different classes, so the list holds them by their common ControlEvents
    // side and the loop casts across to QWidget to hide them. Whatever is added must be a widget
    // too, since the cast's answer is used directly. Hiding frmRemarks also hides txtGetRemarks,
    // its child.
    for (ControlEvents *c : std::initializer_list<ControlEvents *>{Label45, txtNumcase, imgNoteFromPacs,
                                                                   lblStatusCalbrenta, frmRemarks})
        dynamic_cast<QWidget *>(c)->setVisible(false);
    txtPatientName->SetToolTipText(QStringLiteral("Patient Name :"));
    txtHospitalNo->SetToolTipText(QStringLiteral("Hospital No. :"));
    txtRefPhysician->SetToolTipText(QStringLiteral("Ref. Physician :"));
    txtPatientAddress->SetToolTipText(QStringLiteral("Address :"));
    txtIDNum->SetToolTipText(QStringLiteral("Admission No. :"));
    txtRoomNum->SetToolTipText(QStringLiteral("Room No. :"));
    txtAgeSex->SetToolTipText(QStringLiteral("Age/Sex :"));
    txtTransNum->SetToolTipText(QStringLiteral("Accession No. :"));
    txtReason->SetToolTipText(QStringLiteral("Reason for Imaging Requests :"));
    txtSurgical->SetToolTipText(QStringLiteral("Surgical History :"));
    txtAdmDiagnosis->SetToolTipText(QStringLiteral("Admitting Diagnosis :"));

    // Readers, the dates and the file number beside the result, each under
    // its caption or beside it.
    Place({{Label15, entry, 10700, 1820, 4200, 255, "                              Radiologist"},
           {txtRadiologist, entry, 10700, 2080, 3800, 300},
           {cmdRadiologist, entry, 14550, 2080, 350, 300, "..."},
           {lblBoxCaption(0), entry, 10700, 2450, 1150, 255, "Code :"},
           {txtRadioID, entry, 11850, 2420, 1200, 300},
           {cmdRadio, entry, 13100, 2420, 350, 300, "..."},
           {Label13, entry, 10700, 2780, 4200, 255, "Rad. Technologist"},
           {txtRadTech, entry, 10700, 3040, 3800, 300},
           {cmdRadCode, entry, 14550, 3040, 350, 300, "..."},
           {cmdEncoder, entry, 14550, 3380, 350, 300, "..."},
           {frmAdditionalRad, entry, 10700, 3400, 4200, 2200},
           {lblBoxCaption(1), entry, 10700, 5680, 2000, 255, "Result Date"},
           {dtpResultDate, entry, 10700, 5940, 2040, 300},
           {lblBoxCaption(2), entry, 12800, 5680, 2100, 255, "Exam Date"},
           {dtpExamDate, entry, 12800, 5940, 2100, 300},
           {fraFilenum, entry, 10700, 6330, 4200, 600, "File No."},
           {txtFileNo, fraFilenum, 120, 240, 2500, 300},
           {cmdFileNum, fraFilenum, 2650, 240, 350, 300, "..."},
           {CmdNewFileNo, fraFilenum, 3020, 240, 550, 300, "*New"},
           {cmdOk, fraFilenum, 3590, 240, 550, 300, "Save"},
           {lblBoxCaption(3), entry, 10700, 7010, 4200, 255, "Req. Doctor"},
           {txtDoctorID, entry, 10700, 7270, 1200, 300},
           {txtDoctor, entry, 11950, 7270, 2550, 300},
           {cmdDoctor, entry, 14550, 7270, 350, 300, "..."},
           {lblBoxCaption(4), entry, 10700, 7640, 4200, 255, "Ref. Physician"},
           {txtPhysicianID, entry, 10700, 7900, 1200, 300},
           {cmdPhysician, entry, 14550, 7900, 350, 300, "..."}});
    // Positions from here count inside the frame, which is 4200 wide and 2200 high: a picker
    // button at 3750 with width 350 ends at 4100, and the last row, 1600 plus 300, ends at 1900.
    QWidget *more = frmAdditionalRad;
    // The indexes do not follow the order on screen: Label9(5), the resident, heads the first row
    // with txtRadio2, then Label9(3) goes with txtRadio3 and Label9(4) with txtRadio4.
    Label9(3)->SetCaption(QStringLiteral("Co-Radiologist "));
    Label9(4)->SetCaption(QStringLiteral("Co-Radiologist "));
    Label9(5)->SetCaption(QStringLiteral("Resident "));
    Place({{Label9(5), more, 60, 60, 4000, 255},
           {txtRadio2, more, 60, 320, 2700, 300},
           {txtRadioID2, more, 2800, 320, 900, 300},
           {cmdRadio2, more, 3750, 320, 350, 300, "..."},
           {Label9(3), more, 60, 700, 4000, 255},
           {txtRadio3, more, 60, 960, 2700, 300},
           {txtRadioID3, more, 2800, 960, 900, 300},
           {cmdRadio3, more, 3750, 960, 350, 300, "..."},
           {Label9(4), more, 60, 1340, 4000, 255},
           {txtRadio4, more, 60, 1600, 2700, 300},
           {txtRadioID4, more, 2800, 1600, 900, 300},
           {cmdRadio4, more, 3750, 1600, 350, 300, "..."}});
    // Its place, 3380 to 3680 from the top, runs into frmAdditionalRad, which begins at 3400 and
    // reaches the same right edge. Code that shows the button has to reckon with that overlap.
    cmdEncoder->SetVisible(false);
    // The name is not typed: the picker is run by the button beside the box or by Enter in it. The
    // code box txtRadioID below stays open to typing.
    txtRadiologist->SetLocked(true);
    // Format 3 is the custom format; the pattern set next counts only with it. A result of half
    // past two in the afternoon then reads 14:30.
    dtpResultDate->SetFormat(3);
    // Times on the clock's 24 hours, as the result's dates are stored: no
    // AM or PM to lose.
    dtpResultDate->SetCustomFormat(QStringLiteral("MM/dd/yyyy HH:mm"));
    dtpExamDate->SetFormat(3);
    dtpExamDate->SetCustomFormat(QStringLiteral("MM/dd/yyyy"));
    // The tick box lets the exam date be left without a value, so code that reads this picker must
    // allow for an unticked date. The result date has no such box.
    dtpExamDate->SetCheckBox(true);

    // The result and the editor's tool strip above it.
    Place({{tbrFormatting, entry, 60, 1820, 10500, 360},
           {picInfo, entry, 60, 1820, 10500, 360},
           {asRuler11, entry, 60, 2190, 10500, 255},
           {txtInterpretation, entry, 60, 2460, 10500, 6460},
           {Label38, entry, 60, 8940, 500, 255, "Page"},
           {lblPageNum, entry, 580, 8940, 600, 255, "1"},
           {lblLineBreaks, entry, 1200, 8940, 3000, 255}});
    asRuler11->SetRulerMode(1);
    // The strip has the very rectangle of tbrFormatting (60, 1820, 10500 by 360), so while visible
    // it would cover the toolbar.
    picInfo->SetVisible(false);
    // Hidden, yet still needed: attachEditorTools hands this label to the page indicator together
    // with lblPageNum.
    lblLineBreaks->SetVisible(false);
    // This box gets no place in the tables, so it must be hidden or it would show wherever a new
    // control starts out.
    txtPreInterpret->SetVisible(false);

    // The entry fields the header is filled from.
    Place({{txtSname, hidden},
           {txtFname, hidden},
           {txtMname, hidden},
           {txtBirth, hidden},
           {txtAge, hidden},
           {txtTelNum, hidden},
           {txtAddress, hidden},
           {txtHospNo, hidden},
           {txtAdmNo, hidden},
           {txtAdmDate, hidden},
           {txtRoomNo, hidden},
           {txtTransNo, hidden},
           {txtTransDate, hidden},
           {txtTest, hidden},
           {txtProcedure, hidden},
           {txtControlNum, hidden},
           {txtRadio, hidden},
           {optSex(0), hidden, 0, 0, -1, -1, "Male"},
           {optSex(1), hidden, 0, 0, -1, -1, "Female"}});

    // The command bar.
    Place({{cmdDirectPrintVerify, bar, 10480, 120, 1460, 330, "Direct Print/Verif&y"},
           {cmdSaveVerify, bar, 11980, 120, 1460, 330, "&Verify"},
           {cmdPrintVerify, bar, 13480, 120, 1460, 330, "Verify && &Print"},
           {cmdSave, bar, 10480, 480, 1460, 330, "&Draft"},
           {cmdPrint, bar, 11980, 480, 1460, 330, "Draft && &Print"},
           {cmdPrint1, bar, 8100, 120, 1300, 330, "Previe&w"},
           {cmdClose, bar, 13480, 480, 1460, 330, "Close"}});
    // The bar has two rows, at 120 and 480, each 330 high, so the lower one ends at 810 of the
    // bar's 900. The 1300-wide buttons on the left step by 1340: cmdView ends at 1360 and
    // cmdOptions starts at 1400. The Image button ends at 10440, just before the verify and draft
    // group at 10480, so the lower row has no room for another button.
    Place({{cmdView, bar, 60, 120, 1300, 330, "View Versions"},
           {cmdOptions, bar, 1400, 120, 1300, 330, "Show Options"},
           {cmdPreviousresult, bar, 2740, 120, 1300, 330, "Prev Results"},
           {cmdDraftHistory, bar, 4080, 120, 1300, 330, "Draft History"},
           {cmdFilms, bar, 60, 480, 1300, 330, "Films Used"},
           {cmdFilmsReleased, bar, 1400, 480, 1300, 330, "Films Released"},
           {cmdViewImages, bar, 2740, 480, 1000, 330, "PACS"},
           {cmdCoded, bar, 3780, 480, 1600, 330, "Coded Templates"},
           {cmdCodedTemp, bar, 5420, 480, 1300, 330, "Coded Temp."},
           {cmdNormalTemp, bar, 6760, 480, 1300, 330, "Normal Temp."},
           {cmdDictate, bar, 5420, 120, 1300, 330, "Dictate"},
           {Spellcheck, bar, 6760, 120, 1300, 330, "Spell Check"},
           {cmdInsert, bar, 8100, 480, 1300, 330, "&Insert Table"},
           {cmdInsertImage, bar, 9440, 480, 1000, 330, "Image"}});
    // The spell check's Stop box shows over its button while the walk runs.
    Place({{chkStop, bar, 6760, 120, 1300, 330}, {txtCheckWord, hidden}, {txtInterpretationCode, hidden}});
    mnuFile->SetCaption(QStringLiteral("&File"));
    mnuSaveas->SetCaption(QStringLiteral("&Save As"));
    // Inside the class `open` is this menu member, which hides the C library function of the same
    // name.
    open->SetCaption(QStringLiteral("&Open"));
    // The items go into the File menu first, and the filled menu is then added to the window.
    mnuFile->Add(mnuSaveas);
    mnuFile->Add(open);
    AddMenu(mnuFile);

    // Versions list, one version, reason for editing.
    Place({{pctPrevious, nullptr, 7500, 6450, 5500, 2500},
           {Label27, pctPrevious, 60, 30, 4800, 255, "Verified Results"},
           {imgClosePrevious, pctPrevious, 5150, 30, 255, 255},
           {grdVersions, pctPrevious, 60, 320, 5350, 2100},
           {pctResultVersion, nullptr, 2500, 1050, 10000, 5000},
           {lblBoxCaption(5), pctResultVersion, 120, 150, 1500, 255, "Reading Doctor :"},
           {txtVerifier, pctResultVersion, 1650, 120, 3300, 300},
           {lblBoxCaption(6), pctResultVersion, 5100, 150, 1200, 255, "Verify Date :"},
           {txtDateVerification, pctResultVersion, 6350, 120, 2500, 300},
           {txtPrevResult, pctResultVersion, 120, 500, 9700, 3900},
           {cmdPrintVersion, pctResultVersion, 7000, 4500, 1300, 360, "Print Result"},
           {cmdCloseVersion, pctResultVersion, 8500, 4500, 1300, 360, "Close"},
           {pctReasonEdit, nullptr, 4000, 3000, 6500, 3600},
           {Label44, pctReasonEdit, 120, 60, 5000, 255, "Reason of Editing Verified Results"},
           {chkClassification(0), pctReasonEdit, 120, 400, 6000, 255, "Typographical Error"},
           {chkClassification(1), pctReasonEdit, 120, 700, 6000, 255,
            "After receiving additional durovidl information"},
           {chkClassification(2), pctReasonEdit, 120, 1000, 6000, 255, "After comparison w/ previous result"},
           {chkClassification(3), pctReasonEdit, 120, 1300, 6000, 255, "Classification 1"},
           {chkOthers, pctReasonEdit, 120, 1600, 1600, 255, "Other Category"},
           {txtOtherCategory, pctReasonEdit, 1800, 1580, 4500, 300},
           {txtReasonEdit, pctReasonEdit, 120, 2000, 6200, 1000},
           {imgSaveReasonEdit, pctReasonEdit, 5700, 3100, 300, 300},
           {Image12, pctReasonEdit, 6100, 60, 255, 255}});
    // A stored version is shown for reading only; the editable text stays in txtInterpretation.
    txtVerifier->SetLocked(true);
    txtDateVerification->SetLocked(true);
    txtPrevResult->SetLocked(true);
    // With this box hidden, the user chooses among three fixed reasons and Other Category. The
    // index still exists, so code that walks the array meets four boxes.
    chkClassification(3)->SetVisible(false);
    // The text belongs to the Other Category box, which starts unticked, so the field starts
    // closed to typing as well.
    txtOtherCategory->SetEnabled(false);
    txtReasonEdit->SetMultiLine(true);
    txtReasonEdit->SetToolTipText(QStringLiteral("Remarks : "));
    imgSaveReasonEdit->SetToolTipText(QStringLiteral("Save and Proceed"));
    Image12->SetToolTipText(QStringLiteral("Close"));
    imgClosePrevious->SetToolTipText(QStringLiteral("Close"));

    // The other panels.
    Place({{pctOptions, nullptr, 5600, 7500, 3000, 1000},
           {cmdResultDetails, pctOptions, 60, 300, 1400, 330, "Other Details"},
           {cmdSupplies, pctOptions, 1500, 300, 1400, 330, "Supplies"},
           {imgCloseOptions, pctOptions, 2700, 30, 255, 255},
           {picSupplies, nullptr, 150, 3480, 9000, 3000},
           {grdSupplies, picSupplies, 60, 320, 8800, 2600},
           {Image11, picSupplies, 8700, 30, 255, 255},
           {pctDoctors, nullptr, 1380, 1440, 4500, 3000},
           {lblDoctors, pctDoctors, 60, 30, 4000, 255, "Doctors"},
           {grdDoctors, pctDoctors, 60, 320, 4300, 2600},
           {Image7, pctDoctors, 4200, 30, 255, 255},
           {pctFingerPrint, nullptr, 5000, 1050, 4000, 2000},
           {txtUserid, pctFingerPrint, 120, 120, 2000, 300},
           {pctDiagnosis, nullptr, 2040, 2100, 5000, 1500},
           {pctToolTip, nullptr, 1740, 2610, 5000, 1500},
           {pctInterpretations, nullptr, 150, 2460, 10500, 5400},
           {pctPreviousResults, nullptr, 1560, 2610, 9000, 4000},
           {picPACSLogIn, nullptr, 1380, 3000, 4000, 2000}});
    // The panels are children of the window and lie over the entry area, so each has to start
    // hidden, and its contents hide with it. A new panel must be added to this list as well as to
    // the table, or it would cover the result as soon as the window opens.
    for (PictureBox *panel :
         {pctPrevious.get(), pctResultVersion.get(), pctReasonEdit.get(), pctOptions.get(), picSupplies.get(),
          pctDoctors.get(), pctFingerPrint.get(), pctDiagnosis.get(), pctToolTip.get(),
          pctInterpretations.get(), pctPreviousResults.get(), picPACSLogIn.get()}) {
        panel->SetBorderStyle(1);
        panel->SetVisible(false);
    }
    // Hides the number box and its three buttons too, as they are children of the frame. The space
    // from 6330 to 6930 stays reserved, so showing the frame moves nothing else.
    fraFilenum->SetVisible(false);

    // Hooks.
    cmdSave->Click = [this] { cmdSave_Click(); };
    // The commands are ordinary public methods and the hooks only forward to them, so a command
    // can also be run by calling the method, without its button.
    cmdPrint->Click = [this] { cmdPrint_Click(); };
    cmdSaveVerify->Click = [this] { cmdSaveVerify_Click(); };
    cmdPrintVerify->Click = [this] { cmdPrintVerify_Click(); };
    cmdDirectPrintVerify->Click = [this] { cmdDirectPrintVerify_Click(); };
    cmdPrint1->Click = [this] { cmdPrint1_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
    cmdView->Click = [this] { cmdView_Click(); };
    cmdOptions->Click = [this] { cmdOptions_Click(); };
    cmdPreviousresult->Click = [this] { cmdPreviousresult_Click(); };
    cmdDraftHistory->Click = [this] { cmdDraftHistory_Click(); };
    cmdCloseVersion->Click = [this] { cmdCloseVersion_Click(); };
    grdVersions->DblClick = [this] { grdVersions_DblClick(); };
    // ZOrder(0) brings the panel to the front. Panels can overlap: the versions list starts at
    // 7500 from the left while the options panel reaches 8600, and both cover the height from 7500
    // to 8500. The grid and the title get the same hook as the panel because a click on them is
    // theirs, not the panel's.
    grdVersions->Click = [this] { pctPrevious->ZOrder(0); };
    pctPrevious->Click = [this] { pctPrevious->ZOrder(0); };
    Label27->Click = [this] { pctPrevious->ZOrder(0); };
    pctPrevious->DblClick = [this] { pctPrevious->SetVisible(false); };
    imgClosePrevious->Click = [this] { imgClosePrevious_Click(); };
    // A click back in the entry area or in the result text puts the versions list away. The result
    // box needs its own hook because it covers most of that area and takes the clicks made on it.
    pctEntry->Click = [this] { imgClosePrevious_Click(); };
    txtInterpretation->Click = [this] { imgClosePrevious_Click(); };
    Image12->Click = [this] { Image12_Click(); };
    imgSaveReasonEdit->Click = [this] { imgSaveReasonEdit_Click(); };
    Label44->Click = [this] { pctReasonEdit->ZOrder(0); };
    pctReasonEdit->Click = [this] { pctReasonEdit->ZOrder(0); };
    // The array's hook is given the index of the box clicked. It is ignored, since each box only
    // has to bring the reason panel forward.
    chkClassification.Click = [this](int) { pctReasonEdit->ZOrder(0); };
    chkOthers->Click = [this] { chkOthers_Click(); };
    // The caption goes back to the one the button was designed with, so that it offers to show the
    // panel again once the panel is closed.
    imgCloseOptions->Click = [this] {
        pctOptions->SetVisible(false);
        cmdOptions->SetCaption(QStringLiteral("Show Options"));
    };
    pctOptions->DblClick = [this] { pctOptions->SetVisible(false); };
    cmdSupplies->Click = [this] { cmdSupplies_Click(); };
    Image11->Click = [this] { picSupplies->SetVisible(false); };
    designSupplies();
    Image7->Click = [this] { pctDoctors->SetVisible(false); };
    pctDoctors->DblClick = [this] { pctDoctors->SetVisible(false); };
    // Any button on the doctors panel carries it off; where it is let go on
    // the window, it stays (Form_DragDrop).
    pctDoctors->MouseDown = [this](int, int, double, double) { pctDoctors->Drag(vbBeginDrag); };
    // Ends the carrying begun by the press. Letting go is what drops the panel and leads to
    // Form_DragDrop; without this hook the drag would have no end of its own.
    pctDoctors->MouseUp = [this](int, int, double, double) { pctDoctors->Drag(vbEndDrag); };
    pctPreviousResults->DblClick = [this] { pctPreviousResults->SetVisible(false); };
    cmdRadiologist->Click = [this] { cmdRadiologist_Click(); };
    cmdRadio->Click = [this] { cmdRadio_Click(); };
    cmdRadio2->Click = [this] { cmdRadio2_Click(); };
    cmdRadio3->Click = [this] { cmdRadio3_Click(); };
    cmdRadio4->Click = [this] { cmdRadio4_Click(); };
    cmdRadCode->Click = [this] { cmdRadCode_Click(); };
    cmdEncoder->Click = [this] { cmdEncoder_Click(); };
    cmdDoctor->Click = [this] { cmdDoctor_Click(); };
    cmdPhysician->Click = [this] { cmdPhysician_Click(); };

    cmdPrintVersion->Click = [this] { cmdPrintVersion_Click(); };

    // "Other Details" and "Coded Templates" have no window in this program:
    // the clerk is told the command is not available.
    for (CommandButton *later : {cmdResultDetails.get(), cmdCoded.get()})
        later->Click = [] { common::NotAvailable(); };
    // The file-number frame, and the film commands (their windows come
    // through the program's hooks; without one they say so).
    cmdFileNum->Click = [this] { cmdFileNum_Click(); };
    CmdNewFileNo->Click = [this] { CmdNewFileNo_Click(); };
    cmdOk->Click = [this] { cmdOk_Click(); };
    cmdFilms->Click = [this] { cmdFilms_Click(); };
    cmdFilmsReleased->Click = [this] { cmdFilmsReleased_Click(); };
    // Has to follow the tables above, since it hands over the toolbar, the labels, the result box
    // and the buttons placed there.
    attachEditorTools();

    // Enter in a reader box runs its picker.
    auto onEnter = [](std::function<void()> picker) {
        // The picker is captured by copy because the returned hook lives on in the control long
        // after onEnter and its parameter are gone; a reference would dangle.
        return [picker](int &KeyAscii) {
            // 13 is the carriage return that Enter sends. KeyAscii comes by reference and is left
            // as it is, so the hook adds the picker without swallowing a key; other characters
            // pass untouched.
            if (KeyAscii == 13) picker();
        };
    };
    txtRadioID->KeyPress = onEnter([this] { cmdRadio_Click(); });
    // For the second reader both the code box and the name box run the picker. For the third and
    // fourth only the name box is hooked here; their code boxes have KeyDown handlers instead.
    txtRadioID2->KeyPress = onEnter([this] { cmdRadio2_Click(); });
    txtRadio2->KeyPress = onEnter([this] { cmdRadio2_Click(); });
    txtRadio3->KeyPress = onEnter([this] { cmdRadio3_Click(); });
    txtRadio4->KeyPress = onEnter([this] { cmdRadio4_Click(); });
    txtRadiologist->KeyPress = onEnter([this] { cmdRadiologist_Click(); });
    txtDoctorID->KeyPress = onEnter([this] { cmdDoctor_Click(); });
    // The name box in the header runs the same picker as the button beside txtPhysicianID.
    txtRefPhysician->KeyPress = onEnter([this] { cmdPhysician_Click(); });

    // Enabled once a stored result is loaded. No command runs before loading
    // has finished (Loaded).
    cmdDirectPrintVerify->SetEnabled(false);
    // Runs last, so if it sets a hook that was already assigned above, the later one stands.
    designReaderFields();
}

// Builds the editor's objects for the result box and ties the toolbar, menus and buttons to them;
// the window owns them through its unique_ptr members. Not to be confused with AttachEditorTools,
// the static function of the class that differs only in its first letter. tools_ is created before
// anything that uses it.
void frmResultEntry::attachEditorTools()
{
    editor::EditorToolsOptions options;
    // A function and not a copied value: the section is looked up when the tools need it, so it
    // follows the request this window has open at that time.
    options.sectionCode = [this] { return ReqRevenueID; };
    // Drops the first 13 characters and keeps the rest as the name. "Result Form" alone has 11, so
    // the bare caption gives an empty name; text joined to it counts from the third character
    // after those words.
    options.saveAsName = [this] { return Caption().mid(13); };
    tools_ = std::make_unique<editor::EditorTools>(txtInterpretation, options);
    // Building is static and concerns the toolbar alone; attaching then binds the built toolbar to
    // this window's own tools.
    editor::EditorTools::BuildToolbar(tbrFormatting);
    tools_->AttachToolbar(tbrFormatting);
    tools_->AttachIndicator(lblPageNum, lblLineBreaks);
    editor::EditorTools::AttachIndicatorNotes(lblPageNum, Label38);
    // tools_ is null once the window unloads, while the menu and its hook may still be there,
    // hence the test here and in the two hooks that follow.
    mnuSaveas->Click = [this] {
        if (tools_) tools_->SaveAs();
    };
    open->Click = [this] {
        if (tools_) tools_->Open();
    };
    cmdInsertImage->Click = [this] {
        if (tools_) tools_->InsertImage();
    };
    // Works on the result box directly and not through tools_, so it needs no such test.
    cmdInsert->Click = [this] { editor::InsertTableCommand(*txtInterpretation); };
    // Of the mouse's values only the horizontal position matters to the ruler. Ruler and result
    // box both start at 60 and are 10500 wide, so X is passed on without an offset; moving or
    // resizing one means doing the same to the other.
    txtInterpretation->MouseMove = [this](int, int, double X, double) { asRuler11->MouseMoved(X); };

    // The values are matched by position: window, text box, start button, timer, stop box, word
    // box.
    resultprint::AttachSpellCheck(
        {this, txtInterpretation, Spellcheck, tmrStartSpell, chkStop, txtCheckWord});

    // Matched by position as well. cmdNormalTemp and cmdCodedTemp are of one type, as are the
    // preview and the result box, so swapping either pair would still compile and make the panel
    // act on the wrong control.
    editor::TemplatePanelControls controls{this,
                                           cmdNormalTemp,
                                           cmdCodedTemp,
                                           pctInterpretations,
                                           Label33,
                                           txtInterpretSearch,
                                           grdInterpretations,
                                           txtInterpretPreview,
                                           txtInterpretationCode,
                                           txtInterpretation};
    // Again functions, asked when a template is looked for: a radiologist's code typed into
    // txtRadioID after the window opened is the one used.
    editor::TemplateRequest request;
    request.section = [this] { return ReqRevenueID; };
    request.exam = [this] { return ReqExamCode; };
    request.reader = [this] { return txtRadioID->Text(); };
    // optSex(0) is the Male button. False therefore covers both Female and a request where neither
    // button is set.
    request.male = [this] { return optSex(0)->Value(); };
    // A result the normal template replaced is a changed result: the window
    // keeps comparing with the text it loaded or saved, not with the template.
    templates_ = std::make_unique<editor::TemplatePanel>(controls, request);
    // The tools, templates and dictation all work on the window's controls. Their members are
    // declared after the controls, so they are destroyed before them; keep that order in the
    // class.
    dictation_ = std::make_unique<editor::Dictation>(cmdDictate, txtInterpretation);
}
