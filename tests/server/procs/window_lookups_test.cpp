// The look-ups the windows make through the server's procedures, as their
// statements send them, on the demo department and on either server: the
// pick lists of doctors, technologists, users, revenue codes and procedures,
// a patient's particulars, requests, results and previous results, and the
// result entry's and printing's readings of one request (X-ray request
// 8200002 of patient H009504, Joy Tan Miranda: a drafted chest PA and
// lateral read by Dr. Maria Santos).
#include "procs_fixture.h"

#include "common/state.h"
#include "common/statements.h"
#include "lookups/statements.h"
#include "masters/statements.h"
#include "resultprint/statements.h"
#include "results/periphery_statements.h"
#include "results/statements.h"
#include "templates/statements.h"

#include "platform/vb/vb.h"

#include "support/qt_print.h"

#include <functional>

namespace {

namespace ls = lookups::sql;

// One look-up and the answer the demo department must give to it. The comparison is of exact text,
// row order included, so a change to the demo's data, to a procedure's sorting or to a column's
// format shows up as a failed case.
struct WindowLookup {
    // Ends up in the test's name, so it must be unique in the table and hold no blanks or
    // punctuation.
    const char *name;
    // A function instead of a finished text, so the statement is built when its test runs. By then
    // the global program state is set up, which would not be so while this table is being
    // initialized.
    std::function<QString()> statement;
    // The columns shown, "|" between them (every column when empty).
    const char *columns;
    // Every row of them, ";" between rows. "$BORN" stands for Joy Miranda's
    // birth date as her record holds it (month/day/year): the demo
    // department dates its patients' births from the day it was built.
    const char *expected;
};

// The first argument of RevenueCodes picks the kind of answer: "1" with XR gives that code alone,
// "2" with X gives the number of matches, 2, and "0" with X lists those two. The template list for
// XR004 holds two templates of that exam and three that belong to no exam. Joy Miranda has four
// requests but three results, because 8200001 has none; that is why the opening text for 8200001
// comes from the normal template, while 8200002 keeps the text handed in.
const WindowLookup windowLookups[] = {
    // Revenue codes: the cashier's reading of one, a section's pick list.
    {"CashiersRevenueCode", [] { return ls::CashRevenueCode("XR", "XR"); },
     "RevenueID|Revenue|WithItems|AccountCode|GroupCode|CashCommunication", "XR|X-Ray|1|4100-XR|RAD|1"},
    {"SectionsRevenueCodeExact", [] { return ls::RevenueCodes("1", "XR", false); }, "RevenueID|Revenue",
     "XR|X-Ray"},
    {"SectionsRevenueCodesCounted", [] { return ls::RevenueCodes("2", "X", false); }, "", "2"},
    {"SectionsRevenueCodesListed", [] { return ls::RevenueCodes("0", "X", false); }, "Description|Code",
     "X-Ray|XR;X-Ray Supplies|CX"},
    {"SectionsRevenueCodesOfEverySection",
     [] {
         // With the sections unified, the codes of every section.
         common::Prog.SetupUnifiedSections = true;
         // The flag is global state that the builder reads, so the text must be made between
         // switching it on and off. Once built, the statement no longer depends on the flag. An
         // empty search across every section counts 16 codes, where the one for "X" above counts
         // 2.
         const QString statement = ls::RevenueCodes("2", "", false);
         // Put back before returning, since the flag would otherwise stay on for the cases that
         // run after this one in the same process.
         common::Prog.SetupUnifiedSections = false;
         return statement;
     },
     "", "16"},
    // People.
    {"NuclearMedicineDoctors", [] { return QString::fromLatin1(ls::NucMedDoctors) + " '0', 'S'"; },
     "Name|DoctorID", "Salazar, Irene Yap|D013;Santos, Maria Lopez|D001"},
    {"ResidentDoctors", [] { return QString::fromLatin1(ls::ResidentDoctors) + " '0', ''"; }, "Name|DoctorID",
     "Aquino, Paula Reyes|D015;Bautista, Lourdes Perez|D008"},
    {"Sonologists", [] { return QString::fromLatin1(ls::Sonologists) + " '0', 'S'"; }, "Name|DoctorID",
     "Santos, Maria Lopez|D001"},
    {"Technologists", [] { return ls::SelectRadTech("R"); }, "",
     "4004|Domingo, Rafael;4003|Reyes, Camille;4002|Reyes, Paolo"},
    {"SectionsUsers", [] { return common::statements::RadiologyUsers("XR", "R"); }, "",
     "4004|Domingo, Rafael|Radiologic Technologist;3002|Reyes, Antonio|Radiologist;"
     "4003|Reyes, Camille|Radiologic Technologist;4002|Reyes, Paolo|Radiologic Technologist"},
    {"UsersName", [] { return resultprint::sql::UserName("4002"); }, "",
     "4002|Reyes|Paolo|Cruz|PCR|Radiologic Technologist"},
    {"Anesthesiologists", [] { return QStringLiteral("Radiology..spRadio_SelectAnesthesiologist 'A'"); }, "",
     "3002|Reyes, Antonio"},
    {"NuclearMedicineReaders", [] { return QStringLiteral("Radiology..spRadio_SelectNucMed 'A'"); }, "",
     "D015|Aquino, Paula;D010|Castillo, Ana;D002|Reyes, Antonio"},
    {"QualityAssurance", [] { return QStringLiteral("Radiology..spRadio_SelectQA 'A'"); }, "",
     "3002|Reyes, Antonio"},
    // Procedures, templates and an exam's films.
    {"StandardProcedures", [] { return ls::LoadSOP("XR", "Preg"); }, "SOPTitle|SOPCode|QPNumber|Department",
     "Pregnancy Screening of Female Patients|SOP-XR-002|QP-RAD-02|XR"},
    {"ExamsFilms", [] { return masters::sql::ExamSub("XRAY", "XR", "XR001"); },
     "OpenQuantity|MaxQuantity|FilmCode|FilmDesc|isSupply", "1|1|100204|X-ray film 14x17|0"},
    {"InterpretationTemplatesOfAnExam",
     [] { return templates::sql::InterpretationList(true, "XR", "", "XR004", "", ""); },
     "Description|Code|ExamCode|Gender|Normal",
     // The exam's own and those of no exam.
     "Chest radiograph|XI01||N|1;Chest radiograph, pneumonia|XC01||N|0;Extremity radiograph|XI02||N|1;"
     "Lumbosacral Spine - normal|N004|XR004|N|1;Lumbosacral spine, spondylosis|2652|XR004|N|0"},
    // A patient.
    {"HospitalNumberOfARegistration", [] { return ls::HospitalNumberOf("003168OPD"); }, "", "H009504"},
    {"PatientsParticulars", [] { return ls::PatientInfo("H009504", "003168OPD", "XR", "XR002"); },
     "LastName|FirstName|MiddleName|Sex|BirthDate|Town|XRayNum|CTNum",
     "Miranda|Joy|Tan|F|$BORN|Hillcrest|XR-09504|CT-09504"},
    {"DiscountTypeOfThePatientsOwn", [] { return ls::DiscountType("H000003", ""); }, "", "QF"},
    {"DiscountTypeOfASeniorCitizen", [] { return ls::DiscountType("H920002", ""); }, "", "SM"},
    {"DiscountTypeOfNone", [] { return ls::DiscountType("H009504", "003168OPD"); }, "", ""},
    {"ExamsPriceWithoutDiscount", [] { return ls::Discount("XR", "XR001", "", "", false); }, "", "350|0|350"},
    // Requests and results.
    {"PatientsRequests", [] { return ls::RequestFile("H009504", "XR"); }, "RequestNum|ItemID|RefNum|Status",
     "8200001|XR001|C8201X|X;8200002|XR002|C8202X|Y;8200003|XR004|C8203X|V;8200004|XR001|C8204X|V"},
    {"PatientsResults", [] { return ls::ResultFile("H009504", "XR", ""); },
     "Request #|Examination|Status|Code|Radiologist|Edits|Verified By",
     "8200002|Chest PA and Lateral|DRAFT|XR002|Santos, Maria|0|;"
     "8200003|Lumbosacral Spine|VERIFIED|XR004|Santos, Maria|2|3001;"
     "8200004|Chest PA|VERIFIED|XR001|Santos, Maria|0|3001"},
    {"PatientsWithResultsByLastName", [] { return ls::ResultMaster("1", "XR", "Mirand"); }, "",
     "H009504|Miranda|Joy|Tan|XR-09504"},
    {"PatientWithResultsByHospitalNumber", [] { return ls::ResultMaster("2", "XR", "H009504"); }, "",
     "H009504|Miranda|Joy|Tan|XR-09504"},
    {"ExamsOfARequestsBatch", [] { return ls::PatientExamsByBatch("8200002", "XR"); },
     "RequestNum|Code|Description", "8200002|XR002|Chest PA and Lateral"},
    {"PreviousResults", [] { return ls::PreviousResults("XR", "H009504"); },
     "Exam|Radiologist|Status|RefNum|Verified By|RequestNum",
     "Chest PA and Lateral|Santos, Maria|Drafted|C8202X||8200002;"
     "Lumbosacral Spine|Santos, Maria|Verified|C8203X|3001|8200003;"
     "Chest PA|Santos, Maria|Verified|C8204X|3001|8200004"},
    {"RequestsToCancelByName",
     [] { return ls::RequestSearch(ls::SearchRequestCancel, "1", "XR", "Miranda"); },
     "RequestNum|RefNum|IdNum|LastName|ExamID|Status", "8200001|C8201X|003168OPD|Miranda|XR001|X"},
    {"RequestByNumberForItsFileNumber",
     [] { return ls::RequestSearch(ls::SearchRequestFileNum, "0", "XR", "8200002"); },
     "RequestNum|RefNum|LastName|ExamID", "8200002|C8202X|Miranda|XR002"},
    {"ResultsText", [] { return results::sql::InquiryInterpret("2", "8200002", "H009504"); }, "",
     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 {\\b CHEST PA AND LATERAL}\\par Compared with "
     "the study of December 2: the right lower lobe opacity has decreased.\\par The heart is not "
     "enlarged. The patient`s costophrenic angles are sharp.\\par {\\b IMPRESSION:} Resolving "
     "pneumonia.\\par}"},
    {"ResultsParticulars", [] { return results::sql::InquiryResult("2", "8200002"); },
     "Doctor|DoctorID|Radiologist|Examination|RoomID|ControlNum|RadiologistID|TranscribedByID|SectionID",
     "Garcia, Elena Ramos|D004|Maria Lopez Santos|Chest PA and Lateral|OPD|C8202X|D001|4001|XR"},
    {"ResultEntrysRequest", [] { return results::sql::LoadRequest("2", "8200002"); },
     "Code|LastName|FirstName|HospNum|IdNum|FileNum|Sex|Description|DoctorID|DrLastName|ImagingReason",
     "XR002|Miranda|Joy|H009504|003168OPD|XR-09504|F|Chest PA and Lateral|D004|Garcia|Follow-up of "
     "pneumonia"},
    {"CalciumScoringsRequest", [] { return results::sql::LoadRequest("8200002"); },
     "Code|LastName|RequestNum", "XR002|Miranda|8200002"},
    {"RequestOfAResultToCancel", [] { return results::sql::GetRequest("8200002", "XR"); },
     "Description|PatientName|RefNum", "Chest PA and Lateral|Miranda, Joy|C8202X"},
    {"ResultsVersions", [] { return results::sql::ResultHistory("XR", "H009504", "0", "8200003"); },
     "Entry|Section|HospNum|Idnum|ItemCode|RequestNum",
     "2|XR|H009504|003168OPD|XR004|8200003;"
     "1|XR|H009504|003168OPD|XR004|8200003"},
    {"RequestsDiagnosis", [] { return results::sql::PrintDiagnosis("8200002", "XR"); }, "",
     "|||Follow-up of pneumonia|"},
    {"OpeningTextOfARequestWithoutResult",
     [] { return results::sql::LoadInterpretation("2", "8200001", "as typed", "D004", "12/14/2026"); }, "",
     // Chest PA's normal template.
     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs24 The lungs are clear. The heart is not "
     "enlarged. "
     "The costophrenic angles are sharp.\\par}"},
    {"OpeningTextOfARequestWithItsResult",
     [] { return results::sql::LoadInterpretation("2", "8200002", "as typed", "D004", "12/14/2026"); }, "",
     "as typed"},
    {"ImageViewersAddress",
     [] {
         // Of the values handed in, the request number and the hospital number come back in the
         // expected answer; the section, the birth date, the name and the doctor's code do not
         // appear in it.
         return results::sql::GenerateViewerUrl("8200002", "XR", "H009504", "secret", "08/19/1995",
                                                "MIRANDA, JOY", "D001");
     },
     "", "http://pacs.quillmere.local/viewer?action=|OEM_UNLOAD;&accession=|8200002;&patient=|H009504"},
    {"PagesLayout", [] { return resultprint::sql::PrintAlignment("0", "XR", "8200002"); },
     "DLeftMargin|DTopMargin|DBottomMargin|HTop|F2Right", "0|3000|3300|900|4840"},
};

// Joins the demo department with a row of the table as the test's parameter. Each look-up runs as
// a test of its own, so one wrong answer does not hide the others and a single case can be run by
// its name.
class WindowLookups : public procstest::DemoSuite<::testing::TestWithParam<WindowLookup>> {};

// Runs the statement, turns its answer into one text with "|" between values and ";" between rows,
// and compares that with the table. Two doctors, for example, become "Salazar, Irene
// Yap|D013;Santos, Maria Lopez|D001".
TEST_P(WindowLookups, AnswerAsTheWindowsReadThem)
{
    const WindowLookup &c = GetParam();
    // Set before the statement is built, because it is global state the builders can read, and
    // calls such as SelectRadTech("R") are given no section of their own. Setting it in each test
    // keeps a case independent of what ran earlier.
    common::Prog.CurrentRevenueID = QStringLiteral("XR");
    // The statement is built and sent here, in that order, so an error in either belongs to this
    // case alone.
    platform::Recordset rs = db->Execute(c.statement());
    // Skipping empty parts matters: an empty text split without it gives a list of one empty name,
    // and the test for "every column" below would not hold.
    const QStringList columns = QString::fromLatin1(c.columns).split('|', Qt::SkipEmptyParts);
    QStringList rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList values;
        // With no columns named, the whole row is compared by position, so a column added to the
        // answer or moved in it fails the case. Cases that name their columns are indifferent to
        // both.
        if (columns.isEmpty())
            for (int i = 0; i < rs.FieldCount(); ++i)
                values << rs.Text(i);
        // Does nothing when no columns are named, so a row is filled either by position above or
        // by name here. The values follow the order of the names in the table, not that of the
        // server's answer.
        for (const QString &column : columns) {
            // A negative index means the answer has no such column. The name is printed because
            // the comparison at the end would show a wrong value but not which column was missing.
            EXPECT_GE(rs.FieldIndex(column), 0) << column.toStdString();
            values << rs.Text(column);
        }
        // A separator inside a value is not escaped, so the expected text has to carry it as it
        // stands.
        rows << values.join('|');
    }
    // Read from the record because the date moves with the day the demo was built, so a fixed one
    // in the table would soon be wrong. CDate gives a date with a time, of which the date is kept.
    const QDate born =
        platform::vb::CDate(db->Execute(QStringLiteral("SELECT BirthDate FROM PATIENT_DATA..tbMaster "
                                                       "WHERE HospNum = 'H009504'"))
                                .Value(0))
            .date();
    // An invalid date turns into an empty text. Stopping here points to the missing birth date
    // itself instead of a puzzling difference in the particulars. The check runs for every case,
    // also for those without the mark.
    ASSERT_TRUE(born.isValid());
    // The date goes in without leading zeros, the way the look-up answers it: 5 March would be 3/5
    // and not 03/05. A case without the mark is compared unchanged, and the replacing is done on a
    // copy, so the table keeps its mark.
    EXPECT_EQ(rows.join(';'),
              QString::fromUtf8(c.expected)
                  .replace(QLatin1String("$BORN"), born.toString(QStringLiteral("M/d/yyyy"))));
}

// Takes the name from the table in place of gtest's running number, so a failure reads
// "Demo/WindowLookups.AnswerAsTheWindowsReadThem/Technologists" and a filter keeps working when
// rows are added or moved.
INSTANTIATE_TEST_SUITE_P(Demo, WindowLookups, ::testing::ValuesIn(windowLookups),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
