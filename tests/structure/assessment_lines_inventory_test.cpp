// A cash assessment's reader's fee is its reader's and its section's: the
// save files it under the section of the exam it reads (its DepartmentID),
// and every place that lists a section's assessment lines takes the lines
// filed under the section with its own, as the assessment status window
// does; every place that names a fee line's doctor names its reader (the
// line's item), never the doctor who requested the exam (its DoctorID).
// The sources are read: each function of the program's sources and
// procedures, each file's text outside its functions and each report file
// that names the cash assessment table is listed below, as a section's list
// (its text reads DepartmentID; the test that shows a reader's fee listed
// there), as a naming of a fee's doctor (its text joins no doctor on the
// line's DoctorID; the test that shows the reader named), or as what else
// it reads or writes. A place the table does not list, and a row whose
// place is gone, each fail.
#include "support/source_tree.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <map>

namespace assessment_lines_inventory {

enum class Kind { SectionList, FeeDoctor, Other };

struct Row {
    const char *where; // "<file>::<function>", "<file>::(file scope)", or a report file
    Kind kind;
    const char *verdict; // the guard test, or what the place does
};

const char *const kListed = "AssessedReaderFee.TheStatusWindowAndTheListsCountTheFeeWithItsExam";
const char *const kNamed = "AssessedReaderFee.DoctorPFListsTheFeeUnderItsReader";

const Row Inventory[] = {
    // The section's lists.
    {"src/assessment/statements_status.cpp::AssessmentStatusList", Kind::SectionList, kListed},
    {"server/procs/cashlist_procs.cpp::cashPaidAssessmentLines", Kind::SectionList, kListed},
    {"runtime/Reports/families/Charges.rpt", Kind::SectionList, kListed},
    {"runtime/Reports/ReportAssessmentAll.RPT", Kind::SectionList, kListed},
    {"server/procs/charges_procs.cpp::feeSectionOf", Kind::SectionList,
     "LastReleaseRowsUpgrade.FeesAreFiledUnderTheirSectionAndRightsRowsRead"},
    // A fee's doctor.
    {"server/procs/cash_fees_procs.cpp::procedurePF", Kind::FeeDoctor, kNamed},
    {"runtime/Reports/ChargeSlip_NewFormat.rpt", Kind::FeeDoctor, "AssessPrintTest"},
    {"runtime/Reports/RequestforQuote.rpt", Kind::FeeDoctor, "AssessPrintTest"},
    {"runtime/Reports/ChargeSlip.rpt", Kind::FeeDoctor, "AssessStatusWindow"},
    // One assessment, one receipt, one number, or a write.
    {"server/procs/assess_status_procs.cpp::revokeAssessment", Kind::Other, "one assessment: all its lines"},
    {"server/procs/assess_status_procs.cpp::assessmentReprint", Kind::Other, "one assessment: all its lines"},
    {"server/procs/cash_fees_procs.cpp::backEntry", Kind::Other, "one assessment: its unpaid lines"},
    {"server/procs/cashlist_procs.cpp::(file scope)", Kind::Other,
     "a receipt's or a group's paid exams, joined to the exam master: no doctor's line"},
    {"server/procs/charges_procs.cpp::cashUpdate", Kind::Other, "one receipt's item, marked charged"},
    {"server/procs/charges_procs.cpp::expectAssessmentOfPatient", Kind::Other, "one assessment: its patient"},
    {"server/procs/charges_procs.cpp::assessmentEntry", Kind::Other,
     "writes an exam's line, under the section of value 14"},
    {"server/procs/charges_procs.cpp::assessmentEntryDoctor", Kind::Other,
     "writes a reader's fee, under its exam's section (feeSectionOf)"},
    {"server/procs/counter_procs.cpp::slipHolders", Kind::Other, "the numbers held"},
    {"server/demo/demo_road.cpp::Road::billing", Kind::Other,
     "the demo road's lines, each under its section"},
    {"src/assessment/statements_status.cpp::AssessmentReceipts", Kind::Other, "one assessment: its receipts"},
    {"src/cashier/statements_fees.cpp::BackLogAssessment", Kind::Other,
     "one slip: its patient and date, from a line of a section of the department"},
    {"src/charges/statements_saving.cpp::HoldReceiptLines", Kind::Other, "one receipt's lines, held"},
    {"src/charges/statements_saving.cpp::ReceiptItemsWaiting", Kind::Other, "one receipt's items"},
    {"src/charges/statements_saving.cpp::AssessmentNumberUses", Kind::Other,
     "one number: whether it is used"},
    {"runtime/Reports/RadioConsultationCharged.rpt", Kind::Other, "one assessment's exams: no doctor's line"},
    {"runtime/Reports/RadioConsultation_Version2.rpt", Kind::Other,
     "one assessment's exams: no doctor's line"},
    {"runtime/Reports/RadioConsultationChargedCash.rpt", Kind::Other,
     "one assessment's exams: no doctor's line"},
};

// Every place naming the table, and its text.
std::map<QString, QString> places()
{
    static const QRegularExpression table(QStringLiteral("tbCashAssessment"),
                                          QRegularExpression::CaseInsensitiveOption);
    std::map<QString, QString> found;
    for (const char *folder : {"server/procs", "server/demo", "src", "components"})
        for (const QString &path : sourcetree::Files(QLatin1String(folder), {QStringLiteral("*.cpp")})) {
            const QString file = path.mid(sourcetree::Root().size() + 1);
            const QString text = sourcetree::Text(path);
            for (const sourcetree::Function &f : sourcetree::Functions(text))
                if (table.match(f.body).hasMatch()) found[file + QStringLiteral("::") + f.name] = f.body;
            // The text outside the functions (whose braces stand alone at
            // the start of a line): constants the functions share.
            QStringList outside;
            bool inside = false;
            for (const QString &line : text.split(QLatin1Char('\n'))) {
                if (line == QLatin1String("{")) inside = true;
                if (!inside && !line.trimmed().startsWith(QLatin1String("//"))) outside << line;
                if (line == QLatin1String("}")) inside = false;
            }
            if (table.match(outside.join(QLatin1Char('\n'))).hasMatch())
                found[file + QStringLiteral("::(file scope)")] = outside.join(QLatin1Char('\n'));
        }
    for (const QString &path : sourcetree::Files(QStringLiteral("runtime/Reports"),
                                                 {QStringLiteral("*.rpt"), QStringLiteral("*.RPT")})) {
        const QString text = sourcetree::Text(path);
        if (table.match(text).hasMatch()) found[path.mid(sourcetree::Root().size() + 1)] = text;
    }
    return found;
}

TEST(AssessmentLinesInventory, ASectionsListsTakeItsFeesAndAFeeIsItsReaders)
{
    const std::map<QString, QString> found = places();
    const QSet<QString> tests = sourcetree::TestNames();
    QSet<QString> listed;
    for (const Row &row : Inventory) {
        const QString where = QLatin1String(row.where);
        listed.insert(where);
        const auto it = found.find(where);
        if (it == found.end()) {
            ADD_FAILURE() << "listed, but names no assessment line: " << row.where;
            continue;
        }
        if (row.kind == Kind::Other) continue;
        const QString verdict = QLatin1String(row.verdict);
        const bool named = verdict.contains(QLatin1Char('.'))
                               ? tests.contains(verdict)
                               : std::any_of(tests.begin(), tests.end(), [&](const QString &t) {
                                     return t.startsWith(verdict + QLatin1Char('.'));
                                 });
        EXPECT_TRUE(named) << row.where << ": no test " << row.verdict;
        if (row.kind == Kind::SectionList)
            EXPECT_TRUE(it->second.contains(QLatin1String("DepartmentID"), Qt::CaseInsensitive))
                << row.where << " lists a section's lines by their own section only";
        else
            EXPECT_FALSE(it->second.contains(QRegularExpression(
                QStringLiteral("DoctorID\\s*=\\s*a\\.DoctorID"), QRegularExpression::CaseInsensitiveOption)))
                << row.where << " names a fee by the doctor who requested the exam";
    }
    for (const auto &[where, text] : found)
        EXPECT_TRUE(listed.contains(where)) << "not in the inventory: " << where.toStdString();
}

} // namespace assessment_lines_inventory
