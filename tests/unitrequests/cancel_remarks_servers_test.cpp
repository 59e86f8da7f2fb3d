// The cancellation's remarks on either server: the box holds 200
// characters, a letter beyond the Basic Multilingual Plane one of them, and
// what it holds is stored letter for letter, never half a letter as "?". A
// statement that brings half a letter anyway is refused in words, and
// nothing of it is stored.
#include "unitrequests/frmcancellation.h"

#include "common/state.h"
#include "common/statements.h"
#include "lookups/clsrequestsearch.h"
#include "lookups/frmsearchrequest.h"
#include "platform/forms/keys.h"

#include "support/either_server_windows.h"
#include "support/ui.h"

#include <QApplication>
#include <QClipboard>

namespace {

using common::Prog;

const QString Emoji = QStringLiteral("\U0001F600");

class CancelRemarksOnServers : public EitherServerWindows {
protected:
    // The pick list's user finds the slip and ticks its request; the main
    // window's hand-over follows, and `clerk` works the window.
    void pickAndOpen(const QString &slip, const QString &request,
                     const std::function<void(frmCancellation &)> &clerk)
    {
        dialogs.OnShow<frmSearchRequest>([&](frmSearchRequest &w) {
            ui::Choose(w.cmbSearch, "ChargeSlip #");
            ui::Type(w.txtSearch, slip);
            ui::Press(w.txtSearch, platform::vbKeyReturn);
            for (int r = 1; r < w.grdTable->Rows(); ++r)
                if (w.grdTable->TextMatrix(r, frmSearchRequest::ColRequest) == request)
                    ui::ClickCell(w.grdTable, r, frmSearchRequest::ColSlip);
            ui::Click(w.cmdSelect);
        });
        dialogs.OnShow<frmCancellation>(clerk);
        lookups::clsRequestSearch search;
        search.RevenueID = Prog.CurrentRevenueID;
        search.CancelMode = true;
        ASSERT_TRUE(search.Validate(QString()));
        frmCancellation::OpenFor(search.RequestNum(), search.RefNum(), search.IdNum(),
                                 frmSearchRequest::Default().RequestNumbers);
    }
    // Remarks pasted into the window opened on the slip, Proceed: what the
    // box held.
    QString cancelWith(const QString &pasted)
    {
        QString held;
        pickAndOpen("C3101X", "8310001", [&](frmCancellation &w) {
            ASSERT_TRUE(w.cmdSave->Enabled());
            QApplication::clipboard()->setText(pasted);
            ui::Chord(w.txtReason, Qt::Key_V, Qt::ControlModifier, "v");
            held = w.txtReason->Text();
            dialogs.Answer("Record Successfully Cancelled.");
            ui::Click(w.cmdSave);
        });
        EXPECT_EQ(dialogs.Pending(), 0u);
        return held;
    }
    static QString reason()
    {
        return scalar("SELECT Reason FROM RADIOLOGY..tbRadioRevokeCharges WHERE RequestNum = '8310001'");
    }
};

// 199 letters and an emoji are 200 characters: the box holds them all,
// and the server stores them as pasted.
TEST_P(CancelRemarksOnServers, ALetterBeyondThePlaneFillsTheLastPlaceAndIsStoredWhole)
{
    const QString remarks = QString(199, QLatin1Char('R')) + Emoji;
    EXPECT_EQ(cancelWith(remarks), remarks);
    EXPECT_EQ(reason(), remarks);
    EXPECT_FALSE(reason().contains(QLatin1Char('?')));
}

// Past the 200th character the emoji is refused whole: the 200 letters
// are stored, and no half of it.
TEST_P(CancelRemarksOnServers, ALetterPastTheLimitIsRefusedWhole)
{
    const QString letters = QString(200, QLatin1Char('R'));
    EXPECT_EQ(cancelWith(letters + Emoji), letters);
    EXPECT_EQ(reason(), letters);
}

// Half a letter reaching a server by any way is refused in words, and the
// row it was in is not stored.
TEST_P(CancelRemarksOnServers, HalfALetterIsRefusedInWordsAndNothingIsStored)
{
    const QString half = QStringLiteral("Wrong patient ") + Emoji.left(1);
    try {
        common::Run(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioRevokeCharges (RevenueID, RequestNum, "
                                   "EmployeeID, Reason, PatientKind) VALUES ('XR', 'H1', '2001', '%1', 'I')")
                        .arg(half));
        ADD_FAILURE() << "half a letter was stored";
    } catch (const platform::DbError &e) {
        EXPECT_EQ(e.Number(), platform::ErrHalfCharacter);
        EXPECT_EQ(platform::ErrorText(e),
                  "The text to be saved holds half a character (U+D83D) after \"Wrong patient \": it cannot "
                  "be stored, and nothing was saved. Type or paste the text again.");
    }
    // A row written back through an updatable recordset, the same.
    platform::Recordset rs = department->OpenUpdatable(
        "SELECT RevenueID, RequestNum, EmployeeID, Reason, PatientKind FROM RADIOLOGY..tbRadioRevokeCharges "
        "WHERE RequestNum = 'H1'");
    rs.AddNew();
    rs.SetValue("RevenueID", "XR");
    rs.SetValue("RequestNum", "H1");
    rs.SetValue("Reason", half);
    try {
        rs.Update();
        ADD_FAILURE() << "half a letter was written back";
    } catch (const platform::DbError &e) {
        EXPECT_EQ(e.Number(), platform::ErrHalfCharacter);
        EXPECT_EQ(platform::ErrorText(e),
                  "The text to be saved holds half a character (U+D83D) after \"Wrong "
                  "patient \": it cannot be stored, and nothing was saved. Type or "
                  "paste the text again.");
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioRevokeCharges WHERE RequestNum = 'H1'"), "0");
}

INSTANTIATE_TEST_SUITE_P(Servers, CancelRemarksOnServers, EitherServer(), ServerName);

} // namespace
