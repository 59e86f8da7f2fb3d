// Charge-slip numbers per scheme, and two workstations drawing at once.

#include "support/program_fixture.h"

#include "common/chargeslip.h"

#include <QSet>

#include <thread>

using common::Prog;

namespace {

// Draws charge-slip numbers from seeded counters and checks the returned text, the counter left in
// the table and the fields kept in Prog. Which counter is used depends on the client code, setting
// 14 and the section's form, which the tests set before each draw, partly through current(). Most
// tests go through StoredProcs and that shared state. The last one passes an explicit context to
// DrawChargeSlip, so two threads can draw without touching Prog.
class ChargeSlipTest : public ProgramTest {
protected:
    ChargeSlipTest()
    {
        // Every counter starts at a different value, so a number drawn from the wrong table shows
        // at once. MD's counter is NULL on purpose.
        exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form, RefNumSuffix, "
             "ChargeSlipNum) "
             "VALUES ('XR', 2, 'XRAY', 'X', 40), ('MD', 9, 'OTHER', 'D', NULL)");
        exec("INSERT INTO RADIOLOGY..tbXROpd (CSlip) VALUES (7)");
        exec("INSERT INTO RADIOLOGY..tbCTOpd (CSlip) VALUES (100)");
        exec("INSERT INTO RADIOLOGY..tbULOpd (CSlip) VALUES (3)");
        exec("INSERT INTO RADIOLOGY..tbMammoSlip (RefNum) VALUES (11)");
        exec("INSERT INTO RADIOLOGY..tbOBULOPD (CSlip) VALUES (12)");
        exec("INSERT INTO RADIOLOGY..tbNucSlip (ChargeSlip) VALUES (13)");
        exec("INSERT INTO DUROVIDL_AREA..tbchargeslipsetup (Revenueid, IPDSlip, OPDSlip) VALUES ('XR', 500, "
             "900)");
    }
    // Sets the section fields that the draw reads from Prog. They stay set until the next call, so
    // each case has to name its own section.
    void current(const QString &revenue, const QString &form, const QString &suffix)
    {
        Prog.CurrentRevenueID = revenue;
        Prog.CurrentSectionForm = form;
        Prog.CurrentRefNumSuffix = suffix;
    }
    // Reads the stored counter, which is the next number to be issued and not the last one.
    QString counter(const QString &sql) { return db->Execute(sql).Text(0); }
};

TEST_F(ChargeSlipTest, SectionTablesIssueTheirLetterAndKeepTheNumber)
{
    struct Case {
        const char *form, *expected, *table;
        // Points at the Prog field that should keep this section's number, so one loop can check a
        // different field per case.
        QString *kept;
    } cases[] = {
        {"XRAY", "C7X", "RADIOLOGY..tbXROpd", &Prog.SlipNumXRay},
        {"CTSCAN", "C100S", "RADIOLOGY..tbCTOpd", &Prog.SlipNumCTScan},
        {"ULTRA", "C3U", "RADIOLOGY..tbULOpd", &Prog.SlipNumUltrasound},
        {"MAMMO", "C11M", "RADIOLOGY..tbMammoSlip", &Prog.SlipNumMammo},
        {"OBULTRA", "C12W", "RADIOLOGY..tbOBULOPD", &Prog.SlipNumOBUltrasound},
        {"NUCLEAR", "C13K", "RADIOLOGY..tbNucSlip", &Prog.SlipNumNuclear},
    };
    for (const Case &c : cases) {
        // The suffix Z matches no expected number, which shows that the closing letter comes with
        // the section's table and not from the current suffix.
        current("XR", c.form, "Z");
        EXPECT_EQ(StoredProcs::NextChargeSlipNumber(true), c.expected);
        EXPECT_EQ(*c.kept, c.expected);
        // Strips the leading C and the closing letter: "C100S" leaves "100".
        EXPECT_EQ(Prog.ChargeSlipNumber, QString(c.expected).mid(1).chopped(1));
    }
    EXPECT_EQ(counter("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "8");
    EXPECT_EQ(counter("SELECT ChargeSlip FROM RADIOLOGY..tbNucSlip"), "14");

    // Clearing empties the six kept fields but not ChargeSlipNumber, which still holds 13 from the
    // last case, NUCLEAR.
    StoredProcs::ClearChargeSlipNumbers();
    for (const Case &c : cases)
        EXPECT_EQ(*c.kept, "");
    EXPECT_EQ(Prog.ChargeSlipNumber, "13");
}

TEST_F(ChargeSlipTest, SectionMasterCounterWithSettingFourteenOrAnyOtherForm)
{
    Prog.RisSetting14 = true;
    current("MD", "XRAY", "D");                                 // setting 14 wins over the form
    EXPECT_EQ(StoredProcs::NextChargeSlipNumber(false), "C1D"); // Null counts as 1
    EXPECT_EQ(counter("SELECT ChargeSlipNum FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = 'MD'"),
              "2");
    // A number from the section master is not kept in the X-ray field, although the form was XRAY.
    EXPECT_EQ(Prog.SlipNumXRay, "");

    Prog.RisSetting14 = false;
    current("XR", "xray", "X"); // not the X-ray form: the section master's counter
    EXPECT_EQ(StoredProcs::NextChargeSlipNumber(false), "C40X");
    EXPECT_EQ(counter("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "7");

    // A section without a master row gets an empty number and no error. ChargeSlipNumber then
    // still shows 40 from the draw before, so the returned text is what tells a caller that
    // nothing was drawn.
    current("NOPE", "OTHER", "Q");
    EXPECT_EQ(StoredProcs::NextChargeSlipNumber(false), "");
    EXPECT_EQ(Prog.ChargeSlipNumber, "40");
}

TEST_F(ChargeSlipTest, SiteSetupTableUsesThePatientKindWhateverTheSection)
{
    // This client code takes the number from the set-up table, ahead of both setting 14 and the
    // form. True draws from IPDSlip and false from OPDSlip, each counting on its own: 500, 900,
    // then 501. The text is the section code followed by the number.
    Prog.ClientCode = "PENKO";
    Prog.RisSetting14 = true;
    current("XR", "XRAY", "X");
    EXPECT_EQ(StoredProcs::NextChargeSlipNumber(true), "XR500");
    EXPECT_EQ(StoredProcs::NextChargeSlipNumber(false), "XR900");
    EXPECT_EQ(StoredProcs::NextChargeSlipNumber(true), "XR501");
    // The number is kept in the CT field even though the section is XR.
    EXPECT_EQ(Prog.SlipNumCTScan, "XR501");
    EXPECT_EQ(Prog.SlipNumXRay, "");

    current("CT", "CTSCAN", "S"); // no set-up row: an error, nothing drawn
    EXPECT_THROW(StoredProcs::NextChargeSlipNumber(true), platform::DbError);
}

TEST_F(ChargeSlipTest, MissingCounterRowsAndRefusedSaves)
{
    current("MR", "MRI", "N");
    // An older number shows that a draw which finds nothing leaves the kept field alone.
    Prog.SlipNumMRI = "C9N";
    EXPECT_EQ(StoredProcs::NextChargeSlipNumber(false), "");
    EXPECT_EQ(Prog.SlipNumMRI, "C9N");
    // The same missing counter that gives an empty text above is an error here, for callers that
    // cannot go on without a number.
    EXPECT_THROW(StoredProcs::RequireChargeSlipNumber(false), platform::DbError);

    // An emptied CT counter table throws already in NextChargeSlipNumber, unlike the MRI case
    // above.
    exec("DELETE FROM RADIOLOGY..tbCTOpd");
    current("CT", "CTSCAN", "S");
    EXPECT_THROW(StoredProcs::NextChargeSlipNumber(false), platform::DbError);

    current("XR", "XRAY", "X");
    EXPECT_EQ(StoredProcs::RequireChargeSlipNumber(false), "C7X");
}

TEST_F(ChargeSlipTest, TwoWorkstationsNeverShareANumber)
{
    constexpr int perWriter = 40;
    // The two contexts differ in scheme and suffix. X-ray draws run from 7 to 86 and master draws
    // from 40 to 119, so without different suffixes the overlapping numbers would look like
    // duplicates.
    const common::ChargeSlipContext xray{"", false, "XRAY", "XR", "X"};
    const common::ChargeSlipContext master{"", true, "XRAY", "XR", "R"};
    auto other = openAnother();
    // One list per thread, so the writers need no lock; they are read only after both joins.
    std::vector<QString> first, second;
    auto writer = [&](platform::Connection &conn, std::vector<QString> &out) {
        for (int i = 0; i < perWriter; ++i) {
            out.push_back(common::DrawChargeSlip(conn, xray, true).number);
            out.push_back(common::DrawChargeSlip(conn, master, true).number);
        }
    };
    std::thread a([&] { writer(*db, first); });
    std::thread b([&] { writer(*other, second); });
    a.join();
    b.join();

    QSet<QString> all;
    for (const auto &n : first)
        all.insert(n);
    for (const auto &n : second)
        all.insert(n);
    // Two writers with 40 rounds of two draws make 160 numbers. A shared one would make the set
    // smaller.
    EXPECT_EQ(all.size(), 4 * perWriter);
    // Each counter was drawn 80 times, so they end at 87 and 120. This also shows that no number
    // was skipped.
    EXPECT_EQ(counter("SELECT CSlip FROM RADIOLOGY..tbXROpd"), QString::number(7 + 2 * perWriter));
    EXPECT_EQ(counter("SELECT ChargeSlipNum FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = 'XR'"),
              QString::number(40 + 2 * perWriter));
}

} // namespace
