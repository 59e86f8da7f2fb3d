// The nursing log book as the pharmacy and central-supply windows write it
// when the clerk saves: every complete line of the grid, under the server's
// time of the save, in one transaction, on either server.
#include "procs_fixture.h"

#include "common/session.h"
#include "common/state.h"
#include "unitrequests/medication_request.h"
#include "unitrequests/statements.h"

#include "support/program_fixture.h"
#include "support/qt_print.h"

using common::Prog;
using namespace unitrequests;

namespace {

class PharmacyProcs : public procstest::DemoProcs {
protected:
    PharmacyProcs()
    {
        ResetProgram();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        server::dialect::setClock([] { return QDateTime(QDate(2026, 12, 7), QTime(14, 5, 9)); });
    }
    ~PharmacyProcs() override
    {
        server::dialect::setClock({});
        ResetProgram();
    }

    // A grid line by its cells: code, name, dosage, quantity, amount, remarks.
    static QStringList line(const QString &code, const QString &name, const QString &dosage,
                            const QString &quantity, const QString &amount, const QString &remarks = {})
    {
        QStringList cells(medcol::Count);
        cells[medcol::Code] = code;
        cells[medcol::Description] = name;
        cells[medcol::Freq] = dosage;
        cells[medcol::Quantity] = quantity;
        cells[medcol::Amount] = amount;
        cells[medcol::Remarks] = remarks;
        cells[medcol::Generic] = QStringLiteral("0");
        return cells;
    }
    // The log book's pharmacy and supply lines of a stay, oldest first.
    QString logBook(const QString &idNum)
    {
        return rows(QStringLiteral("SELECT HospNum, PatientType, ItemID, Amount, Quantity, DosageCode, "
                                   "RequestType, RequestDate, AttendingDoctorID, RequestedBy, ItemRemarks, "
                                   "ItemName, Revenueid, GenericFlag FROM STATION..tbNurseLogbook WHERE "
                                   "Idnum = '%1' AND RequestType IN ('PH', 'CS') ORDER BY ID")
                        .arg(idNum));
    }
};

TEST_F(PharmacyProcs, APharmacyAndASupplySaveKeepTheirLinesUnderTheServersTime)
{
    MedicationPatient confined;
    confined.hospNum = "H000097";
    confined.idNum = "100009";
    confined.doctor = "D010";
    confined.employee = "2001";
    confined.section = "XR";
    // The second line lacks its dosage: the window leaves it out.
    const MedicationSave medicines =
        SaveMedicationRequest(PharmacyRequestKind(), confined,
                              {line("20101", "PARACETAMOL 500MG TAB", "BID", "2", "5", "DON'T CRUSH"),
                               line("20102", "AMOXICILLIN 500MG CAP", "", "1", "9.25"),
                               line("20105", "CETIRIZINE 10MG TAB", "OD", "1", "6.5")},
                              "DELA CRUZ, JUAN");
    ASSERT_TRUE(medicines.saved) << medicines.error.toStdString();
    EXPECT_EQ(medicines.lines, 2);
    EXPECT_EQ(logBook("100009"),
              "H000097|I|20101|5|2|BID|PH|12/7/2026 2:05:09 PM|D010|2001|DON`T CRUSH|PARACETAMOL 500MG "
              "TAB|XR|0;"
              "H000097|I|20105|6.5|1|OD|PH|12/7/2026 2:05:09 PM|D010|2001||CETIRIZINE 10MG TAB|XR|0");

    MedicationPatient visit;
    visit.hospNum = "H000042";
    visit.idNum = "000014OPD";
    visit.outPatient = true;
    visit.doctor = "D004";
    visit.employee = "2001";
    visit.section = "XR";
    const MedicationSave supplies = SaveMedicationRequest(
        SupplyRequestKind(), visit, {line("30101", "GAUZE 4X4", "", "10", "35")}, "SANTOS, ANA");
    ASSERT_TRUE(supplies.saved) << supplies.error.toStdString();
    EXPECT_EQ(logBook("000014OPD"),
              "H000042|O|30101|35|10||CS|12/7/2026 2:05:09 PM|D004|2001||GAUZE 4X4|XR|0");
}

// A line the log book refuses (an amount that is no number) takes the
// save's other lines with it: the save says why and keeps none of them.
TEST_F(PharmacyProcs, ALineRefusedKeepsNoneOfTheSave)
{
    const QString before = logBook("100009");
    const MedicationSave save = SaveMedicationRequest(
        PharmacyRequestKind(), MedicationPatient{"H000097", "100009", false, "D010", "2001", "XR"},
        {line("20101", "PARACETAMOL", "BID", "2", "5"), line("20102", "IBUPROFEN", "TID", "1", "five")},
        "DELA CRUZ, JUAN");
    EXPECT_FALSE(save.saved);
    EXPECT_TRUE(save.error.contains(QStringLiteral("the amount 'five' is not a number")))
        << save.error.toStdString();
    EXPECT_EQ(logBook("100009"), before) << "the first line went with the refused one";
}

} // namespace
