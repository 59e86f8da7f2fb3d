// A data folder made before request saving came to the server is upgraded
// in place: its rows stay, the new columns and tables appear, and the
// saving procedures work on it.
#include "road_fixture.h"

#include "server/connection/pg_connection.h"
#include "server/pg/schema.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// The schema files that bring request entry, pricing and saving.
const QStringList RoadFiles = {QStringLiteral("STATION/161_ward_requests.sql"),
                               QStringLiteral("RADIOLOGY/162_build_supplies.sql"),
                               QStringLiteral("INVENTORY/162_stock.sql"),
                               QStringLiteral("BUILD_FILE/171_rate_class_o.sql"),
                               QStringLiteral("RADIOLOGY/171_markups.sql"),
                               QStringLiteral("PATIENT_DATA/171_business_class.sql"),
                               QStringLiteral("RADIOLOGY/176_request_entry.sql"),
                               QStringLiteral("PATIENT_DATA/176_history.sql"),
                               QStringLiteral("BILLING/001_core.sql"),
                               QStringLiteral("RADIOLOGY/181_saving.sql")};

// A copy of the program's schema files as they were before `leaveOut`: those
// and every later file of the same databases left out (a folder made then
// never had a later file).
void copySchema(const QString &to, const QStringList &leaveOut)
{
    // The first three characters of the file name, so STATION/161_ward_requests.sql gives 161. A
    // name that does not start with three digits gives 0 when toInt cannot read it, which is below
    // every number in RoadFiles, and the file is copied.
    const auto number = [](const QString &relative) {
        return QFileInfo(relative).fileName().left(3).toInt();
    };
    // Numbers are compared only within one database folder, the part before the first slash, so
    // this needs the relative path and not the full one.
    const auto database = [](const QString &relative) { return relative.section(QLatin1Char('/'), 0, 0); };
    const QString from = QStringLiteral(RAD_SOURCE_DIR "/server/schema");
    QDirIterator it(from, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
    // A file is skipped when any entry of its own database has the same or a lower number.
    // RADIOLOGY's lowest entry is 162, so its files from 162 up are left out, even those not named
    // in the list, while a RADIOLOGY file numbered 161 would stay. BILLING starts at 001, so all
    // its numbered files go. An empty list skips nothing.
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(from).relativeFilePath(path);
        const bool later = std::any_of(leaveOut.begin(), leaveOut.end(), [&](const QString &left) {
            return database(left) == database(relative) && number(relative) >= number(left);
        });
        if (later) continue;
        // QFile::copy does not create folders, so the database's folder has to exist before the
        // first file goes into it.
        QDir().mkpath(QFileInfo(to + QLatin1Char('/') + relative).path());
        QFile::copy(path, to + QLatin1Char('/') + relative);
    }
}

// The place of the test, on the chosen server, opened with the schema files
// of `schema`: a data folder, or a department database on PostgreSQL. On
// PostgreSQL the upgrade is the program's own (its compiled-in files, which
// the "after" copy holds), at its first connection.
class OldPlace {
public:
    // Whether database_ is set decides the server for both open methods, so the choice is made
    // once, here, and the two openings cannot land on different servers.
    explicit OldPlace(const QString &root) : data_(root + QStringLiteral("/data"))
    {
        if (testbackend::onPostgres()) database_ = std::make_unique<pgtest::Database>();
    }
    std::unique_ptr<platform::Connection> openBefore(const QString &schema) const
    {
        if (!database_) return openWith(schema);
        {
            // The inner block ends the link before the connection below is opened; the older
            // schema is already applied by then.
            server::pg::Link link(database_->settings());
            server::pg::applySchema(link, schema);
        }
        // A bare server: it leaves the schema as it is.
        auto db = std::make_unique<server::PgConnection>(database_->settings(), false);
        db->Open();
        return db;
    }
    std::unique_ptr<platform::Connection> openAfter(const QString &schema) const
    {
        if (!database_) return openWith(schema);
        auto db = std::make_unique<server::PgConnection>(database_->settings());
        db->Open();
        return db;
    }

private:
    // Both openings on the embedded server come through here with the same data_ and differ only
    // in schemaRoot. That makes the second one an upgrade of the first one's folder and not a
    // fresh start.
    std::unique_ptr<platform::Connection> openWith(const QString &schema) const
    {
        server::ServerOptions options = procstest::procsOptions(false);
        options.schemaRoot = schema;
        auto db = std::make_unique<server::EmbeddedConnection>(data_, options);
        db->Open();
        return db;
    }

    QString data_;
    // Null unless the tests run on PostgreSQL. It is kept for the life of the place, because the
    // opening after the upgrade must reach the database that the first one filled.
    std::unique_ptr<pgtest::Database> database_;
};

// Rows are written under the older schema, the place is opened again under the full one, and the
// old rows are read back together with columns the first inserts did not fill. The last part saves
// a charge, to show that the procedures work on upgraded tables and not just that the tables
// exist.
TEST(RoadSchema, UpgradeKeepsEveryRowAndAddsWhatSavingNeeds)
{
    QTemporaryDir dir;
    const QString before = dir.path() + QStringLiteral("/before");
    const QString after = dir.path() + QStringLiteral("/after");
    copySchema(before, RoadFiles);
    copySchema(after, {});
    // Declared after dir and before the connections, so destruction runs in the safe order:
    // connection first, then the place with its database, then the temporary folder.
    const OldPlace place(dir.path());
    {
        // This connection is gone at the end of the block, before the upgrade opens the same
        // place. The inserts may name only columns the older schema has; one that arrives with the
        // left-out files would make them fail here.
        auto db = place.openBefore(before);
        for (
            const char *sql :
            {"INSERT INTO STATION..tbNurseCommunicationFile (ReferenceNum, idnum, HospNum, ItemID, "
             "Revenueid, "
             "RecordStatus, Quantity, RequestDate) VALUES ('R1', '100001', 'H1', 'XR001', 'XR', '', 1, "
             "'2026-11-30')",
             "INSERT INTO STATION..tbNurseLogbook (ReferenceNum, Idnum, ItemID) VALUES ('R1', '100001', "
             "'XR001')",
             "INSERT INTO INVENTORY..tbinvmaster (ItemID, ItemName, SellingPrice) VALUES ('100201', "
             "'Contrast', 850)",
             "INSERT INTO BUILD_FILE..tbCoXrayExam (XrayExamID, Description, RateN) VALUES ('XR001', 'Chest "
             "PA', 910)",
             "INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, Description, RateA) VALUES "
             "('XR', 'XR001', 'Chest PA', 350)",
             "INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form, RefNumSuffix, "
             "RequestTableName) "
             "VALUES ('XR', 2, 'XRAY', 'X', 'tbXRRequest')",
             "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('H1', 'Cruz', 'Ana')",
             "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID) VALUES ('100001', 'H1', '201')",
             "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, Merovin) VALUES ('000001OPD', 'H1', 1)",
             "INSERT INTO RADIOLOGY..tbRISPatientEmailAddresses (HospNum, EmailAddress, SortOrder) VALUES "
             "('H1', 'ana@mail.example', 0)",
             "INSERT INTO RADIOLOGY..tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES ('H1', 'XR', "
             "'RF-7')",
             "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, "
             "Amount) "
             "VALUES ('9000001', 'XR', 'C1X', 'H1', '100001', 'XR001', 350)"})
            db->Execute(QString::fromLatin1(sql));
    }
    auto db = place.openAfter(after);
    auto text = [&db](const QString &sql) { return procstest::allText(db->Execute(sql)); };
    // The insert gave no RequestNum, Stat or isportable. ISNULL turns the missing number into the
    // empty cell between the bars, and the other two read back as N and False.
    EXPECT_EQ(
        text(QStringLiteral("SELECT ReferenceNum, ItemID, ISNULL(RequestNum, ''), Stat, isportable FROM "
                            "STATION..tbNurseCommunicationFile")),
        QStringLiteral("R1|XR001||N|False"));
    EXPECT_EQ(text(QStringLiteral("SELECT ReferenceNum, RecordStatus FROM STATION..tbNurseLogbook")),
              QStringLiteral("R1|"));
    // Naming SellingPriceIn is itself a check, since the query fails if the column is absent. The
    // 0 stands for a price never given, while 850 is the one stored before the upgrade. The two
    // rate checks below work the same way with RateO.
    EXPECT_EQ(text(QStringLiteral(
                  "SELECT ItemName, SellingPrice, ISNULL(SellingPriceIn, 0) FROM INVENTORY..tbinvmaster")),
              QStringLiteral("Contrast|850|0"));
    EXPECT_EQ(text(QStringLiteral("SELECT RateN, ISNULL(RateO, 0) FROM BUILD_FILE..tbCoXrayExam")),
              QStringLiteral("910|0"));
    EXPECT_EQ(text(QStringLiteral("SELECT RateA, ISNULL(RateO, 0) FROM RADIOLOGY..tbBillExamListing")),
              QStringLiteral("350|0"));
    // Merovin was inserted as 1 and must still read True after the upgrade.
    EXPECT_EQ(
        text(QStringLiteral("SELECT Merovin, ISNULL(BusinessClass, '') FROM PATIENT_DATA..tbOutPatient")),
        QStringLiteral("True|"));
    // The admission's insert did not name Merovin, so False is what an older row shows without
    // ever being given a value.
    EXPECT_EQ(text(QStringLiteral("SELECT Merovin FROM PATIENT_DATA..tbPatient")), QStringLiteral("False"));
    EXPECT_EQ(text(QStringLiteral(
                  "SELECT EmailAddress, ISNULL(RefNum, '') FROM RADIOLOGY..tbRISPatientEmailAddresses")),
              QStringLiteral("ana@mail.example|"));
    EXPECT_EQ(
        text(QStringLiteral("SELECT FileNum, ISNULL(ControlNum, 0) FROM RADIOLOGY..tbRadioFileNumbers")),
        QStringLiteral("RF-7|0"));
    // The new tables are there, empty.
    for (const char *table :
         {"RADIOLOGY..tbRadioSchedule", "RADIOLOGY..tbRadioClearance", "RADIOLOGY..tbBuildSupplies",
          "RADIOLOGY..tbRadioMarkUpOptions", "RADIOLOGY..tbRadioRequestDetails",
          "PATIENT_DATA..tbPatientHistory", "BILLING..tbAssessmentNum", "BILLING..tbCashAssessment",
          "BILLING..tbBillDailyBill", "BILLING..tbBillOPDailyOut", "BILLING..tbCashCommunication",
          "BILLING..tbParsCompany"})
        EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))),
                  QStringLiteral("0"))
            << table;
    // The older ward request comes to a request window, and a save works.
    EXPECT_EQ(
        db->Execute(QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '100001','0','XR',''"))
            .Text(0),
        QStringLiteral("XR"));
    // Quoted by hand because RoadFixture::call is a protected member, and this plain TEST does not
    // derive from the fixture. The values fit the rows above: admission 100001, patient H1, exam
    // XR001.
    QStringList quoted;
    for (const QString &v : procstest::inChargeValues())
        quoted << platform::SqlLiteral(v);
    db->Execute(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge ") + quoted.join(QLatin1Char(',')));
    // The new request sorts before the old one because the numbers compare as text, where 1 comes
    // before 9. The old row's insert had no LastName, hence the empty cell at the end.
    EXPECT_EQ(
        text(QStringLiteral("SELECT RequestNum, LastName FROM RADIOLOGY..tbXRRequest ORDER BY RequestNum")),
        QStringLiteral("10000001|Cruz;9000001|"));
    // 385 is the amount passed in the call. The exam's stored RateA is 350, so a bill priced again
    // from the listing would show up here.
    EXPECT_EQ(text(QStringLiteral("SELECT RefNum, Amount FROM BILLING..tbBillDailyBill")),
              QStringLiteral("C100X|385"));
}

} // namespace
