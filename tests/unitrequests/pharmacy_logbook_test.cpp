// The log book's command for one line, as the server receives it: the
// worked example of an out-patient's medicine, and texts with apostrophes.
#include "unitrequests/medication_request.h"
#include "unitrequests/statements.h"

#include <gtest/gtest.h>

using namespace unitrequests;

namespace {

QStringList cells(const QString &code, const QString &name, const QString &freq, const QString &quantity,
                  const QString &amount, const QString &remarks)
{
    QStringList c(medcol::Count);
    c[medcol::Code] = code;
    c[medcol::Description] = name;
    c[medcol::Freq] = freq;
    c[medcol::Quantity] = quantity;
    c[medcol::Amount] = amount;
    c[medcol::Remarks] = remarks;
    c[medcol::Generic] = QStringLiteral(" 0 ");
    c[medcol::UnitPrice] = QStringLiteral("75.00");
    return c;
}

TEST(PharmacyLogBook, TheWorkedExampleOfAnOutPatientsMedicine)
{
    MedicationPatient p;
    p.hospNum = QStringLiteral(" 000123 ");
    p.idNum = QStringLiteral("OP456 ");
    p.outPatient = true;
    p.doctor = QStringLiteral("DR01");
    p.employee = QStringLiteral("E0042");
    p.section = QStringLiteral("XR");
    const QStringList line = cells("10023", "PARACETAMOL 500MG TAB", "TID", "2", "150.00", "AFTER MEALS");
    EXPECT_EQ(
        sql::AppendNurseLogBook(LogBookValues(PharmacyRequestKind(), p, "03/07/2026 02:05:09 PM", line)),
        "STATION..Nurse_AppendNurseLogBook '000123','OP456','O','10023','150.00','2','TID','PH','03/07/2026 "
        "02:05:09 PM','PH','DR01','','E0042','AFTER MEALS','PARACETAMOL 500MG "
        "TAB','XR','N','0','0','0','0',0");
    // The supply window's request type, and an in-patient.
    p.outPatient = false;
    const QStringList values = LogBookValues(SupplyRequestKind(), p, "03/07/2026 02:05:09 PM", line);
    EXPECT_EQ(values.at(2), "I");
    EXPECT_EQ(values.at(7), "CS");
    EXPECT_EQ(values.at(9), "CS");
}

// A typed apostrophe is kept as a backtick; one that reaches the statement
// otherwise (a name from the master) is doubled, never ending the value.
TEST(PharmacyLogBook, ApostrophesNeverChangeTheCommand)
{
    MedicationPatient p;
    p.hospNum = QStringLiteral("H1");
    p.idNum = QStringLiteral("100001");
    p.doctor = QStringLiteral("D'1");
    const QString command =
        sql::AppendNurseLogBook(LogBookValues(PharmacyRequestKind(), p, "03/07/2026 02:05:09 PM",
                                              cells("20101", "O'NEIL'S MIX", "OD", "1", "2", "DON'T")));
    EXPECT_TRUE(command.contains("'O`NEIL`S MIX'"));
    EXPECT_TRUE(command.contains("'DON`T'"));
    EXPECT_TRUE(command.contains("'D''1'"));
}

TEST(PharmacyLogBook, CompleteLinesOfEachWindow)
{
    const QStringList noDosage = cells("20101", "X", "", "1", "2.50", "");
    EXPECT_FALSE(LineComplete(PharmacyRequestKind(), noDosage));
    EXPECT_TRUE(LineComplete(SupplyRequestKind(), noDosage));
    EXPECT_FALSE(LineComplete(SupplyRequestKind(), cells("30101", "X", "", "", "3", "")));
    EXPECT_FALSE(LineComplete(SupplyRequestKind(), cells("", "X", "", "1", "3", "")));
    EXPECT_TRUE(LineComplete(PharmacyRequestKind(), cells("20101", "", "OD", "1", "2.50", "")));
}

} // namespace
