// What a request charges besides its exams, as the clerk sees it and as it
// is stored, in both windows on the demo department: the STAT mark of the
// reader's and professional-fee doctors' rows follows the line's type, which
// follows the STAT box; the supplies the exams use are listed in the supplies
// grid and exactly those reach the stock cards; the net amount at the site
// that keeps it from the clerk.
#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"
#include "requests/openers.h"
#include "requests/supplies.h"

#include "common/request_grid.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/vb/vb.h"

#include "support/request_window_suite.h"
#include "support/ui.h"

#include <gtest/gtest.h>

using common::Prog;
using namespace requests;

namespace {

class RequestCharges : public RequestWindowSuite {
protected:
    // Each row's fields joined by blanks.
    static QStringList rows(const QString &sql)
    {
        QStringList out;
        for (platform::Recordset rs = common::Open(sql); !rs.Eof(); rs.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.FieldCount(); ++i)
                fields << rs.Text(i).trimmed();
            out << fields.join(QLatin1Char(' '));
        }
        return out;
    }

    // Patients of the demo whose stay has no request yet, of the ward or of
    // the department: what the tests save is all there is of them. An
    // admission is current, in a room of a known class and cleared for
    // X-ray.
    static QStringList freshAdmissions(int count)
    {
        return rows(
            QStringLiteral(
                "SELECT TOP %1 p.IDNum FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbPatient2 f "
                "ON f.IDNum = p.IDNum JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID WHERE "
                "p.DcrDate IS NULL AND f.OkeyXRay = 1 AND LEN(r.RoomClassID) = 1 AND p.IDNum NOT IN "
                "(SELECT IDNum FROM STATION..tbNurseCommunicationFile) AND p.IDNum NOT IN (SELECT "
                "IdNum FROM RADIOLOGY..tbRadiologyRequests) ORDER BY p.IDNum")
                .arg(count));
    }
    static QStringList freshRegistrations(int count)
    {
        return rows(
            QStringLiteral("SELECT TOP %1 IDNum FROM PATIENT_DATA..tbOutPatient WHERE ERNum IS NULL AND "
                           "IDNum NOT IN (SELECT IDNum FROM STATION..tbNurseCommunicationFile) AND IDNum "
                           "NOT IN (SELECT IdNum FROM RADIOLOGY..tbRadiologyRequests) ORDER BY IDNum")
                .arg(count));
    }

    // The slip of the exam's request of the stay (the one request of it).
    static QString slipOf(const QString &stay, const QString &item)
    {
        const QStringList slips =
            rows(QStringLiteral("SELECT RefNum FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '%1' AND "
                                "ItemID = '%2'")
                     .arg(stay, item));
        return slips.size() == 1 ? slips.first() : QString();
    }
    // The doctors' rows saved under the slip, "doctor isStat type" each.
    static QStringList feeRows(const QString &slip)
    {
        return rows(QStringLiteral("SELECT q.ItemID, q.isStat, ISNULL(d.StatType, '') "
                                   "FROM RADIOLOGY..tbRadiologyRequests q LEFT JOIN "
                                   "RADIOLOGY..tbRadioRequestDetails d ON d.RequestNum = q.RequestNum "
                                   "WHERE q.RefNum = '%1' AND q.RevenueID = 'MD' ORDER BY q.ItemID")
                        .arg(slip));
    }
    // The stock-card rows posted under the slip, "department quantity
    // location" each.
    static QStringList stockCards(const QString &slip)
    {
        return rows(QStringLiteral("SELECT ItemID, CAST(Quantity AS INTEGER), LocationID "
                                   "FROM INVENTORY..tbInvStockCard WHERE Reference = '%1' "
                                   "ORDER BY ItemID, Quantity")
                        .arg(slip));
    }
    // The supplies grid's shown rows, "code description quantity exam-row"
    // each ("" for an emptied row).
    static QStringList suppliesShown(frmRequestWindow &w)
    {
        namespace s = supply_columns;
        QStringList shown;
        for (int r = 1; r < w.grdSupplies->Rows(); ++r) {
            const QString code = w.grdSupplies->TextMatrix(r, s::Code);
            shown << (code.isEmpty() ? QString()
                                     : QStringList{code, w.grdSupplies->TextMatrix(r, s::Description),
                                                   w.grdSupplies->TextMatrix(r, s::Quantity),
                                                   w.grdSupplies->TextMatrix(r, s::ExamRow)}
                                           .join(QLatin1Char('|')));
        }
        return shown;
    }
};

// ---- the STAT mark of the fee rows ----------------------------------------------------

// The reader's and PF doctors' rows of an X-ray line are saved with the
// line's type: routine unless the line is STAT when it is saved, whatever was
// ticked before.
TEST_F(RequestCharges, TheDoctorsRowsOfAnInPatientLineAreStatOnlyWhileTheBoxIs)
{
    struct Case {
        const char *name;
        int clicks; // of the STAT box
        QString typeShown, examStat, fees;
    };
    const Case cases[] = {
        {"never ticked", 0, "", "0", "D001 0 0|D002 0 0"},
        {"ticked then unticked", 2, "Routine", "0", "D001 0 0|D002 0 0"},
        {"ticked", 1, "* 0.5", "1", "D001 1 * 0.5|D002 1 * 0.5"},
    };
    const QStringList admissions = freshAdmissions(3);
    ASSERT_EQ(admissions.size(), 3);
    for (int n = 0; n < 3; ++n) {
        const Case &k = cases[n];
        const QString admission = admissions[n];
        SCOPED_TRACE(k.name);
        openAdmission(admission, [&](frmInPatient &w) {
            const common::GridColumns &c = common::InPatientColumns();
            requestingDoctor(w, "D004");
            ui::Type(w.txtReason, "fall from bed");
            typeExam(w, c, 1, "XR002");
            typeCell(w, 1, c.reader, "D001");
            typeCell(w, 1, c.pf, "D002");
            ASSERT_GT(platform::vb::Val(w.grdTable->TextMatrix(1, c.readerFee)), 0);
            ASSERT_GT(platform::vb::Val(w.grdTable->TextMatrix(1, c.pfFee)), 0);
            const QString price = w.grdTable->TextMatrix(1, c.price);
            ASSERT_TRUE(w.chkStat->isEnabled());
            for (int i = 0; i < k.clicks; ++i) {
                ui::Click(w.chkStat.get());
                if (i == 0) {
                    EXPECT_EQ(w.grdTable->TextMatrix(1, c.type), "* 0.5");
                    EXPECT_EQ(platform::vb::Val(w.grdTable->TextMatrix(1, c.amount)),
                              platform::vb::Val(price) * 1.5);
                }
            }
            EXPECT_EQ(w.grdTable->TextMatrix(1, c.type), k.typeShown);
            ui::Click(w.cmdSave);
        });
        EXPECT_FALSE(frmInPatient::Default().IsLoaded());
        EXPECT_EQ(dialogs.Pending(), 0u);
        const QString slip = slipOf(admission, "XR002");
        ASSERT_FALSE(slip.isEmpty());
        EXPECT_EQ(scalar(QStringLiteral("SELECT isStat FROM RADIOLOGY..tbRadiologyRequests WHERE RefNum = "
                                        "'%1' AND ItemID = 'XR002'")
                             .arg(slip)),
                  k.examStat);
        EXPECT_EQ(feeRows(slip).join('|'), k.fees);
    }
}

// The out-patient window never writes the STAT rate into a line's type: a
// line whose type was never chosen is routine, and the box makes it "Stat"
// while it is ticked.
TEST_F(RequestCharges, TheDoctorsRowsOfAnOutPatientLineFollowTheStatBox)
{
    struct Case {
        const char *name;
        int clicks;
        QString typeShown, fees;
    };
    const Case cases[] = {
        {"type never chosen", 0, "", "D001 0 0|D002 0 0"},
        {"ticked then unticked", 2, "Routine", "D001 0 0|D002 0 0"},
        {"ticked", 1, "Stat", "D001 1 Stat|D002 1 Stat"},
    };
    const QStringList registrations = freshRegistrations(3);
    ASSERT_EQ(registrations.size(), 3);
    for (int n = 0; n < 3; ++n) {
        const Case &k = cases[n];
        const QString registration = registrations[n];
        SCOPED_TRACE(k.name);
        openVisit(registration, [&](frmOutPatient &w) {
            const common::GridColumns &c = common::OutPatientColumns();
            requestingDoctor(w, "D004");
            ui::Type(w.txtReason, "cough");
            typeExam(w, c, 1, "XR002");
            typeCell(w, 1, c.reader, "D001");
            typeCell(w, 1, c.pf, "D002");
            ASSERT_GT(platform::vb::Val(w.grdTable->TextMatrix(1, c.readerFee)), 0);
            ASSERT_GT(platform::vb::Val(w.grdTable->TextMatrix(1, c.pfFee)), 0);
            for (int i = 0; i < k.clicks; ++i)
                ui::Click(w.chkStat.get());
            EXPECT_EQ(w.grdTable->TextMatrix(1, c.type), k.typeShown);
            ui::Click(w.cmdSave);
        });
        EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
        EXPECT_EQ(dialogs.Pending(), 0u);
        const QString slip = slipOf(registration, "XR002");
        ASSERT_FALSE(slip.isEmpty());
        EXPECT_EQ(feeRows(slip).join('|'), k.fees);
    }
}

// ---- the net amount --------------------------------------------------------------------

TEST_F(RequestCharges, TheNetAmountGoesOnceItShowsOneAtTheSiteThatKeepsItFromTheClerk)
{
    const QStringList registrations = freshRegistrations(1);
    ASSERT_EQ(registrations.size(), 1);
    for (const char *site : {"VETRO", "ROX"}) {
        SCOPED_TRACE(site);
        Prog.ClientCode = site;
        openVisit(registrations.first(), [&](frmOutPatient &w) {
            const common::GridColumns &c = common::OutPatientColumns();
            requestingDoctor(w, "D004");
            typeExam(w, c, 1, "XR002");
            EXPECT_FALSE(w.txtNetAmount->Text().isEmpty());
            EXPECT_EQ(w.txtNetAmount->isVisibleTo(&w), QLatin1String(site) != QLatin1String("VETRO"));
            dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
            ui::Click(w.cmdClose);
        });
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
}

// ---- supplies --------------------------------------------------------------------------

// CT posts films and supplies to the stock card as exams are entered: a
// finished contrast CT line lists its built-in supplies, the button shows
// them, and Save posts exactly those, once, however often the line was left.
TEST_F(RequestCharges, TheOutPatientSuppliesGridShowsWhatSavePostsToTheStockCards)
{
    enterSection("CT");
    ASSERT_TRUE(Prog.SetupFilmStockCard);
    const QStringList registrations = freshRegistrations(1);
    ASSERT_EQ(registrations.size(), 1);
    const QString registration = registrations.first();
    openVisit(registration, [&](frmOutPatient &w) {
        const common::GridColumns &c = common::OutPatientColumns();
        ASSERT_TRUE(w.cmdSupplies->isVisibleTo(&w));
        EXPECT_EQ(w.cmdSupplies->Caption(), "Supplies");
        EXPECT_FALSE(w.fraSupplies->isVisibleTo(&w));
        ASSERT_EQ(w.grdSupplies->Cols(), 9);
        EXPECT_EQ(w.grdSupplies->Rows(), 1);
        const QStringList headings = {"",         "Revenue ID",     "Code",      "Description", "Quantity",
                                      "Location", "Inventory Code", "Exam Code", "Exam Row"};
        for (int col = 1; col < 9; ++col)
            EXPECT_EQ(w.grdSupplies->TextMatrix(0, col), headings[col]) << col;
        for (int col : {supply_columns::Location, supply_columns::InventoryCode, supply_columns::ExamCode})
            EXPECT_EQ(w.grdSupplies->ColWidth(col), 0) << col;

        requestingDoctor(w, "D004");
        ui::Type(w.txtReason, "headache");
        typeExam(w, c, 1, "CT002");
        enterToNextLine(w, c);
        const QString contrast =
            scalar("SELECT ItemName FROM INVENTORY..tbinvmaster WHERE ItemID = '100201'").trimmed();
        const QString syringe =
            scalar("SELECT ItemName FROM INVENTORY..tbinvmaster WHERE ItemID = '100203'").trimmed();
        ASSERT_FALSE(contrast.isEmpty());
        const QStringList listed = {"100201|" + contrast + "|1|1", "100203|" + syringe + "|2|1"};
        EXPECT_EQ(suppliesShown(w), listed);

        ui::Click(w.cmdSupplies);
        EXPECT_TRUE(w.fraSupplies->isVisibleTo(&w));
        ui::Click(w.cmdSupplies);
        EXPECT_FALSE(w.fraSupplies->isVisibleTo(&w));

        // Back on the line and on again: its supplies are taken anew after
        // the rows emptied, not added twice.
        ui::ClickCell(w.grdTable, 1, c.quantity);
        enterToNextLine(w, c);
        EXPECT_EQ(suppliesShown(w), (QStringList{"", ""} + listed));
        ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);
    const QString slip = slipOf(registration, "CT002");
    ASSERT_FALSE(slip.isEmpty());
    // Each supply posted under its department, with its quantity and stock
    // location.
    EXPECT_EQ(stockCards(slip), (QStringList{"CX 2 117", "CY 1 22"}));
}

// A ward's request brings its exams' supplies along at loading.
TEST_F(RequestCharges, AWardRequestsSuppliesAreListedAndPostedWhenItIsSaved)
{
    const QString item = wardItem("NR8001");
    ASSERT_EQ(item, "XR002");
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        ASSERT_EQ(w.grdTable->TextMatrix(1, common::InPatientColumns().code), item);
        const QString film = scalar("SELECT ItemName FROM INVENTORY..tbinvmaster WHERE ItemID = '100204'");
        EXPECT_EQ(suppliesShown(w), QStringList{"100204|" + film.trimmed() + "|2|1"});
        ui::Click(w.cmdSave);
    });
    OpenInPatientForWardRequest({"100009", item, "Nurse", ""});
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);
    const QString slip = slipOf("100009", item);
    ASSERT_FALSE(slip.isEmpty());
    EXPECT_EQ(stockCards(slip), QStringList{"CX 2 117"});
}

} // namespace
