// The patient ledger the clearance window prints ("View Charges"), whether
// or not the patient is cleared: the report's values in order and its page
// read back as the user sees it; and the values for an admission, an
// out-patient registration and a stay the header does not know.
#include "discharge_fixture.h"

#include "cashier/discharge_openers.h"
#include "cashier/discharge_rules.h"

#include "support/report_text.h"

namespace {

using DischargeLedger = DischargeTest;

TEST_F(DischargeLedger, ViewChargesPrintsThePatientsLedgerFromTheClearanceWindow)
{
    startInXRay();
    reporttext::ShownReport shown;
    reporttext::ReadReports(dialogs, shown);
    dialogs.OnShow<frmClearPatient>([&](frmClearPatient &w) {
        ui::Click(w.cmdView);
        EXPECT_TRUE(w.IsLoaded()); // the viewer was modal; the window stays
        ui::Click(w.cmdIgnore);
    });
    cashier::ShowClearPatient(QStringLiteral("920004"));
    EXPECT_EQ(shown.caption, "Patient Ledger");
    ASSERT_EQ(shown.parameters.size(), 14);
    const QString admitted = rows("SELECT convert(varchar(10), AdmDate, 101) FROM PATIENT_DATA..tbPatient "
                                  "WHERE IDNum = '920004'");
    EXPECT_EQ(shown.parameters,
              (QStringList{"I", "920004", "Quillmere Medical Center", "1200 Quillmere Avenue, Port Alder", "",
                           "ESGUERRA, BENJAMIN TAN", "", "", "", "", "H920004", admitted, "", "204"}));
    for (const char *words :
         {"PATIENT LEDGER", "Quillmere Medical Center", "ESGUERRA, BENJAMIN TAN", "H920004", "In-patient",
          "Section XR", "C9201X", "Chest PA", "350.00", "TOTAL CHARGES"})
        EXPECT_TRUE(shown.text.contains(QLatin1String(words))) << words << "\n" << shown.text.toStdString();

    // A cleared notice prints its ledger all the same.
    shown = {};
    dialogs.OnShow<frmClearPatient>([&](frmClearPatient &w) {
        ASSERT_FALSE(w.cmdSave->Enabled());
        ui::Click(w.cmdView);
        ui::Click(w.cmdIgnore);
    });
    cashier::ShowClearPatient(QStringLiteral("920003"));
    EXPECT_EQ(shown.parameters.value(5), "O'CAMPO, TERESITA REYES");
    EXPECT_TRUE(shown.text.contains("O'CAMPO, TERESITA REYES")) << shown.text.toStdString();
}

TEST_F(DischargeLedger, TheLedgersValuesByStay)
{
    startInXRay();
    struct Case {
        const char *name, *hospNum, *idNum;
        const char *type, *patient, *account, *room;
    };
    const Case cases[] = {
        {"an admission (ending in a digit)", " H920002 ", "920002", "I", "BUENAVENTURA, CARLOS DIAZ", "C0001",
         "202"},
        {"an out-patient registration", "H000006", "000002OPD", "O", "O'Brien, Carlos Sy", nullptr, ""},
        // The header knows no such stay of the patient: every value of it
        // is empty, and so is the patient type.
        {"a stay not the patient's", "H920001", "000002OPD", "", "", "", ""},
    };
    for (const Case &c : cases) {
        const QVariantList values = cashier::PatientLedgerValues(c.hospNum, c.idNum);
        ASSERT_EQ(values.size(), 14) << c.name;
        EXPECT_EQ(values[0].toString(), c.type) << c.name;
        EXPECT_EQ(values[1].toString(), c.idNum) << c.name;
        EXPECT_EQ(values[5].toString(), c.patient) << c.name;
        if (c.account) {
            EXPECT_EQ(values[8].toString(), c.account) << c.name;
        }
        EXPECT_EQ(values[13].toString(), c.room) << c.name;
        EXPECT_EQ(values[2].toString(), "Quillmere Medical Center") << c.name;
        for (int spare : {4, 6, 7})
            EXPECT_TRUE(values[spare].toString().isEmpty()) << c.name;
        if (!*c.type) {
            for (int i : {5, 8, 9, 10, 11, 12, 13})
                EXPECT_TRUE(values[i].toString().isEmpty()) << c.name << " value " << i + 1;
        }
    }
}

} // namespace
