/*
 * Drives the pharmacy and supply request windows the way a clerk would, then reads the result back
 * from the database. An open call queues the test's lambda for the window and then runs the
 * opener, so picking, typing and saving all happen inside that lambda while the window is shown. A
 * patient has to be picked before anything is entered, because the entry box is not enabled until
 * then. The log book helpers query the table directly, so they check what was stored, not what the
 * grid displays.
 */
#include "pharmacy_suite.h"

#include "common/masters.h"
#include "common/state.h"
#include "components/inhouse.h"
#include "components/program.h"
#include "lookups/frmregisteredopd.h"
#include "unitrequests/openers.h"

#include "support/ui.h"

#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

using common::Prog;

void PharmacySuite::SetUp()
{
    RequestWindowSuite::SetUp();
    // The drug components the start-up creates.
    auto &p = components::Program;
    p.ListDrugs = std::make_shared<Jurrow::clsListDrugs>();
    p.DrugInfo = std::make_shared<Nerrit::clsDrug>();
    // The lambda keeps its own shared pointer, so the drug component lives as long as the search
    // is installed.
    common::SetDrugSearch([drug = p.DrugInfo](long number, int kind, QString *admission) {
        return drug->Drug().SearchDrug(number, kind, admission);
    });
    // With the log-in check on, Save would stop at the administrator gate; a test that wants the
    // gate switches it on after this.
    Prog.SetupLoginID = false;
    Prog.InventorySwitch89 = false;
}

void PharmacySuite::TearDown()
{
    // The search is installed outside the fixture, so it is cleared here or it would outlast the
    // test.
    common::SetDrugSearch({});
    RequestWindowSuite::TearDown();
}

void PharmacySuite::openPharmacy(const std::function<void(frmPHEntry &)> &user)
{
    dialogs.OnShow<frmPHEntry>(user);
    unitrequests::OpenPharmacyRequest();
}

void PharmacySuite::openSupply(const std::function<void(frmCSEntry &)> &user)
{
    dialogs.OnShow<frmCSEntry>(user);
    unitrequests::OpenSupplyRequest();
}

PharmacySuite::Remarks PharmacySuite::pasteRemarks(const QString &admission, const QString &pasted)
{
    Remarks out;
    openPharmacy([&](frmPHEntry &w) {
        pickConfined(w, admission);
        enter(w, "20101");
        enter(w, "BID");
        ui::Press(w.txtEntry, platform::vbKeyReturn); // the quantity proposed
        ASSERT_TRUE(editing(w, 1, unitrequests::medcol::Remarks));
        w.txtEntry->SetText(QString());
        QApplication::clipboard()->setText(pasted);
        ui::Chord(w.txtEntry, Qt::Key_V, Qt::ControlModifier, "v");
        // Read before Enter, which moves the entry box on to another cell.
        out.held = w.txtEntry->Text();
        ui::Press(w.txtEntry, platform::vbKeyReturn);
        ui::Click(w.cmdMedOption(0));
    });
    // Newest first, so lines the patient already had for this item do not hide the one just saved.
    out.stored = scalar("SELECT ItemRemarks FROM STATION..tbNurseLogbook WHERE Idnum = '" + admission +
                        "' AND ItemID = '20101' ORDER BY ID DESC");
    return out;
}

void PharmacySuite::pickConfined(unitrequests::frmMedEntry &w, const QString &admission)
{
    ui::Click(w.optType(2));
    w.txtPname->SetText(QString());
    ui::Type(w.txtPname, admission);
    ui::Press(w.txtPname, platform::vbKeyReturn);
}

void PharmacySuite::pickVisit(unitrequests::frmMedEntry &w, const QString &registration)
{
    ui::Click(w.optType(1));
    w.txtPname->SetText(QString());
    if (w.Kind().supply) {
        ui::Type(w.txtPname, registration);
    } else {
        // Queued before the Enter below, which is what opens the list.
        dialogs.OnShow<frmRegisteredOPD>([registration](frmRegisteredOPD &list) {
            EXPECT_TRUE(list.txtSearch->Text().isEmpty()); // the typed name is not passed on
            // A click toggles the box, so it is clicked only when ticked.
            if (list.chkCurrent->Value() == 1) ui::Click(list.chkCurrent);
            ui::Choose(list.cmbSearch, "Admission #");
            ui::Type(list.txtSearch, registration);
            ui::Press(list.txtSearch, platform::vbKeyReturn);
            // Row 0 is the heading; two rows mean at least one match.
            ASSERT_GE(list.grdTable->Rows(), 2);
            ui::Press(list.grdTable, platform::vbKeyReturn);
        });
        ui::Type(w.txtPname, QStringLiteral("ignored"));
    }
    ui::Press(w.txtPname, platform::vbKeyReturn);
}

void PharmacySuite::enter(unitrequests::frmMedEntry &w, const QString &text)
{
    ASSERT_TRUE(w.txtEntry->isVisible());
    // The box may already hold a proposal: after TID it shows 3, and typing 4 must give 4, not 34.
    // An empty text just passes the cell with Enter.
    w.txtEntry->SetText(QString());
    ui::Type(w.txtEntry, text);
    ui::Press(w.txtEntry, platform::vbKeyReturn);
}

bool PharmacySuite::editing(unitrequests::frmMedEntry &w, int row, int col)
{
    return w.txtEntry->isVisible() && w.mshflexEntry->Row() == row && w.mshflexEntry->Col() == col;
}

QString PharmacySuite::line(unitrequests::frmMedEntry &w, int row)
{
    QStringList cells;
    // The row number is left out, so an empty row reads as eight empty cells, "|||||||".
    for (int col = unitrequests::medcol::Code; col < unitrequests::medcol::Count; ++col)
        cells << w.mshflexEntry->TextMatrix(row, col);
    return cells.join('|');
}

QString PharmacySuite::numbers(unitrequests::frmMedEntry &w)
{
    QStringList out;
    for (int row = 1; row < w.mshflexEntry->Rows(); ++row)
        out << w.mshflexEntry->TextMatrix(row, unitrequests::medcol::Number);
    return out.join(',');
}

QString PharmacySuite::logBook(const QString &idNum)
{
    // Ordered by ID, so new lines follow the old ones and a test can expect the earlier text, a
    // line break, then its own lines.
    platform::Recordset rs = common::Open(
        "SELECT ItemID, PatientType, RequestType, Quantity, Amount, DosageCode, AttendingDoctorID, "
        "RequestedBy, "
        "ItemRemarks, ItemName, Revenueid, GenericFlag FROM STATION..tbNurseLogbook WHERE Idnum = " +
        platform::SqlLiteral(idNum) + " AND RequestType IN ('PH', 'CS') ORDER BY ID");
    QStringList lines;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << rs.Text(i);
        lines << cells.join('|');
    }
    return lines.join('\n');
}

int PharmacySuite::logBookCount()
{
    // Counts every patient and request type, so an unchanged count shows nothing was added for
    // anyone.
    return scalar("SELECT COUNT(*) FROM STATION..tbNurseLogbook").toInt();
}
