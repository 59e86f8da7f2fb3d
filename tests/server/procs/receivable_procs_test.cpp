// The late-charge entry's procedures on the demo department: the billed
// registrations found by name and by number (in- and out-patients merged
// in name order, nineteen columns), an empty text listing nothing, the age
// of a birth date, and the closing billing update counting late charges.
#include "procs_fixture.h"

namespace {

// The tests share one demo place, so whatever the closing update writes stays there for the tests
// that run after it in the suite.
class ReceivableProcs : public procstest::DemoSuite<> {};

struct BilledCase {
    const char *name;
    const char *text;
    const char *expected; // hospital number, registration, names, room, type, sex, account, class
};

// ByLastName must stay first: a null expected text means the same rows as billedCases[0], which is
// how "ilus" is shown to find what "ILUSTRE" finds. "9500" matches two registrations and lists
// 950002OPD before 950001OPD, because LUCIA sorts before MARCO.
const BilledCase billedCases[] = {
    {"ByLastName", "ILUSTRE",
     "H900004|195002|ILUSTRE|DANIEL|ICU1|I|M|C0001;H900003|950002OPD|ILUSTRE|LUCIA||O|F|H0002;"
     "H900002|950001OPD|ILUSTRE|MARCO||O|M|H900002;H900005|195003|ILUSTRE|NORA|OLD12|I|F|;"
     "H900001|195001|ILUSTRE|ROSA|301|I|F|"},
    {"ByStartOfTheName", "ilus", nullptr},
    {"ByAdmissionNumber", "195001", "H900001|195001|ILUSTRE|ROSA|301|I|F|"},
    {"ByOutPatientNumber", "950001OPD", "H900002|950001OPD|ILUSTRE|MARCO||O|M|H900002"},
    {"ByStartOfANumber", "9500",
     "H900003|950002OPD|ILUSTRE|LUCIA||O|F|H0002;H900002|950001OPD|ILUSTRE|MARCO||O|M|H900002"},
    {"Apostrophe", "O'NEIL", ""},
    {"Empty", "  ", ""},
};

// Keeps eight of the nineteen columns by position, leaving out among others the dates and the age.
// An empty value still keeps its place, so a patient without an account ends in a bar, as in
// "301|I|F|".
QString billedText(const platform::Recordset &rs)
{
    QStringList out;
    for (const auto &row : rs.Rows()) {
        QStringList values;
        for (int i : {0, 1, 2, 3, 5, 8, 10, 17})
            values << platform::valueText(row.at(i));
        out << values.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

TEST_F(ReceivableProcs, BilledPatientsByNameAndNumber)
{
    for (const BilledCase &c : billedCases) {
        SCOPED_TRACE(c.name);
        // The text goes inside a quoted SQL literal, so each apostrophe is doubled: O'NEIL is sent
        // as 'O''NEIL'. Left single, it would end the literal early.
        const QString text = QString::fromUtf8(c.text).replace(QLatin1Char('\''), QStringLiteral("''"));
        const QString found =
            billedText(db->Execute(QStringLiteral("RADIOLOGY..spGlobal_BilledPatients '%1'").arg(text)));
        EXPECT_EQ(found, QString::fromUtf8(c.expected ? c.expected : billedCases[0].expected));
    }
}

TEST_F(ReceivableProcs, BilledPatientsGiveNineteenColumnsInOrder)
{
    const platform::Recordset rs = db->Execute(QStringLiteral("RADIOLOGY..spGlobal_BilledPatients '195001'"));
    EXPECT_EQ(rs.FieldNames().join(QLatin1Char(',')).toStdString(),
              "HospNum,IDNum,LastName,FirstName,MiddleName,RoomID,AdmDate,DcrDate,PatientType,"
              "CivilStatus,Sex,BirthDate,Age,HouseStreet,Barangay,Town,Province,AccountNum,"
              "CompanyClassID");
    // Stops here unless there is exactly one row, since the checks below read the current row by
    // column position.
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Text(4), QStringLiteral("MAGBANUA"));
    EXPECT_EQ(rs.Text(11), QStringLiteral("05/04/1961"));
    // The age grows with the calendar, so it is compared with what the age procedure answers for
    // the same birth date, not with a fixed number.
    EXPECT_EQ(rs.Text(12), rows(QStringLiteral("Laboratory..Lab_GetAge '05/04/1961'")));
    EXPECT_EQ(QStringList({rs.Text(13), rs.Text(14), rs.Text(15), rs.Text(16)}).join(QLatin1Char('|')),
              QStringLiteral("14 ACACIA STREET|SAN ROQUE|QUILLMERE|ALDER"));
    // Only the length of the admission and discharge dates is checked: ten characters, as in
    // 05/04/1961.
    EXPECT_EQ(rs.Text(6).size(), 10);
    EXPECT_EQ(rs.Text(7).size(), 10);
}

TEST_F(ReceivableProcs, AgeOfABirthDate)
{
    EXPECT_EQ(rows(QStringLiteral("Laboratory..Lab_GetAge 'no date'")), QStringLiteral("0"));
    // The year comes from the server, whose date the age is worked out against. A birthday on 1
    // January has been reached on whatever day the test runs, so in 2026 a birth date of
    // 01/01/1996 gives exactly 30.
    const int year = rows(QStringLiteral("SELECT YEAR(getdate())")).toInt();
    EXPECT_EQ(rows(QStringLiteral("Laboratory..Lab_GetAge '01/01/%1'").arg(year - 30)), QStringLiteral("30"));
}

TEST_F(ReceivableProcs, ClosingUpdateCountsLateCharges)
{
    // The same call is made twice to show that each one adds to the count. The expected 2 also
    // relies on this registration having no late charges counted beforehand.
    db->Execute(QStringLiteral("Billing..sp_Pars_UpdateReceivableOtherInfo '950001OPD', '0'"));
    db->Execute(QStringLiteral("Billing..sp_Pars_UpdateReceivableOtherInfo '950001OPD', '0'"));
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT LateCharges FROM PATIENT_DATA..tbReceivableOtherInfo WHERE IDNum = '950001OPD'")),
              QStringLiteral("2"));
    EXPECT_THROW(db->Execute(QStringLiteral("Billing..sp_Pars_UpdateReceivableOtherInfo '100001', '0'")),
                 std::exception);
}

} // namespace
