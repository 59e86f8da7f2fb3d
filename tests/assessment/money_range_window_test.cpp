// Money beyond the money type's range is refused alike on either server. The
// clerk types a doctor's fee at the price of a cash assessment line (the
// price is open on a doctor's line) and saves; and the server itself is
// given an amount past either end. The department server's money columns
// were numeric(19,4), which holds up to 999,999,999,999,999.9999: there such
// an amount was kept, where the embedded server refused it, and read back as
// no figure the program's currency holds.
#include "assess_entry_fixture.h"

#include "platform/vb/currency.h"
#include "support/demo_on_server.h"

namespace {

class MoneyRangeWindow : public AssessEntryTest, public ::testing::WithParamInterface<Server> {
protected:
    void SetUp() override
    {
        department = place_.open(GetParam());
        AssessEntryTest::SetUp();
    }
    void TearDown() override
    {
        AssessEntryTest::TearDown();
        department.reset();
    }
    // Every stored line of the patient, "item|amount" as the server prints
    // its money (four decimals, no commas).
    static QString linesOf(const QString &hosp)
    {
        QStringList lines;
        for (platform::Recordset rs = common::Db().Execute(
                 QStringLiteral(
                     "SELECT ItemID, CONVERT(varchar(30), Amount, 2) FROM BILLING..tbCashAssessment "
                     "WHERE HospNum = '%1' ORDER BY AssessID")
                     .arg(hosp));
             !rs.Eof(); rs.MoveNext())
            lines << rs.Text(0) + QLatin1Char('|') + rs.Text(1);
        return lines.join(QLatin1Char(';'));
    }
    // The patient found, his own requesting doctor, a reason; then a doctor's
    // line (D004) with `price` typed at its price, Enter, and Save.
    void saveDoctorsFee(const Patient &p, const QString &price)
    {
        open([&](frmAssess &w) {
            findPatient(w, p.last);
            ASSERT_TRUE(w.fraExams->Enabled());
            ui::Press(w.txtDoctorID, platform::vbKeyReturn);
            ui::Type(w.txtReason, "Reading");
            const common::GridColumns &c = cols();
            typeCell(w, 1, c.department, "MD");
            typeCell(w, 1, c.code, "D004");
            ASSERT_EQ(w.grdTable->Col(), c.price);
            typeCell(w, 1, c.price, price);
            shownAmount = cell(w, 1, c.amount);
            shownTotal = w.txtGross->Text();
            particular = cell(w, 1, c.exam).trimmed();
            ui::Click(w.cmdSave);
            if (w.IsLoaded()) leave(w);
        });
    }

    // What the server says of an amount money cannot hold: its error 8115
    // and words, whichever server.
    static void expectRefusedPastMoney(const std::function<void()> &statement)
    {
        try {
            statement();
            ADD_FAILURE() << "not refused";
        } catch (const platform::DbError &e) {
            EXPECT_EQ(e.Number(), 8115);
            // The server's words, told alike: not where the department
            // server is (its socket's folder or host).
            EXPECT_EQ(e.Description(),
                      QLatin1String("Arithmetic overflow error converting expression to data type money."));
        }
    }

    QString shownAmount; // the line's amount as the grid showed it at Save
    QString shownTotal;  // the window's total then
    QString particular;  // the line's description
    DemoOnServer place_;
};

// Money's end is 922,337,203,685,477.5807. The window carries a typed price
// as the workstation's double (fifteen digits): a fee of 922,337,203,685,478
// is past money's end before it leaves the window. The total shows it as
// typed, and Save refuses it in words on either server, where the total's
// conversion had raised "Run-time error '6' ... Overflow" at Enter and at
// Save; nothing is stored.
TEST_P(MoneyRangeWindow, AFeePastMoneysEndIsRefusedAndNothingIsStored)
{
    const Patient p = outPatient("MONTEMAYOR", "RAFAEL");
    // The doctor's line reads as the window writes a professional fee of
    // Dr. Elena Garcia (D004).
    const QString refused = QStringLiteral("The amount of PROF. FEE: DR. Garcia, Elena is beyond the largest "
                                           "amount the system can keep (922,337,203,685,477.58).");
    dialogs.Answer(refused);
    saveDoctorsFee(p, QStringLiteral("922337203685478"));
    EXPECT_EQ(particular, "PROF. FEE: DR. Garcia, Elena");
    EXPECT_EQ(shownTotal, "922337203685478.00");
    EXPECT_EQ(dialogs.MessageTexts(), QStringList({refused, QStringLiteral("Abandon current entry?")}));
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(linesOf(p.hosp), "");
}

// The largest whole fee the window carries is kept to the ten-thousandth.
TEST_P(MoneyRangeWindow, TheLargestFeeTheWindowCarriesIsStoredExactly)
{
    const Patient p = outPatient("MONTALBAN", "RAFAEL");
    saveDoctorsFee(p, QStringLiteral("922337203685477"));
    EXPECT_EQ(shownAmount, "922337203685477.00");
    EXPECT_EQ(linesOf(p.hosp), "D004|922337203685477.0000");
}

// What reaches the server unguarded by the window (a statement of the
// support staff's T-SQL tool, another program's write) is refused by the
// server itself, on either server alike: a ten-thousandth past either end,
// and anything up to what numeric(19,4) held, with error 8115 and the
// server's words, nothing stored; each end is kept and read back exactly.
TEST_P(MoneyRangeWindow, TheServerRefusesAnAmountPastEitherEndAndKeepsBothEnds)
{
    const auto insert = [](const char *hosp, const char *amount) {
        common::Run(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (RefNum, HospNum, ItemID, Amount) "
                                   "VALUES ('RANGE', '%1', 'D004', %2)")
                        .arg(QLatin1String(hosp), QLatin1String(amount)));
    };
    const char *const past[] = {"922337203685477.5808", "999999999999999.9999", "-922337203685477.5809",
                                "-999999999999999.9999"};
    for (const char *amount : past) {
        SCOPED_TRACE(amount);
        expectRefusedPastMoney([&] { insert("HPAST", amount); });
    }
    EXPECT_EQ(linesOf(QStringLiteral("HPAST")), "");

    // The ends, as the program reads them back: its currency, to the
    // ten-thousandth. The embedded server carries an amount through SQLite
    // as the nearest double, which beyond 900 billion cannot tell the last
    // ten-thousandths of money's ends (it refuses them as past the end): it
    // is given the whole ends, the department server the ends themselves.
    const bool exactEnds = GetParam() == Server::Department;
    const char *const max = exactEnds ? "922337203685477.5807" : "922337203685477.0000";
    const char *const min = exactEnds ? "-922337203685477.5808" : "-922337203685477.0000";
    insert("HMAX", max);
    insert("HMIN", min);
    EXPECT_EQ(linesOf(QStringLiteral("HMAX")), QStringLiteral("D004|") + QLatin1String(max));
    EXPECT_EQ(linesOf(QStringLiteral("HMIN")), QStringLiteral("D004|") + QLatin1String(min));
    platform::Recordset rs = common::Db().Execute(QStringLiteral(
        "SELECT Amount FROM BILLING..tbCashAssessment WHERE HospNum IN ('HMAX', 'HMIN') ORDER BY HospNum"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Value(0).value<platform::Currency>().toFixed4(), QLatin1String(max));
    rs.MoveNext();
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Value(0).value<platform::Currency>().toFixed4(), QLatin1String(min));
    // A computation that would carry a kept amount past the end is refused
    // too, and the amount stays.
    EXPECT_THROW(common::Run(QStringLiteral(
                     "UPDATE BILLING..tbCashAssessment SET Amount = Amount + 1 WHERE HospNum = 'HMAX'")),
                 platform::DbError);
    EXPECT_EQ(linesOf(QStringLiteral("HMAX")), QStringLiteral("D004|") + QLatin1String(max));
    // So are a conversion and a computation past the end that store nothing.
    for (const char *sql :
         {"SELECT CAST('922337203685477.5808' AS money)", "SELECT CAST(-922337203685477.5809 AS money)",
          "SELECT Amount * 2 FROM BILLING..tbCashAssessment WHERE HospNum = 'HMAX'",
          "SELECT Amount + Amount FROM BILLING..tbCashAssessment WHERE HospNum = 'HMIN'"}) {
        SCOPED_TRACE(sql);
        expectRefusedPastMoney([&] { common::Open(QString::fromLatin1(sql)); });
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, MoneyRangeWindow, EitherServer(), ServerName);

} // namespace
