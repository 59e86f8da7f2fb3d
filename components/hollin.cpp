#include "components/hollin.h"

#include "components/hollin_window.h"
#include "platform/database/save_runs.h"

#include <QDate>

namespace Hollin {

namespace {

// The number after the letters of the highest key, plus one.
long nextNumber(platform::Connection &db, const QString &sql)
{
    platform::Recordset rs = db.Execute(sql);
    long highest = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        QString digits;
        for (const QChar c : rs.Text(0))
            if (c.isDigit()) digits += c;
        highest = std::max(highest, digits.toLong());
    }
    return highest + 1;
}

Registered registerOnce(platform::Connection &db, const NewPatient &p)
{
    using platform::SqlLiteral;
    platform::Transaction tx(db);
    Registered r;
    r.HospitalNumber = QStringLiteral("H%1").arg(
        nextNumber(db,
                   QStringLiteral("SELECT MAX(HospNum) FROM PATIENT_DATA..tbMaster WHERE HospNum LIKE 'H%'")),
        6, 10, QLatin1Char('0'));
    r.IdNumber = QStringLiteral("%1OPD").arg(
        nextNumber(
            db, // the highest first, read backwards from the index: the same as MAX without reading all
            QStringLiteral(
                "SELECT TOP 1 IDNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum LIKE '%OPD' ORDER BY "
                "IDNum DESC")),
        6, 10, QLatin1Char('0'));
    db.Execute(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                       "BirthDate, CivilStatus, HouseStreet) VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
            .arg(SqlLiteral(r.HospitalNumber), SqlLiteral(p.LastName), SqlLiteral(p.FirstName),
                 SqlLiteral(p.MiddleName), SqlLiteral(p.Sex),
                 p.BirthDate.isEmpty() ? QStringLiteral("NULL") : SqlLiteral(p.BirthDate),
                 SqlLiteral(p.CivilStatus), SqlLiteral(p.Address)));
    db.Execute(QStringLiteral(
                   "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate, RateType, OPDStatus) "
                   "VALUES (%1, %2, GETDATE(), 'C', 'A')")
                   .arg(SqlLiteral(r.IdNumber), SqlLiteral(r.HospitalNumber)));
    tx.Commit();
    return r;
}

} // namespace

void InitDLL::initsetup()
{
    if (!InitDLLConnection) throw platform::DbError(3709, QStringLiteral("The connection is not set."));
    Saved = false;
    HospitalNumber.clear();
    IdNumber.clear();
    auto &w = frmOutpatientRegistration::Default();
    w.owner = this;
    w.Show(platform::vbModal);
    w.owner = nullptr;
}

std::unique_ptr<InitDLL> &Registration()
{
    static std::unique_ptr<InitDLL> instance;
    return instance;
}

Registered RegisterOutpatient(platform::Connection &db, const NewPatient &p)
{
    // The numbers are the next after the highest stored: a registration at
    // another workstation at the same moment may store them first, and the
    // tables' keys then refuse this one's. Nothing of it was kept: the
    // numbers are drawn again after the other's, so that both patients are
    // registered.
    for (int draw = 1;; ++draw) {
        try {
            Registered r;
            platform::RunAgainWhenRolledBack([&] { r = registerOnce(db, p); }, &db);
            return r;
        } catch (const platform::DbError &e) {
            if (!platform::StoredOnceAlready(e) || draw >= platform::RunsOfASave) throw;
        }
    }
}

} // namespace Hollin
