// A booking processed from the scheduling window into a request window that
// stays open while another workstation charges or cancels the same booking:
// the request window's Save charges nothing of it and says why. A booking
// still open is charged as before and leaves the list of bookings.
#include "worklist/frmscheduling.h"
#include "worklist/schedule_rules.h"

#include "common/request_grid.h"
#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"

#include "support/request_window_suite.h"
#include "support/ui.h"

#include <gtest/gtest.h>

using common::Prog;

namespace {

// What happened to the booking at the other workstation.
enum class Meanwhile { Open, Charged, Cancelled };

struct BookingCase {
    const char *name;
    const char *idNum; // an admission (digits) or a registration
    Meanwhile meanwhile;
    const char *says;     // the refusal, "" when the save goes through
    const char *requests; // the stay's XR004 request rows after the save
    const char *statusAfter;
};

class ScheduleStale : public RequestWindowSuite, public ::testing::WithParamInterface<BookingCase> {
protected:
    // The booking of XR004 for today, as the scheduling window's Save stores it.
    static void book(const QString &idNum)
    {
        const QString hospNum = scalar(
            "SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '" + idNum +
            "' UNION ALL SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '" + idNum + "'");
        common::Run("INSERT INTO RADIOLOGY..tbRadioSchedule (RevenueID, IDNum, Status, ExamDate, ExamTime, "
                    "HospNum, RefNum, ItemID, UserID, DoctorID, isportable, DateSaved) VALUES ('XR', '" +
                    idNum + "', '', CONVERT(varchar(10), GETDATE(), 120), '09:00:00 AM', '" + hospNum +
                    "', 'REFNNUM', 'XR004', '2001', 'D004', 0, GETDATE())");
    }
    static int lineOf(frmScheduling &w, const QString &idNum)
    {
        for (int r = 1; r < w.grdSchedule->Rows(); ++r)
            if (w.grdSchedule->TextMatrix(r, worklist::ScheduleColumn::IdNum) == idNum) return r;
        return -1;
    }
    static QString status(const QString &idNum)
    {
        return scalar("SELECT ISNULL(Status, '') FROM RADIOLOGY..tbRadioSchedule WHERE IDNum = '" + idNum +
                      "' AND ItemID = 'XR004'");
    }
};

TEST_P(ScheduleStale, TheRequestWindowChargesOnlyAnOpenBooking)
{
    const BookingCase &c = GetParam();
    const QString idNum = QString::fromLatin1(c.idNum);
    const bool inPatient = idNum.back().isDigit();
    book(idNum);
    bool shown = false;
    auto clerk = [&](requests::frmRequestWindow &w) {
        shown = true;
        const common::GridColumns &cols =
            inPatient ? common::InPatientColumns() : common::OutPatientColumns();
        // The in-patient window brings no line of the booking: the clerk types it.
        if (inPatient) typeExam(w, cols, 1, "XR004");
        ASSERT_EQ(w.grdTable->TextMatrix(1, cols.code), "XR004");
        if (w.txtReason->Text().trimmed().isEmpty()) ui::Type(w.txtReason, "back pain");
        if (c.meanwhile == Meanwhile::Charged)
            common::Run("Update Radiology..tbRadioSchedule Set Status = 'X' Where IDNum = '" + idNum +
                        "' and RevenueID = 'XR'");
        if (c.meanwhile == Meanwhile::Cancelled)
            common::Run("UPDATE RADIOLOGY..tbRadioSchedule SET Status = 'C' WHERE IDNum = '" + idNum +
                        "' AND ItemID = 'XR004'");
        if (*c.says) dialogs.Answer(QString::fromLatin1(c.says));
        ui::Click(w.cmdSave);
        if (!*c.says) return;
        // Refused: the window stays; the clerk leaves it.
        ASSERT_TRUE(w.IsLoaded());
        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    };
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) { clerk(w); });
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) { clerk(w); });
    dialogs.OnShow<frmScheduling>([&](frmScheduling &w) {
        w.SSTab1->SetTab(0);
        const int line = lineOf(w, idNum);
        ASSERT_GT(line, 0);
        ui::ClickCell(w.grdSchedule, line, 2);
        ui::Click(w.cmdProcess);
    });
    frmScheduling::Default().Show(platform::vbModal);
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '" + idNum +
                     "' AND ItemID = 'XR004'"),
              QString::fromLatin1(c.requests));
    EXPECT_EQ(status(idNum), QString::fromLatin1(c.statusAfter));
}

#define NOTHING_SAVED " Nothing was saved: close this window and open the patient's requests again."

INSTANTIATE_TEST_SUITE_P(
    Bookings, ScheduleStale,
    ::testing::Values(
        BookingCase{"AdmissionsOpenBookingIsCharged", "100039", Meanwhile::Open, "", "1", "X"},
        BookingCase{"AdmissionsBookingChargedElsewhere", "100040", Meanwhile::Charged,
                    "This patient's bookings were charged or cancelled at another workstation after this "
                    "window opened them." NOTHING_SAVED,
                    "0", "X"},
        BookingCase{"RegistrationsOpenBookingIsCharged", "000019OPD", Meanwhile::Open, "", "1", "X"},
        BookingCase{"RegistrationsBookingChargedElsewhere", "000020OPD", Meanwhile::Charged,
                    "The booked exam XR004 Lumbosacral Spine was charged at another workstation after this "
                    "window opened it." NOTHING_SAVED,
                    "0", "X"},
        BookingCase{"RegistrationsBookingCancelledElsewhere", "000021OPD", Meanwhile::Cancelled,
                    "The booked exam XR004 Lumbosacral Spine was cancelled after this window opened "
                    "it." NOTHING_SAVED,
                    "0", "C"}),
    [](const ::testing::TestParamInfo<BookingCase> &info) { return std::string(info.param.name); });

#undef NOTHING_SAVED

} // namespace
