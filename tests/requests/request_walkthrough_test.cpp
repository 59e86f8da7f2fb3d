// A clerk's request, start to end, in both windows on the demo department:
// the patient, the requesting doctor, an exam typed into the grid and priced
// with the department's rates, the quantity and the mark-ups, then saved
// (and printed) into the section's requests and the patient's bill; a ward
// request taken over and saved; an out-patient's request sent for payment.
#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"
#include "requests/openers.h"

#include "common/file_numbers.h"
#include "common/request_grid.h"
#include "common/state.h"
#include "lookups/frmpatientlistopd.h"
#include "platform/forms/keys.h"
#include "platform/report/report.h"
#include "platform/vb/vb.h"
#include "reports/frmreport.h"

#include "support/report_text.h"
#include "support/request_window_suite.h"
#include "support/ui.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using common::Prog;
using namespace requests;

namespace {

// Works both request windows as a clerk would, by typing and clicking, and then reads the database
// to see what was stored. The steps sit in callbacks that run while a window is shown, so handlers
// and answers to messages are set up before the click or opener that needs them. After an accepted
// save the window is no longer loaded, and a Pending count of 0 shows that no expected message or
// window is left over. Expected amounts are worked out from the department's own rates. Settings
// in Prog and the section are set before the step that depends on them.
class RequestWalkthrough : public RequestWindowSuite {
protected:
    // The request's total: the lines' amounts and the fees of the doctors
    // they name.
    static double total(frmRequestWindow &w, const common::GridColumns &c)
    {
        // Row 0 holds the headings. Val gives 0 for blank text, so an empty line adds nothing.
        double sum = 0;
        for (int row = 1; row < w.grdTable->Rows(); ++row) {
            sum += platform::vb::Val(w.grdTable->TextMatrix(row, c.amount));
            // A fee counts only if its doctor is named, and "0" stands for nobody. An amount of
            // 630 with reader D001 at 100 and PF "0" at 80 gives 730, not 810.
            for (auto [doctor, fee] : {std::pair{c.reader, c.readerFee}, std::pair{c.pf, c.pfFee}}) {
                const QString named = w.grdTable->TextMatrix(row, doctor);
                if (!named.isEmpty() && named != "0")
                    sum += platform::vb::Val(w.grdTable->TextMatrix(row, fee));
            }
        }
        return sum;
    }
};

TEST_F(RequestWalkthrough, AnInPatientsExamIsPricedByHisRoomClassAndFollowsQuantityAndMarkUps)
{
    const QString admission = "100018";
    // The class is read from the admission's room, so the expected price follows the demo data.
    const QString rateClass = roomClassOf(admission);
    ASSERT_FALSE(rateClass.isEmpty());
    const double price = rate("XR", "XR002", rateClass);
    // A price of 0 would make every multiple below agree and prove nothing.
    ASSERT_GT(price, 0);
    openAdmission(admission, [&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        EXPECT_FALSE(w.txtFname->Text().isEmpty());
        requestingDoctor(w, "D004");
        EXPECT_EQ(w.txtDoctorID->Text(), "D004");
        EXPECT_FALSE(w.txtDoctor->Text().isEmpty());

        typeExam(w, c, 1, "XR002");
        EXPECT_EQ(
            w.grdTable->TextMatrix(1, c.exam).trimmed(),
            scalar("SELECT Description FROM RADIOLOGY..tbBillExamListing WHERE ItemID = 'XR002'").trimmed());
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.price), money(price));
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.quantity), "1");
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.amount), money(price));
        // The total box has to include the fees of the doctors named on the line, which the line's
        // own amount leaves out.
        EXPECT_EQ(platform::vb::Val(w.txtTotal->Text()), total(w, c));

        typeCell(w, 1, c.quantity, "2");
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.amount), money(price * 2));
        EXPECT_EQ(platform::vb::Val(w.txtTotal->Text()), total(w, c));

        // X-ray: STAT and portable add half the price each, once for the
        // line whatever its quantity.
        struct Mark {
            const char *name;
            // Borrowed from the window, so a Mark may be used only while the window exists.
            platform::CheckBox *box;
            double amount;
        };
        // The order matters, as the first box stays ticked in the second pass. At a price of 400
        // and a quantity of 2, the line goes from 800 to 1000 with STAT and to 1200 with portable
        // as well.
        for (const Mark &m : {Mark{"stat", w.chkStat.get(), price * 2 + price * 0.5},
                              Mark{"stat and portable", w.chkPortable.get(), price * 2 + price}}) {
            SCOPED_TRACE(m.name);
            ASSERT_TRUE(m.box->isEnabled());
            ui::Click(m.box);
            EXPECT_EQ(w.grdTable->TextMatrix(1, c.amount), money(m.amount));
            EXPECT_EQ(platform::vb::Val(w.txtTotal->Text()), total(w, c));
        }
        // The question comes up within the click on Close, so its answer has to be waiting before
        // that click.
        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The demo's OB ultrasound section is "OB": the section master's form, not
// a list of codes, says it is OB ultrasound, so its cash-basis flag is read.
TEST_F(RequestWalkthrough, AnInPatientOnCashBasisForOBUltrasoundIsStoppedThere)
{
    // The section is entered before the window opens, and the department cell then proposes its
    // code.
    enterSection("OB");
    const QString admission = "100003"; // on cash basis for X-ray, CT and OB ultrasound
    // Counted first, so that a request stored in spite of the refusal would show in the comparison
    // at the end.
    const QString before = scalar("SELECT COUNT(*) FROM RADIOLOGY..tbOBULRequest");
    openAdmission(admission, [&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        requestingDoctor(w, "D004");
        // A click on the department cell brings up the entry box with the section's code in it;
        // Return on that box is what sets off the cash-basis check.
        ui::ClickCell(w.grdTable, 1, c.department);
        ASSERT_TRUE(w.txtEntry->isVisible());
        EXPECT_EQ(w.txtEntry->Text(), "OB");
        dialogs.Answer("Patient has been placed under cash basis.");
        ui::Press(w.txtEntry, platform::vbKeyReturn);
        // Checked while the window is still open, which shows that the message came on Return and
        // not later at closing.
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_FALSE(w.cmdSave->Enabled());
        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbOBULRequest"), before);
}

TEST_F(RequestWalkthrough, AnOutPatientsExamIsPricedAtClassAAndFollowsQuantityAndMarkUps)
{
    // An out-patient has no room to take a rate class from; class A is the one his price is
    // compared with.
    const double price = rate("XR", "XR002", "A");
    ASSERT_GT(price, 0);
    openVisit("000002OPD", [&](frmOutPatient &w) {
        const common::GridColumns &c = common::OutPatientColumns();
        EXPECT_EQ(w.txtOPDNo->Text(), "000002OPD");
        requestingDoctor(w, "D004");
        EXPECT_FALSE(w.txtDoctor->Text().isEmpty());

        typeExam(w, c, 1, "XR002");
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.price), money(price));
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.amount), money(price));
        EXPECT_EQ(platform::vb::Val(w.txtTotal->Text()), total(w, c));

        typeCell(w, 1, c.quantity, "3");
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.amount), money(price * 3));
        EXPECT_EQ(platform::vb::Val(w.txtTotal->Text()), total(w, c));

        // Out-patient mark-ups go on each unit.
        ASSERT_TRUE(w.chkStat->isEnabled());
        ui::Click(w.chkStat.get());
        // At a price of 400 and a quantity of 3 this is 1200 x 1.5 = 1800. The in-patient rule,
        // half the price once for the line, would give 1400.
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.amount), money(price * 3 * 1.5));
        ui::Click(w.chkStat.get());
        // Unticking has to bring back exactly the amount before the mark-up, so the box can be
        // ticked and unticked without the amount drifting.
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.amount), money(price * 3));
        dialogs.Answer("Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(RequestWalkthrough, ASavedInPatientRequestIsPendingInTheSectionAndChargedToTheBill)
{
    const QString admission = "100025";
    const double price = rate("XR", "XR003", roomClassOf(admission));
    openAdmission(admission, [&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        requestingDoctor(w, "D004");
        ui::Type(w.txtReason, "fall from bed");
        typeExam(w, c, 1, "XR003");
        // The stored amount is compared with the same price later, so a line priced wrongly in the
        // grid stops here, before anything is saved. ASSERT leaves only the callback, not the
        // whole test.
        ASSERT_EQ(w.grdTable->TextMatrix(1, c.amount), money(price));
        ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);

    // One condition serves both the section's requests and the bill, as both tables have the stay
    // and the exam under the same column names.
    const QString where = QStringLiteral(" WHERE IdNum = '%1' AND ItemID = 'XR003'").arg(admission);
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests" + where), "X");
    EXPECT_EQ(scalar("SELECT RequestDoctorCode FROM RADIOLOGY..tbRadiologyRequests" + where), "D004");
    const QString slip = scalar("SELECT RefNum FROM RADIOLOGY..tbRadiologyRequests" + where);
    ASSERT_FALSE(slip.isEmpty());
    // The slip number ties the bill's row to the section's request, so both must carry the same
    // one.
    EXPECT_EQ(scalar("SELECT RefNum FROM BILLING..tbBillDailyBill" + where), slip);
    EXPECT_EQ(platform::vb::Val(scalar("SELECT Amount FROM BILLING..tbBillDailyBill" + where)), price);
}

TEST_F(RequestWalkthrough, SaveAndPrintChargesTheOutPatientAndPrintsTheChargeSlip)
{
    // The section shows the slip in the viewer; the clerk prints it from
    // there.
    reports::frmReport::SetPrintAction([](platform::Report &report) { report.PrintOut(false); });
    // Counts the viewers shown, since a printed file alone would not show that the slip went
    // through the viewer.
    int viewed = 0;
    // Registered before the window opens, because the viewer comes up within the click on the
    // window's Print. It prints first and closes after, which lets that click return.
    dialogs.OnShow<reports::frmReport>([&](reports::frmReport &viewer) {
        ++viewed;
        ui::Click(viewer.cmdPrint);
        ui::Click(viewer.cmdClose);
    });
    // The directory and its files go when this goes out of scope, so the PDF is read before the
    // test ends.
    QTemporaryDir out;
    QStringList printed;
    // Each printer made gets its own file, numbered from the count so far: print1.pdf for the
    // first, print2.pdf for the next. The factory holds references to out and printed, so it must
    // not be used after this test.
    platform::Report::SetPrinterFactory([&] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printed << out.filePath(QStringLiteral("print%1.pdf").arg(printed.size() + 1));
        printer->setOutputFileName(printed.last());
        return printer;
    });
    const double price = rate("XR", "XR004", "A");
    QString lastName;
    openVisit("000001OPD", [&](frmOutPatient &w) {
        const common::GridColumns &c = common::OutPatientColumns();
        // Kept for the search in the printed slip, where the window is already unloaded.
        lastName = w.txtSname->Text();
        requestingDoctor(w, "D004");
        ui::Type(w.txtReason, "low back pain");
        typeExam(w, c, 1, "XR004");
        typeCell(w, 1, c.quantity, "2");
        ASSERT_EQ(w.grdTable->TextMatrix(1, c.amount), money(price * 2));
        // Print saves the request as well: its row and its charge are looked up below with no
        // click on Save.
        ui::Click(w.cmdPrint);
    });
    EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);

    const QString where = " WHERE IdNum = '000001OPD' AND ItemID = 'XR004'";
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests" + where), "X");
    const QString slip = scalar("SELECT RefNum FROM RADIOLOGY..tbRadiologyRequests" + where);
    ASSERT_FALSE(slip.isEmpty());
    // An out-patient's charge goes to a bill table of its own, not to the daily bill of the
    // in-patients.
    EXPECT_EQ(scalar("SELECT RefNum FROM BILLING..tbBillOPDailyOut" + where), slip);
    EXPECT_EQ(platform::vb::Val(scalar("SELECT Amount FROM BILLING..tbBillOPDailyOut" + where)), price * 2);

    // The print action is held by the class and not by one viewer, so it would carry over into
    // later tests if it were left set.
    reports::frmReport::SetPrintAction(nullptr);
    EXPECT_GE(viewed, 1);
    ASSERT_FALSE(printed.isEmpty());
    // Only the first file is read; the charge slip is expected to be the first thing printed.
    const QString page = reporttext::PdfText(printed.first());
    // The search ignores case. The amount is looked for with its thousands separator, so 2 x 600
    // has to appear as 1,200.00.
    for (const QString &shown :
         {QString("CHARGE SLIP"), slip, lastName,
          scalar("SELECT Description FROM RADIOLOGY..tbBillExamListing WHERE ItemID = 'XR004'").trimmed(),
          platform::vb::Format(price * 2, "#,##0.00")})
        EXPECT_TRUE(page.contains(shown, Qt::CaseInsensitive)) << shown.toStdString() << " not in\n"
                                                               << page.toStdString();
}

TEST_F(RequestWalkthrough, APaidReceiptIsChargedUnderItsOwnNumber)
{
    // The exam is taken from the receipt itself, so that the one typed below is one the receipt
    // covers.
    const QString item =
        scalar("SELECT ItemID FROM BILLING..tbCashAssessment WHERE ORNumber = 'OR100305' AND "
               "RevenueID = 'XR'");
    ASSERT_FALSE(item.isEmpty());
    openVisit("000016OPD", [&](frmOutPatient &w) {
        const common::GridColumns &c = common::OutPatientColumns();
        ui::Type(w.txtORNo, "OR100305");
        requestingDoctor(w, "D010");
        ui::Type(w.txtReason, "cough");
        typeExam(w, c, 1, item);
        // Only the presence of an amount is checked here; this test is about the numbers the
        // request is stored under.
        EXPECT_FALSE(w.grdTable->TextMatrix(1, c.amount).isEmpty());
        ui::Click(w.cmdSave);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    const QString where = QStringLiteral(" WHERE IdNum = '000016OPD' AND ItemID = '%1'").arg(item);
    // The receipt's number takes the place of a slip number in the request.
    EXPECT_EQ(scalar("SELECT RefNum FROM RADIOLOGY..tbRadiologyRequests" + where), "OR100305");
    // The receipt's entry for this section is marked as well, with the same "X" a saved request
    // has.
    EXPECT_EQ(scalar("SELECT Status FROM BILLING..tbCashCommunication WHERE ORNumber = 'OR100305' AND "
                     "RevenueID = 'XR'"),
              "X");
}

TEST_F(RequestWalkthrough, AWardRequestIsTakenOverAndSaved)
{
    // The ward's request decides the exam; the opener is given this code together with the stay.
    const QString item = wardItem("NR8002");
    ASSERT_FALSE(item.isEmpty());
    // A portable X-ray: half the room class's price again.
    const double price = rate("XR", item, roomClassOf("100010"));
    // The opener shows the window at once, so the handler has to be in place before it is called.
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        ASSERT_EQ(w.grdTable->TextMatrix(1, c.code), item);
        // Nobody clicked the box: the mark came with the ward's request, and the loaded line is
        // already priced with it. A price of 400 shows as 600.
        EXPECT_EQ(w.chkPortable->Value(), 1);
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.amount), money(price * 1.5));
        ui::Click(w.cmdSave);
    });
    OpenInPatientForWardRequest({"100010", item, "Nurse", ""});
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);
    const QString where = QStringLiteral(" WHERE IdNum = '100010' AND ItemID = '%1'").arg(item);
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests" + where), "X");
    // The bill has to carry the marked-up amount, not the plain rate.
    EXPECT_EQ(platform::vb::Val(scalar("SELECT Amount FROM BILLING..tbBillDailyBill" + where)), price * 1.5);
    // The ward sees its request charged.
    EXPECT_EQ(
        scalar("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'NR8002'"),
        "X");
}

// A ward sends a second request of the same exam while the clerk charges the
// first: the save marks the request of the line it charged, and the new one
// stays pending for the department.
TEST_F(RequestWalkthrough, AnInPatientSaveChargesItsOwnWardRequestOnly)
{
    const QString admission = "100025";
    // The ward's rows carry the hospital number next to the stay, so it is looked up once for both
    // requests.
    const QString hospNum =
        scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '" + admission + "'");
    // Sends one ward request as two rows, one in the communication file and one in the logbook,
    // both with an empty status, which means pending. The number fills ReferenceNum as well as
    // RequestNum.
    auto sendWardRequest = [&](const QString &number) {
        common::Run(
            QStringLiteral(
                "INSERT INTO STATION..tbNurseCommunicationFile (ReferenceNum, idnum, HospNum, ItemID, "
                "Revenueid, RequestType, RecordStatus, Quantity, RequestDate, StationID, UserID, "
                "RequestNum, Remarks, Stat, isportable, DoctorID) VALUES ('%1', '%2', '%3', 'XR002', "
                "'XR', 'RX', '', 1, GETDATE(), '2W', 'NURSE1', '%1', '', 'N', 0, 'D004')")
                .arg(number, admission, hospNum));
        common::Run(QStringLiteral("INSERT INTO STATION..tbNurseLogbook (Idnum, ItemID, RequestNum, "
                                   "RecordStatus) VALUES ('%1', 'XR002', '%2', '')")
                        .arg(admission, number));
    };
    // Sent before the window opens, so this is the request the grid loads.
    sendWardRequest("NR8901");
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        ASSERT_EQ(w.grdTable->TextMatrix(1, c.code), "XR002");
        // The line keeps the number of the request it came from. Stay and exam are the same for
        // both requests, so nothing but this number tells them apart at the save.
        ASSERT_EQ(w.grdTable->TextMatrix(1, c.lineRequestRef).trimmed(), "NR8901");
        // With no further line in the grid, the save has only NR8901 to charge.
        for (int row = 2; row < w.grdTable->Rows(); ++row)
            ASSERT_EQ(w.grdTable->TextMatrix(row, c.code).trimmed(), "") << "line " << row;
        // Sent after loading, so the window does not know of it. A save that marked by stay and
        // exam would mark this one too.
        sendWardRequest("NR8902");
        // A reason that came with the patient is kept; one is typed only if the box is blank.
        if (w.txtReason->Text().trimmed().isEmpty()) ui::Type(w.txtReason, "fall from bed");
        ui::Click(w.cmdSave);
    });
    OpenInPatientForWardRequest({admission, "XR002", "Nurse", ""});
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '" + admission +
                     "' AND ItemID = 'XR002'"),
              "1");
    // The two numbers differ, so MIN gives the text for NR8901 and MAX the one for NR8902, and a
    // single comparison covers both rows. ISNULL lets a null status read like an empty one. If the
    // second row were gone, NR8901:X would appear twice.
    for (const char *table : {"STATION..tbNurseCommunicationFile", "STATION..tbNurseLogbook"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(RequestNum + ':' + ISNULL(RecordStatus, '')) + ' ' + "
                                        "MAX(RequestNum + ':' + ISNULL(RecordStatus, '')) FROM %1 WHERE "
                                        "RequestNum IN ('NR8901', 'NR8902')")
                             .arg(QLatin1String(table))),
                  "NR8901:X NR8902:")
            << table;
}

TEST_F(RequestWalkthrough, AnOutPatientsWardRequestIsSentForPayment)
{
    const QString item = wardItem("NR8101");
    ASSERT_FALSE(item.isEmpty());
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        // The button is offered because the opener's row asks for it with showSendPayment.
        ASSERT_TRUE(w.cmdSendPayment->isVisibleTo(&w));
        // Both the question and the report viewer come up within the one click on the button, so
        // the answer and the handler are set up ahead of it.
        dialogs.Answer("Payment will be made first in the cashier", platform::vbYes);
        dialogs.OnShow<reports::frmReport>([](reports::frmReport &viewer) { ui::Click(viewer.cmdClose); });
        ui::Click(w.cmdSendPayment);
    });
    WardRow row{"000011OPD", item, "Nurse", ""};
    // Set apart from the other fields and before the opener is called, since the window takes it
    // from the row.
    row.showSendPayment = true;
    OpenOutPatientForWardRequest(row);
    EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
    // Looked up by the stay, because the request is no longer expected under NR8101 but under a
    // number that starts with the section's code.
    const QString number =
        scalar("SELECT RequestNum FROM STATION..tbNurseCommunicationFile WHERE IDNum = '000011OPD'");
    EXPECT_TRUE(number.startsWith("XR")) << number.toStdString();
    // The cashier's assessment refers to the request by that new number, which is how payment and
    // request find each other.
    EXPECT_EQ(
        scalar(
            QStringLiteral("SELECT ItemID FROM BILLING..tbCashAssessment WHERE RefNum = '%1'").arg(number)),
        item);
}

// The film folder numbers of a busy day: a number typed in by hand for one
// patient, a number another workstation drew a moment ago. "*New" passes
// over the first; the save refuses the second, puts the next free number in
// the box, and the clerk's second Save stores it.
TEST_F(RequestWalkthrough, AFileNumberTakenMeanwhileGivesWayToTheNextInTheBox)
{
    Prog.RisSetting3 = true;
    const QString admission = "100018";
    // A known counter makes the numbers predictable: the first candidate after 500 is RF501.
    common::Run("UPDATE RADIOLOGY..tbRadioSetup SET FileNumber = '500' WHERE Department = 'XR'");
    // Two patients other than the one being charged: the first gets the number typed by hand, the
    // second the one drawn elsewhere.
    const QStringList others = [&] {
        QStringList hosp;
        platform::Recordset rs = common::Open(
            "SELECT TOP 2 HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum IN ('100021', '100022') "
            "ORDER BY IDNum");
        for (; !rs.Eof(); rs.MoveNext())
            hosp << rs.Text(0);
        return hosp;
    }();
    // Both entries are used by index below.
    ASSERT_EQ(others.size(), 2);
    // RF501 was typed for a patient and stored with his request: the
    // counter did not move.
    common::Run("RADIOLOGY..spRadio_FileNumUpdate 'XR','RF501','" + others[0] + "','','',''");

    // Declared outside the callback because the stored number is looked up by it after the window
    // has gone.
    QString hospNum;
    int refusals = 0;
    openAdmission(admission, [&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        hospNum = w.txtHospNo->Text().trimmed();
        requestingDoctor(w, "D004");
        if (w.txtReason->Text().trimmed().isEmpty()) ui::Type(w.txtReason, "fall from bed");
        typeExam(w, c, 1, "XR004");
        ui::Click(w.CmdNewFileNo);
        // The counter at 500 leads to RF501, which already belongs to a patient, so the next one
        // is proposed.
        ASSERT_EQ(w.txtFileNumber->Text(), "RF502");
        // Another workstation gives RF502 to its patient first.
        ASSERT_EQ(common::StoreDrawnFileNumber("XR", "RF502", {others[1], "", "", ""}),
                  common::DrawnNumber::Stored);
        // The whole message is expected, with the refused number and the one proposed in its
        // place.
        dialogs.Answer("The File Num. RF502 was given to another patient meanwhile. The next number, RF503, "
                       "is proposed; please save again.");
        ui::Click(w.cmdSave);
        // Reached only if the assertions above held, as a failed ASSERT just leaves the callback.
        // The count checked afterwards shows that the callback came this far.
        ++refusals;
        // A refused save leaves the window open with the clerk's entries.
        ASSERT_TRUE(w.IsLoaded());
        EXPECT_EQ(w.txtFileNumber->Text(), "RF503");
        // The cursor has to be in the number box, where the clerk sees what changed before saving
        // again.
        EXPECT_EQ(w.ActiveControl(), w.txtFileNumber->editor());
        // No answer is waiting for this click: the second save has to go through without a
        // message.
        ui::Click(w.cmdSave);
    });
    EXPECT_EQ(refusals, 1);
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);
    // Save was clicked twice, yet the refused attempt must not have left a request behind.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '" + admission +
                     "' AND ItemID = 'XR004'"),
              "1");
    EXPECT_EQ(
        scalar("SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = 'XR' AND HospNum = '" +
               hospNum + "'"),
        "RF503");
    // The counter has caught up with the number stored, past RF501 and RF502, which went to other
    // patients.
    EXPECT_EQ(scalar("SELECT FileNumber FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'"), "503");
    // The next "*New" goes on from there.
    EXPECT_EQ(common::NextFileNumber("XR"), std::optional<QString>("RF504"));
}

// All sections share one request: the number "*New" drew in X-ray stays an
// X-ray number when the request's last line is an ultrasound.
TEST_F(RequestWalkthrough, ADrawnFileNumberIsTakenInTheSectionItWasDrawnFor)
{
    Prog.RisSetting3 = true;
    // The setting this test depends on; without it the request would not take a line of another
    // section.
    ASSERT_TRUE(Prog.SetupUnifiedSections);
    const QString admission = "100020";
    // The two counters are far apart, so the number alone tells its section: the next X-ray number
    // is 601, the next ultrasound number 8.
    common::Run("UPDATE RADIOLOGY..tbRadioSetup SET FileNumber = '600' WHERE Department = 'XR'");
    common::Run("UPDATE RADIOLOGY..tbRadioSetup SET FileNumber = '7' WHERE Department = 'US'");
    QString hospNum, drawn;
    openAdmission(admission, [&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        hospNum = w.txtHospNo->Text().trimmed();
        requestingDoctor(w, "D004");
        if (w.txtReason->Text().trimmed().isEmpty()) ui::Type(w.txtReason, "abdominal pain");
        // Drawn before any line is typed, while X-ray is still the section the number is for.
        ui::Click(w.CmdNewFileNo);
        drawn = w.txtFileNumber->Text(); // with the HMO prefix for an HMO patient
        ASSERT_TRUE(drawn.endsWith("RF601")) << drawn.toStdString();
        // The request's one line is an ultrasound.
        typeCell(w, 1, c.department, "US");
        // The cursor moves on to the code column only after the department was accepted.
        ASSERT_EQ(w.grdTable->Col(), c.code) << "the department was refused";
        typeCell(w, 1, c.code, "US002");
        ASSERT_EQ(w.grdTable->TextMatrix(1, c.department), "US");
        ASSERT_FALSE(w.grdTable->TextMatrix(1, c.amount).isEmpty());
        ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '" + admission +
                     "' AND ItemID = 'US002'"),
              "1");
    // Section and number are compared as one text, so a right number filed under US would fail
    // too.
    EXPECT_EQ(scalar("SELECT RevenueID + ':' + FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE HospNum = '" +
                     hospNum + "'"),
              "XR:" + drawn);
    // Only the counter the number was drawn from has moved; the ultrasound one still stands at 7.
    EXPECT_EQ(scalar("SELECT FileNumber FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'"), "601");
    EXPECT_EQ(scalar("SELECT FileNumber FROM RADIOLOGY..tbRadioSetup WHERE Department = 'US'"), "7");
}

// The e-mail service needs an address: the refused save opens the address
// frame on the first box; the address typed there is stored with the request.
TEST_F(RequestWalkthrough, AnEmailedResultsAddressIsAskedForInItsFrame)
{
    // Set before the window opens, as is done for the file-number setting in the tests that use
    // it.
    Prog.RisSetting2 = true;
    const QString admission = "100023";
    QString hospNum;
    openAdmission(admission, [&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        hospNum = w.txtHospNo->Text().trimmed();
        requestingDoctor(w, "D004");
        if (w.txtReason->Text().trimmed().isEmpty()) ui::Type(w.txtReason, "cough");
        typeExam(w, c, 1, "XR001"); // results by e-mail
        // Hidden to begin with, so that its showing later is the work of the refused save.
        ASSERT_FALSE(w.fraEmail->isVisible());
        dialogs.Answer("Atleast 1 email address is required.");
        ui::Click(w.cmdSave);
        ASSERT_TRUE(w.IsLoaded());
        EXPECT_TRUE(w.fraEmail->isVisible());
        // The focus belongs to the edit widget inside the box, so it is compared with editor() and
        // not with the box.
        EXPECT_EQ(w.ActiveControl(), w.txtEmailAdd(0)->editor());
        ui::Type(w.txtEmailAdd(0), "patient@mail.example");
        // The same request is saved again; the address is the only thing added since the refusal.
        ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);
    // The address is kept under the patient's hospital number and not under the stay.
    EXPECT_EQ(scalar("SELECT EmailAddress FROM RADIOLOGY..tbRISPatientEmailAddresses WHERE HospNum = '" +
                     hospNum + "'"),
              "patient@mail.example");
}

// Save reads the reason as the patient's record gives it: a reason box the
// clerk emptied is filled again from the record before the check.
TEST_F(RequestWalkthrough, SaveTakesTheReasonFromThePatientsRecordBeforeCheckingIt)
{
    const QString visit = "000012OPD";
    // Read before the window opens, so the comparison at the end is with the record as it was
    // before the save.
    const QString reason =
        scalar("SELECT Reason FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = '" + visit + "'");
    ASSERT_FALSE(reason.isEmpty());
    openVisit(visit, [&](frmOutPatient &w) {
        const common::GridColumns &c = common::OutPatientColumns();
        // Switched on once the window is open and ahead of the save, which has to respect it at
        // that moment.
        Prog.SetupImagingReason = true;
        requestingDoctor(w, "D004");
        typeExam(w, c, 1, "XR005");
        // Emptied last, right before Save, so that no earlier step can have filled the box again.
        w.txtReason->SetText(QString());
        ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);
    // The stored request has the record's reason although the box was empty when Save was clicked.
    EXPECT_EQ(scalar("SELECT ImagingReason FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '" + visit +
                     "' AND ItemID = 'XR005'"),
              reason);
}

TEST_F(RequestWalkthrough, AFileNumberIsDrawnStoredAndFoundAgainByTheSurname)
{
    // The file-number tests set this before they open the window; the buttons used below belong to
    // that feature.
    Prog.RisSetting3 = true;
    const QString admission = "100025";
    const QString hospNum =
        scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '" + admission + "'");
    // The folder list is searched by this name. Its apostrophes are doubled for the query that
    // follows: O'NEIL goes in as O''NEIL.
    const QString surname =
        scalar("SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = '" + hospNum + "'");
    // Another patient of the same surname has his folder in X-ray too.
    const QString other = scalar("SELECT TOP 1 HospNum FROM PATIENT_DATA..tbMaster WHERE LastName = '" +
                                 QString(surname).replace("'", "''") + "' AND HospNum <> '" + hospNum + "'");
    // Without a second patient of the same surname, the list could not show that it keeps the two
    // apart.
    ASSERT_FALSE(other.isEmpty());
    // This number is stored directly for the other patient, so the list has a folder that is not
    // the clerk's.
    common::Run("RADIOLOGY..spRadio_FileNumUpdate 'XR','RF-9001','" + other + "','','',''");

    QString stored;
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        // No patient yet: nobody to look a folder up for, and the surname box
        // keeps the focus (no patient list opens).
        ASSERT_TRUE(w.cmdFileNum->isVisibleTo(&w));
        // Puts the focus in the surname box first, since leaving that box is what could open a
        // patient list by mistake.
        ui::Click(w.txtSname);
        dialogs.Answer("Enter a Valid Patient!");
        ui::Click(w.cmdFileNum);
        // The refusal is a message only; no list may have opened behind it.
        EXPECT_TRUE(dialogs.ShownModal().filter("frmPatientListOPD").isEmpty());

        // The surname box also takes an admission number, and Return then loads that patient.
        ui::Type(w.txtSname, admission);
        ui::Press(w.txtSname, platform::vbKeyReturn);
        ASSERT_EQ(w.txtHospNo->Text().trimmed(), hospNum);
        // "*New" proposes the section's next number; "Save" stores it.
        ui::Click(w.CmdNewFileNo);
        // Whatever number is proposed is kept for comparison, so the test does not depend on where
        // the counter stands.
        stored = w.txtFileNumber->Text();
        ASSERT_FALSE(stored.isEmpty());
        dialogs.Answer("File Number Saved!");
        ui::Click(w.cmdSaveFileNum);

        // "..." lists the section's folders of the surname, once, with both
        // patients; the clerk picks his own.
        w.txtFileNumber->SetText(QString());
        // Registered before the click on the button, as the list runs within that click and
        // returns the choice to the window.
        dialogs.OnShow<frmPatientListOPD>([&](frmPatientListOPD &list) {
            EXPECT_EQ(list.Caption(), "Film Folder File Numbers");
            EXPECT_EQ(list.txtSearch->Text(), w.txtSname->Text());
            EXPECT_EQ(list.cmbSearch->List(1), "File #"); // searched by surname or number
            // Row 0 is the heading, so 0 can stand for "not found" and the assertion below asks
            // for more than 0.
            int mine = 0;
            QStringList listed;
            for (int r = 1; r < list.grdTable->Rows(); ++r) {
                listed << list.grdTable->TextMatrix(r, 1);
                // Column 1 has the file number and column 5 the hospital number. The row is picked
                // by the patient, because the surname is the same on both.
                if (list.grdTable->TextMatrix(r, 5) == hospNum) mine = r;
            }
            EXPECT_TRUE(listed.contains("RF-9001")) << listed.join(",").toStdString();
            ASSERT_GT(mine, 0) << listed.join(",").toStdString();
            ui::ClickCell(list.grdTable, mine, 1);
            ui::Click(list.cmdSelect);
        });
        ui::Click(w.cmdFileNum);
        // The box was emptied before the list opened, so the number in it can only have come from
        // the chosen row.
        EXPECT_EQ(w.txtFileNumber->Text(), stored);
        // Closes the window without a request; only the file number was to be stored.
        w.Unload();
    });
    OpenInPatient();
    // One list in all: the click without a patient opened none, and the later one opened it just
    // once.
    EXPECT_EQ(dialogs.ShownModal().count("frmPatientListOPD"), 1);
    EXPECT_EQ(dialogs.Pending(), 0u);
    // The number is on record although no request was saved, so the file-number Save stores it by
    // itself.
    EXPECT_EQ(
        scalar("SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = 'XR' AND HospNum = '" +
               hospNum + "'"),
        stored);
}

} // namespace
