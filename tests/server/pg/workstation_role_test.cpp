// The two roles docs/department-server.md tells a department to make, made as it says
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
#include "support/readme_department.h"
#include "support/report_text.h"
#include "support/request_window_suite.h"
#include "support/ui.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using common::Prog;

namespace {

using platform::DbError;
using server::pg::Link;
using server::pg::Settings;

using DepartmentOfTwoRoles = readmedept::Department;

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
    const readmedept::Roles &roles = made.roles;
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
