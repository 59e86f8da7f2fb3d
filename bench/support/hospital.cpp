/*
 * Builds benchmark databases of a chosen patient count and hands out connections to them, keeping
 * one open per size for the life of the process. A finished folder carries a marker with a hash of
 * the schema and demo files; if it is missing or differs, the folder is deleted and filled again,
 * patients first and then the requests drawn from them. The marker is written after the commit, so
 * an interrupted run does not pass for a finished one.
 */
#include "support/hospital.h"

#include "support/backend.h"

#include "server/demo/demo_people.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <map>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

namespace benchsupport {

namespace {

using server::demo::Section;

QString hospitalsFolder()
{
    const QString chosen = qEnvironmentVariable("RAD_BENCH_HOSPITALS");
    return chosen.isEmpty() ? QStringLiteral("/tmp/radiology-bench-hospitals") : chosen;
}

// What a generated hospital was built from: the compiled-in schema and demo
// files. A hospital made under other files is made again, since opening it
// would apply schema files it may already hold in another form.
QByteArray buildFingerprint()
{
    QStringList paths;
    for (const QString &root : {QStringLiteral(":/server/schema"), QStringLiteral(":/server/demo")}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << it.next();
    }
    // QDirIterator promises no order, so the paths are sorted to give the same files the same hash
    // on each run.
    paths.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        hash.addData(path.toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result().toHex();
}

// A marker that cannot be opened counts as a mismatch, so a folder that was never finished is
// generated again.
bool madeFrom(const QString &marker, const QByteArray &fingerprint)
{
    QFile file(marker);
    return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == fingerprint;
}

// The hospital's requests are numbered from here on, clear of the numbers the
// demo department's own requests take (its saved requests count up from ten
// million).
constexpr int HospitalFirstRequestNumber = 50'000'000;

// About one request per patient (none for some, two for others), each in a
// section by its share, dated within the last three years; those older than
// a day mostly resulted and verified.
void addRequests(server::Session &session, int requests)
{
    const QStringList databases{QStringLiteral("RADIOLOGY"), QStringLiteral("PATIENT_DATA")};
    std::map<const Section *, std::unique_ptr<server::Statement>> insertRequest, insertResult;
    for (const Section &s : server::demo::Sections) {
        insertRequest[&s] = session.prepareNative(
            QStringLiteral(
                "INSERT INTO RADIOLOGY.%1 (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, "
                "Description, TransDate, RoomID, RequestDoctorCode, LastName, FirstName, MiddleName, "
                "Birthdate, Sex, Quantity, Amount, UserID, swfin) "
                "VALUES (?,?,?,?,?,?,?,?,?,'D004',?,?,?,?,?,1,?,'2001',?)")
                .arg(QLatin1String(s.requestTable)),
            databases);
        insertResult[&s] = session.prepareNative(
            QStringLiteral(
                "INSERT INTO RADIOLOGY.%1 (RequestNum, RevenueID, HospNum, Idnum, ItemCode, "
                "Interpretation, Impression, ResultDate, VerifyDate, VerifyByID, RadCode, verifiedby, "
                "UserID) VALUES (?,?,?,?,?,'No acute abnormality seen.','Normal study.',?,?,?,?,?,"
                "'3001')")
                .arg(QLatin1String(s.resultTable)),
            databases);
    }
    // Columns 6 and 7 are the admission and the registration number, NULL for a patient without
    // one. Ordering by rowid keeps the pairing of patients and random draws repeatable.
    auto patients = session.prepareNative(
        QStringLiteral(
            "SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.Birthdate, m.Sex, "
            "(SELECT p.IDNum FROM PATIENT_DATA.tbPatient p WHERE p.HospNum = m.HospNum LIMIT 1), "
            "(SELECT o.IDNum FROM PATIENT_DATA.tbOutPatient o WHERE o.HospNum = m.HospNum LIMIT 1) "
            "FROM PATIENT_DATA.tbMaster m ORDER BY m.rowid"),
        databases);
    // The fixed seed repeats the same sequence of draws; the dates still move, being counted back
    // from the current time.
    std::mt19937 random(15);
    auto percent = [&] { return int(random() % 100); };
    const QDateTime now = server::dialect::now();
    const char *const radiologists[] = {"D001", "D002", "D003"};
    int made = 0;
    int slip = 0;
    // Stops at whichever runs out first, so `requests` is a ceiling that the draws may fall a
    // little short of.
    while (made < requests && patients->step()) {
        const int roll = percent();
        // Rolls 0 to 9 give no request, 10 to 89 one and 90 to 99 two: on average (80 + 2 * 10) /
        // 100 = 1 per patient.
        const int count = roll < 10 ? 0 : roll < 90 ? 1 : 2;
        const QString hosp = patients->value(0).toString();
        const QVariant admission = patients->value(6);
        const QVariant registration = patients->value(7);
        // Counted per patient, not per request: two requests of one patient share a RefNum such as
        // C0000012, and a patient with none leaves a gap.
        ++slip;
        for (int k = 0; k < count && made < requests; ++k) {
            // Treats the shares as adjoining bands of 0 to 99. With 40 and 20 as the first two
            // shares, a pick of 45 misses the first, becomes 5 and lands in the second. The first
            // section stands if no band matches.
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
            const QDateTime when = now.addSecs(-qint64(random() % (1095LL * 86400)));
            const QString number = QString::number(HospitalFirstRequestNumber + made);
            // About half the requests of an admitted patient go under the admission; all others
            // take the registration. The room below follows this choice: 201 for the admission,
            // otherwise OPD.
            const QVariant id = !admission.isNull() && percent() < 50 ? admission : registration;
            insertRequest[s]->run(
                {number, QString::fromLatin1(s->revenue),
                 QStringLiteral("C%1").arg(slip, 7, 10, QLatin1Char('0')), hosp, id,
                 QString::fromLatin1(s->exams[exam]), QString::fromLatin1(s->descriptions[exam]),
                 server::dialect::storageText(when),
                 id == admission && !admission.isNull() ? QStringLiteral("201") : QStringLiteral("OPD"),
                 patients->value(1), patients->value(2), patients->value(3), patients->value(4),
                 patients->value(5), s->prices[exam],
                 percent() < 2 ? QVariant(QStringLiteral("C")) : QVariant()});
            // The day's margin keeps the result, one hour on, and the verification, two hours on,
            // in the past. About 0.85 * 0.90, or 76.5 percent, of these older requests end up
            // verified.
            if (when.secsTo(now) > 86400 && percent() < 85) {
                const bool verified = percent() < 90;
                const QString radiologist = QString::fromLatin1(radiologists[random() % 3]);
                insertResult[s]->run(
                    {number, QString::fromLatin1(s->revenue), hosp, id, QString::fromLatin1(s->exams[exam]),
                     server::dialect::storageText(when.addSecs(3600)),
                     verified ? QVariant(server::dialect::storageText(when.addSecs(7200))) : QVariant(),
                     verified ? QStringLiteral("3001") : QString(), radiologist,
                     verified ? QStringLiteral("3001") : QString()});
            }
            ++made;
        }
    }
}

void generate(server::EmbeddedConnection &db, int patients)
{
    server::Session &session = *db.session();
    std::fprintf(stderr, "Generating a hospital of %d patients and %d requests into %s (once)...\n", patients,
                 patients, qPrintable(db.dataFolder()));
    // One transaction covers the deletes, the patients and the requests, so they are kept together
    // or not at all.
    session.beginTransaction();
    // The demo department's own patients make way for the same ones and more.
    for (const char *table : {"tbMaster", "tbPatient", "tbPatient2", "tbOutPatient"})
        session.executeNative(QStringLiteral("PATIENT_DATA"),
                              QStringLiteral("DELETE FROM PATIENT_DATA.%1").arg(QLatin1String(table)));
    // Must come before addRequests, which reads its patients back from tbMaster.
    server::demo::loadPatients(session, patients);
    addRequests(session, patients);
    session.commit();
}

QString folderOf(int patients)
{
    return hospitalsFolder() + QStringLiteral("/hospital-%1").arg(patients);
}

QString generatedMarker(int patients)
{
    return folderOf(patients) + QStringLiteral("/generated");
}

} // namespace

std::shared_ptr<server::EmbeddedConnection> Hospital(int patients)
{
    static std::map<int, std::shared_ptr<server::EmbeddedConnection>> open;
    auto &db = open[patients];
    if (db) return db;
    const QString folder = folderOf(patients);
    const QString done = generatedMarker(patients);
    const QByteArray fingerprint = buildFingerprint();
    const bool ready = madeFrom(done, fingerprint);
    // Removed before the connection below opens the folder, so that generation starts from
    // nothing.
    if (!ready) QDir(folder).removeRecursively();
    db = std::make_shared<server::EmbeddedConnection>(folder);
    db->Open();
    if (!ready) {
        generate(*db, patients);
        QFile marker(done);
        if (!marker.open(QIODevice::WriteOnly) || marker.write(fingerprint) != fingerprint.size())
            std::abort();
    }
    return db;
}

QString HospitalFolder(int patients)
{
    if (!madeFrom(generatedMarker(patients), buildFingerprint())) {
        const pid_t maker = ::fork();
        // _exit ends the child without running the exit handlers and static destructors it
        // inherited from the parent.
        if (maker == 0) {
            // Closed in order: its log folded, its mark removed, as a
            // program that ended properly leaves the folder.
            Hospital(patients)->Close();
            ::_exit(0);
        }
        int status = 0;
        // A child that aborted did not exit normally, so WIFEXITED is false and this process
        // aborts too, rather than return a half-made folder.
        if (maker < 0 || ::waitpid(maker, &status, 0) != maker || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            std::abort();
    }
    return folderOf(patients);
}

// The name given to the backend holds the size and the first 12 hex digits of the hash, so a
// hospital made from other schema or demo files gets another name.
std::shared_ptr<platform::Connection> HospitalDepartment(int patients)
{
    static std::map<int, std::shared_ptr<platform::Connection>> open;
    auto &db = open[patients];
    if (!db)
        db = OnChosenBackend(Hospital(patients),
                             QStringLiteral("hospital_%1_").arg(patients) + buildFingerprint().left(12));
    return db;
}

// The shares add up to 100, matching the picks of 0 to 99 drawn against them. at() throws for a
// code not listed, so a new section needs an entry here and the others lowered to keep the sum.
int SectionShare(const server::demo::Section &section)
{
    static const std::map<QString, int> shares{{QStringLiteral("XR"), 40}, {QStringLiteral("US"), 20},
                                               {QStringLiteral("CT"), 15}, {QStringLiteral("MR"), 8},
                                               {QStringLiteral("MM"), 7},  {QStringLiteral("OB"), 5},
                                               {QStringLiteral("NU"), 5}};
    return shares.at(QString::fromLatin1(section.revenue));
}

} // namespace benchsupport
