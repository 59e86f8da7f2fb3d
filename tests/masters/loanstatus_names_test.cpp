// The borrowed film status searched by a name with an apostrophe, on either
// server: the loan and the request may hold it as typed or as the backtick
// the entry windows turn it into, and the clerk's search finds the name
// whichever form the box holds.
#include "support/demo_suite.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "masters/frmborrowedfilmstatus.h"
#include "platform/forms/keys.h"

#include "support/demo_on_server.h"
#include "support/dialog_script.h"
#include "support/ui.h"

#include <gtest/gtest.h>

using common::Prog;

namespace {

class LoanStatusNames : public DemoSuite, public ::testing::WithParamInterface<Server> {
protected:
    LoanStatusNames() : DemoSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        department = place_.open(GetParam());
        DemoSuite::SetUp();
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
    }
    void TearDown() override
    {
        DemoSuite::TearDown();
        department.reset();
    }
    // Each listed loan's request number.
    static QStringList listed(frmBorrowedFilmStatus &w)
    {
        QStringList rows;
        for (int i = 1; i <= w.lvwBorrowed->Count(); ++i)
            rows << w.lvwBorrowed->Text(i);
        rows.sort();
        return rows;
    }
    static void search(frmBorrowedFilmStatus &w, const QString &by, const QString &text)
    {
        w.cmbSearch->SetText(by);
        w.txtSearch->SetText(QString());
        ui::Type(w.txtSearch, text);
        ui::Press(w.txtSearch, platform::vbKeyReturn);
    }

    DemoOnServer place_;
    ScriptedDialogs dialogs;
};

TEST_P(LoanStatusNames, ANameIsFoundWhicheverFormOfTheApostropheWasStored)
{
    // The demo lent 9000007 to "Dr. Patrick O`Neil" (a backtick, as the
    // borrowing window stores it). 9000006's borrower is stored with the
    // apostrophe as typed, and so is 9000007's patient.
    common::Run(QStringLiteral("UPDATE RADIOLOGY..tbRadioFilmLoans SET BorrowedBy = 'Dr. Ana D''Souza' "
                               "WHERE RequestNum = '9000006'"));
    common::Run(QStringLiteral("UPDATE RADIOLOGY..tbXRRequest SET LastName = 'O''HARA' WHERE RequestNum = "
                               "'9000007'"));
    struct Case {
        const char *name, *by, *text;
        QStringList found;
    } cases[] = {
        {"backtick stored, apostrophe typed", "Borrower", "Dr. Patrick O'", {"9000007"}},
        {"backtick stored, backtick typed", "Borrower", "Dr. Patrick O`", {"9000007"}},
        {"apostrophe stored, backtick typed", "Borrower", "Dr. Ana D`", {"9000006"}},
        {"apostrophe stored, apostrophe typed", "Borrower", "Dr. Ana D'", {"9000006"}},
        {"a patient's apostrophe, backtick typed", "PatientName", "O`HA", {"9000007"}},
        {"a patient's apostrophe, apostrophe typed", "PatientName", "O'HA", {"9000007"}},
        {"anywhere, backtick stored", "", "Dr. Patrick O'", {"9000007"}},
        {"anywhere, apostrophe stored", "", "Dr. Ana D`S", {"9000006"}},
        {"anywhere, the patient", "", "O`HARA", {"9000007"}},
    };
    dialogs.OnShow<frmBorrowedFilmStatus>([&](frmBorrowedFilmStatus &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            search(w, QString::fromLatin1(c.by), QString::fromLatin1(c.text));
            EXPECT_EQ(listed(w), c.found);
        }
        ui::Press(w.txtSearch, platform::vbKeyEscape);
    });
    frmBorrowedFilmStatus::Default().Show(platform::vbModal);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Servers, LoanStatusNames, EitherServer(), ServerName);

} // namespace
