// The two roles the README tells a department to make, made as it says
// (its own SQL, run with psql): the owner makes the schema and the demo
// department; the workstations' role, with rights on the rows only, logs in
// through the dialog, saves and prints a request in the window and reads a
// report, and can change no table nor the self-update's lines; a workstation
// of a release newer than the database, under that role, is refused naming
// the owner, and changes nothing.

#include "components/currentuser.h"
#include "components/logindialog.h"
#include "components/registry.h"
#include "platform/forms/forms.h"
#include "platform/report/report.h"
#include "platform/vb/vb.h"
#include "reports/frmreport.h"
#include "requests/frmoutpatient.h"
#include "server/connection/pg_connection.h"
#include "server/pg/link.h"
#include "server/pg/schema.h"
#include "support/pg_test.h"
#include "support/report_text.h"
#include "support/request_window_suite.h"
#include "support/ui.h"

#include <QCoreApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <optional>

using common::Prog;

namespace {

using platform::DbError;
using server::pg::Link;
using server::pg::Settings;

// The README's SQL block that begins with `firstLine`.
QString readmeBlock(const QString &firstLine)
{
    QFile file(QStringLiteral(RAD_SOURCE_DIR "/README.md"));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("README.md cannot be read");
    const QString text = QString::fromUtf8(file.readAll());
    const QString opening = QStringLiteral("```sql\n") + firstLine + QLatin1Char('\n');
    const qsizetype start = text.indexOf(opening);
    const qsizetype end = text.indexOf(QStringLiteral("\n```"), start + opening.size());
    if (start < 0 || end < 0)
        throw std::runtime_error(("README.md has no SQL block beginning " + firstLine).toStdString());
    return text.mid(start + 7, end - start - 7 + 1);
}

// The README's roles and database under names of the test's own: roles are
// the cluster's, shared by the tests running at once. Dropped when it goes,
// after the database.
class Roles {
public:
    explicit Roles(const QString &suffix)
        : owner(QStringLiteral("rad_owner_") + suffix), workstation(QStringLiteral("rad_ws_") + suffix)
    {
    }
    ~Roles()
    {
        try {
            Link admin(pgtest::clusterSettings());
            for (const QString &role : {workstation, owner})
                admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(server::pg::quotedIdentifier(role)));
        } catch (const std::exception &e) {
            ADD_FAILURE() << "The test's roles were not dropped: " << e.what();
        }
    }
    // The README's text with the test's names.
    QString named(QString sql, const QString &database) const
    {
        sql.replace(QStringLiteral("radiology_owner"), owner);
        sql.replace(QStringLiteral("radiology_workstation"), workstation);
        sql.replace(QRegularExpression(QStringLiteral("\\bDATABASE radiology\\b")),
                    QStringLiteral("DATABASE ") + server::pg::quotedIdentifier(database));
        return sql;
    }
    const QString owner, workstation;
};

// Runs `sql` with psql, as `user` on `database`, stopping at its first error.
void psql(const Settings &cluster, const QString &user, const QString &database, const QString &sql)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
             QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), cluster.host, QStringLiteral("-p"),
             QString::number(cluster.port), QStringLiteral("-U"), user, QStringLiteral("-d"), database});
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(
            ("psql as " + user + " failed: " + QString::fromUtf8(p.readAll())).toStdString());
}

// A department database made as the README says: the roles, the database
// the owner owns, the owner's schema and demo department, the workstations'
// grants.
struct DepartmentOfTwoRoles {
    DepartmentOfTwoRoles()
    {
        {
            Link admin(pgtest::clusterSettings());
            admin.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)")
                           .arg(server::pg::quotedIdentifier(place.name())));
        }
        psql(place.settings(), QStringLiteral("postgres"), QStringLiteral("postgres"),
             roles.named(readmeBlock(QStringLiteral("-- As a superuser of the server:")), place.name()));
        owner = place.settings();
        owner.user = roles.owner;
        // The department's zone set as the README tells (risql --department
        // --time-zone): the test's own, so that its working morning is the
        // server's whatever zone the test runs in.
        server::pg::createDepartment(owner, true, {}, QString::fromUtf8(QTimeZone::systemTimeZoneId()));
        psql(place.settings(), roles.owner, place.name(),
             roles.named(readmeBlock(QStringLiteral(
                             "-- As radiology_owner, in the database radiology, after risql --department:")),
                         place.name()));
        workstation = place.settings();
        workstation.user = roles.workstation;
    }

    Roles roles{QString::number(QCoreApplication::applicationPid())};
    pgtest::Database place;
    Settings owner, workstation;
};

class WorkstationRole : public RequestWindowSuite {
protected:
    void SetUp() override
    {
        auto connection = std::make_shared<server::PgConnection>(made.workstation);
        connection->Open();
        department = connection;
        RequestWindowSuite::SetUp();
    }
    void TearDown() override
    {
        RequestWindowSuite::TearDown();
        department.reset();
        KESTRA_User::clsCurrentUser::SetConnectionFactory({});
    }

    // The error of a statement the workstation's role runs as it stands;
    // nothing when it ran.
    std::optional<QString> refusedToTheWorkstation(const QString &sql)
    {
        try {
            Link link(made.workstation);
            link.exec(sql);
        } catch (const DbError &e) {
            return e.Description();
        }
        return std::nullopt;
    }

    DepartmentOfTwoRoles made;
};

TEST_F(WorkstationRole, TheProgramWorksWholeUnderTheWorkstationsRoleWhichChangesNoTable)
{
    // The clerk logs in through the dialog, the program connecting as a
    // workstation does at its start.
    KESTRA_User::clsCurrentUser::SetConnectionFactory([settings = made.workstation] {
        auto c = std::make_shared<server::PgConnection>(settings, true);
        c->Open();
        return std::shared_ptr<platform::Connection>(c);
    });
    auto user = components::CreateObject<KESTRA_User::clsCurrentUser>();
    user->PasswordDeptCode = QStringLiteral("IMG");
    dialogs.OnShow<KESTRA_User::frmUserLogin>([&](KESTRA_User::frmUserLogin &w) {
        ui::Type(w.txtEmployeeCode, "2001");
        ui::Type(w.txtPassword, "clerk");
        ui::Click(w.cmdOK);
    });
    user->ShowMain();
    EXPECT_TRUE(user->Connected);

    // An out-patient's request saved and its charge slip printed.
    reports::frmReport::SetPrintAction([](platform::Report &report) { report.PrintOut(false); });
    dialogs.OnShow<reports::frmReport>([&](reports::frmReport &viewer) {
        ui::Click(viewer.cmdPrint);
        ui::Click(viewer.cmdClose);
    });
    QTemporaryDir out;
    const QString paper = out.filePath(QStringLiteral("slip.pdf"));
    platform::Report::SetPrinterFactory([&] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(paper);
        return printer;
    });
    const double price = rate("XR", "XR004", "A");
    openVisit("000001OPD", [&](frmOutPatient &w) {
        const common::GridColumns &c = common::OutPatientColumns();
        requestingDoctor(w, "D004");
        ui::Type(w.txtReason, "low back pain");
        typeExam(w, c, 1, "XR004");
        ui::Click(w.cmdPrint);
    });
    reports::frmReport::SetPrintAction(nullptr);
    EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);
    const QString where = " WHERE IdNum = '000001OPD' AND ItemID = 'XR004'";
    const QString slip = scalar("SELECT RefNum FROM RADIOLOGY..tbRadiologyRequests" + where);
    const QString request = scalar("SELECT RequestNum FROM RADIOLOGY..tbRadiologyRequests" + where);
    const QString day =
        scalar("SELECT CONVERT(varchar(10), TransDate, 101) FROM RADIOLOGY..tbRadiologyRequests" + where);
    ASSERT_FALSE(slip.isEmpty());
    EXPECT_EQ(platform::vb::Val(scalar("SELECT Amount FROM BILLING..tbBillOPDailyOut" + where)), price);
    const QString page = reporttext::PdfText(paper);
    for (const QString &shown :
         {QStringLiteral("CHARGE SLIP"), slip, platform::vb::Format(price, "#,##0.00")})
        EXPECT_TRUE(page.contains(shown, Qt::CaseInsensitive)) << shown.toStdString() << " not in\n"
                                                               << page.toStdString();

    // The logbook of the X-ray section lists the day's requests, the new one
    // among them.
    platform::ReportEngine engine(department.get());
    auto report = engine.OpenReport(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/LogbookReport.rpt"));
    const QVariantList values{day, day, QStringLiteral("XR"), QString(), QString()};
    for (int p = 0; p < values.size(); ++p)
        report->ParameterFields(p + 1).SetCurrentValue(values[p]);
    const QString text = reporttext::ReportText(*report);
    EXPECT_TRUE(text.contains(request)) << request.toStdString() << " not in\n" << text.toStdString();

    // Rows only: no table made, changed or dropped, no self-update line
    // written; the lines are read.
    for (const char *ddl :
         {"CREATE TABLE \"RADIOLOGY\".rad_role_check (x int)",
          "ALTER TABLE \"RADIOLOGY\".tbxrrequest ADD COLUMN rad_role_check int",
          "DROP TABLE \"BILLING\".tbbilldailybill",
          "INSERT INTO \"RADIOLOGY\".tblbatchlinecodes (linenumber, linecode) VALUES (9, 'x')",
          "UPDATE \"RADIOLOGY\".tblbatchlinecodes SET linecode = 'x'"}) {
        SCOPED_TRACE(ddl);
        const std::optional<QString> refused = refusedToTheWorkstation(QString::fromLatin1(ddl));
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(refused->contains(QLatin1String("must be owner")) ||
                    refused->contains(QLatin1String("permission denied")))
            << refused->toStdString();
    }
    EXPECT_FALSE(refusedToTheWorkstation(QStringLiteral("SELECT * FROM \"RADIOLOGY\".tblbatchlinecodes")));
}

TEST(WorkstationRoleUpgrade, AnUpgradeStartedUnderTheWorkstationsRoleIsRefusedNamingTheOwner)
{
    const DepartmentOfTwoRoles made;
    const Settings &owner = made.owner, &workstation = made.workstation;
    const Roles &roles = made.roles;
    // The database as an older release left it: its functions not this
    // release's.
    Link link(owner);
    link.exec(QStringLiteral("UPDATE rad.rad_server SET value = 'an older release' WHERE name = 'program "
                             "functions'"));
    const auto recorded = [&] {
        return link.exec(QStringLiteral("SELECT value FROM rad.rad_server WHERE name = 'program functions'"))
            .rows.at(0)
            .at(0)
            .toString();
    };

    server::PgConnection starting(workstation, true);
    QString refusal;
    try {
        starting.Open();
    } catch (const DbError &e) {
        refusal = e.Description();
    }
    EXPECT_TRUE(
        refusal.contains(QStringLiteral("only the role that owns the schema, %1, may do").arg(roles.owner)))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("risql --department --user %1").arg(roles.owner)))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(roles.workstation)) << refusal.toStdString();
    EXPECT_EQ(recorded(), QStringLiteral("an older release"));

    // The owner upgrades it.
    server::pg::createDepartment(owner, false);
    EXPECT_NE(recorded(), QStringLiteral("an older release"));
    server::PgConnection after(workstation, true);
    EXPECT_NO_THROW(after.Open());
}

} // namespace
