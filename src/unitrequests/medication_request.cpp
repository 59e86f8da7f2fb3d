/*
 * Describes the two kinds of ward request, medicines and supplies, and writes a request's lines to
 * the nurse log book in one transaction. The kind carries the captions, codes and remarks and
 * decides whether a line needs a frequency. Saving skips incomplete lines, turns each remaining
 * one into an ordered list of values and inserts it. A mark written in the same transaction lets
 * the code learn, when the commit's answer is lost, whether the lines were kept.
 */
#include "unitrequests/medication_request.h"

#include "common/clsfunction.h"
#include "common/save_mark.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/database/database.h"
#include "platform/database/save_runs.h"
#include "platform/vb/vb.h"
#include "unitrequests/statements.h"

#include <exception>

namespace unitrequests {

using common::Prog;

namespace {

MedicationKind pharmacyKind()
{
    MedicationKind k;
    k.supply = false;
    k.caption = QStringLiteral("Pharmacy Request Entry");
    k.requestType = QStringLiteral("PH");
    k.openRemark = QStringLiteral("Open Pharmacy Request Entry Form; ");
    k.exitRemark = QStringLiteral("Exit Pharmacy Request Entry Form; ");
    k.location = QStringLiteral("20");
    k.listTitle = QStringLiteral("List Of Medicines");
    k.duplicateMessage = QStringLiteral("Can't Request the Same Medicine!");
    k.exemptAfterCode = {medcol::Description};
    return k;
}

MedicationKind supplyKind()
{
    MedicationKind k;
    k.supply = true;
    k.caption = QStringLiteral("CSS Request Entry");
    k.requestType = QStringLiteral("CS");
    k.openRemark = QStringLiteral("Open CSS Request Entry Form; ");
    k.exitRemark = QStringLiteral("Exit CSS Request Entry Form; ");
    k.location = QStringLiteral("21");
    k.listTitle = QStringLiteral("List Of Supplies");
    k.duplicateMessage = QStringLiteral("Can't Request the Same Supply!");
    k.exemptAfterCode = {medcol::Description, medcol::Freq, medcol::Amount};
    return k;
}

// A row shorter than the column asked for counts as having an empty cell there. The column itself
// must not be negative.
QString cell(const QStringList &cells, int col)
{
    return col < cells.size() ? cells.at(col) : QString();
}

QString backticks(QString text)
{
    return text.replace(QLatin1Char('\''), QLatin1Char('`'));
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const MedicationKind &PharmacyRequestKind()
{
    static const MedicationKind kind = pharmacyKind();
    return kind;
}

const MedicationKind &SupplyRequestKind()
{
    static const MedicationKind kind = supplyKind();
    return kind;
}

QString DeleteRemark(const MedicationKind &kind, const QString &patientName)
{
    return kind.supply
               ? QStringLiteral("Click Delete CSS Resquest of ") + patientName.trimmed() + QLatin1Char(';')
               : QStringLiteral("Click Delete; ");
}

QString SaveRemark(const MedicationKind &kind, const QString &patientName)
{
    return kind.supply
               ? QStringLiteral("Click Save CSS Resquest of ") + patientName.trimmed() + QLatin1Char(';')
               : QStringLiteral("Click Save; ");
}

// A supply line may lack its frequency, a medicine line may not: amount, quantity and code alone
// make a complete supply line but an incomplete medicine line. Cells are not trimmed, so one
// holding only a blank counts as filled.
bool LineComplete(const MedicationKind &kind, const QStringList &cells)
{
    const auto filled = [&](int col) { return !cell(cells, col).isEmpty(); };
    return filled(medcol::Amount) && filled(medcol::Quantity) && (kind.supply || filled(medcol::Freq)) &&
           filled(medcol::Code);
}

QString PlainAmount(double value)
{
    return platform::vb::Format(value);
}

// The 21 values are matched by position, so their order has to follow the insert statement's
// columns. The request type appears twice, as the eighth and the tenth value. Apostrophes in the
// line's cells become backticks.
QStringList LogBookValues(const MedicationKind &kind, const MedicationPatient &patient,
                          const QString &requestTime, const QStringList &cells)
{
    const QString zero = QStringLiteral("0");
    return {patient.hospNum.trimmed(),
            patient.idNum.trimmed(),
            patient.outPatient ? QStringLiteral("O") : QStringLiteral("I"),
            backticks(cell(cells, medcol::Code)),
            backticks(cell(cells, medcol::Amount)),
            backticks(cell(cells, medcol::Quantity)),
            backticks(cell(cells, medcol::Freq)),
            kind.requestType,
            requestTime,
            kind.requestType,
            patient.doctor,
            QString(),
            patient.employee,
            backticks(cell(cells, medcol::Remarks)),
            backticks(cell(cells, medcol::Description)),
            patient.section,
            QStringLiteral("N"),
            backticks(cell(cells, medcol::Generic).trimmed()),
            zero,
            zero,
            zero};
}

MedicationSave SaveMedicationRequest(const MedicationKind &kind, const MedicationPatient &patient,
                                     const std::vector<QStringList> &lines, const QString &patientName)
{
    MedicationSave out;
    // Declared outside the loop because the catch block still needs the count when a commit turns
    // out to have been kept.
    int sent = 0;
    const auto remarkAfterCommit = [&] {
        if (kind.supply)
            common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, SaveRemark(kind, patientName));
    };
    // A run the server rolled back kept nothing: the lines are sent again.
    platform::SaveRuns runs;
    for (;;) {
        // Each run gets its own mark, so a later question about the save concerns this run and not
        // an earlier one that was rolled back.
        common::SaveMark mark;
        sent = 0;
        try {
            platform::Connection &db = common::Db();
            platform::Transaction transaction(db);
            mark.Write(db, patient.hospNum.trimmed());
            // The server's time is read once per run, so all lines of a request carry the same
            // time. It is written on the 12-hour clock: 14:05:09 becomes "02:05:09 PM".
            ModFunc::LoadServerDateTime();
            const QString at = Prog.ServerDateTime.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
            for (const QStringList &line : lines) {
                // Incomplete lines are skipped without an error: of three lines with one lacking
                // its code, two are sent and reported. If none is complete, the save still
                // succeeds with a count of 0.
                if (!LineComplete(kind, line)) continue;
                db.Execute(sql::AppendNurseLogBook(LogBookValues(kind, patient, at, line)));
                ++sent;
            }
            // The pharmacy's remark goes with the lines; the supply's follows
            // them once they are kept.
            if (!kind.supply)
                common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, SaveRemark(kind, patientName));
            transaction.Commit();
            remarkAfterCommit();
            out.saved = true;
            out.lines = sent;
        } catch (const std::exception &e) {
            // Starts over with a new mark and a count of 0; every other path through the loop
            // returns.
            if (runs.Again(e)) continue;
            out.error = platform::ErrorText(e);
            // A note here means the outcome cannot be told, so it replaces the plain error text
            // and the mark is not asked.
            if (const std::optional<QString> note = common::EndLeftOpenByDisk(
                    e, kind.supply ? QStringLiteral("supply request") : QStringLiteral("pharmacy request"))) {
                out.endNotKnown = true;
                out.error = *note;
                return out;
            }
            // When the outcome is not in doubt this is an ordinary failure, returned with the
            // error text set above.
            if (!mark.EndNotKnownAfter(e)) return out;
            // The commit's answer was lost: the lines may be on the server.
            switch (common::LearnSaveEnd(mark, kind.supply ? QStringLiteral("supply request")
                                                           : QStringLiteral("pharmacy request"))) {
            case common::SaveEnd::Kept:
                // Drops the error text already stored, since the save succeeded after all. The
                // count still belongs to this run, and the supply remark is written only now that
                // the lines are known to be kept.
                out = {};
                remarkAfterCommit();
                out.saved = true;
                out.lines = sent;
                break;
            case common::SaveEnd::NotKept:
                out.error += QStringLiteral(" The server kept nothing of it.");
                break;
            case common::SaveEnd::NotKnown:
                out.endNotKnown = true;
                out.error = common::SaveEndNotKnownNote(kind.supply ? QStringLiteral("supply request")
                                                                    : QStringLiteral("pharmacy request"));
                break;
            }
        }
        return out;
    }
}

} // namespace unitrequests
