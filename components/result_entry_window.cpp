/*
 * Opens a new window for each result-entry request and reports its closing through a callback.
 * ShowResultEntry copies the request's values into the form before Show, because Form_Load builds
 * the captions and the query from them. Form_Unload then runs the callback.
 */
#include "components/result_entry_window.h"

#include "components/inhouse.h"
#include "platform/session/session.h"

namespace Fasken {

void clsResultEntry::ShowResultEntry()
{
    auto *w = platform::NewForm<frmFormattedResult>();
    w->RequestNum = RequestNum;
    w->RevenueID = RevenueID;
    w->Gtype = Gtype;
    w->HospitalName = HospitalName;
    w->DefaultRadio = DefaultRadio;
    // The callback goes to this window alone: a second ShowResultEntry without a new Closed opens
    // a window that reports to nobody. The explicit nullptr is needed because a moved-from
    // std::function has no guaranteed state.
    w->Closed = std::move(Closed);
    Closed = nullptr;
    w->Show();
}

void frmFormattedResult::Design()
{
    SetCaption(QStringLiteral("Formatted Result Entry"));
    SetBorderStyle(3);
    SetStartUpPosition(2);
    Move(0, 0, 8400, 6000);
    lblHospital->Move(200, 150, 7800, 300);
    lblRequest->Move(200, 500, 7800, 300);
    lblPatient->Move(200, 850, 7800, 300);
    lblExam->Move(200, 1200, 7800, 300);
    txtResult->Move(200, 1600, 7800, 3400);
    txtResult->SetMultiLine(true);
    txtResult->SetLocked(true);
    cmdClose->Move(6600, 5150, 1400, 400);
    cmdClose->SetCaption(QStringLiteral("&Close"));
    cmdClose->SetCancel(true);
    cmdClose->Click = [this] { Unload(); };
}

void frmFormattedResult::Form_Load()
{
    lblHospital->SetCaption(HospitalName);
    lblRequest->SetCaption(QStringLiteral("Request # %1  (%2)").arg(RequestNum, RevenueID));
    // Without a session only the hospital and request captions are filled; an unknown request
    // number ends the same way below.
    if (!platform::HasSession()) return;
    platform::Recordset rs = platform::Open(
        QStringLiteral("SELECT LastName, FirstName, Description, Status FROM RADIOLOGY..tbRadiologyRequests "
                       "WHERE RequestNum = ") +
        platform::SqlLiteral(RequestNum));
    if (rs.Eof()) return;
    lblPatient->SetCaption(QStringLiteral("Patient: %1, %2")
                               .arg(rs.Text(QStringLiteral("LastName")).trimmed(),
                                    rs.Text(QStringLiteral("FirstName")).trimmed()));
    lblExam->SetCaption(QStringLiteral("Exam: ") + rs.Text(QStringLiteral("Description")).trimmed());
    txtResult->SetText(
        QStringLiteral("The formatted result of this exam is entered in this window (reader: %1).")
            .arg(DefaultRadio.isEmpty() ? QStringLiteral("none set") : DefaultRadio));
}

void frmFormattedResult::Form_Unload(int &)
{
    if (Closed) {
        // Moved out and cleared before the call, so the callback runs at most once even if it
        // leads back here, and may replace Closed while running.
        auto closed = std::move(Closed);
        Closed = nullptr;
        closed();
    }
}

} // namespace Fasken
