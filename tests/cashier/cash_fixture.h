#pragma once
// The cash windows on the demo department, as the X-ray clerk (2001) works
// them after the start-up (the request windows' suite), with an open log-in
// row whose remarks each test reads from empty. Each fixture class gets a
// department of its own, so a test that charges a receipt names its own
// class.

#include "cashier/frmcashlist.h"
#include "cashier/frmcashpatient.h"

#include "support/request_rows.h"
#include "support/request_window_suite.h"
#include "support/ui.h"

#include "common/state.h"
#include "platform/forms/keys.h"

#include <QStringList>

#include <functional>

class CashWindowsTest : public RequestWindowSuite {
protected:
    void SetUp() override
    {
        RequestWindowSuite::SetUp();
        if (scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiology_UserLogin WHERE EmployeeID = '2001' AND "
                   "LogOutDate IS NULL") == "0")
            rows::openLogin(*db, QStringLiteral("2001"));
        db->Execute(QStringLiteral("UPDATE RADIOLOGY..tbRadiology_UserLogin SET Remarks = '' WHERE "
                                   "EmployeeID = '2001' AND LogOutDate IS NULL"));
    }

    QString remarks() { return rows::loginRemarks(*db, QStringLiteral("2001")); }
    QString rowsOf(const QString &sql) { return rows::allRows(*db, sql); }

    // The cash list shown modal, as the main window shows it, for `use`.
    void openCashList(const std::function<void(frmCashList &)> &use)
    {
        dialogs.OnShow<frmCashList>(use);
        frmCashList::Default().Show(platform::vbModal);
    }

    // The list's lines as "receipt|patient|item|amount".
    static QStringList listed(frmCashList &w)
    {
        QStringList out;
        platform::FlexGrid &g = *w.grdResult;
        for (int r = 1; r < g.Rows(); ++r)
            if (!g.TextMatrix(r, frmCashList::colORNumber).isEmpty())
                out << QStringList{g.TextMatrix(r, frmCashList::colORNumber),
                                   g.TextMatrix(r, frmCashList::colPatientName),
                                   g.TextMatrix(r, frmCashList::colItemID),
                                   g.TextMatrix(r, frmCashList::colAmount)}
                           .join('|');
        return out;
    }
    static int cashRow(frmCashList &w, const QString &receipt)
    {
        for (int r = 1; r < w.grdResult->Rows(); ++r)
            if (w.grdResult->TextMatrix(r, frmCashList::colORNumber) == receipt) return r;
        ADD_FAILURE() << "no line of " << receipt.toStdString();
        return 1;
    }
    static int walkInRow(frmCashPatient &w, const QString &hospNum)
    {
        for (int r = 1; r < w.grdOutPatient->Rows(); ++r)
            if (w.grdOutPatient->TextMatrix(r, frmCashPatient::colHospNum) == hospNum) return r;
        ADD_FAILURE() << "no walk-in " << hospNum.toStdString();
        return 1;
    }

    // The receipt's line double-clicked in the cash list; `patient` works the
    // cash patient window that opens.
    void handOverReceipt(const QString &receipt, const std::function<void(frmCashPatient &)> &patient)
    {
        dialogs.OnShow<frmCashPatient>(patient);
        openCashList([&](frmCashList &w) { ui::DoubleClickCell(w.grdResult, cashRow(w, receipt), 2); });
    }

    // A walk-in of the cash patient window's list handed over with Display;
    // `request` works the request window that opens.
    void displayWalkIn(const QString &receipt, const QString &hospNum,
                       const std::function<void(frmOutPatient &)> &request)
    {
        dialogs.OnShow<frmOutPatient>(request);
        handOverReceipt(receipt, [&](frmCashPatient &w) {
            ui::ClickCell(w.grdOutPatient, walkInRow(w, hospNum), frmCashPatient::colLastName);
            ui::Click(w.cmdDisplay);
        });
    }

    // The request window closed unsaved.
    void abandon(frmOutPatient &w)
    {
        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    }

    // The grid's exam lines as "department|code|exam|price|quantity|amount|class".
    static QStringList examLines(frmOutPatient &w)
    {
        QStringList out;
        for (int r = 1; r < w.grdTable->Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 7; ++c)
                cells << w.grdTable->TextMatrix(r, c);
            out << cells.join('|');
        }
        return out;
    }
};
