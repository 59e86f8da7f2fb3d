// What one opening of a request window keeps for the next: the openers'
// properties are cleared at unload, so that a plain opening after a ward
// request takes nothing of it.
#include "requests/request_session.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

requests::OpeningState wardRequestOpening(bool openerSetIdNum)
{
    requests::OpeningState s;
    s.NursingRequest = s.SchedRequest = s.CashRequest = true;
    s.IdNum = QStringLiteral("100001");
    s.HospNum = QStringLiteral("H1");
    s.ItemID = QStringLiteral("XR001");
    s.RoomClassID = QStringLiteral("B");
    s.RequestingNurse = QStringLiteral("N01");
    s.NursingRemarks = QStringLiteral("portable, bedside");
    s.Account = QStringLiteral("C0001");
    s.CompanyClassID = QStringLiteral("P");
    s.LoadedRequestNum = QStringLiteral("NR0001");
    s.OpenerSetIdNum = openerSetIdNum;
    return s;
}

TEST(OpeningState, TheUnloadClearsWhatTheOpenerSet)
{
    requests::OpeningState s = wardRequestOpening(true);
    s.ClearAtUnload();
    EXPECT_FALSE(s.NursingRequest);
    EXPECT_FALSE(s.SchedRequest);
    EXPECT_FALSE(s.CashRequest);
    for (const QString &cleared : {s.IdNum, s.ItemID, s.RoomClassID, s.RequestingNurse, s.NursingRemarks,
                                   s.CompanyClassID, s.LoadedRequestNum})
        EXPECT_EQ(cleared, "");
    EXPECT_FALSE(s.OpenerSetIdNum);
    // The patient's hospital number and account belong to the header the
    // next opening fills anew.
    EXPECT_EQ(s.HospNum, "H1");
    EXPECT_EQ(s.Account, "C0001");
}

TEST(OpeningState, APatientPickedInTheWindowOutlivesTheUnload)
{
    requests::OpeningState s = wardRequestOpening(false);
    s.ClearAtUnload();
    EXPECT_EQ(s.IdNum, "100001");
    EXPECT_EQ(s.LoadedRequestNum, "");
}

} // namespace
