// The package and prepaid lists as the main window's "Package Charges" and
// "Prepaid Requests" open them on the demo department: the section's items
// whose request form is not printed, "Recognized" stamping every line of
// the slip and printing its form, and the sections switched by their
// buttons.
#include "unit_small_fixture.h"

#include "common/messages.h"
#include "common/state.h"
#include "unitrequests/frmrequestformpackage.h"

#include "common/session.h"
#include "platform/services/services.h"

#include "support/report_text.h"
#include "support/saving_rows.h"

#include <QTemporaryDir>

namespace {

class PendingListTest : public UnitSmallTest {
protected:
    // The grid's rows (from 1) as "slip item status".
    static QStringList rows(frmRequestFormPackage &w)
    {
        QStringList out;
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            out << QStringLiteral("%1 %2 %3")
                       .arg(w.grdRequest->TextMatrix(r, 8), w.grdRequest->TextMatrix(r, 6),
                            w.grdRequest->TextMatrix(r, 9))
                       .trimmed();
        return out;
    }
    static int rowOf(frmRequestFormPackage &w, const QString &slip, const QString &item)
    {
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->TextMatrix(r, 8) == slip && w.grdRequest->TextMatrix(r, 6) == item) return r;
        return 0;
    }
    static void choose(frmRequestFormPackage &w, const QString &section)
    {
        for (int i = 1; i <= frmRequestFormPackage::LastDepartment; ++i)
            if (w.optDepartment(i)->Visible() && w.optDepartment(i)->Caption() == section) {
                ui::Click(w.optDepartment(i));
                return;
            }
        ADD_FAILURE() << "no button " << section.toStdString();
    }
    // Opens the list by the main window's command and acts as its user.
    void open(platform::CommandButton *command, const std::function<void(frmRequestFormPackage &)> &user)
    {
        bool shown = false;
        dialogs.OnShow<frmRequestFormPackage>([&](frmRequestFormPackage &w) {
            shown = true;
            user(w);
            if (w.IsLoaded()) ui::Click(w.cmdClose);
        });
        command->SetVisible(true); // the package poll shows it when there are any
        ui::Click(command);
        EXPECT_TRUE(shown);
    }
    QString remarks()
    {
        return scalar(
            "SELECT TOP 1 Remarks FROM RADIOLOGY..tbRadiology_Userlogin WHERE EmployeeID = '1001' AND "
            "LogoutDate IS NULL ORDER BY logsequence DESC");
    }
};

TEST_F(PendingListTest, PackageChargesListsTheSectionsUnprintedPackageItemsAndRecognizesASlip)
{
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    ASSERT_EQ(common::Prog.CurrentRevenueID, "CT"); // the administrator's first section
    reporttext::ShownReport form;
    reporttext::ReadReports(dialogs, form);
    open(main.cmdPackage, [&](frmRequestFormPackage &w) {
        EXPECT_EQ(w.Caption(), " Package Pending Requests");
        EXPECT_EQ(w.Label6->Caption(), " Package Pending Requests");
        EXPECT_EQ(common::Prog.FromNurseRequest, "1");
        // The section buttons: the current one chosen, which listed it.
        ASSERT_TRUE(w.optDepartment(1)->Visible());
        EXPECT_EQ(w.optDepartment(1)->Caption(), "CT");
        EXPECT_TRUE(w.optDepartment(1)->Value());
        EXPECT_EQ(rows(w), QStringList{"PKG5006 CT001 Pending"});

        // Another section by its button: its list, its name in the caption.
        // Printed (PKG5003) and ordinary ward items (NR5005) are not listed.
        choose(w, "XR");
        EXPECT_EQ(common::Prog.CurrentRevenueID, "XR");
        EXPECT_EQ(w.Caption(), "X-Ray  Package Pending Requests");
        EXPECT_EQ(rows(w),
                  (QStringList{"PKG5001 XR001 Pending", "PKG5001 XR004 Pending", "PKG5002 XR002 Processed"}));
        const int chest = rowOf(w, "PKG5001", "XR001");
        EXPECT_EQ(w.grdRequest->TextMatrix(chest, 1), "H000101");
        EXPECT_EQ(w.grdRequest->TextMatrix(chest, 2), "100021");
        EXPECT_EQ(w.grdRequest->TextMatrix(chest, 7), "(Executive Check-up) -Chest PA");
        EXPECT_FALSE(w.grdRequest->TextMatrix(chest, 3).isEmpty()); // the patient master's name
        EXPECT_TRUE(w.cmdAccept->Enabled());

        // "Recognized" stamps the slip's every line printed and prints its form.
        ui::ClickCell(w.grdRequest, rowOf(w, "PKG5001", "XR004"), 2);
        ui::Click(w.cmdAccept);
        EXPECT_EQ(form.caption, "Radiology Request Form");
        ASSERT_EQ(form.parameters.size(), 8);
        EXPECT_EQ(form.parameters[0], "PKG5001");
        EXPECT_EQ(form.parameters[1], "XR");
        EXPECT_EQ(form.parameters[6], "H000101");
        EXPECT_EQ(rows(w), QStringList{"PKG5002 XR002 Processed"});
    });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM STATION..tbNurseLogbook WHERE ReferenceNum = 'PKG5001' AND "
                     "RequestPrintDate IS NOT NULL AND RequestPrintedBy = '1001'"),
              "2");
    for (const char *other : {"PKG5004", "PKG5006"})
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogbook WHERE ReferenceNum = '%1' "
                                  "AND RequestPrintDate IS NULL")
                       .arg(QLatin1String(other))),
            "1");
    const QString log = remarks();
    EXPECT_TRUE(log.contains("Open Pending Request Form; ")) << log.toStdString();
    EXPECT_TRUE(log.contains("Click Reognized the Prepaid Request; "));
    // Closed by its button: the exit is noted by the button and by the unload.
    EXPECT_EQ(log.count("Exit Pending Request Form; "), 2);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(PendingListTest, PrepaidRequestsPrintAFormWithoutMarkingAndRecognizeOneSlip)
{
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    reporttext::ShownReport form;
    reporttext::ReadReports(dialogs, form);
    open(main.cmdPrepaid, [&](frmRequestFormPackage &w) {
        EXPECT_EQ(w.Caption(), " Industrial/Package Pending Requests");
        EXPECT_EQ(rows(w), QStringList{"PP7004 CT001 Pending"});
        choose(w, "XR");
        // PP7003 was recognized before.
        EXPECT_EQ(rows(w),
                  (QStringList{"PP7001 XR001 Pending", "PP7001 XR004 Pending", "PP7002 XR002 Pending"}));
        EXPECT_EQ(w.grdRequest->TextMatrix(1, 1), "H000111");

        ui::ClickCell(w.grdRequest, rowOf(w, "PP7002", "XR002"), 2);
        ui::Click(w.cmdPrint);
        EXPECT_EQ(form.caption, "Radiology Request Form");
        EXPECT_EQ(form.parameters.value(0), "PP7002");
        EXPECT_EQ(form.parameters.value(6), "H000112");
        EXPECT_EQ(rows(w).size(), 3); // printing marks nothing

        ui::ClickCell(w.grdRequest, rowOf(w, "PP7002", "XR002"), 2);
        ui::Click(w.cmdAccept);
        EXPECT_EQ(rows(w), (QStringList{"PP7001 XR001 Pending", "PP7001 XR004 Pending"}));
    });
    EXPECT_EQ(scalar("SELECT PrintStatus FROM PREPAID..tbPrepaidCharges WHERE ChargeSlip = 'PP7002'"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PREPAID..tbPrepaidCharges WHERE PrintStatus = 0"),
              "3"); // CT's too
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(PendingListTest, WithoutUnifiedSectionsTheCurrentSectionIsListedWithoutButtons)
{
    exec("UPDATE RADIOLOGY..tbRadioSetup SET UnifiedSections = '0'");
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    ASSERT_FALSE(common::Prog.SetupUnifiedSections);
    open(main.cmdPackage, [&](frmRequestFormPackage &w) {
        EXPECT_FALSE(w.optDepartment(1)->Visible());
        EXPECT_EQ(rows(w), QStringList{"PKG5006 CT001 Pending"});
        EXPECT_TRUE(w.cmdPrint->Enabled());
    });
}

TEST_F(PendingListTest, AnEmptyListDisablesItsCommandsAndAnEmptySlipDoesNothing)
{
    exec("UPDATE PREPAID..tbPrepaidCharges SET PrintStatus = 1 WHERE RevenueID = 'CT'");
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    open(main.cmdPrepaid, [&](frmRequestFormPackage &w) {
        EXPECT_EQ(w.grdRequest->Rows(), 2);
        EXPECT_EQ(w.grdRequest->TextMatrix(1, 8), "");
        EXPECT_FALSE(w.cmdAccept->Enabled());
        EXPECT_FALSE(w.cmdPrint->Enabled());
        // Called anyway, on the empty row: no statement, no form, no reload.
        w.cmdAccept_Click();
        w.cmdPrint_Click();
    });
    EXPECT_TRUE(dialogs.ShownModal().filter("frmReport").isEmpty());
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(PendingListTest, AFailedRecognizeIsShownAndListsAgainWithoutPrinting)
{
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    open(main.cmdPrepaid, [&](frmRequestFormPackage &w) {
        ASSERT_EQ(rows(w), QStringList{"PP7004 CT001 Pending"});
        ui::ClickCell(w.grdRequest, 1, 2);
        rows::FailAtStatement failing(common::Db(), "Update Prepaid..tbPrepaidCharges");
        dialogs.Answer("Failed to recognize. ");
        ui::Click(w.cmdAccept);
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Critical);
        EXPECT_EQ(dialogs.Messages().back().title, common::ProgramTitle);
        // Listed again all the same.
        EXPECT_EQ(failing.texts.filter("spRadio_SearchPrepaidRequest").size(), 1);
        EXPECT_EQ(rows(w), QStringList{"PP7004 CT001 Pending"});
    });
    EXPECT_TRUE(dialogs.ShownModal().filter("frmReport").isEmpty());
    EXPECT_EQ(scalar("SELECT PrintStatus FROM PREPAID..tbPrepaidCharges WHERE ChargeSlip = 'PP7004'"), "0");
    EXPECT_FALSE(remarks().contains("Click Reognized the Prepaid Request; "));
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(PendingListTest, AMissingRequestFormIsReportedAndNoViewerOpens)
{
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    QTemporaryDir elsewhere; // a program folder without the report files
    platform::SetProgramFolder(elsewhere.path());
    common::Prog.RisSetting23 = true; // the photo subreport is not asked of a form that did not open
    common::Prog.ClientCode = "ROX";
    open(main.cmdPackage, [&](frmRequestFormPackage &w) {
        ASSERT_EQ(rows(w), QStringList{"PKG5006 CT001 Pending"});
        ui::ClickCell(w.grdRequest, 1, 2);
        dialogs.Answer("RadioConsultationCharged.rpt not exists. Please contact IT Department.");
        ui::Click(w.cmdPrint);
    });
    EXPECT_TRUE(dialogs.ShownModal().filter("frmReport").isEmpty());
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
