#pragma once
// A small department to cancel from (tests/support/saving_rows.h: X-ray
// current, admission 100001 of H1 O'Neil in room 201, registration
// 000001OPD of H2 Reyes, doctors D001 and D004), the charged lines a test
// puts on a slip, and the cancellation window opened on a slip as the main
// window hands it over.

#include "unitrequests/frmcancellation.h"

#include "common/state.h"

#include "support/program_fixture.h"
#include "support/saving_rows.h"

#include <QString>

class CancelTest : public ProgramTest {
protected:
    CancelTest()
    {
        rows::addSavingDepartment(*db);
        rows::makeCurrent(QStringLiteral("XR"));
    }

    // A charged exam line: its request in the section table and its charge
    // in the stay's bill (none for an official receipt's slip).
    void addExam(const QString &request, const QString &slip, const QString &idNum, const QString &code,
                 const QString &description, const QString &amount,
                 const QString &table = QStringLiteral("tbXRRequest"),
                 const QString &section = QStringLiteral("XR"))
    {
        const QString hosp = idNum == QLatin1String("100001") ? QStringLiteral("H1") : QStringLiteral("H2");
        exec(QStringLiteral(
                 "INSERT INTO RADIOLOGY..%1 (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, "
                 "Description, TransDate, RoomID, LastName, FirstName, Quantity, Amount, swfin, issupply) "
                 "VALUES ('%2', '%3', '%4', '%5', '%6', '%7', '%8', '2026-12-12 09:00:00', '201', "
                 "'O''Neil', 'Sean', 1, %9, 'X', '0')")
                 .arg(table, request, section, slip, hosp, idNum, code, description, amount));
        if (!slip.startsWith(QLatin1String("OR")))
            addCharge(slip, idNum, section, code, QString(), amount, request);
    }
    // A doctor's fee line: the request without a charge of its own, and the
    // fee in the stay's bill.
    void addDoctor(const QString &request, const QString &slip, const QString &idNum, const QString &doctor,
                   const QString &amount)
    {
        const QString hosp = idNum == QLatin1String("100001") ? QStringLiteral("H1") : QStringLiteral("H2");
        exec(QStringLiteral(
                 "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, "
                 "Code, Description, TransDate, Quantity, Amount, swfin, issupply) VALUES ('%1', 'MD', "
                 "'%2', '%3', '%4', '%5', 'DR. %5', '2026-12-12 09:00:00', 1, %6, 'X', '1')")
                 .arg(request, slip, hosp, idNum, doctor, amount));
        addCharge(slip, idNum, QStringLiteral("MD"), doctor, doctor, amount, QString());
    }
    // A supply charged as a line of its own: the request and its stock card.
    void addSupply(const QString &request, const QString &slip, const QString &idNum, const QString &item,
                   const QString &quantity, const QString &amount,
                   const QString &inventory = QStringLiteral("CS"))
    {
        const QString hosp = idNum == QLatin1String("100001") ? QStringLiteral("H1") : QStringLiteral("H2");
        exec(QStringLiteral(
                 "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, "
                 "Code, Description, TransDate, Quantity, Amount, swfin, issupply) VALUES ('%1', 'CX', "
                 "'%2', '%3', '%4', '%5', 'Syringe', '2026-12-12 09:00:00', %6, %7, 'X', '1')")
                 .arg(request, slip, hosp, idNum, item, quantity, amount));
        addStock(slip, idNum, item, quantity, amount, inventory);
    }
    void addStock(const QString &slip, const QString &idNum, const QString &item, const QString &quantity,
                  const QString &amount, const QString &inventory = QStringLiteral("CS"))
    {
        exec(QStringLiteral(
                 "INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemID, Reference, Quantity, "
                 "Amount, LocationID, InventoryCode, TransType) VALUES ('H1', '%1', '%2', '%3', %4, %5, "
                 "'117', '%6', 'O')")
                 .arg(idNum, item, slip, quantity, amount, inventory));
    }
    void addCharge(const QString &slip, const QString &idNum, const QString &revenue, const QString &item,
                   const QString &doctor, const QString &amount, const QString &request)
    {
        const bool in = idNum == QLatin1String("100001");
        exec(
            QStringLiteral("INSERT INTO BILLING..%1 (IDNum, HospNum, RefNum, RevenueID, ItemID, DoctorID, "
                           "Description, Quantity, Amount, DrCr, RequestNum) VALUES ('%2', '%3', '%4', '%5', "
                           "'%6', %7, 'charge', 1, %8, 'D', %9)")
                .arg(in ? QStringLiteral("tbBillDailyBill") : QStringLiteral("tbBillOPDailyOut"), idNum,
                     in ? QStringLiteral("H1") : QStringLiteral("H2"), slip, revenue, item,
                     doctor.isEmpty() ? QStringLiteral("NULL") : "'" + doctor + "'", amount,
                     request.isEmpty() ? QStringLiteral("NULL") : "'" + request + "'"));
    }

    // The window as the main window opens it on a picked request.
    frmCancellation &open(const QString &slip, const QString &picked = QString(),
                          const QString &requestNum = QStringLiteral("R1"))
    {
        Prog().CancelRefNum = slip;
        Prog().CancelRequestNumbers = picked;
        frmCancellation &w = frmCancellation::Default();
        w.RequestNum = requestNum;
        w.chargeslip = slip;
        w.RequestNums = picked;
        w.Show();
        ui::Activate(w);
        return w;
    }

    static common::ProgramState &Prog() { return common::Prog; }

    // What a request is now: its cancel mark, and what is left of its
    // charge in either bill.
    QString mark(const QString &request, const QString &table = QStringLiteral("tbXRRequest"))
    {
        return scalar(QStringLiteral("SELECT ISNULL(swfin, '') FROM RADIOLOGY..%1 WHERE RequestNum = '%2'")
                          .arg(table, request));
    }
    QString billLeft(const QString &slip, const QString &item)
    {
        return scalar(QStringLiteral("SELECT SUM(Amount) FROM (SELECT Amount FROM BILLING..tbBillDailyBill "
                                     "WHERE RefNum = '%1' AND ItemID = '%2' UNION ALL SELECT Amount FROM "
                                     "BILLING..tbBillOPDailyOut WHERE RefNum = '%1' AND ItemID = '%2') b")
                          .arg(slip, item));
    }
};
