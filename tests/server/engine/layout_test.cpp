// SQLite text written for one server database, or naming tables as
// <DATABASE>.<table>, as the server's one file runs it.
#include "server/engine/layout.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *name;
    // Database that bare names in the text belong to: under STATION, tbNurseLogbook becomes
    // "STATION.tbNurseLogbook". Empty where the text qualifies its tables itself.
    const char *home;
    const char *sql;
    // Compared character for character, so spacing, line breaks, comments and quoting must come
    // through unchanged too.
    const char *expected;
};

// RADIOLOGY's tables are stored under their bare name, the other databases' under one quoted name
// with the dot inside it, the database in capitals: billing.tbCharge becomes "BILLING.tbCharge".
// The STATION case uses one word as table and column: after SET it stays bare, before .Idnum it is
// the table and is rewritten.
const Case kCases[] = {
    {"qualified", "",
     "SELECT * FROM PATIENT_DATA.tbMaster m JOIN RADIOLOGY.tbXRRequest q ON q.HospNum = m.HospNum",
     "SELECT * FROM \"PATIENT_DATA.tbMaster\" m JOIN \"tbXRRequest\" q ON q.HospNum = m.HospNum"},
    {"qualified_any_case", "", "INSERT INTO billing.tbCharge VALUES (1)",
     "INSERT INTO \"BILLING.tbCharge\" VALUES (1)"},
    {"strings_and_comments_kept", "",
     "SELECT 'BILLING.tbCharge' -- BILLING.tbCharge\nFROM BILLING.tbCharge /* INVENTORY.x */",
     "SELECT 'BILLING.tbCharge' -- BILLING.tbCharge\nFROM \"BILLING.tbCharge\" /* INVENTORY.x */"},
    {"home_objects_where_named", "STATION",
     "CREATE TABLE tbNurseLogbook (Idnum TEXT, tbNurseLogbook TEXT);\n"
     "CREATE INDEX ixLog ON tbNurseLogbook (Idnum);\n"
     "ALTER TABLE tbNurseLogbook ADD COLUMN Remarks TEXT;\n"
     "DROP INDEX ixLog;\n"
     "UPDATE tbNurseLogbook SET tbNurseLogbook = 'x' WHERE tbNurseLogbook.Idnum = '1';",
     "CREATE TABLE \"STATION.tbNurseLogbook\" (Idnum TEXT, tbNurseLogbook TEXT);\n"
     "CREATE INDEX \"STATION.ixLog\" ON \"STATION.tbNurseLogbook\" (Idnum);\n"
     "ALTER TABLE \"STATION.tbNurseLogbook\" ADD COLUMN Remarks TEXT;\n"
     "DROP INDEX \"STATION.ixLog\";\n"
     "UPDATE \"STATION.tbNurseLogbook\" SET tbNurseLogbook = 'x' WHERE \"STATION.tbNurseLogbook\".Idnum = "
     "'1';"},
    {"radiology_home_as_written", "RADIOLOGY",
     "CREATE TABLE tbExam (x INTEGER); CREATE INDEX ixExam ON tbExam (x);",
     "CREATE TABLE tbExam (x INTEGER); CREATE INDEX ixExam ON tbExam (x);"},
};

TEST(ServerFileLayout, NamesAreTheServersFilesOwn)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        const QString sql = QString::fromUtf8(c.sql);
        // The names to place under home are gathered from the same text, so a case with bare names
        // has to create those objects itself, as STATION's does with tbNurseLogbook and ixLog.
        EXPECT_EQ(
            server::engine::storedNamesIn(sql, QString::fromUtf8(c.home), server::engine::createdObjects(sql))
                .toStdString(),
            std::string(c.expected));
    }
}

} // namespace
