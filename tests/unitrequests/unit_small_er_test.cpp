// The ER charges of admitted patients as the main window's "Consolidated
// Patient Search" opens it on the demo department: admission 100007 came
// through the emergency room (ER100007), which charged a STAT chest X-ray
// and a CT today and an ultrasound two days before; ER-NOTADMITTED's charge
// belongs to nobody admitted.
#include "unit_small_fixture.h"

#include "common/state.h"
#include "platform/forms/keys.h"
#include "unitrequests/frmadmitteder.h"

#include <QTreeWidgetItem>

namespace {

class AdmittedERTest : public UnitSmallTest {
protected:
    void open(const std::function<void(frmAdmittedER &)> &user)
    {
        frmMain &main = start();
        ASSERT_TRUE(main.IsLoaded());
        bool shown = false;
        dialogs.OnShow<frmAdmittedER>([&](frmAdmittedER &w) {
            shown = true;
            user(w);
            w.Unload(); // its close box
        });
        ui::Click(main.mnuConsolidated);
        EXPECT_TRUE(shown);
    }
    // Each row as "description|amount|stat".
    static QStringList rows(frmAdmittedER &w)
    {
        QStringList out;
        for (int i = 1; i <= w.lvwRequest->Count(); ++i)
            out << w.lvwRequest->SubItem(i, 3) + '|' + w.lvwRequest->SubItem(i, 5) + '|' +
                       w.lvwRequest->SubItem(i, 9);
        return out;
    }
    static QStringList headers(frmAdmittedER &w)
    {
        QStringList out;
        for (int c = 0; c < w.lvwRequest->ColumnCount(); ++c)
            out << w.lvwRequest->headerItem()->text(c);
        return out;
    }
    QString patientName()
    {
        return scalar(
            "SELECT m.LastName + ', ' + m.FirstName + ' ' + ISNULL(m.MiddleName, '') FROM "
            "PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum WHERE "
            "p.IDNum = '100007'");
    }
};

const QStringList TodaysCharges{"Chest PA|350.00|Y", "CT Brain Plain|4500.50|N"};

TEST_F(AdmittedERTest, OpeningListsTodaysChargesOfEverySection)
{
    const QString name = patientName();
    ASSERT_FALSE(name.isEmpty());
    open([&](frmAdmittedER &w) {
        const QDate today = QDate::currentDate(); // the server's clock runs on today's noon
        EXPECT_EQ(w.dtStart->DateTime(), QDateTime(today, QTime(0, 0)));
        EXPECT_EQ(w.dtEnd->DateTime(), QDateTime(today, QTime(0, 0)));
        EXPECT_EQ(w.txtCriteria->Text(), "");
        EXPECT_EQ(headers(w), (QStringList{"Patient", "ID #", "ER Number", "Description", "Req. Date",
                                           "Amount", "Req. Doctor", "Admission Date", "Room", "Stat"}));
        EXPECT_EQ(rows(w), TodaysCharges);
        EXPECT_EQ(w.lvwRequest->Text(1), name);
        EXPECT_EQ(w.lvwRequest->SubItem(1, 1), "100007");
        EXPECT_EQ(w.lvwRequest->SubItem(1, 2), "ER100007");
        EXPECT_EQ(w.lvwRequest->SubItem(1, 6), "Castillo, Ana");
        EXPECT_FALSE(w.lvwRequest->SubItem(1, 4).isEmpty());
    });
}

TEST_F(AdmittedERTest, DatesAndANameNarrowTheSearchThatEnterRuns)
{
    const QString name = patientName();
    const QString lastName = name.section(',', 0, 0);
    open([&](frmAdmittedER &w) {
        w.dtStart->SetValue(QDateTime(QDate::currentDate().addDays(-3), QTime(0, 0)));
        ui::Press(w.dtStart, platform::vbKeyReturn);
        EXPECT_EQ(rows(w).size(), 3);
        EXPECT_TRUE(rows(w).contains("Whole Abdomen Ultrasound|1200.00|N"));

        // The name as the criteria's format has it, typed with blanks.
        ui::Type(w.txtCriteria, " " + lastName + ", ");
        ui::Press(w.txtCriteria, platform::vbKeyReturn);
        EXPECT_EQ(rows(w).size(), 3);
        EXPECT_EQ(headers(w).size(), 10); // searched twice: the columns once

        // Nobody of that name, an apostrophe among it: the headers, no rows.
        w.txtCriteria->SetText("O'Nobody, Zed");
        ui::Click(w.cmdSearch);
        EXPECT_EQ(w.lvwRequest->Count(), 0);
        EXPECT_EQ(headers(w).size(), 10);

        w.txtCriteria->SetText("");
        w.dtStart->SetValue(QDateTime(QDate::currentDate().addDays(-2), QTime(0, 0)));
        w.dtEnd->SetValue(QDateTime(QDate::currentDate().addDays(-2), QTime(0, 0)));
        ui::Press(w.dtEnd, platform::vbKeyReturn);
        EXPECT_EQ(rows(w), QStringList{"Whole Abdomen Ultrasound|1200.00|N"});
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(AdmittedERTest, WithoutUnifiedSectionsOnlyTheCurrentSectionsCharges)
{
    exec("UPDATE RADIOLOGY..tbRadioSetup SET UnifiedSections = '0'");
    open([&](frmAdmittedER &w) {
        ASSERT_EQ(common::Prog.CurrentRevenueID, "CT");
        EXPECT_EQ(rows(w), QStringList{"CT Brain Plain|4500.50|N"});
    });
}

TEST_F(AdmittedERTest, TheSideButtonOpensTheSameWindow)
{
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    bool shown = false;
    dialogs.OnShow<frmAdmittedER>([&](frmAdmittedER &w) {
        shown = true;
        EXPECT_EQ(rows(w), TodaysCharges);
        w.Unload();
    });
    main.Command1->Click(); // on the side panel the main window never shows
    EXPECT_TRUE(shown);
}

} // namespace
