// A reader's fee on a cash assessment is its reader's and its section's. A
// walk-in's X-ray XR002 (520.00) read by D001 (his fee, 52.00), requested by
// D004, assessed in the assessment window: "Doctor PF" lists the fee under
// the reader, as the printed slip does, and the assessment status window and
// the section's unpaid and paid lists count it with its exam, 572.00, as the
// cashier collects it; a revoked one (XR004, 650.00, and its 65.00 fee)
// shows revoked whole. On either server.
#include "assess_entry_fixture.h"

#include "assessment/frmassessstatus.h"
#include "cashier/frmcashcommunication.h"
#include "cashier/frmdoctorpf.h"
#include "common/server_time.h"
#include "reports/frmdaterange.h"
#include "support/demo_on_server.h"
#include "support/report_text.h"

#include <QRegularExpression>

namespace {

using reports::frmDateRange;

class AssessedReaderFee : public AssessEntryTest, public ::testing::WithParamInterface<Server> {
protected:
    void SetUp() override
    {
        department = place_.open(GetParam());
        AssessEntryTest::SetUp();
        common::Prog.SetupEnableRadioPF = true;
        common::Prog.SetupFilm = false; // the reader follows the quantity
    }
    void TearDown() override
    {
        AssessEntryTest::TearDown();
        department.reset();
    }
    static double examRate(const QString &item) { return rate("XR", item, "A"); }
    static double readerFee(const QString &item)
    {
        return platform::vb::Val(scalar(
            QStringLiteral("SELECT ReaderFeeA FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' "
                           "AND ItemID = '%1'")
                .arg(item)));
    }
    // The patient assessed as the clerk does it: found, his requesting
    // doctor (D004, his registration's), a reason, the exam and its reader
    // (D001); saved. The assessment's number.
    QString assess(const Patient &p, const QString &exam)
    {
        open([&](frmAssess &w) {
            const common::GridColumns &c = cols();
            findPatient(w, p.last);
            ASSERT_TRUE(w.fraExams->Enabled());
            ui::Press(w.txtDoctorID, platform::vbKeyReturn);
            ASSERT_EQ(w.txtDoctorID->Text(), QStringLiteral("D004"));
            ui::Type(w.txtReason, "Cough");
            typeExam(w, 1, exam);
            ui::Press(w.txtEntry, platform::vbKeyReturn); // the quantity, 1
            ASSERT_EQ(w.grdTable->Col(), c.reader);
            typeCell(w, 1, c.reader, "D001");
            ASSERT_EQ(w.grdTable->Col(), c.readerFee);
            ui::Press(w.txtEntry, platform::vbKeyReturn);
            ui::Click(w.cmdSave);
        });
        return scalar(QStringLiteral("SELECT MAX(RefNum) FROM BILLING..tbCashAssessment WHERE HospNum = '%1'")
                          .arg(p.hosp));
    }
    // The status window's lines of the patient: "item amount status".
    QStringList statusLines(const Patient &p)
    {
        QStringList lines;
        dialogs.OnShow<frmAssessStatus>([&](frmAssessStatus &w) {
            ui::Type(w.txtLastname, p.last);
            ui::Press(w.txtLastname, platform::vbKeyReturn);
            for (int r = 1; r < w.grdTable->Rows(); ++r)
                if (!w.grdTable->TextMatrix(r, frmAssessStatus::colAssessNum).isEmpty())
                    lines << w.grdTable->TextMatrix(r, frmAssessStatus::colCode) + " " +
                                 money(platform::vb::Val(
                                     w.grdTable->TextMatrix(r, frmAssessStatus::colAmount))) +
                                 " " + w.grdTable->TextMatrix(r, frmAssessStatus::colStatus);
            ui::Click(w.cmdClose);
        });
        frmAssessStatus::Default().Show(platform::vbModal);
        return lines;
    }
    // The status window's "Print List" of the day: the assessment's lines,
    // "code description amount", and its total.
    QStringList printedList(const QString &number)
    {
        reporttext::ShownReport shown;
        reporttext::ReadReports(dialogs, shown);
        dialogs.OnShow<frmAssessStatus>([&](frmAssessStatus &w) {
            ui::Click(w.MnuPrintList.get());
            ui::Click(w.cmdClose);
        });
        frmAssessStatus::Default().Show(platform::vbModal);
        QStringList lines;
        const qsizetype at = shown.text.indexOf(
            QRegularExpression(QStringLiteral("^") + number + "\\s", QRegularExpression::MultilineOption));
        if (at < 0) return lines;
        static const QRegularExpression line(
            QStringLiteral(R"(^\s+(\w+)\s{2,}(\S.*?)\s{2,}([\d,]+\.\d\d)\s)"));
        static const QRegularExpression total(QStringLiteral(R"(^\s+([\d,]+\.\d\d)\s*$)"));
        for (const QString &l : shown.text.mid(at).split(QLatin1Char('\n')).mid(1)) {
            if (const auto m = total.match(l); m.hasMatch()) {
                lines << "total " + m.captured(1);
                break;
            }
            if (const auto m = line.match(l); m.hasMatch())
                lines << m.captured(1) + " " + m.captured(2) + " " + m.captured(3);
        }
        return lines;
    }
    // The cashier's paid assessments of the section found by the patient's
    // name: "receipt item".
    QStringList paidLines(const Patient &p)
    {
        QStringList lines;
        dialogs.OnShow<frmCashCommunication>([&](frmCashCommunication &w) {
            ui::Type(w.txtSearch, p.last);
            ui::Press(w.txtSearch, platform::vbKeyReturn);
            for (int r = 1; r < w.grdListing->Rows(); ++r)
                lines << w.grdListing->TextMatrix(r, frmCashCommunication::colORNumber) + " " +
                             w.grdListing->TextMatrix(r, frmCashCommunication::colItemID);
            ui::Click(w.cmdClose);
        });
        frmCashCommunication::Default().Show(platform::vbModal);
        return lines;
    }
    // The section's list of today's assessments (the report launcher's
    // "unpaid" or "paid" list): the patient's lines, "examination amount".
    QStringList listed(const QString &code, const Patient &p)
    {
        std::vector<reporttext::ShownReport> shown;
        reporttext::ReadReports(dialogs, [&](const reporttext::ShownReport &r) { shown.push_back(r); });
        frmDateRange &launcher = frmDateRange::Default();
        launcher.ReportCode = code;
        launcher.ReportSubCode = QString();
        dialogs.OnShow<frmDateRange>([&](frmDateRange &l) {
            const QString today = StoredProcs::GetServerDate().toString(QStringLiteral("MMddyyyy"));
            for (platform::MaskedEdit *box : {l.mskRange1.get(), l.mskRange2.get()}) {
                ui::Focus(box);
                box->setCursorPosition(0);
                ui::Type(box, today);
            }
            ui::Click(l.cmdOk);
            if (l.IsLoaded() && l.Visible()) ui::Click(l.cmdCancel);
        });
        launcher.Show(platform::vbModal);
        QStringList lines;
        if (shown.size() != 1) {
            ADD_FAILURE() << shown.size() << " reports shown";
            return lines;
        }
        // A line of the patient: his name, then the examination and the
        // amount, then its net.
        const QRegularExpression line(QRegularExpression::escape(p.last) +
                                      QStringLiteral(R"([^\n]*?\s{2,}(\S.*?)\s+1\s+([\d,]+\.\d\d)\s)"));
        for (auto m = line.globalMatch(shown[0].text); m.hasNext();) {
            const auto one = m.next();
            lines << one.captured(1).trimmed() + " " + one.captured(2);
        }
        return lines;
    }

    DemoOnServer place_;
};

TEST_P(AssessedReaderFee, DoctorPFListsTheFeeUnderItsReader)
{
    const Patient p = outPatient("ALBARRACIN", "ROMEO");
    const QString number = assess(p, "XR002");
    ASSERT_FALSE(number.isEmpty());
    const double fee = readerFee("XR002");
    ASSERT_EQ(fee, 52.0);
    QString doctor, code, amount;
    dialogs.OnShow<frmDoctorPF>([&](frmDoctorPF &w) {
        ui::Type(w.txtChargeSlip, number);
        ui::Click(w.cmdFind);
        platform::FlexGrid &grid = *w.grdDetails;
        ASSERT_EQ(grid.Rows(), 2);
        doctor = grid.TextMatrix(1, 1);
        code = grid.TextMatrix(1, 6);
        amount = money(grid.TextMatrix(1, 9).toDouble());
        w.Unload();
    });
    frmDoctorPF::Default().Show(platform::vbModal);
    // D001 is Maria Santos; the requesting D004 is another doctor.
    EXPECT_EQ(doctor, QStringLiteral("Maria Santos"));
    EXPECT_EQ(code, QStringLiteral("D001"));
    EXPECT_EQ(amount, QStringLiteral("52.00"));
}

TEST_P(AssessedReaderFee, TheStatusWindowAndTheListsCountTheFeeWithItsExam)
{
    const Patient p = outPatient("BUENCAMINO", "RUFINO");
    ASSERT_EQ(examRate("XR002"), 520.0);
    ASSERT_EQ(readerFee("XR002"), 52.0);
    const QString number = assess(p, "XR002");
    ASSERT_FALSE(number.isEmpty());
    const QString today = StoredProcs::GetServerDate().toString(QStringLiteral("MM/dd/yyyy"));
    // 520.00 + 52.00 = 572.00, as the slip says.
    EXPECT_EQ(statusLines(p), QStringList({"XR002 520.00 " + today, "D001 52.00 " + today}));
    EXPECT_EQ(listed(QStringLiteral("UNPAIDASSESSMENT"), p),
              QStringList({"Chest PA and Lateral 520.00", "DR. M. Santos 52.00"}));
    EXPECT_TRUE(listed(QStringLiteral("PAIDASSESSMENT"), p).isEmpty());

    // Paid at the cashier: both lines carry the receipt.
    exec(QStringLiteral("UPDATE BILLING..tbCashAssessment SET RecordStatus = '1', ORNumber = 'OR572001' "
                        "WHERE RefNum = '%1'")
             .arg(number));
    EXPECT_EQ(statusLines(p), QStringList({"XR002 520.00 OR572001", "D001 52.00 OR572001"}));
    EXPECT_EQ(listed(QStringLiteral("PAIDASSESSMENT"), p),
              QStringList({"Chest PA and Lateral 520.00", "DR. M. Santos 52.00"}));
    EXPECT_TRUE(listed(QStringLiteral("UNPAIDASSESSMENT"), p).isEmpty());
    EXPECT_EQ(paidLines(p), QStringList({"OR572001 XR002", "OR572001 D001"}));
    EXPECT_EQ(printedList(number),
              QStringList({"XR002 Chest PA and Lateral 520.00", "D001 DR. M. Santos 52.00", "total 572.00"}));
}

TEST_P(AssessedReaderFee, ARevokedAssessmentIsRevokedWithItsFee)
{
    const Patient p = outPatient("CASTROVERDE", "REMEDIOS");
    ASSERT_EQ(examRate("XR004"), 650.0);
    ASSERT_EQ(readerFee("XR004"), 65.0);
    const QString number = assess(p, "XR004");
    ASSERT_FALSE(number.isEmpty());
    dialogs.OnShow<frmAssessStatus>([&](frmAssessStatus &w) {
        ui::Type(w.txtLastname, p.last);
        ui::Press(w.txtLastname, platform::vbKeyReturn);
        ui::ClickCell(w.grdTable, 1, 2);
        dialogs.Answer(QStringLiteral("Are you sure to revoke assessment?"), platform::vbYes);
        dialogs.Answer(QStringLiteral("Assessment has been revoked."));
        ui::Click(w.cmdRevoke);
        ui::Click(w.cmdClose);
    });
    frmAssessStatus::Default().Show(platform::vbModal);
    // 650.00 + 65.00 = 715.00 revoked.
    EXPECT_EQ(statusLines(p), QStringList({"XR004 650.00 REVOKED", "D001 65.00 REVOKED"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE RefNum = '%1' AND "
                                    "RecordStatus = 'R'")
                         .arg(number)),
              QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(Servers, AssessedReaderFee, EitherServer(), ServerName);

} // namespace
