// The out-patient request window's header gives the patient's age on the
// server's day, by the server's rule, whatever day the workstation's
// calendar shows: on the thirtieth birthday with the workstation a day
// behind it says 30, as the worklist does; a 29 February birthday counts on
// 1 March.
#include "requests/frmoutpatient.h"
#include "requests/openers.h"

#include "support/program_fixture.h"
#include "support/request_rows.h"

#include "common/state.h"
#include "components/galvet.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "platform/services/services.h"
#include "server/dialect/dialect.h"

using common::Prog;
using namespace requests;

namespace {

class HeaderAgeTest : public ProgramTest {
protected:
    HeaderAgeTest()
    {
        Prog.CurrentRevenueID = "XR";
        Prog.CurrentEmployeeCode = "E001";
        rows::openLogin(*db, "E001");
        rows::addSectionSetup(*db, "XR");
        rows::addVisit(*db, "000011OPD", "H11");
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
    }
    ~HeaderAgeTest() override
    {
        server::dialect::setClock({});
        platform::SetClock({});
    }
};

TEST_F(HeaderAgeTest, TheHeaderSaysTheAgeOnTheServersDay)
{
    // The workstation's calendar is today's; the server is a day ahead.
    const QDate serverDay = QDate::currentDate().addDays(1);
    platform::SetClock([] { return QDateTime::currentDateTime(); });
    const struct {
        QDate born;
        QDate serverOn;
        QString age;
    } cases[] = {
        {serverDay.addYears(-30), serverDay, "30"},
        {QDate(1996, 2, 29), QDate(2027, 2, 28), "30"},
        {QDate(1996, 2, 29), QDate(2027, 3, 1), "31"},
    };
    bool first = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.born.toString(Qt::ISODate).toStdString() + " on " +
                     c.serverOn.toString(Qt::ISODate).toStdString());
        exec(first
                 ? QStringLiteral(
                       "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, BirthDate, "
                       "Sex) VALUES ('H11', 'DIAZ', 'Ben', '%1', 'M')")
                       .arg(c.born.toString("yyyy-MM-dd"))
                 : QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BirthDate = '%1' WHERE HospNum = 'H11'")
                       .arg(c.born.toString("yyyy-MM-dd")));
        first = false;
        server::dialect::setClock([on = c.serverOn] { return QDateTime(on, QTime(9, 0)); });
        Galvet::clsOutpatientSearch visit;
        ASSERT_TRUE(visit.FillUpProperty("000011OPD"));
        bool shown = false;
        dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
            shown = true;
            EXPECT_EQ(w.txtAge->Text(), c.age);
            EXPECT_EQ(w.txtAgeSex->Text(), c.age + "/Male");
            dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
            ui::Click(w.cmdClose);
        });
        OpenOutPatient(visit);
        EXPECT_TRUE(shown);
    }
}

} // namespace
