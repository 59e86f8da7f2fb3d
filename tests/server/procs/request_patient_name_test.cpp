// The patient name each request row keeps ("Last, First Middle"), on either
// server: written by another program straight into any section's request
// table, with parts missing, blank, padded, with an apostrophe or a backtick,
// beyond ASCII or long, the stored name is the one the lists worked out
// from the parts until now, and it follows the parts when they change.

#include "procs_fixture.h"

#include "platform/database/database.h"

#include <QStringList>

#include <iterator>
#include <map>
#include <string>

namespace {

struct NameCase {
    const char *what;
    const char *table;                 // each section's request table has its own triggers
    const char *last, *first, *middle; // SQL values
    const char *named;                 // "(null)" for none
    const char *namedOnPostgres;       // where the department server's comparison differs; else null
};

// The 73 characters of "Villanueva-Dela Cruz y Montemayor, Maximiliano
// Bartolome Santillana-Roque".
const NameCase nameCases[] = {
    {"every part", "tbXRRequest", "'Santos'", "'Maria'", "'Lopez'", "Santos, Maria Lopez", nullptr},
    {"no last name (Null)", "tbCTRequest", "NULL", "'Nameless'", "'Cruz'", "Nameless Cruz", nullptr},
    {"an empty last name", "tbULRequest", "''", "'Emptyname'", "''", "Emptyname", nullptr},
    {"a blank last and middle name", "tbMRIRequest", "' '", "'Blankname'", "' '", "Blankname", nullptr},
    {"no given names", "tbMammoMaster", "'Quigley'", "NULL", "NULL", "Quigley", nullptr},
    {"blank given names: no comma", "tbOBULRequest", "'Reyes'", "' '", "'  '", "Reyes", nullptr},
    {"an empty first name", "tbNucMaster", "'Reyes'", "''", "'Luz'", "Reyes, Luz", nullptr},
    {"no last name, a blank first", "tbRequestMaster", "NULL", "' '", "'Luz'", "Luz", nullptr},
    {"blanks around each part", "tbXRRequest", "'  Santos  '", "'  Ana '", "' Luz  '", "Santos, Ana Luz",
     nullptr},
    {"an apostrophe stored", "tbCTRequest", "'O''Hanlon'", "'Aoife'", "'Mary'", "O'Hanlon, Aoife Mary",
     nullptr},
    {"a backtick stored", "tbULRequest", "'D`Souza'", "'Priya'", "NULL", "D`Souza, Priya", nullptr},
    {"letters beyond ASCII", "tbMRIRequest", "'Peña'", "'José'", "'Ibáñez'", "Peña, José Ibáñez", nullptr},
    {"a name of 73 characters", "tbMammoMaster", "'Villanueva-Dela Cruz y Montemayor'",
     "'Maximiliano Bartolome'", "'Santillana-Roque'",
     "Villanueva-Dela Cruz y Montemayor, Maximiliano Bartolome Santillana-Roque", nullptr},
    {"letters as typed", "tbOBULRequest", "'dela cruz'", "'JUAN'", "'m.'", "dela cruz, JUAN m.", nullptr},
    {"a tab is no blank", "tbNucMaster", "'Lim\t'", "'\tAna'", "NULL", "Lim\t, \tAna", nullptr},
    {"no part", "tbRequestMaster", "NULL", "NULL", "NULL", "(null)", nullptr},
    {"every part empty", "tbXRRequest", "''", "''", "''", "(null)", nullptr},
    {"every part blank", "tbCTRequest", "'   '", "NULL", "' '", "(null)", nullptr},
    // A zero-width space is no letter to either server's collation, which
    // leaves the part out.
    {"a last name of a zero-width space", "tbULRequest", "'\u200B'", "'Zero'", "NULL", "Zero", nullptr},
};

QString requestNum(int index)
{
    return QStringLiteral("PN%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

class RequestPatientName : public procstest::ProcsFixture {
protected:
    void insertCases()
    {
        for (int i = 0; i < int(std::size(nameCases)); ++i) {
            const NameCase &c = nameCases[i];
            exec(QStringLiteral("INSERT INTO RADIOLOGY..%1 (RequestNum, RevenueID, TransDate, LastName, "
                                "FirstName, MiddleName) VALUES ('%2', 'XR', '2026-12-14 08:00', %3, %4, %5)")
                     .arg(QLatin1String(c.table), requestNum(i), QString::fromUtf8(c.last),
                          QString::fromUtf8(c.first), QString::fromUtf8(c.middle)));
        }
    }
    static std::string expected(const NameCase &c)
    {
        return testbackend::onPostgres() && c.namedOnPostgres ? c.namedOnPostgres : c.named;
    }
    // Request number -> the stored name and the name as the lists worked it
    // out from the parts before the name was kept ("(null)" for none).
    std::map<QString, std::pair<QString, QString>> names()
    {
        std::map<QString, std::pair<QString, QString>> found;
        platform::Recordset rs = db->Execute(
            QStringLiteral("SELECT RequestNum, ISNULL(PatientName, '(null)'), ISNULL(%1, '(null)') "
                           "FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum LIKE 'PN%'")
                .arg(platform::SqlSurnameFirst(QStringLiteral("LastName"), QStringLiteral("FirstName"),
                                               QStringLiteral("MiddleName"))));
        for (; !rs.Eof(); rs.MoveNext())
            found[rs.Text(0)] = {rs.Text(1), rs.Text(2)};
        return found;
    }
};

// Written by another program, each row keeps the name the lists showed.
TEST_F(RequestPatientName, ARowWrittenKeepsTheNameItsPartsGive)
{
    insertCases();
    const auto found = names();
    ASSERT_EQ(found.size(), std::size(nameCases));
    for (int i = 0; i < int(std::size(nameCases)); ++i) {
        const NameCase &c = nameCases[i];
        SCOPED_TRACE(std::string(c.what) + " (" + c.table + ", " + testbackend::backendName() + ")");
        const auto &[stored, workedOut] = found.at(requestNum(i));
        EXPECT_EQ(stored.toStdString(), expected(c));
        EXPECT_EQ(stored.toStdString(), workedOut.toStdString());
    }
}

// A part changed, blanked or dropped afterwards, however the statement
// names the columns, and a name written over by hand: the stored name is
// again the one the parts give.
TEST_F(RequestPatientName, TheNameFollowsItsParts)
{
    insertCases();
    exec(QString::fromUtf8(
        "UPDATE RADIOLOGY..tbXRRequest SET LastName = 'Santos-Reyes' WHERE RequestNum = 'PN01' "
        "UPDATE RADIOLOGY..tbCTRequest SET lastname = 'Cruz' WHERE RequestNum = 'PN02' "
        "UPDATE RADIOLOGY..tbULRequest SET MIDDLENAME = 'Dela Paz' WHERE RequestNum = 'PN03' "
        "UPDATE RADIOLOGY..tbMRIRequest SET FirstName = NULL, LastName = NULL WHERE RequestNum = 'PN04' "
        "UPDATE RADIOLOGY..tbMammoMaster SET FirstName = ' Joy ' WHERE RequestNum = 'PN05' "
        "UPDATE RADIOLOGY..tbOBULRequest SET MiddleName = NULL, FirstName = 'Ana' WHERE RequestNum = 'PN06' "
        "UPDATE RADIOLOGY..tbNucMaster SET LastName = '  ' WHERE RequestNum = 'PN07' "
        "UPDATE RADIOLOGY..tbRequestMaster SET PatientName = 'Someone Else' WHERE RequestNum = 'PN08' "
        "UPDATE RADIOLOGY..tbXRRequest SET LastName = 'SANTOS' WHERE RequestNum = 'PN09' "
        "UPDATE RADIOLOGY..tbCTRequest SET LastName = 'O`Hanlon' WHERE RequestNum = 'PN10' "
        "UPDATE RADIOLOGY..tbMRIRequest SET MiddleName = 'Núñez' WHERE RequestNum = 'PN12' "
        "UPDATE RADIOLOGY..tbOBULRequest SET LastName = 'Dela Cruz', FirstName = 'Juan' "
        "WHERE RequestNum = 'PN14' "
        "UPDATE RADIOLOGY..tbXRRequest SET FirstName = 'Nena' WHERE RequestNum = 'PN17'"));
    const auto found = names();
    const std::map<QString, std::string> expectedNames{
        {"PN01", "Santos-Reyes, Maria Lopez"},
        {"PN02", "Cruz, Nameless Cruz"},
        {"PN03", "Emptyname Dela Paz"},
        {"PN04", "(null)"},
        {"PN05", "Quigley, Joy"},
        {"PN06", "Reyes, Ana"},
        {"PN07", "Luz"},
        {"PN08", "Luz"},
        {"PN09", "SANTOS, Ana Luz"},
        {"PN10", "O`Hanlon, Aoife Mary"},
        {"PN12", "Peña, José Núñez"},
        {"PN14", "Dela Cruz, Juan m."},
        {"PN17", "Nena"},
    };
    for (const auto &[request, name] : expectedNames) {
        SCOPED_TRACE(request.toStdString() + " (" + testbackend::backendName() + ")");
        const auto &[stored, workedOut] = found.at(request);
        EXPECT_EQ(stored.toStdString(), name);
        EXPECT_EQ(stored.toStdString(), workedOut.toStdString());
    }
}

} // namespace
