/*
 * Finds, checks, draws and stores the film folder number shown in a request window's box. The free
 * functions query or store through the common layer, while the frame reads and writes the window
 * through its host. A draw remembers its section and marks the number as new, and storing uses
 * both to choose between the checked store of a drawn number and the plain store of any other.
 * Every change the frame makes to the box goes through setNumber, which keeps text and mark in
 * step.
 */
#include "charges/file_numbers.h"

#include "charges/statements.h"
#include "common/classification.h"
#include "common/file_numbers.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/radiosearch_component.h"
#include "platform/database/database.h"
#include "platform/dialogs/dialogs.h"
#include "platform/vb/vb.h"

using common::Prog;
using platform::vb::Trim;

namespace charges {

std::optional<QString> ProposeFileNumber(const QString &section, bool hmoPatient)
{
    // The second flag asks for the foundation prefix; it stays off here, and drawNext passes its
    // own flags when that prefix is wanted.
    return common::NextFileNumber(section, {hmoPatient, false});
}

std::optional<QString> ProposeCashFileNumber(const QString &section)
{
    return common::NextFileNumber(section, {false, false, true});
}

// Only the first row found is looked at. No row, or a row of the same patient, means the number is
// free to use. Only the caller's hospital number is trimmed before the comparison.
std::optional<FileNumberOwner> FileNumberHeldByOther(const QString &section, const QString &number,
                                                     const QString &hospNum)
{
    const platform::Recordset rs = common::Open(sql::FileNumberHolder(section, number));
    if (rs.Eof() || rs.Text(QStringLiteral("HospNum")) == Trim(hospNum)) return std::nullopt;
    FileNumberOwner owner;
    owner.fileNum = rs.Text(QStringLiteral("FileNum"));
    owner.lastName = rs.Text(QStringLiteral("LastName"));
    owner.firstName = rs.Text(QStringLiteral("FirstName"));
    owner.middleName = rs.Text(QStringLiteral("MiddleName"));
    const qlonglong control = rs.Text(QStringLiteral("ControlNum")).toLongLong();
    // Padded with zeros to ten digits, without a section prefix: a ControlNum of 41 offers
    // 0000000042. Text that is not a number reads as 0 and offers 0000000001.
    owner.offered = QStringLiteral("%1").arg(control + 1, 10, 10, QLatin1Char('0'));
    return owner;
}

void StoreFileNumber(const QString &section, const QString &number, const QString &hospNum,
                     const PatientNames &names)
{
    common::StoreFileNumber(section, number, {hospNum, names.last, names.first, names.middle});
}

void FileNumberFrame::setNumber(const QString &text, bool isNew)
{
    // The text goes in first: changing it can fire the window's change event, which calls Edited()
    // and clears the mark. Set the other way round, a drawn number would lose its mark at once.
    host_.SetFileNumberText(text);
    numberIsNew_ = isNew;
}

void FileNumberFrame::Search()
{
    // A folder number belongs to a patient: with none in the window there is
    // nobody to look it up for (nor to store it for).
    if (Trim(host_.HospNo()).isEmpty()) {
        platform::MsgBox(QStringLiteral("Enter a Valid Patient!"), platform::vbOKOnly);
        return;
    }
    Dunmer::clsRadioSearch &search = Dunmer::ProgramRadioSearch();
    search.RevenueID = Prog.CurrentRevenueID;
    if (search.PatientListing(host_.Names().last, 206, true)) {
        // A number picked from the list already exists, so it is not marked as new.
        setNumber(search.FileNum().FileNum, false);
        host_.FocusFileNumber();
    }
    // Set again whether or not a number was picked, because the search object is shared by the
    // program.
    search.RevenueID = Prog.CurrentRevenueID;
}

void FileNumberFrame::Validate()
{
    const QString number = host_.FileNumberText();
    if (number.isEmpty()) return;
    const auto owner = FileNumberHeldByOther(Prog.CurrentRevenueID, number, host_.HospNo());
    if (!owner) return;
    const int answer = platform::MsgBox(
        QStringLiteral("The File Num. ") + owner->fileNum + QStringLiteral(" is assigned to ") +
            owner->lastName + QStringLiteral(", ") + owner->firstName + QLatin1Char(' ') + owner->middleName +
            QStringLiteral(". ") + QStringLiteral("Do you want to use a computer generated number?"),
        platform::vbYesNo | platform::vbQuestion, host_.MessageTitle());
    // Even the offered number is marked as not new, since drawNext did not draw it; Store
    // therefore takes the plain path for it.
    setNumber(answer == platform::vbYes ? owner->offered : QString(), false);
}

void FileNumberFrame::NewNumber()
{
    // Kept because the current section may change before the number is stored; storeNumber
    // compares the two.
    drawnSection_ = Prog.CurrentRevenueID;
    const std::optional<QString> number = drawNext(drawnSection_);
    // Without a numbering set-up the box is emptied and nothing is marked as new, so the
    // confirmation below asks its question.
    setNumber(number.value_or(QString()), number.has_value());
    ConfirmNewFileNumber();
}

std::optional<QString> FileNumberFrame::drawNext(const QString &section)
{
    // The cash prefix is decided first, so the HMO and foundation look-ups are not run for a cash
    // window.
    if (host_.CashFileNumbers()) return ProposeCashFileNumber(section);
    const bool hmo = StoredProcs::IsHMOByClass(host_.StayNumber());
    return foundationPrefix_
               ? common::NextFileNumber(section,
                                        {hmo, StoredProcs::IsFoundationPatient(host_.StayNumber().trimmed())})
               : ProposeFileNumber(section, hmo);
}

void FileNumberFrame::Propose(const QString &number)
{
    // The drawn section is left as it was, so the caller must pass a number of that same section.
    // An empty one just clears the box.
    setNumber(number, !number.isEmpty());
    host_.FocusFileNumber();
}

void FileNumberFrame::ConfirmNewFileNumber()
{
    const QString number = host_.FileNumberText();
    // A single space counts as an empty box.
    if (!number.isEmpty() && number != QLatin1String(" ")) {
        host_.SetNewNumberEnabled(true);
        host_.SetStoreNumberEnabled(true);
        return;
    }
    // No is the default button, so pressing Enter draws nothing. Yes calls NewNumber, which comes
    // back here with the box refilled.
    if (platform::MsgBox(QStringLiteral("Do you want to generate a new File Number?"),
                         platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2,
                         QStringLiteral("Confirmation")) == platform::vbYes) {
        NewNumber();
        host_.SetNewNumberEnabled(false);
        host_.SetStoreNumberEnabled(true);
        host_.FocusFileNumber();
        return;
    }
    platform::MsgBox(QStringLiteral("User cancelled the transaction!"), platform::vbOKOnly,
                     host_.MessageTitle());
    host_.SetNewNumberEnabled(true);
    host_.SetStoreNumberEnabled(true);
}

void FileNumberFrame::Store()
{
    const QString number = host_.FileNumberText();
    if (number.isEmpty()) {
        platform::MsgBox(QStringLiteral("No file number found!"), platform::vbOKOnly, host_.MessageTitle());
        return;
    }
    try {
        // False means the clerk has already been told and the box holds the next proposal, so no
        // success message may follow.
        if (!storeNumber(number)) return;
    } catch (const platform::DbError &e) {
        // The number may be stored and the counter moved on: the store
        // command stays disabled, as a second one would move it again.
        if (e.Number() != platform::ErrCommitEndNotKnown) throw;
        host_.SetStoreNumberEnabled(false);
        platform::MsgBox(platform::DbErrorText(e), platform::vbCritical, host_.MessageTitle());
        return;
    }
    // Once stored, the number is no longer the next one; saving it again must not go through the
    // drawn-number check.
    numberIsNew_ = false;
    platform::MsgBox(QStringLiteral("File Number Saved!"), platform::vbOKOnly, host_.MessageTitle());
}

bool FileNumberFrame::storeNumber(const QString &number)
{
    const PatientNames names = host_.Names();
    // Both must hold: a number drawn for section A while B is now current is stored the plain way
    // under B.
    if (numberIsNew_ && drawnSection_ == Prog.CurrentRevenueID) {
        // Drawn by "*New": another workstation may have stored the same
        // number since; the counter gives it only while it is still next.
        const common::FileNumberPatient patient{Trim(host_.HospNo()), Trim(names.last), Trim(names.first),
                                                Trim(names.middle)};
        if (common::StoreDrawnFileNumber(drawnSection_, Trim(number), patient) ==
            common::DrawnNumber::TakenMeanwhile) {
            QString message =
                QStringLiteral("The File Num. %1 was given to another patient meanwhile.").arg(number);
            // Drawn for the same section as before, so drawnSection_ still fits the replacement.
            const std::optional<QString> next = drawNext(drawnSection_);
            if (next)
                message += QStringLiteral(" The next number, %1, is proposed; please save again.").arg(*next);
            setNumber(next.value_or(QString()), next.has_value());
            platform::MsgBox(message, platform::vbExclamation, host_.MessageTitle());
            return false;
        }
    } else {
        StoreFileNumber(Prog.CurrentRevenueID, number, host_.HospNo(),
                        {Trim(names.last), Trim(names.first), Trim(names.middle)});
    }
    return true;
}

} // namespace charges
