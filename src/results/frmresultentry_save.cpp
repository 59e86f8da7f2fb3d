// Saving a result: everything a save writes (the result row, the verifier,
// the edit count, the earlier version, the film file number with its counter
// step and the command's audit rows) goes in one transaction, so that a failure keeps
// nothing and the window keeps the typed text.
#include "results/frmresultentry.h"

#include "results/result_rules.h"
#include "results/statements.h"

#include "common/checks.h"
#include "common/clsfunction.h"
#include "common/file_numbers.h"
#include "common/masters.h"
#include "common/messages.h"
#include "common/save_mark.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "platform/richtext/rtf_codec.h"

#include <QTextDocument>

using namespace platform;
using common::Prog;

namespace {

// The number "*New" drew was given to another patient before this save.
struct FileNumberTaken {
    QString number;
};

// The result this window holds was withdrawn at another workstation.
struct ResultWithdrawn {};

const QString NothingSaved = QStringLiteral("Nothing was saved.");

QString stamp(const QVariant &value, const QString &format)
{
    const QDateTime when = value.toDateTime();
    return when.isValid() ? when.toString(format) : QString();
}

// The text a stored document shows, read as the result box reads its own.
QString shownText(const QString &storedRtf)
{
    QTextDocument doc;
    platform::rtf::read(results::ApostropheText(storedRtf), &doc);
    QString text = doc.toRawText();
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u == 0x2029 || u == 0x2028 || u == 0xFDD0 || u == 0xFDD1) c = u'\n';
    }
    return text;
}

} // namespace

bool frmResultEntry::SaveNewResult(const QStringList &auditTexts)
{
    return saveInOneTransaction(true, auditTexts);
}

QString frmResultEntry::shownTextOf(const QString &storedDocument)
{
    if (storedDocument != shownDocument_) {
        shownDocumentText_ = shownText(storedDocument);
        shownDocument_ = storedDocument;
    }
    return shownDocumentText_;
}

bool frmResultEntry::SaveExistingResult(const QStringList &auditTexts)
{
    return saveInOneTransaction(false, auditTexts);
}

bool frmResultEntry::saveInOneTransaction(bool preferNew, const QStringList &auditTexts)
{
    if (withdrawnMeanwhile_) {
        tellWithdrawn(NothingSaved);
        return false;
    }
    if (saveEndNotKnown_) {
        MsgBox(common::SaveEndNotKnownNote(QStringLiteral("result")), vbExclamation, common::ProgramTitle);
        return false;
    }
    for (;;) {
        bool madeNew = false;
        bool tookDrawnNumber = false;
        std::optional<QString> storedMeanwhile;
        try {
            // The save's end is learned as every marked save's is: a run the
            // server rolled back runs again from the window's text, reading
            // afresh; a lost answer is looked up by its mark; a commit the
            // disk left open is an end not known.
            common::SaveMarked(QStringLiteral("result"), [&](common::SaveMark &mark) {
                madeNew = tookDrawnNumber = false;
                storedMeanwhile = trySave(preferNew, auditTexts, madeNew, tookDrawnNumber, mark);
            });
        } catch (const FileNumberTaken &taken) {
            FileNumberTakenMeanwhile(taken.number);
            return false;
        } catch (const ResultWithdrawn &) {
            withdrawnMeanwhile_ = true;
            tellWithdrawn(NothingSaved);
            return false;
        } catch (const platform::DbError &e) {
            if (e.Number() == platform::ErrCommitEndNotKnown) {
                saveEndNotKnown(ErrorText(e));
                return false;
            }
            tellNotSaved(e);
            return false;
        } catch (const std::exception &e) {
            tellNotSaved(e);
            return false;
        }
        if (storedMeanwhile) {
            // Nothing was written: the user decides, then the save starts
            // over against the text he was told of.
            if (!replaceChangedResult()) return false;
            LoadedResultDocument = *storedMeanwhile;
            continue;
        }
        // Committed, or found kept after its answer was lost: the window
        // stands as after the save.
        LoadedResultDocument = results::BacktickText(txtInterpretation->TextRTF());
        if (tookDrawnNumber) drawnFileNo_.clear();
        afterSave(madeNew);
        return true;
    }
}

void frmResultEntry::tellNotSaved(const std::exception &failure)
{
    // A connection lost before the commit, or a lost commit looked up and
    // not found: the server kept nothing of it.
    const auto *db = dynamic_cast<const platform::DbError *>(&failure);
    const QString kept =
        db && db->Number() == platform::ErrConnectionLost
            ? QStringLiteral("The server has kept nothing of this save; the text stays in "
                             "the window.")
            : QStringLiteral("The text stays in the window; nothing of this save was stored.");
    MsgBox(QStringLiteral("The result was not saved: %1\n\n%2").arg(ErrorText(failure), kept), vbCritical,
           common::ProgramTitle);
}

void frmResultEntry::saveEndNotKnown(const QString &told)
{
    // A second save could store the result twice: nothing more is saved
    // from this window.
    saveEndNotKnown_ = true;
    for (platform::CommandButton *save : {cmdSave.get(), cmdPrint.get(), cmdSaveVerify.get(),
                                          cmdPrintVerify.get(), cmdDirectPrintVerify.get()})
        save->SetEnabled(false);
    MsgBox(told, vbCritical, common::ProgramTitle);
}

bool frmResultEntry::replaceChangedResult()
{
    const QString kept = SaveAsVerification ? QStringLiteral("The other text is kept as a version.")
                                            : QStringLiteral("The other text stays in the Draft History.");
    return MsgBox(
               QStringLiteral("This result was saved at another workstation after this window opened it.\n\n"
                              "Replace it with the text of this window? ") +
                   kept,
               vbYesNo | vbExclamation | vbDefaultButton2, common::ProgramTitle) == vbYes;
}

std::optional<QString> frmResultEntry::trySave(bool preferNew, const QStringList &auditTexts, bool &madeNew,
                                               bool &tookDrawnNumber, common::SaveMark &mark)
{
    const QString form = RequestSectionForm();
    const QString acting = ActingEmployeeCode();
    const QString rtf = results::BacktickText(txtInterpretation->TextRTF());
    const QString plain = results::BacktickText(txtInterpretation->Text());
    const QString resultFull = stamp(dtpResultDate->Value(), QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    const QString resultDay = stamp(dtpResultDate->Value(), QStringLiteral("MM/dd/yyyy"));
    const QString examFull = stamp(dtpExamDate->Value(), QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    // The second box is stored only when something was put into it.
    const QString preInterpret =
        txtPreInterpret->Text().trimmed().isEmpty() ? QString() : txtPreInterpret->TextRTF();
    const QDateTime server = StoredProcs::GetServerDate();
    const QString serverFull = server.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    const QString serverDay = server.toString(QStringLiteral("MM/dd/yyyy"));
    platform::Transaction transaction(common::Db());
    // Saves of one result at two workstations take turns from here: the
    // text read below is the one the other workstation committed, never one
    // it is about to replace.
    common::Run(results::sql::HoldResult(form, txtTransNo->Text(), ReqRevenueID));
    const bool exists = !common::Open(results::sql::ResultOfExam(ReqRequestNum, ReqExamCode)).Eof();
    // The text the server holds now, read within this save: a verification
    // keeps it as the version, and a text another workstation stored after
    // this window read it is not replaced unasked.
    QString stored;
    if (exists) {
        Recordset now = common::Open(
            results::sql::InquiryInterpret(ReqGType, txtTransNo->Text().trimmed(), txtHospNo->Text()));
        if (!now.Eof()) stored = now.Text(QStringLiteral("Interpretation"));
        // Another text may be a result entered anew after this one was
        // withdrawn: that one is not this window's to replace.
        if (stored != LoadedResultDocument && holdsStoredResult_ && withdrawalsOfRequest() > withdrawalsSeen_)
            throw ResultWithdrawn{};
        if (stored != LoadedResultDocument) return stored;
    } else if (holdsStoredResult_) {
        // The result this window was opened on is gone: withdrawn as
        // entered in error, it is not to be stored again from here.
        throw ResultWithdrawn{};
    }
    if (preferNew && Prog.RisSetting3) {
        const QString section = ModFunc::IsSectionHItem(ReqExamCode) ? QStringLiteral("XM") : ReqRevenueID;
        // A number "*New" drew takes its place on the section's counter
        // with this save, unless another workstation took it meanwhile.
        const QString number = txtFileNo->Text().trimmed();
        if (section == ReqRevenueID && !number.isEmpty() && number == drawnFileNo_) {
            if (!common::TakeDrawnFileNumber(section, number)) throw FileNumberTaken{number};
            tookDrawnNumber = true;
        }
        // An empty box leaves the patient's stored number as it is.
        if (!number.isEmpty())
            common::Run(common::statements::FileNumUpdate(
                section, number, txtHospNo->Text().trimmed(), txtSname->Text().trimmed(),
                txtFname->Text().trimmed(), txtMname->Text().trimmed()));
    }
    if (!exists) {
        // No stored row (never saved, or gone since): the save creates it.
        common::Run(results::sql::SaveResult({ReqGType,
                                              txtHospNo->Text(),
                                              txtAdmNo->Text(),
                                              ReqRequestNum,
                                              ReqExamCode,
                                              txtTransDate->Text(),
                                              resultFull,
                                              txtDoctorID->Text(),
                                              txtRadioID->Text(),
                                              rtf,
                                              txtRoomNo->Text(),
                                              acting,
                                              {},
                                              {},
                                              {},
                                              {},
                                              {},
                                              txtFileNo->Text(),
                                              txtControlNum->Text(),
                                              txtDoctorID->Text(),
                                              txtTest->Text(),
                                              txtRadioID2->Text(),
                                              QStringLiteral("Remarks"),
                                              examFull,
                                              ResultVerifierID,
                                              serverFull,
                                              txtRadioID3->Text().trimmed(),
                                              txtRadioID4->Text().trimmed(),
                                              LoadedResultCode,
                                              QStringLiteral("Equipment"),
                                              QStringLiteral("0|0|0|0|0|0|0"),
                                              txtRadTechID->Text(),
                                              plain,
                                              txtNumcase->Text()}));
        madeNew = true;
        if (!ResultVerifierID.trimmed().isEmpty()) {
            const QString verifiers = results::sql::SetVerifiers(form, ResultVerifier1, ResultVerifier2,
                                                                 txtTransNo->Text(), ReqRevenueID);
            if (!verifiers.isEmpty()) common::Run(verifiers);
        }
    } else {
        if (SaveAsVerification)
            common::Run(results::sql::RaiseEditCount(form, txtTransNo->Text(), ReqRevenueID));
        common::Run(results::sql::SaveRetrieve(
            {ReqGType, txtTransNo->Text(), txtRadioID->Text().trimmed(), txtDoctorID->Text().trimmed(), rtf,
             QStringLiteral("Remarks"), txtRadioID2->Text().trimmed(), resultDay, examFull, acting,
             ResultVerifierID, serverDay, txtRadioID3->Text().trimmed(), txtRadioID4->Text().trimmed(),
             preInterpret, LoadedResultCode, txtRadTechID->Text(), plain, txtNumcase->Text()}));
        if (SaveAsVerification) {
            common::Run(results::sql::SaveVersion(
                {ReqGType, txtTransNo->Text(), txtRadioID->Text().trimmed(), txtDoctorID->Text().trimmed(),
                 stored, results::BacktickText(txtReasonEdit->Text()), txtRadioID2->Text().trimmed(),
                 resultDay, examFull, acting, ResultVerifierID, serverDay, LoadedResultCode, ResultVerifier1,
                 ResultVerifier2, GetReasonCategory(true), results::BacktickText(txtOtherCategory->Text())}));
            const QString verifiers = results::sql::SetVerifiers(form, ResultVerifier1, ResultVerifier2,
                                                                 txtTransNo->Text(), ReqRevenueID);
            if (!verifiers.isEmpty()) common::Run(verifiers);
            // What was printed or sent is the earlier text.
            if (!results::SameResultText(txtInterpretation->Text(), shownTextOf(stored)))
                common::Run(results::sql::ClearReleased(form, txtTransNo->Text(), ReqRevenueID));
        }
        if (Prog.RisSetting3 && txtFileNo->Text().trimmed() != LoadedFileNo)
            common::Run(results::sql::UpdateFileNumber(txtHospNo->Text().trimmed(),
                                                       txtFileNo->Text().trimmed(), ReqGType,
                                                       txtTransNo->Text().trimmed()));
    }
    for (const QString &text : auditTexts)
        common::Run(results::sql::LogUserUpdate(acting, form, text));
    mark.Write(txtTransNo->Text().trimmed());
    transaction.Commit();
    LoadedResultDocument = rtf;
    return std::nullopt;
}

void frmResultEntry::afterSave(bool madeNew)
{
    holdsStoredResult_ = true;
    LoadedResultRTF = txtInterpretation->Text();
    if (!txtFileNo->Text().trimmed().isEmpty()) LoadedFileNo = txtFileNo->Text().trimmed();
    try {
        // The edit count and whether the result stands verified: one round
        // trip (the verification's own second read goes on its own).
        const QString editCount = results::sql::EditCountAndEquipment(ReqRequestNum, ReqRevenueID);
        platform::ReadAhead(
            {editCount, common::statements::ResultVerified(txtTransNo->Text(), ReqRevenueID)});
        Recordset count = common::Open(editCount);
        if (!count.Eof()) ResultEditCount = count.Text(QStringLiteral("Count")).toInt();
        if (StoredProcs::IsResultVerified(txtTransNo->Text(), ReqRevenueID)) {
            cmdSave->SetEnabled(false);
            cmdPrint->SetEnabled(false);
            cmdDirectPrintVerify->SetEnabled(true);
        }
    } catch (const std::exception &) {
        // What was saved stays saved; the buttons keep their state.
    }
    if (madeNew) {
        cmdSaveVerify->SetVisible(true);
        cmdPrintVerify->SetVisible(true);
    }
}

int frmResultEntry::withdrawalsOfRequest()
{
    return common::ResultWithdrawals(ReqRequestNum, ReqRevenueID);
}

bool frmResultEntry::refuseWithdrawnResult(const QString &nothingDone)
{
    if (!withdrawnMeanwhile_ && holdsStoredResult_)
        withdrawnMeanwhile_ = common::WithdrawnSince({true, withdrawalsSeen_},
                                                     common::ReadResultOnFile(ReqRequestNum, ReqRevenueID));
    if (withdrawnMeanwhile_) tellWithdrawn(nothingDone);
    return withdrawnMeanwhile_;
}

void frmResultEntry::tellWithdrawn(const QString &nothingDone)
{
    MsgBox(QStringLiteral("This result was cancelled at another workstation after this window opened it. ") +
               nothingDone +
               QStringLiteral("\n\nPlease close this window and open the request again from the worklist."),
           vbExclamation, common::ProgramTitle);
}

void frmResultEntry::writeRemark(const QString &text)
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, text);
}

QString frmResultEntry::GetReasonCategory(bool UseBoxes)
{
    if (!UseBoxes) return results::NoReasonCategory;
    std::array<bool, 4> boxes{};
    for (int i = 0; i < 4; ++i)
        boxes[i] = chkClassification(i)->Value() == 1;
    return results::ReasonCategoryText(boxes);
}

void frmResultEntry::SetReasonCategory(const QString &Category)
{
    std::array<bool, 4> boxes{};
    for (int i = 0; i < 4; ++i)
        boxes[i] = chkClassification(i)->Value() == 1;
    boxes = results::ReasonCategoryBoxes(Category, boxes);
    for (int i = 0; i < 4; ++i)
        chkClassification(i)->SetValue(boxes[i] ? 1 : 0);
}
