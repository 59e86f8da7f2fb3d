#pragma once
// "Result Form": one exam request while its result is written, drafted,
// verified and printed. The worklist opens a new window per request
// (results::OpenResultEntry); several can be open at once, each with its own
// state below. The window's files: frmresultentry.cpp (the commands),
// frmresultentry_load.cpp (opening a request), frmresultentry_save.cpp
// (saving in one transaction), frmresultentry_panels.cpp (versions, reason
// and side panels, keys, closing), frmresultentry_design.cpp (layout).
//
// The editor's tools attach to the result box `txtInterpretation`, the
// formatting toolbar `tbrFormatting` above it (with the strip `picInfo`) and
// the buttons Spellcheck, cmdInsert, cmdInsertImage, cmdDictate, cmdCodedTemp
// and cmdNormalTemp; the window attaches them as it is designed.
// AttachEditorTools, when a test or a site installs it, runs once a request
// has loaded, after them.
//
// Printing goes through result printing: one composer per window, the
// window's values handed over as a ResultPrintState (PrintState()).

#include "editor/dictation.h"
#include "editor/editor_tools.h"
#include "editor/ruler.h"
#include "editor/template_panel.h"
#include "platform/forms/forms.h"
#include "resultprint/print_dispatch.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace common {
class SaveMark;
}

class frmResultEntry : public platform::Form {
    RAD_FORM(frmResultEntry)
public:
    // --- Panels ---------------------------------------------------------------
    RAD_CONTROL(PictureBox, pctEntry);
    RAD_CONTROL(PictureBox, pctButtons);
    RAD_CONTROL(PictureBox, pctHidden); // the entry fields the header is copied from
    RAD_CONTROL(Shape, Shape1);
    RAD_CONTROL(Toolbar, tbrFormatting);
    RAD_CONTROL(PictureBox, picInfo);
    // The band behind the request fields.
    RAD_CONTROL(PictureBox, Picture2);

    // --- Request header -------------------------------------------------------
    // The captions of the header boxes.
    platform::CtlArray<platform::Label> lblHeader{this, "lblHeader"};
    RAD_CONTROL(TextBox, txtPatientName);
    RAD_CONTROL(TextBox, txtHospitalNo);
    RAD_CONTROL(TextBox, txtRefPhysician);
    RAD_CONTROL(TextBox, txtPatientAddress);
    RAD_CONTROL(TextBox, txtIDNum);
    RAD_CONTROL(TextBox, txtRoomNum);
    RAD_CONTROL(TextBox, txtAgeSex);
    RAD_CONTROL(TextBox, txtRadiologist);
    RAD_CONTROL(TextBox, txtDateVerified);
    RAD_CONTROL(TextBox, txtTransNum);
    RAD_CONTROL(TextBox, txtReason);
    RAD_CONTROL(TextBox, txtSurgical);
    RAD_CONTROL(TextBox, txtAdmDiagnosis);
    RAD_CONTROL(TextBox, txtPayService);
    RAD_CONTROL(TextBox, txtNumcase);
    RAD_CONTROL(Label, Label45);
    RAD_CONTROL(Image, imgNoteFromPacs);
    RAD_CONTROL(Label, lblStatusCalbrenta);
    RAD_CONTROL(TextBox, txtGetRemarks);
    RAD_CONTROL(Frame, frmRemarks);

    // --- Entry fields -----------------------------------------------------------
    RAD_CONTROL(TextBox, txtSname);
    RAD_CONTROL(TextBox, txtFname);
    RAD_CONTROL(TextBox, txtMname);
    platform::CtlArray<platform::OptionButton> optSex{this, "optSex"};
    RAD_CONTROL(TextBox, txtBirth);
    RAD_CONTROL(TextBox, txtAge);
    RAD_CONTROL(TextBox, txtTelNum);
    RAD_CONTROL(TextBox, txtAddress);
    RAD_CONTROL(TextBox, txtHospNo);
    RAD_CONTROL(TextBox, txtAdmNo);
    RAD_CONTROL(TextBox, txtAdmDate);
    RAD_CONTROL(TextBox, txtRoomNo);
    RAD_CONTROL(TextBox, txtTransNo);
    RAD_CONTROL(TextBox, txtTransDate);
    RAD_CONTROL(TextBox, txtTest);
    RAD_CONTROL(TextBox, txtProcedure);
    RAD_CONTROL(TextBox, txtControlNum);
    RAD_CONTROL(TextBox, txtDoctorID);
    RAD_CONTROL(TextBox, txtDoctor);
    RAD_CONTROL(TextBox, txtPhysicianID);
    RAD_CONTROL(DatePicker, dtpResultDate);
    RAD_CONTROL(DatePicker, dtpExamDate);
    RAD_CONTROL(Frame, fraFilenum);
    RAD_CONTROL(TextBox, txtFileNo);
    RAD_CONTROL(CommandButton, cmdFileNum);
    RAD_CONTROL(CommandButton, CmdNewFileNo);
    RAD_CONTROL(CommandButton, cmdOk);

    // --- Readers ------------------------------------------------------------------
    RAD_CONTROL(Label, Label15);
    RAD_CONTROL(Label, Label13);
    platform::CtlArray<platform::Label> Label9{this, "Label9"};
    // The captions of the radiologist's code, the two dates, the two
    // doctors, and a version's reader and date.
    platform::CtlArray<platform::Label> lblBoxCaption{this, "lblBoxCaption"};
    RAD_CONTROL(TextBox, txtRadioID);
    RAD_CONTROL(TextBox, txtRadio);
    RAD_CONTROL(TextBox, txtRadioID2);
    RAD_CONTROL(TextBox, txtRadio2);
    RAD_CONTROL(TextBox, txtRadioID3);
    RAD_CONTROL(TextBox, txtRadio3);
    RAD_CONTROL(TextBox, txtRadioID4);
    RAD_CONTROL(TextBox, txtRadio4);
    RAD_CONTROL(TextBox, txtRadTechID);
    RAD_CONTROL(TextBox, txtRadTech);
    RAD_CONTROL(CommandButton, cmdRadiologist);
    RAD_CONTROL(CommandButton, cmdRadio);
    RAD_CONTROL(CommandButton, cmdRadio2);
    RAD_CONTROL(CommandButton, cmdRadio3);
    RAD_CONTROL(CommandButton, cmdRadio4);
    RAD_CONTROL(CommandButton, cmdRadCode);
    RAD_CONTROL(CommandButton, cmdEncoder);
    RAD_CONTROL(CommandButton, cmdDoctor);
    RAD_CONTROL(CommandButton, cmdPhysician);
    RAD_CONTROL(Frame, frmAdditionalRad);

    // --- The result -------------------------------------------------------------
    RAD_CONTROL(RichTextBox, txtInterpretation);
    RAD_CONTROL(RichTextBox, txtPreInterpret);
    RAD_CONTROL(Label, lblLineBreaks);
    RAD_CONTROL(Label, Label38);
    RAD_CONTROL(Label, lblPageNum);
    platform::Ctl<asRuler1> asRuler11{this, "asRuler11"};

    // --- Commands -----------------------------------------------------------------
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdPrint);
    RAD_CONTROL(CommandButton, cmdSaveVerify);
    RAD_CONTROL(CommandButton, cmdPrintVerify);
    RAD_CONTROL(CommandButton, cmdDirectPrintVerify);
    RAD_CONTROL(CommandButton, cmdPrint1);
    RAD_CONTROL(CommandButton, cmdClose);
    RAD_CONTROL(CommandButton, cmdView);
    RAD_CONTROL(CommandButton, cmdOptions);
    RAD_CONTROL(CommandButton, cmdPreviousresult);
    RAD_CONTROL(CommandButton, cmdDraftHistory);
    RAD_CONTROL(CommandButton, cmdFilms);
    RAD_CONTROL(CommandButton, cmdFilmsReleased);
    RAD_CONTROL(CommandButton, cmdViewImages);
    RAD_CONTROL(CommandButton, cmdCoded);
    // The editor's tools (attached by the editor; see above).
    RAD_CONTROL(CommandButton, cmdCodedTemp);
    RAD_CONTROL(CommandButton, cmdNormalTemp);
    RAD_CONTROL(CommandButton, cmdDictate);
    RAD_CONTROL(CommandButton, Spellcheck);
    RAD_CONTROL(CommandButton, cmdInsert);
    RAD_CONTROL(CommandButton, cmdInsertImage);
    RAD_CONTROL(Menu, mnuFile);
    RAD_CONTROL(Menu, mnuSaveas);
    RAD_CONTROL(Menu, open);
    // The spell check's walk.
    RAD_CONTROL(Timer, tmrStartSpell);
    RAD_CONTROL(CheckBox, chkStop);
    RAD_CONTROL(TextBox, txtCheckWord);

    // --- Versions, one version, reason for editing --------------------------------
    RAD_CONTROL(PictureBox, pctPrevious);
    RAD_CONTROL(Label, Label27);
    RAD_CONTROL(FlexGrid, grdVersions);
    RAD_CONTROL(Image, imgClosePrevious);
    RAD_CONTROL(PictureBox, pctResultVersion);
    RAD_CONTROL(TextBox, txtVerifier);
    RAD_CONTROL(TextBox, txtDateVerification);
    RAD_CONTROL(RichTextBox, txtPrevResult);
    RAD_CONTROL(CommandButton, cmdPrintVersion);
    RAD_CONTROL(CommandButton, cmdCloseVersion);
    RAD_CONTROL(PictureBox, pctReasonEdit);
    RAD_CONTROL(Label, Label44);
    platform::CtlArray<platform::CheckBox> chkClassification{this, "chkClassification"};
    RAD_CONTROL(CheckBox, chkOthers);
    RAD_CONTROL(TextBox, txtOtherCategory);
    RAD_CONTROL(TextBox, txtReasonEdit);
    RAD_CONTROL(Image, imgSaveReasonEdit);
    RAD_CONTROL(Image, Image12);

    // --- Other panels -------------------------------------------------------------
    RAD_CONTROL(PictureBox, pctOptions);
    RAD_CONTROL(CommandButton, cmdResultDetails);
    RAD_CONTROL(CommandButton, cmdSupplies);
    RAD_CONTROL(Image, imgCloseOptions);
    RAD_CONTROL(PictureBox, picSupplies);
    RAD_CONTROL(FlexGrid, grdSupplies);
    RAD_CONTROL(Image, Image11);
    RAD_CONTROL(Label, lblSupplies);
    RAD_CONTROL(TextBox, txtEntry);
    RAD_CONTROL(TextBox, txtRevenueID);
    RAD_CONTROL(PictureBox, pctDoctors);
    RAD_CONTROL(Label, lblDoctors);
    RAD_CONTROL(FlexGrid, grdDoctors);
    RAD_CONTROL(Image, Image7);
    RAD_CONTROL(PictureBox, pctFingerPrint);
    RAD_CONTROL(TextBox, txtUserid);
    RAD_CONTROL(PictureBox, pctDiagnosis);
    RAD_CONTROL(PictureBox, pctToolTip);
    RAD_CONTROL(TextBox, txtDiagnosis);       // in pctDiagnosis
    RAD_CONTROL(TextBox, txtSurgicalToolTip); // in pctToolTip
    RAD_CONTROL(PictureBox, pctInterpretations);
    RAD_CONTROL(Label, Label33);
    RAD_CONTROL(TextBox, txtInterpretSearch);
    RAD_CONTROL(FlexGrid, grdInterpretations);
    RAD_CONTROL(RichTextBox, txtInterpretPreview);
    RAD_CONTROL(TextBox, txtInterpretationCode);
    RAD_CONTROL(PictureBox, pctPreviousResults);
    RAD_CONTROL(PictureBox, picPACSLogIn);

    // --- Input properties (what the opener hands over) ----------------------------
    void propRequestnum(const QString &v) { ReqRequestNum = v; }
    void propRevenueID(const QString &v) { ReqRevenueID = v; }
    void propGType(const QString &v) { ReqGType = v; }
    void PropHospNum(const QString &v) { ReqHospNum = v; }
    void PropRequestStatus(const QString &v) { ResultStatus = v; }
    void PropProcedureDate(const QString &v) { ReqProcedureDate = v; }
    bool ReleaseResult = false;
    // The mark the opener put on the request for this window (the request
    // hold); closing frees the request from this mark only. Empty: the
    // logged-in user's own.
    QString RequestHeldBy;

    // --- Window state of the opened request ---------------------------------------
    QString ReqRevenueID, ReqGType, ReqRequestNum, ReqHospNum, ResultStatus, ReqProcedureDate;
    QString ReqExamCode, ReqRefNum;
    // The date the request was made ("MM/dd/yyyy HH:mm:ss"), whatever the
    // request-date box shows: a stored result loads its result date there.
    QString RequestDate;
    int ResultEditCount = 0;
    QString ResultEquipment;
    // The result as last loaded or saved, always as plain text, so that the
    // unchanged-text tests compare like with like.
    QString LoadedResultRTF;
    // The stored document exactly as the server held it when this window
    // last read or wrote it (backticks and all): a save that finds another
    // text stored asks before it replaces it.
    QString LoadedResultDocument;
    QString ResultTranscribedByID, ResultVerifierID, LoadedResultCode;
    QString PatientCivilStatus, PatientBirthDate, LoadedFileNo;
    QString HistNurseRemarks, HistChiefComplaint, HistDiagnosis, HistBriefHistory, HistImagingReason,
        HistSurgicalReason;
    bool SaveAsVerification = false;
    QString ResultVerifier1, ResultVerifier2;
    bool VerifyRequested = false;
    bool PrintRequested = false;
    QString SelectedVersion;
    // Loading finished: until then no command runs.
    bool Loaded = false;

    // Installed at start-up by the program (see above); empty until then.
    static inline std::function<void(frmResultEntry &)> AttachEditorTools;

    // --- Procedures other windows and the printer use ------------------------------
    void LoadRequest(const QString &RequestNum);
    void LoadPatientBirthDate();
    QString GetDocID(const QString &EmpID);
    QString GetFindings(const QString &IdNum);
    QString GetRemarks(const QString &IdNum);
    // The worklist searches again after a save (with its automatic search
    // on): at once while this window stays open, else from its unload, once
    // the window has given up its hold, so that the row shows the result's
    // state and not the hold.
    void RefreshWorklist();
    void LoadNewLayout();
    void LoadHistory();
    void LoadResultVersions();
    void FormatVersionsGrid();
    bool VerifyThumbPrint();
    bool ValidateUser();
    void ValidateResult();
    // Answers whether the verification was saved (false: refused, the reason
    // panel opened, or the save failed and said why).
    bool ContinueVerifyPrint(bool &blnVerify, bool &blnPrint);
    QString GetReasonCategory(bool UseBoxes);
    void SetReasonCategory(const QString &Category);
    void Init_DoctorsGrid();
    // The acting employee: the administrator's code when the set-up asks for
    // his log-in, else the logged-in user's.
    QString ActingEmployeeCode() const;
    // The request's own section form (not the program's current section).
    QString RequestSectionForm() const;
    QString HistoryTable() const;
    // False when the lines could not be posted (the user was told why).
    bool PostExamSupplies(const QString &RefNum, const QString &ExamID);
    // False, with the line named and the Supplies panel shown, when a line the
    // verification would post has no department or no quantity above 0.
    bool SuppliesReadyToPost();
    // What printing reads of the window, and the window's composer.
    resultprint::ResultPrintState PrintState();
    resultprint::ResultComposer &Composer();
    // The editor's tools of the result box (null once the window unloads).
    editor::EditorTools *Tools() const { return tools_.get(); }
    editor::TemplatePanel *Templates() const { return templates_.get(); }

    // --- Commands ---------------------------------------------------------------------
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdSaveVerify_Click();
    void cmdPrintVerify_Click();
    void cmdDirectPrintVerify_Click();
    void cmdPrint1_Click();
    void cmdClose_Click();
    void cmdView_Click();
    void cmdOptions_Click();
    void cmdPreviousresult_Click();
    void cmdDraftHistory_Click();
    void cmdCloseVersion_Click();
    void cmdPrintVersion_Click();
    void grdVersions_DblClick();
    void imgClosePrevious_Click();
    void Image12_Click();
    void imgSaveReasonEdit_Click();
    void chkOthers_Click();
    void cmdRadiologist_Click();
    void cmdRadio_Click();
    void cmdRadio2_Click();
    void cmdRadio3_Click();
    void cmdRadio4_Click();
    void cmdRadCode_Click();
    void cmdEncoder_Click();
    void cmdDoctor_Click();
    void cmdPhysician_Click();
    // The doctors panel, the reader fields' keys, the hover panels and the
    // viewer (frmresultentry_readers.cpp).
    void grdDoctors_Click();
    void grdDoctors_DblClick();
    void grdDoctors_KeyDown(int &KeyCode, int Shift);
    void txtRadiologist_Validate(bool &Cancel);
    void txtRadio3_Validate(bool &Cancel);
    void txtRadio4_Validate(bool &Cancel);
    void txtRadioID3_KeyDown(int &KeyCode, int Shift);
    void txtRadioID4_KeyDown(int &KeyCode, int Shift);
    void txtRadTech_KeyPress(int &KeyAscii);
    void txtOtherCategory_Click();
    void txtOtherCategory_Validate(bool &Cancel);
    void txtReasonEdit_Click();
    void txtAdmDiagnosis_MouseMove();
    void txtSurgical_MouseMove();
    void txtInterpretation_MouseMove();
    void pctEntry_MouseMove();
    void Picture2_MouseMove();
    void cmdViewImages_Click();
    void imgNoteFromPacs_Click();
    void cmdSupplies_Click();

    // --- Supplies panel (frmresultentry_supplies.cpp; rules in supplies_grid.h) ---
    void InitSuppliesGrid();
    void LoadExamSupplies(const QString &ExamCode, const QString &RevenueID, const QString &Tag);
    void grdSupplies_Click();
    void grdSupplies_EnterCell();
    void grdSupplies_LeaveCell();
    void txtEntry_GotFocus();
    void txtEntry_Change();
    void txtEntry_KeyPress(int &KeyAscii);
    void MoveToNextSupplyCell();
    bool LookUpSupplyCell(const QString &Text, QString &Department);
    bool ValidateRevenueCode(const QString &Criteria);
    bool PickSupply(QString &Code, QString &Location);
    void txtRevenueID_GotFocus();
    std::array<bool, 9> SupplyColLocked{}, SupplyColLookup{};
    std::array<int, 9> SupplyColKeyClass{};
    int SupplyLastRow = 0;
    // The supply each added line took from the drug master, by grid line: a
    // code typed over it afterwards and never looked up is not posted.
    std::map<int, QString> PickedSupplyCodes;
    // --- Film-folder number and films (frmresultentry_films.cpp) -------------------
    void cmdFileNum_Click();
    void CmdNewFileNo_Click();
    void cmdOk_Click();
    void Generate_NewFileNo();
    void cmdFilms_Click();
    void cmdFilmsReleased_Click();
    void AdjustFilmsUsed();
    // The film mode AdjustFilmsUsed opens the film window by; this window
    // sets 2 (films used and wasted of its request).
    void FilmAdjustOrWaste(int mode) { filmAdjustOrWaste_ = mode; }
    int FilmAdjustOrWaste() const { return filmAdjustOrWaste_; }

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_KeyPress(int &KeyAscii) override;
    void Form_DragDrop(platform::ControlEvents &Source, double X, double Y) override;
    void Form_Unload(int &Cancel) override;

private:
    // Opening, in the order the rules give; false stops it.
    bool loadStoredOrNew();
    void loadPatient();
    void applyButtonRules();
    void applySiteLabels();
    void LoadVerifyRights();
    QString GetRevenue(const QString &GType);
    void placePanels();
    // Saving (frmresultentry_save.cpp): the result, its status columns, edit
    // count, version, verifiers, file number and `auditTexts` as audit rows,
    // all or nothing. On failure says why and answers false.
    bool SaveNewResult(const QStringList &auditTexts = {});
    bool SaveExistingResult(const QStringList &auditTexts = {});
    bool saveInOneTransaction(bool preferNew, const QStringList &auditTexts);
    // One attempt of the save; answers the stored text it found instead of
    // saving when that is no longer the one this window loaded.
    std::optional<QString> trySave(bool preferNew, const QStringList &auditTexts, bool &madeNew,
                                   bool &tookDrawnNumber, common::SaveMark &mark);
    // A save that failed and kept nothing, told with the failure's words.
    void tellNotSaved(const std::exception &failure);
    // A save whose end is not known (its commit's answer lost and not
    // learned, or a commit the disk left open): told in `told`, and the
    // window saves nothing more.
    void saveEndNotKnown(const QString &told);
    bool saveEndNotKnown_ = false;
    // Whether the user replaces a text stored meanwhile by another workstation.
    bool replaceChangedResult();
    // The text a stored document shows in the result box. The document the
    // window loaded is read once, at the load (a long result is costly to
    // read); any other is read when asked for.
    QString shownTextOf(const QString &storedDocument);
    QString shownDocument_, shownDocumentText_;
    // A window that holds a stored result (opened on it, or saved it) writes
    // and prints nothing of it once another workstation has withdrawn it
    // (and perhaps entered another result since): the radiologist is told
    // so, each time, until he opens the request again from the worklist.
    // `withdrawalsSeen_` is how many withdrawals of the request there were
    // when the window opened.
    bool holdsStoredResult_ = false;
    bool withdrawnMeanwhile_ = false;
    int withdrawalsSeen_ = 0;
    int withdrawalsOfRequest();
    // Reads the server when the window holds a stored result; true, after
    // telling the radiologist that `nothingDone`, when it was withdrawn.
    bool refuseWithdrawnResult(const QString &nothingDone);
    void tellWithdrawn(const QString &nothingDone);
    void afterSave(bool madeNew);
    void writeRemark(const QString &text);
    // The common draft checks; false ends the command.
    bool draftedMeanwhile();
    bool examDateGiven();
    void clearEmptyReaders(bool clearVerifier);
    bool textChanged();
    bool textGiven();
    bool administratorGate(bool bexException);
    // A command that completed a verification closes the window at its end.
    void closeAtCommandEnd();
    bool closeRequested_ = false;
    // The reason panel as it stood before a version was shown in it: closing
    // the version puts it back, so that a version's reason never becomes the
    // reason of the next verification.
    struct ReasonPanel {
        bool kept = false;
        QString reason;
        std::array<int, 4> boxes{};
    } reasonBeforeVersion_;
    void restoreReasonAfterVersion();
    bool closing_ = false;
    // A save the worklist has not been refreshed for yet.
    bool worklistStale_ = false;
    void refreshWorklistNow();
    int filmAdjustOrWaste_ = 0;
    // The number "*New" drew and Save has not stored yet: Save (or a saved
    // result) takes it from the counter only while it is still the next one.
    QString drawnFileNo_;
    // Says so and proposes the section's next number.
    void FileNumberTakenMeanwhile(const QString &number);
    void attachEditorTools();
    void designSupplies();
    void designReaderFields();
    std::unique_ptr<resultprint::ResultComposer> composer_;
    std::unique_ptr<editor::EditorTools> tools_;
    std::unique_ptr<editor::TemplatePanel> templates_;
    std::unique_ptr<editor::Dictation> dictation_;
};
