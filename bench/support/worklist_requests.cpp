/*
 * Builds one large database of requests spread evenly over a fixed range of days, and hands out a
 * single connection to it per process. The patients already in the opened department are read into
 * memory, and each request takes one of them at random, with a section picked by its share. A
 * marker written after the commit holds a hash of the schema and demo files; a folder whose marker
 * does not match is deleted and generated again.
 */
#include "support/worklist_requests.h"

#include "support/backend.h"
#include "support/hospital.h"

#include "server/demo/demo_people.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cstdio>
#include <map>
#include <random>

namespace benchsupport {

namespace {

// 1,000,000 requests over 1,100 days come to about 909 a day, one every 95 seconds or so.
constexpr int Days = 1100;
const QDate FirstDay(2024, 1, 1);
constexpr int WorklistFirstRequestNumber = 60'000'000;

QString folder()
{
    const QString env = qEnvironmentVariable("RAD_BENCH_FOLDER");
    return env.isEmpty() ? QStringLiteral("/tmp/radiology-bench-worklist") : env;
}

QByteArray fingerprint()
{
    QStringList paths;
    for (const QString &root : {QStringLiteral(":/server/schema"), QStringLiteral(":/server/demo")}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << it.next();
    }
    paths.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // This tag is hashed along with the files, so changing it makes existing folders count as
    // outdated even when no schema or demo file changed. That is needed when the generating code
    // itself changes.
    hash.addData(QByteArrayLiteral("worklist-requests-1"));
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        hash.addData(path.toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result().toHex();
}

void generate(server::Session &session)
{
    using server::demo::Section;
    std::fprintf(stderr, "Generating %d requests into %s (once)...\n", WorklistRequestCount,
                 qPrintable(folder()));
    const QStringList databases{QStringLiteral("RADIOLOGY"), QStringLiteral("PATIENT_DATA")};
    struct Patient {
        QVariant hosp, last, first, middle, birth, sex, id;
    };
    // Held in memory because each request picks a patient by index, which a forward-only read
    // could not serve.
    std::vector<Patient> patients;
    auto read = session.prepareNative(
        QStringLiteral(
            "SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.Birthdate, m.Sex, "
            "(SELECT o.IDNum FROM PATIENT_DATA.tbOutPatient o WHERE o.HospNum = m.HospNum LIMIT 1) "
            "FROM PATIENT_DATA.tbMaster m ORDER BY m.rowid"),
        databases);
    while (read->step())
        patients.push_back({read->value(0), read->value(1), read->value(2), read->value(3), read->value(4),
                            read->value(5), read->value(6)});
    // Without patients the pick below would take a remainder by zero.
    if (patients.empty()) std::abort();

    std::map<const Section *, std::unique_ptr<server::Statement>> request, result;
    for (const Section &s : server::demo::Sections) {
        request[&s] = session.prepareNative(
            QStringLiteral(
                "INSERT INTO RADIOLOGY.%1 (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, "
                "Description, TransDate, RoomID, RequestDoctorCode, LastName, FirstName, MiddleName, "
                "Birthdate, Sex, Quantity, Amount, UserID, swfin, isStat, EmailResult, issupply) "
                "VALUES (?,?,?,?,?,?,?,?,'OPD','D004',?,?,?,?,?,1,?,'2001',?,?,'0','0')")
                .arg(QLatin1String(s.requestTable)),
            databases);
        result[&s] = session.prepareNative(
            QStringLiteral("INSERT INTO RADIOLOGY.%1 (RequestNum, RevenueID, HospNum, Idnum, ItemCode, "
                           "Interpretation, ResultDate, VerifyDate, VerifyByID, RadCode, verifiedby, UserID) "
                           "VALUES (?,?,?,?,?,'No acute abnormality seen.',?,?,?,?,?,'3001')")
                .arg(QLatin1String(s.resultTable)),
            databases);
    }
    // With a fixed seed and dates counted from FirstDay instead of the clock, the same patients
    // give the same requests on each generation.
    std::mt19937 random(7);
    auto percent = [&] { return int(random() % 100); };
    const char *const radiologists[] = {"D001", "D002", "D003"};
    const QDateTime start(FirstDay, QTime(0, 0));
    const QDateTime last = start.addDays(Days);
    // A single transaction spares a commit for each of the million requests.
    session.beginTransaction();
    for (int i = 0; i < WorklistRequestCount; ++i) {
        const Patient &p = patients[size_t(random() % patients.size())];
        // Subtracts each share in turn until the pick falls below one, so a section is chosen as
        // often as its percentage says.
        int pick = percent();
        const Section *s = &server::demo::Sections[0];
        for (const Section &candidate : server::demo::Sections) {
            if (pick < SectionShare(candidate)) {
                s = &candidate;
                break;
            }
            pick -= SectionShare(candidate);
        }
        const int exam = int(random() % 3);
        // Dates rise with i: request 500,000 falls 47,520,000 seconds, or 550 days, after the
        // start. The cast comes first because the product reaches about 95 * 10^12, far beyond an
        // int.
        const QDateTime when = start.addSecs(qint64(i) * Days * 86400 / WorklistRequestCount);
        const QString number = QString::number(WorklistFirstRequestNumber + i);
        request[s]->run({number, QString::fromLatin1(s->revenue), QStringLiteral("W%1").arg(i), p.hosp, p.id,
                         QString::fromLatin1(s->exams[exam]), QString::fromLatin1(s->descriptions[exam]),
                         server::dialect::storageText(when), p.last, p.first, p.middle, p.birth, p.sex,
                         s->prices[exam], percent() < 2 ? QVariant(QStringLiteral("C")) : QVariant(),
                         percent() < 10 ? QStringLiteral("1") : QStringLiteral("0")});
        // Age is measured against the end of the range, not today, so requests of the final day
        // have no result whenever the data is made.
        if (when.secsTo(last) > 86400 && percent() < 85) {
            const bool verified = percent() < 90;
            result[s]->run(
                {number, QString::fromLatin1(s->revenue), p.hosp, p.id, QString::fromLatin1(s->exams[exam]),
                 server::dialect::storageText(when.addSecs(3600)),
                 verified ? QVariant(server::dialect::storageText(when.addSecs(7200))) : QVariant(),
                 verified ? QStringLiteral("3001") : QString(),
                 QString::fromLatin1(radiologists[random() % 3]),
                 verified ? QStringLiteral("3001") : QString()});
        }
    }
    session.commit();
}

} // namespace

// Day 1,070 of the 1,100, so a month of later requests follows it and its own are old enough to
// have results.
QDate WorklistPageDay()
{
    // Not from FirstDay: benchmarks read it while their own statics start.
    return QDate(2024, 1, 1).addDays(Days - 30);
}

std::shared_ptr<server::EmbeddedConnection> WorklistRequests()
{
    static std::shared_ptr<server::EmbeddedConnection> db;
    if (db) return db;
    const QString data = folder() + QStringLiteral("/department");
    const QString done = data + QStringLiteral("/generated");
    const QByteArray print = fingerprint();
    QFile marker(done);
    const bool ready = marker.open(QIODevice::ReadOnly) && marker.readAll().trimmed() == print;
    // Closed before the folder that holds it may be removed.
    marker.close();
    if (!ready) QDir(data).removeRecursively();
    db = std::make_shared<server::EmbeddedConnection>(data);
    db->Open();
    if (!ready) {
        // Runs only on a folder just emptied: on one already filled it would insert the same
        // request numbers a second time.
        generate(*db->session());
        QFile out(done);
        if (!out.open(QIODevice::WriteOnly) || out.write(print) != print.size()) std::abort();
    }
    return db;
}

// Part of the hash goes into the name, so data made from other files is not taken for this one on
// the backend.
std::shared_ptr<platform::Connection> WorklistDepartment()
{
    static std::shared_ptr<platform::Connection> db;
    if (!db) db = OnChosenBackend(WorklistRequests(), QStringLiteral("worklist_") + fingerprint().left(12));
    return db;
}

} // namespace benchsupport
