/*
 * Finds patients whose bill is made and hands the picked one to the late-charge window. The typed
 * text becomes the statement, the shared pick list fills the grid by the rules below, and take()
 * passes a row on only when the last search really listed some. The hand-over reads cells by
 * column number, so the query's column order, the rules and OpenReceivableEntry must change
 * together. The entry window is loaded first, then filled, and shown last because showing it modal
 * holds this code until it closes.
 */
#include "receivables/frmreceivablesearch.h"

#include "receivables/frmreceivableentry.h"
#include "receivables/statements.h"

#include "common/color_scheme.h"
#include "common/session.h"
#include "platform/vb/vb.h"

using namespace platform;

namespace {
// Nineteen columns of the search; those after the discharge date are
// kept for the hand-over, not shown.
const lookups::PickListRules BilledPatientRules = [] {
    lookups::PickListRules r;
    r.columns = {{"", 200},           {"Hosp. #", 900},     {"Adm. #", 1000},
                 {"Last Name", 1800}, {"First Name", 1800}, {"Middle Name", 1500},
                 {"Room #", 800},     {"Adm. Date", 2000},  {"Dcr. Date", 2000}};
    // Nine shown columns (0 to 8) and these eleven of zero width (9 to 19) make the 20 of
    // columnCount. Zero width hides a column, but its text can still be read for the hand-over.
    for (int c = 9; c <= 19; ++c)
        r.columns.push_back({"", 0});
    r.columnCount = 20;
    // An empty result still leaves one row in the grid, which is why take() checks listedRows_ and
    // not just the row number.
    r.nothingFound = lookups::WhenNothingFound::OneEmptyRow;
    r.failing = lookups::WhenFailing::ShowsKeeping;
    r.selectNeedsRows = true;
    r.upperCase = true;
    r.down = lookups::DownKey::FirstRow;
    return r;
}();

// Val reads the leading number and gives 0 when there is none, so "", "0" and "abc" are zero here
// while "34 yrs" is not.
bool numericallyZero(const QString &text)
{
    return platform::vb::Val(text) == 0;
}
} // namespace

void frmReceivableSearch::Design()
{
    PickList::Design();
    FixedDialog(*this, QStringLiteral("Search List"), 11000, 7800);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Patient List"), 700, {14});
    Place({{fraSearch, nullptr, 120, 800, 10740, 700},
           {lblLabel, fraSearch, 120, 300, 900, 255, "Search by"},
           {cmbSearch, fraSearch, 1050, 260, 1900, 315},
           {txtSearch, fraSearch, 3050, 260, 5000, 315},
           {fraList, nullptr, 120, 1600, 10740, 5300, "Patient List"},
           {chkCurrent, fraList, 120, 260, 3000, 285, "Current Registration Only"},
           {grdTable, fraList, 120, 600, 10500, 4560}});
    ButtonRow(10860, 7050, {{cmdSelect, "&Select"}, {cmdClose, "&Close"}});
    // Style 2 is the drop-down list: the clerk can pick an entry but not type one.
    cmbSearch->SetStyle(2);
    txtSearch->SetTabIndex(0);
    grdTable->SetTabIndex(1);
}

void frmReceivableSearch::Form_Load()
{
    // The list waits for the clerk's first Enter: loading searches nothing.
    common::ApplyColorScheme({this, Shape2, Label6});
    // Cleared on loading so that Select before the first search opens nothing.
    listedRows_ = false;
    cmbSearch->Clear();
    cmbSearch->AddItem(QStringLiteral("Last Name"));
    cmbSearch->AddItem(QStringLiteral("Admission #"));
    cmbSearch->SetListIndex(0);
    SetCaption(ListCaption);
    PutSearchText(PatientRecord);
}

lookups::PickList::Parts frmReceivableSearch::parts()
{
    // The parts go by position; the two nulls are parts this list does not have.
    return {Shape2, Label6, txtSearch, nullptr, grdTable, nullptr, cmdSelect, cmdClose};
}

const lookups::PickListRules &frmReceivableSearch::rules() const
{
    return BilledPatientRules;
}

QString frmReceivableSearch::statement()
{
    // The procedure decides by itself whether the text is a name or a number.
    return receivables::sql::BilledPatients(txtSearch->Text());
}

bool frmReceivableSearch::take(int row)
{
    // Row 0 is the heading, so only rows from 1 up to the last can be opened.
    if (listedRows_ && row >= 1 && row < grdTable->Rows()) OpenReceivableEntry(row);
    // The search stays open for the next patient.
    return false;
}

void frmReceivableSearch::OpenReceivableEntry(int row)
{
    auto cell = [&](int col) { return grdTable->TextMatrix(row, col).trimmed(); };
    frmReceivableEntry &entry = frmReceivableEntry::Default();
    entry.Load(); // its loading runs before the header is written
    entry.txtHospNo->SetText(cell(1));
    entry.txtOPDNo->SetText(cell(2));
    entry.txtSname->SetText(cell(3));
    entry.txtFname->SetText(cell(4));
    entry.txtMname->SetText(cell(5));
    entry.txtRoomNo->SetText(cell(6));
    entry.txtBirth->SetText(cell(12));
    entry.txtAdmNo->SetText(cell(2));
    // The listed age is used when it is a number other than zero. For a blank or "0" the database
    // works it out from the birth date in column 12, and if that gives no record the age is "0".
    if (!numericallyZero(cell(13))) {
        entry.txtAge->SetText(cell(13));
    } else {
        Recordset age = common::Open(receivables::sql::AgeOfBirthDate(grdTable->TextMatrix(row, 12)));
        entry.txtAge->SetText(age.IsOpen() && !age.Eof() ? age.Text(QStringLiteral("Age"))
                                                         : QStringLiteral("0"));
    }
    // Whatever is not exactly "M", a blank included, selects the second option.
    entry.optSex(cell(11) == QLatin1String("M") ? 0 : 1)->SetValue(true);
    // Only a blank or zero status is settled here, as option 1; for another status this code
    // leaves the options alone.
    if (cell(10).isEmpty() || numericallyZero(cell(10))) entry.optCivil(1)->SetValue(true);
    entry.txtHouse->SetText(cell(14));
    entry.txtBarangay->SetText(cell(15));
    entry.txtTown->SetText(cell(16) + QStringLiteral(", ") + cell(17));
    entry.SetAccount(cell(18));
    entry.SetCompanyClassID(cell(19));
    // Emptied because the list carries no doctor, so nothing left in these boxes goes with the new
    // patient.
    entry.txtDoctorID->SetText(QString());
    entry.txtDoctor->SetText(QString());
    entry.Show(vbModal);
    // Reached only after the modal window has closed; the box is focused only if it is still
    // visible.
    if (txtSearch->Visible()) txtSearch->SetFocus();
}
