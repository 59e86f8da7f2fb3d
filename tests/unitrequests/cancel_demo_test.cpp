// The request cancellation on the demo department, as the administrator
// works it: the request picked in the cancellation pick list, handed over as
// the main window hands it, and the window's lines cancelled. Each test
// works on its own copy of the department.
#include "unitrequests/frmcancellation.h"

#include "common/institution.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "common/stockcard.h"
#include "lookups/clsrequestsearch.h"
#include "lookups/frmsearchrequest.h"
#include "platform/forms/keys.h"

#include "support/charge_calls.h"
#include "support/demo_department.h"
#include "support/program_fixture.h"

namespace {

using common::Prog;

class CancelDemo : public DemoDepartmentSuite<> {
protected:
    void SetUp() override
    {
        ResetProgram();
        copyDepartmentTo(copy.path());
        mine = std::make_shared<server::EmbeddedConnection>(copy.path());
        mine->Open();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(mine, QStringLiteral("1001")));
        Prog.CurrentEmployeeCode = QStringLiteral("1001");
        // The drug component's stock cards, as the start-up installs them.
        common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
        common::LoadHospitalInfo();
        common::LoadRisSettings();
        enterSection("XR");
    }
    void TearDown() override { ResetProgram(); }

    void enterSection(const QString &revenueId)
    {
        StoredProcs::SelectSection(revenueId);
        StoredProcs::LoadSectionSetup(revenueId);
        ASSERT_EQ(Prog.CurrentRevenueID, revenueId);
    }

    // The pick list's user finds the slip and ticks its requests; the
    // main window's hand-over follows.
    void pickAndOpen(const QString &slip, const QStringList &tick,
                     const std::function<void(frmCancellation &)> &clerk)
    {
        dialogs.OnShow<frmSearchRequest>([&](frmSearchRequest &w) {
            ui::Choose(w.cmbSearch, "ChargeSlip #");
            ui::Type(w.txtSearch, slip);
            ui::Press(w.txtSearch, platform::vbKeyReturn);
            for (const QString &request : tick)
                for (int r = 1; r < w.grdTable->Rows(); ++r)
                    if (w.grdTable->TextMatrix(r, frmSearchRequest::ColRequest) == request)
                        ui::ClickCell(w.grdTable, r, frmSearchRequest::ColSlip);
            ui::Click(w.cmdSelect);
        });
        dialogs.OnShow<frmCancellation>(clerk);
        lookups::clsRequestSearch search;
        search.RevenueID = Prog.CurrentRevenueID;
        search.CancelMode = true;
        ASSERT_TRUE(search.Validate(QString()));
        frmCancellation::OpenFor(search.RequestNum(), search.RefNum(), search.IdNum(),
                                 frmSearchRequest::Default().RequestNumbers);
    }

    QString scalar(const QString &sql)
    {
        platform::Recordset rs = mine->Execute(sql);
        return rs.Eof() ? QString() : rs.Text(0);
    }
    QString marks(const QString &slip, const QString &table = QStringLiteral("tbXRRequest"))
    {
        QStringList out;
        for (platform::Recordset rs =
                 mine->Execute(QStringLiteral("SELECT RequestNum, ISNULL(swfin, '') FROM "
                                              "RADIOLOGY..%1 WHERE RefNum = '%2' ORDER BY "
                                              "RequestNum")
                                   .arg(table, slip));
             !rs.Eof(); rs.MoveNext())
            out << rs.Text(0) + " " + rs.Text(1);
        return out.join(", ");
    }

    QTemporaryDir copy;
    std::shared_ptr<server::EmbeddedConnection> mine;
    ScriptedDialogs dialogs;
};

// Maricel Cruz's slip, every kind of line on it, cancelled as a whole.
TEST_F(CancelDemo, AnAdmissionsSlipWithEveryKindOfLine)
{
    ASSERT_TRUE(Prog.SetupCancelRequestBy);
    bool shown = false;
    pickAndOpen("C3101X", {"8310001"}, [&](frmCancellation &w) {
        shown = true;
        EXPECT_EQ(w.txtSname->Text(), "Cruz");
        EXPECT_EQ(w.txtAdmNo->Text(), "100015");
        EXPECT_EQ(w.ExamRowCount, 4);
        QStringList lines;
        for (int r = 1; r <= w.ExamRowCount; ++r)
            lines << w.grdExams->TextMatrix(r, frmCancellation::ColCode) + " " +
                         w.grdExams->TextMatrix(r, frmCancellation::ColRevenue) + " " +
                         w.grdExams->TextMatrix(r, frmCancellation::ColAmount) + " " +
                         w.grdExams->TextMatrix(r, frmCancellation::ColLocation);
        EXPECT_EQ(lines, (QStringList{"XR001 XR 385.00 ", "XR008 XR 450.00 ", "D004 MD 500.00 ",
                                      "100203 CX 60.00 117"}));
        EXPECT_EQ(w.SupplyRowCount, 3); // the chest's film, the abdomen's barium and syringe
        EXPECT_TRUE(w.cmdSave->Enabled());
        ui::Type(w.txtReason, "Requested for the wrong patient");
        dialogs.Answer("Record Successfully Cancelled.");
        ui::Click(w.cmdSave);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(marks("C3101X"), "8310001 C, 8310002 C, 8310003 C, 8310004 C");
    EXPECT_EQ(scalar("SELECT SUM(Amount) FROM BILLING..tbBillDailyBill WHERE RefNum = 'C3101X'"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioRevokeCharges WHERE RequestNum IN ('8310001', "
                     "'8310002') AND PatientKind = 'I' AND EmployeeID = '1001'"),
              "2");
    // The syringes charged as a line: 2 issued for 60.00, 2 reversed for
    // -60.00, none left out of stock.
    EXPECT_EQ(
        scalar("SELECT SUM(Amount) FROM INVENTORY..tbInvStockCard WHERE Reference = 'C3101X' AND ItemID = "
               "'100203'"),
        "0");
    EXPECT_EQ(
        scalar("SELECT SUM(Quantity) FROM INVENTORY..tbInvStockCard WHERE Reference = 'C3101X' AND ItemID = "
               "'100203'"),
        "0");
    // The exams' built-in supplies (the chest's film, the abdomen's barium
    // and syringe), issued 1 + 1 + 1 = 3 under the department's code when the
    // slip was charged: returned, 3 - 3 = 0 out of stock, and not issued a
    // second time.
    EXPECT_EQ(
        scalar("SELECT SUM(Quantity) FROM INVENTORY..tbInvStockCard WHERE Reference = 'C3101X' AND ItemID = "
               "'CX'"),
        "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE Reference = 'C3101X' AND "
                     "Quantity > 0"),
              "4");
    EXPECT_TRUE(Prog.CancelRefNum.isEmpty());
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// Ana Uy's two X-rays picked, the spine cancelled alone.
TEST_F(CancelDemo, AnOutPatientsPickedItem)
{
    mine->Execute("UPDATE RADIOLOGY..tbRadioSetup SET cancelRequestby = '0' WHERE Department = 'XR'");
    enterSection("XR");
    ASSERT_FALSE(Prog.SetupCancelRequestBy);
    pickAndOpen("C3102X", {"8310011", "8310012"}, [&](frmCancellation &w) {
        EXPECT_EQ(w.Label6->Caption(), "Request Cancellation - Per Item");
        ASSERT_EQ(w.ExamRowCount, 2);
        ui::ClickCell(w.grdExams, 2, frmCancellation::ColDescription);
        ui::Type(w.txtReason, "Not done");
        dialogs.Answer("Record Successfully Cancelled.");
        ui::Click(w.cmdSave);
    });
    EXPECT_EQ(marks("C3102X"), "8310011 X, 8310012 C, 8310013 X");
    EXPECT_EQ(scalar("SELECT SUM(Amount) FROM BILLING..tbBillOPDailyOut WHERE RefNum = 'C3102X'"), "500");
    EXPECT_EQ(scalar("SELECT PatientKind FROM RADIOLOGY..tbRadioRevokeCharges WHERE RequestNum = '8310012'"),
              "O");
}

// The OB ultrasound slip is marked in the OB request table.
TEST_F(CancelDemo, TheObSectionsSlip)
{
    enterSection("OB");
    ASSERT_TRUE(Prog.SetupCancelRequestBy);
    pickAndOpen("C3103O", {"8310021"}, [&](frmCancellation &w) {
        ui::Type(w.txtReason, "Not done");
        dialogs.Answer("Record Successfully Cancelled.");
        ui::Click(w.cmdSave);
    });
    EXPECT_EQ(marks("C3103O", "tbOBULRequest"), "8310021 C");
    EXPECT_EQ(scalar("SELECT SUM(Amount) FROM BILLING..tbBillDailyBill WHERE RefNum = 'C3103O'"), "0");
}

// A slip of an admission holding an X-ray and a CT line (the sections are
// unified: the X-ray window charges both), cancelled per slip from X-ray.
// The window lists both lines; the X-ray line is cancelled and the slip
// marked in the X-ray table, while nothing is posted for the CT line, which
// has no location of its own here: it stays pending and billed (4,500.00),
// and the clerk is told so, by name, after the words the cancellation
// always ends with. (The X-ray pick list per item lists the X-ray line
// alone.)
TEST_F(CancelDemo, ALineOfAnotherSectionLeftStandingIsNamed)
{
    ASSERT_TRUE(Prog.SetupCancelRequestBy);
    const QString slip = QStringLiteral("C8911X");
    chargecalls::Exam xray{"100055", "H000649", "415", slip, "XR002", "520.00"};
    chargecalls::Exam ct = xray;
    ct.code = QStringLiteral("CT001");
    ct.amount = QStringLiteral("4500.00");
    ct.section = QStringLiteral("CT");
    ct.group = QStringLiteral("1");
    mine->Execute(chargecalls::InExam(xray));
    mine->Execute(chargecalls::InExam(ct));
    const QString xrayRequest =
        scalar("SELECT RequestNum FROM RADIOLOGY..tbXRRequest WHERE RefNum = 'C8911X' AND Code = 'XR002'");
    const QString ctRequest =
        scalar("SELECT RequestNum FROM RADIOLOGY..tbCTRequest WHERE RefNum = 'C8911X' AND Code = 'CT001'");
    ASSERT_FALSE(xrayRequest.isEmpty());
    ASSERT_FALSE(ctRequest.isEmpty());

    QStringList lines;
    pickAndOpen(slip, {xrayRequest}, [&](frmCancellation &w) {
        for (int r = 1; r <= w.ExamRowCount; ++r)
            lines << w.grdExams->TextMatrix(r, frmCancellation::ColCode) + " " +
                         w.grdExams->TextMatrix(r, frmCancellation::ColRevenue);
        ui::Type(w.txtReason, "Charged in error");
        dialogs.Answer("Record Successfully Cancelled.\n\nNot cancelled, left as charged: CT Brain Plain "
                       "(CT001) under CT. A line of another department has no location of its own to post "
                       "its cancellation to from here: cancel it from its own department.");
        ui::Click(w.cmdSave);
    });
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"CT001 CT", "XR002 XR"}));
    EXPECT_EQ(marks(slip), xrayRequest + " C");
    EXPECT_EQ(marks(slip, "tbCTRequest"), ctRequest + " X");
    EXPECT_EQ(scalar("SELECT SUM(RADIOLOGY.dbo.fn_RadChargeNet(DrCr, Amount)) FROM BILLING..tbBillDailyBill "
                     "WHERE RefNum = 'C8911X' AND ItemID = 'XR002'"),
              "0");
    EXPECT_EQ(scalar("SELECT SUM(RADIOLOGY.dbo.fn_RadChargeNet(DrCr, Amount)) FROM BILLING..tbBillDailyBill "
                     "WHERE RefNum = 'C8911X' AND ItemID = 'CT001'"),
              "4500");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// Every kind of charge a save writes on a charge slip, taken off through
// the cancellation's pick list in either mode (an official receipt's are
// the cashier's, by credit memo): per charge slip the slip's exam is picked and
// the whole slip goes; per item the line itself is picked, listed beside
// the exam it was charged with. Each slip holds Chest PA and Lateral
// (XR002) and the line of the case; afterwards nothing of the line stands
// in its bill (nor, for an item, on the stock card) and its request reads
// cancelled.
enum class Charge { InExam, OutExam, InReadersFee, OutFee, DoctorLine, StockItem };

struct ChargeCase {
    const char *name;
    Charge charge;
    bool perSlip;
};

class CancelEveryCharge : public CancelDemo, public ::testing::WithParamInterface<ChargeCase> {
protected:
    struct Stay {
        QString idNum, hospNum, room;
    };
    // The slip's exam and the case's line; the line's request and the code
    // its bill line (or stock card) carries.
    std::pair<QString, QString> charge(Charge kind, const QString &slip)
    {
        const bool in = kind == Charge::InExam || kind == Charge::InReadersFee || kind == Charge::DoctorLine;
        stay = in ? Stay{"100055", "H000649", "415"} : Stay{"000018OPD", "H000054", "OPD"};
        const auto exam = [&](const QString &code, const QString &amount) {
            const chargecalls::Exam e{stay.idNum, stay.hospNum, stay.room, slip, code, amount};
            mine->Execute(in ? chargecalls::InExam(e) : chargecalls::OutExam(e));
        };
        exam("XR002", "520.00");
        switch (kind) {
        case Charge::InExam:
        case Charge::OutExam:
            exam("XR003", "480.00");
            return {request(slip, "XR003"), QStringLiteral("XR003")};
        case Charge::InReadersFee:
            mine->Execute(chargecalls::DoctorFee(true, slip, stay.idNum, "D001", "52.00"));
            mine->Execute(
                chargecalls::FeeRequest(true, slip, stay.idNum, stay.hospNum, stay.room, "D001", "52.00"));
            break;
        case Charge::OutFee:
            mine->Execute(chargecalls::OutDoctorFee(slip, stay.idNum, stay.hospNum, "D001", "52.00"));
            mine->Execute(
                chargecalls::FeeRequest(false, slip, stay.idNum, stay.hospNum, stay.room, "D001", "52.00"));
            break;
        case Charge::DoctorLine:
            mine->Execute(chargecalls::DoctorFee(true, slip, stay.idNum, "D003", "150.00", "RS"));
            mine->Execute(
                chargecalls::LineRequest(slip, stay.idNum, stay.hospNum, stay.room, "D003", "150.00", "RS"));
            return {request(slip, "D003"), QStringLiteral("D003")};
        case Charge::StockItem:
            mine->Execute(
                QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemID, Reference, "
                               "Quantity, Amount, LocationID, InventoryCode, TransType) VALUES ('%1', "
                               "'%2', '100203', '%3', 1, 60, '117', 'CS', 'O')")
                    .arg(stay.hospNum, stay.idNum, slip));
            mine->Execute(
                chargecalls::LineRequest(slip, stay.idNum, stay.hospNum, stay.room, "100203", "60.00", "CX"));
            return {request(slip, "100203"), QStringLiteral("100203")};
        }
        return {request(slip, "D001"), QStringLiteral("D001")};
    }
    QString request(const QString &slip, const QString &code)
    {
        return scalar(QStringLiteral(
                          "SELECT RequestNum FROM RADIOLOGY..tbXRRequest WHERE RefNum = '%1' AND Code = '%2'")
                          .arg(slip, code));
    }
    // What stands of the code's lines on the slip, in both bills.
    QString standing(const QString &slip, const QString &code)
    {
        return scalar(
            QStringLiteral("SELECT ISNULL(SUM(RADIOLOGY.dbo.fn_RadChargeNet(DrCr, Amount)), 0) FROM "
                           "(SELECT DrCr, Amount FROM BILLING..tbBillDailyBill WHERE RefNum = '%1' AND "
                           "ItemID = '%2' UNION ALL SELECT DrCr, Amount FROM BILLING..tbBillOPDailyOut "
                           "WHERE RefNum = '%1' AND ItemID = '%2') b")
                .arg(slip, code));
    }
    Stay stay;
};

TEST_P(CancelEveryCharge, IsTakenOffThroughThePickList)
{
    const ChargeCase &c = GetParam();
    mine->Execute(
        QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET cancelRequestby = '%1' WHERE Department = 'XR'")
            .arg(c.perSlip ? "1" : "0"));
    enterSection("XR");
    ASSERT_EQ(Prog.SetupCancelRequestBy, c.perSlip);
    const QString slip = QStringLiteral("C8901X");
    const auto [line, code] = charge(c.charge, slip);
    ASSERT_FALSE(line.isEmpty());
    const QString standingBefore = c.charge == Charge::StockItem ? QString() : standing(slip, code);
    if (c.charge != Charge::StockItem) {
        ASSERT_NE(standingBefore, "0");
    }
    const QString exam = request(slip, "XR002");
    bool shown = false;
    pickAndOpen(slip, {c.perSlip ? exam : line}, [&](frmCancellation &w) {
        shown = true;
        int row = 0;
        for (int r = 1; r <= w.ExamRowCount; ++r)
            if (w.grdExams->TextMatrix(r, frmCancellation::ColRequest) == line) row = r;
        ASSERT_GT(row, 0) << "the line is not among the window's lines";
        if (!c.perSlip) ui::ClickCell(w.grdExams, row, frmCancellation::ColDescription);
        ui::Type(w.txtReason, "Charged in error");
        dialogs.Answer("Record Successfully Cancelled.");
        ui::Click(w.cmdSave);
    });
    ASSERT_TRUE(shown) << "the line is not in the pick list";
    EXPECT_EQ(scalar("SELECT swfin FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '" + line + "'"), "C");
    if (c.charge == Charge::StockItem)
        EXPECT_EQ(scalar("SELECT SUM(Quantity) FROM INVENTORY..tbInvStockCard WHERE Reference = '" + slip +
                         "' AND ItemID = '100203'"),
                  "0");
    else
        EXPECT_EQ(standing(slip, code), "0");
    // Per item the slip's exam stays.
    EXPECT_EQ(scalar("SELECT swfin FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '" + exam + "'"),
              c.perSlip ? "C" : "X");
}

const ChargeCase everyCharge[] = {
    {"AnAdmissionsExamPerSlip", Charge::InExam, true},
    {"AnAdmissionsExamPerItem", Charge::InExam, false},
    {"ARegistrationsExamPerSlip", Charge::OutExam, true},
    {"ARegistrationsExamPerItem", Charge::OutExam, false},
    {"AnAdmissionsReadersFeePerSlip", Charge::InReadersFee, true},
    {"AnAdmissionsReadersFeePerItem", Charge::InReadersFee, false},
    {"ARegistrationsFeePerSlip", Charge::OutFee, true},
    {"ARegistrationsFeePerItem", Charge::OutFee, false},
    {"ADoctorLineUnderItsDepartmentPerSlip", Charge::DoctorLine, true},
    {"ADoctorLineUnderItsDepartmentPerItem", Charge::DoctorLine, false},
    {"AnItemFromStockPerSlip", Charge::StockItem, true},
    {"AnItemFromStockPerItem", Charge::StockItem, false},
};

INSTANTIATE_TEST_SUITE_P(Charges, CancelEveryCharge, ::testing::ValuesIn(everyCharge),
                         [](const ::testing::TestParamInfo<ChargeCase> &info) { return info.param.name; });

} // namespace
