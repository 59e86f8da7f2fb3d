#pragma once
// The ward-request list on the demo department, as clerk 2001 opens it from
// the worklist's "New Request(s) Found" after the start-up (the X-ray section
// current). The demo's X-ray list holds a STAT request of an admission from
// the emergency room (XR9001, 100007), an out-patient's from the emergency
// room (XR9002, 000009OPD), one whose form was printed (XR9003, 100015), a
// ward credit memo (XR9004, 100016) and the road's requests (NR8001 STAT,
// NR8101 STAT out-patient, ...). Tests that change a request send their own.
//
//   openList([&](frmNursingRequest &w) {
//       loadAll(w);
//       ui::ClickCell(w.grdRequest, rowOf(w, "XR9001"), 3);
//       ...
//       ui::Click(w.cmdClose);
//   });

#include "unitrequests/frmnursingrequest.h"

#include "common/state.h"
#include "platform/forms/keys.h"
#include "worklist/result_entry_link.h"

#include "support/request_window_suite.h"
#include "support/ui.h"

#include <QString>

#include <functional>

class NursingListTest : public RequestWindowSuite {
protected:
    // The list shown as the worklist's button shows it; `user` works it.
    void openList(const std::function<void(frmNursingRequest &)> &user)
    {
        dialogs.OnShow<frmNursingRequest>(user);
        ASSERT_TRUE(worklist::NursingRequestWindow());
        worklist::NursingRequestWindow()();
    }
    // "Find" with the name box empty, and Yes to loading every request.
    void loadAll(frmNursingRequest &w)
    {
        dialogs.Answer("You want to load all pending requests?", platform::vbYes);
        ui::Click(w.cmdFind);
    }
    // The list row of a request's item (the first when none is named); -1
    // when the list has none.
    static int rowOf(frmNursingRequest &w, const QString &requestNum, const QString &item = {})
    {
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->TextMatrix(r, unitrequests::ward::RequestNum) == requestNum &&
                (item.isEmpty() || w.grdRequest->TextMatrix(r, unitrequests::ward::ItemId) == item))
                return r;
        return -1;
    }
    // Picks a request in the list with the mouse (on its last name).
    static void pick(frmNursingRequest &w, const QString &requestNum)
    {
        const int row = rowOf(w, requestNum);
        ASSERT_GT(row, 0) << requestNum.toStdString();
        ui::ClickCell(w.grdRequest, row, unitrequests::ward::LastName);
        ASSERT_EQ(w.lblRequestNum->Caption(), requestNum);
    }
    // A ward's request of one X-ray exam for a stay, as the ward's station
    // sends it (with its log-book row): sent now, and after every request the
    // wards sent before it. The demo department's requests are dated from
    // when it was built, which may be later in the day than the tests' clock.
    static void sendWardRequest(const QString &requestNum, const QString &idNum, const QString &item,
                                const QString &reason, const QString &station = QStringLiteral("2W"))
    {
        const QString hospNum =
            scalar(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = "
                                  "'%1' UNION ALL SELECT HospNum FROM "
                                  "PATIENT_DATA..tbOutPatient WHERE IDNum = '%1'")
                       .arg(idNum));
        common::Run(
            QStringLiteral(
                "INSERT INTO STATION..tbNurseCommunicationFile (ReferenceNum, idnum, HospNum, "
                "ItemID, Revenueid, RequestType, RecordStatus, Quantity, RequestDate, Reason, "
                "StationID, UserID, RequestNum, Remarks, Stat, isportable, DoctorID, "
                "ItemDescription) VALUES ('%1', '%2', '%3', '%4', 'XR', 'RX', '', 1, "
                "(SELECT CASE WHEN MAX(RequestDate) >= GETDATE() THEN DATEADD(minute, 1, MAX(RequestDate)) "
                "ELSE GETDATE() END FROM STATION..tbNurseCommunicationFile), '%5', '%6', 'NURSE1', "
                "'%1', 'from the ward', 'N', 0, 'D004', "
                "(SELECT Description FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = "
                "'XR' AND ItemID = '%4'))")
                .arg(requestNum, idNum, hospNum, item, reason, station));
        common::Run(
            QStringLiteral("INSERT INTO STATION..tbNurseLogbook (ReferenceNum, Idnum, Revenueid, ItemID, "
                           "RequestNum, RecordStatus) VALUES ('%1', '%2', 'XR', '%3', '%1', '')")
                .arg(requestNum, idNum, item));
    }
    static QString wardStatus(const QString &requestNum)
    {
        return scalar(QStringLiteral("SELECT ISNULL(RecordStatus, '') FROM STATION..tbNurseCommunicationFile "
                                     "WHERE RequestNum = '%1'")
                          .arg(requestNum));
    }
};
