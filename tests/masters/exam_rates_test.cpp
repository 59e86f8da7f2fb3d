// A rate the exam master's range check lets through is kept as typed, to the
// cent, and shown so when the exam is opened again; or, where the server
// cannot keep it to the cent, refused in words naming the rate, with nothing
// stored. The department server keeps every amount of money's range; the
// embedded server carries an amount through SQLite as a double, which past
// 900 billion cannot tell every cent (98,765,432,109,876.54 and .55 are one
// double there), and refuses those rates.
#include "exam_either_server_fixture.h"

namespace {

class ExamRates : public ExamMasterOnEitherServerTest {
protected:
    QString storedRates()
    {
        return stored(
            "SELECT CONVERT(varchar(30), RateA, 2), CONVERT(varchar(30), RateB, 2), "
            "CONVERT(varchar(30), RateC, 2) FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' "
            "AND ItemID = 'XR003'");
    }
};

struct RateCase {
    const char *what;
    const char *typedA, *typedB;
    // The rates as the department server keeps them, and the boxes as the
    // exam opened again shows them.
    const char *kept, *shownA, *shownB;
    // The embedded server's refusal, as its message begins ("" when it keeps
    // them too).
    const char *embeddedRefusal;
};

const RateCase kCases[] = {
    {"fifteen whole digits and cents", "98,765,432,109,876.54", "1,500.25",
     "98765432109876.5400|1500.2500|420.0000", "98765432109876.54", "1500.25",
     "The exam was not saved: Rate A (98,765,432,109,876.54) is more than this server can keep to the cent: "
     "it would read back as 98,765,432,109,876."},
    {"the largest amount the range check names", "480", "922,337,203,685,477.58",
     "480.0000|922337203685477.5800|420.0000", "480", "922337203685477.58",
     "The exam was not saved: Rate B (922,337,203,685,477.58) is more than this server can keep to the "
     "cent. Nothing was saved."},
    {"amounts any server keeps", "1,234,567.89", "0.5", "1234567.8900|0.5000|420.0000", "1234567.89", "0.5",
     ""},
};

TEST_P(ExamRates, ARateLetThroughIsKeptAsTypedOrRefusedInWords)
{
    const QString before = storedRates();
    for (const RateCase &c : kCases) {
        SCOPED_TRACE(c.what);
        frmExamBuild &w = open();
        edit(w, "SKULL", "XR003");
        if (HasFatalFailure()) return;
        ui::Click(w.optClass(0));
        retype(w.txtRateA, QLatin1String(c.typedA));
        retype(w.txtRateB, QLatin1String(c.typedB));
        retype(w.txtRateC, "420");
        const bool refused = GetParam() == Server::Embedded && *c.embeddedRefusal;
        dialogs.Answer(refused ? QLatin1String(c.embeddedRefusal)
                               : QLatin1String("The entry has been saved."));
        ui::Click(w.cmdSave);
        EXPECT_EQ(dialogs.Pending(), 0u);
        if (refused) {
            // Nothing of the exam was stored, and the entry stays to be mended.
            EXPECT_EQ(storedRates(), before);
            EXPECT_EQ(w.txtExamID->Text(), "XR003");
            EXPECT_EQ(w.txtRateA->Text(), QLatin1String(c.typedA));
            w.Unload();
            continue;
        }
        EXPECT_EQ(storedRates(), QLatin1String(c.kept));
        edit(w, "SKULL", "XR003");
        ui::Click(w.optClass(0));
        EXPECT_EQ(w.txtRateA->Text(), QLatin1String(c.shownA));
        EXPECT_EQ(w.txtRateB->Text(), QLatin1String(c.shownB));
        w.Unload();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, ExamRates, EitherServer(), ServerName);

} // namespace
