#pragma once
// Film file numbers: each patient's films go into a folder with a number per
// section. The request windows' file-number frame finds, checks, proposes and
// stores the number; storing it advances the section's counter in the same
// transaction.
//
// The window implements FileNumberHost and forwards its events:
//     cmdFileNum_Click      -> frame.Search()
//     txtFileNumber_Validate-> frame.Validate()
//     txtFileNumber_Change  -> frame.Edited()   (a typed number is no longer "*New"'s)
//     CmdNewFileNo_Click    -> frame.NewNumber()
//     cmdSaveFileNum_Click  -> frame.Store()
// and puts frame.NumberIsNew() and frame.DrawnSection() into the snapshot it
// saves; a save that refuses a drawn number proposes the next one through
// frame.Propose().

#include <QString>

#include <optional>

namespace charges {

// The section's next number ("*New"): its prefix and the counter + 1, the
// HMO prefix first for an HMO patient; nothing when the section has no
// numbering set-up.
std::optional<QString> ProposeFileNumber(const QString &section, bool hmoPatient);
// The cash assessment's next number: always the section's cash prefix.
std::optional<QString> ProposeCashFileNumber(const QString &section);

// Another patient holding a typed number.
struct FileNumberOwner {
    QString fileNum, lastName, firstName, middleName;
    QString offered; // the computer-generated number offered instead (10 digits)
};
std::optional<FileNumberOwner> FileNumberHeldByOther(const QString &section, const QString &number,
                                                     const QString &hospNum);

struct PatientNames {
    QString last, first, middle;
};
// Stores the patient's number and advances the counter, in one transaction.
void StoreFileNumber(const QString &section, const QString &number, const QString &hospNum,
                     const PatientNames &names);

// What the frame needs of its window.
class FileNumberHost {
public:
    virtual ~FileNumberHost() = default;
    virtual QString FileNumberText() const = 0;
    virtual void SetFileNumberText(const QString &text) = 0;
    virtual void SetNewNumberEnabled(bool enabled) = 0;   // CmdNewFileNo
    virtual void SetStoreNumberEnabled(bool enabled) = 0; // cmdSaveFileNum
    // Makes the number box visible and puts the focus in it.
    virtual void FocusFileNumber() = 0;
    virtual QString StayNumber() const = 0; // txtAdmNo / txtOPDNo
    virtual QString HospNo() const = 0;
    virtual PatientNames Names() const = 0; // txtSname, txtFname, txtMname
    // "*New" draws with the cash prefix (the cash assessment window).
    virtual bool CashFileNumbers() const { return false; }
    // The title of the frame's untitled messages ("" the program's).
    virtual QString MessageTitle() const { return {}; }
};

// The frame's five procedures, the same in both windows.
class FileNumberFrame {
public:
    explicit FileNumberFrame(FileNumberHost &host) : host_(host) {}
    // "...": the section's file numbers by the patient's surname; refused
    // while the window has no patient.
    void Search();
    // Leaving the box: a number another patient holds is offered a
    // computer-generated one instead (Yes) or emptied (No).
    void Validate();
    // "*New": the section's next number, confirmed.
    void NewNumber();
    // "Save": the number stored for the patient, the counter advanced. A
    // number "*New" drew is stored only while it is still the section's
    // next one: when another workstation stored it meanwhile, nothing is
    // stored and the next number is proposed instead. When the server could
    // not tell whether it kept the number, the clerk is told so and "Save"
    // stays disabled.
    void Store();
    // "*New" also puts the foundation prefix before a foundation-sponsored
    // patient's number (the late-charge window).
    void SetFoundationPrefix(bool on) { foundationPrefix_ = on; }
    // The clerk typed into the box.
    void Edited() { numberIsNew_ = false; }
    // The box holds the number "*New" proposed, not stored yet.
    bool NumberIsNew() const { return numberIsNew_; }
    // The section that number was drawn for.
    const QString &DrawnSection() const { return drawnSection_; }
    // A save found the drawn number taken and drew the next one of the same
    // section: the box shows it, and it is taken from the counter as "*New"'s
    // own when saved.
    void Propose(const QString &number);

private:
    void ConfirmNewFileNumber();
    // The section's next number for the window's patient, prefixes included.
    std::optional<QString> drawNext(const QString &section);
    void setNumber(const QString &text, bool isNew);
    // Stores `number`; false, having told the clerk, when the drawn number
    // was taken meanwhile.
    bool storeNumber(const QString &number);
    FileNumberHost &host_;
    bool numberIsNew_ = false;
    bool foundationPrefix_ = false;
    QString drawnSection_;
};

} // namespace charges
