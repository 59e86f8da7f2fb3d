/*
 * Supplies the controls, rules and statement of a pick list whose general running lies in the
 * PickList base. Form_Load puts the caller's captions and search text in place and then hands over
 * to the base's Form_Load. The statement is the caller's PatientQuery with its three marks filled
 * from the current-only box, the search field and the text. After a listing, closed registrations
 * are coloured; take leaves the answer in ResultCode and Valid, and closing resets Valid.
 */
#include "lookups/frmpatientlistopd.h"

#include "lookups/lookup_pattern.h"
#include "lookups/registration.h"

#include "common/color_scheme.h"

using namespace platform;

namespace {
constexpr long Closed = 0xFF0000L; // blue, as the legend shows a closed registration

const lookups::PickListRules PatientListOpdRules = [] {
    lookups::PickListRules r;
    // Ten columns; the last four hold data without showing it.
    r.columns = {{nullptr, 200},  {nullptr, 1000}, {nullptr, 2000}, {nullptr, 2000}, {nullptr, 2000},
                 {nullptr, 1500}, {nullptr, 1},    {nullptr, 1},    {nullptr, 1},    {nullptr, 1}};
    // Equals the number of entries above; the two must change together. The order counts as well,
    // since listed reads column 6 and take reads column 1.
    r.columnCount = 10;
    r.nothingFound = lookups::WhenNothingFound::OneEmptyRow;
    r.failing = lookups::WhenFailing::Rises;
    r.selectNeedsRows = true;
    r.upperCase = true;
    r.down = lookups::DownKey::FirstRow;
    r.closeIsCancel = true;
    return r;
}();
} // namespace

void frmPatientListOPD::Design()
{
    PickList::Design();
    SetCaption(QStringLiteral("Registered Outpatients"));
    SetBorderStyle(3);
    SetStartUpPosition(2);
    Move(0, 0, 11000, 7600);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Registered Outpatients"), 600);
    // Ticked before its Click handler is assigned below, so this does not run the list while the
    // window is still being built.
    chkCurrent->SetValue(1);
    Place({{lblLabel, nullptr, 240, 780, 3000, 255, "Search"},
           {cmbSearch, nullptr, 240, 1080, 1800, 315},
           {txtSearch, nullptr, 2160, 1080, 4200, 315},
           {chkCurrent, nullptr, 6600, 1100, 3000, 255, "Current Registration Only"},
           {Frame1, nullptr, 240, 1500, 10500, 4800, "Patient List"},
           {grdTable, Frame1, 120, 240, 10260, 4440},
           // The legend ends before the command row to its right.
           {Frame3, nullptr, 240, 6400, 4250, 700, "Legend"}});
    cmbSearch->SetStyle(2);
    txtSearch->SetTabIndex(0);
    struct Mark {
        Shape *shape;
        Label *label;
        long color;
        const char *caption;
    } marks[] = {{Shape3, Label3, 0x404040L, "- Open"},
                 {Shape21, Label2, Closed, "- Closed"},
                 {Shape1, Label1, 0x0000FFL, "- Cash "}};
    // The marks start at 120, 1470 and 2820; the last label runs from 3080 to 4180 and so stays
    // inside the frame's 4250.
    double left = 120;
    for (const Mark &m : marks) {
        Place({{m.shape, Frame3, left, 300, 200, 200},
               {m.label, Frame3, left + 260, 280, 1100, 255, m.caption}});
        // Shape 3 is a circle, and fill style 0 is solid, without which the fill colour would not
        // show.
        m.shape->SetShape(3);
        m.shape->SetFillStyle(0);
        m.shape->SetFillColor(m.color);
        left += 1350;
    }
    ButtonRow(10750, 6500,
              {{cmdSelect, "&Select"}, {cmdRegister, "Register New Patient"}, {cmdClose, "&Close"}}, 1900);

    chkCurrent->Click = [this] { RunList(); };
    cmdRegister->Click = [this] {
        lookups::OpenOutpatientRegistration(txtSearch->Text(), lookups::RegistrationFailure::PlainMessages);
    };
}

void frmPatientListOPD::Form_Load()
{
    ResultCode.clear();
    Valid = false;
    // The position of each item is the value put in for "#2": 0 for the last name, 1 for the
    // number.
    cmbSearch->AddItem(QStringLiteral("Last Name"));
    cmbSearch->AddItem(NumberCaption);
    cmbSearch->SetListIndex(0);
    SetCaption(ListCaption);
    lblLabel->SetCaption(ListCaption + QStringLiteral("    "));
    // A hidden box keeps its design tick, so the list asks for current ones.
    if (CurrentCaption.isEmpty())
        chkCurrent->SetVisible(false);
    else
        chkCurrent->SetCaption(CurrentCaption);
    // The text is in place before the base's Form_Load runs, so a list started from there can
    // already use it.
    PutSearchText(PatientRecord);
    PickList::Form_Load();
    // Goes by the exact window caption, which is the caller's ListCaption; with any other wording
    // the register button stays.
    if (Caption() == QLatin1String("Confined Patients")) cmdRegister->SetVisible(false);
}

lookups::PickList::Parts frmPatientListOPD::parts()
{
    return {Shape2, Label6, txtSearch, nullptr, grdTable, nullptr, cmdSelect, cmdClose};
}

const lookups::PickListRules &frmPatientListOPD::rules() const
{
    return PatientListOpdRules;
}

QString frmPatientListOPD::spPatientList(const QString &strCurrent, const QString &strType,
                                         const QString &strCriteria) const
{
    // The typed text goes in last, so a "#1" or "#2" inside it is not taken for a mark and
    // replaced.
    QString sql = lookups::InsertSearchText(PatientQuery, QStringLiteral("#1"), strCurrent);
    sql = lookups::InsertSearchText(sql, QStringLiteral("#2"), strType);
    return lookups::InsertSearchText(sql, QStringLiteral("#3"), strCriteria);
}

QString frmPatientListOPD::statement()
{
    // Anything but a clear 0 counts as current only.
    const QString current = chkCurrent->Value() == 0 ? QStringLiteral("0") : QStringLiteral("1");
    // With no field chosen the index is -1, which becomes 0, the last name.
    const QString type = QString::number(std::max(0, cmbSearch->ListIndex()));
    return spPatientList(current, type, lookups::ApostrophesToBackticks(txtSearch->Text()).trimmed());
}

// In the radiology sections a closed registration (column 6 holds its
// closing) shows in the legend's blue.
void frmPatientListOPD::listed(bool found)
{
    static const QStringList coloured = {QStringLiteral("XR"), QStringLiteral("MI"), QStringLiteral("US"),
                                         QStringLiteral("WC"), QStringLiteral("MM"), QStringLiteral("NU"),
                                         QStringLiteral("CT")};
    if (!found || !coloured.contains(lookups::ListSectionCode)) return;
    for (int r = 1; r < grdTable->Rows(); ++r) {
        // An empty column 6 means the registration is open, and the row keeps its normal colour.
        if (grdTable->TextMatrix(r, 6).isEmpty()) continue;
        for (int c = 1; c < grdTable->Cols(); ++c)
            grdTable->SetCellForeColor(r, c, Closed);
    }
}

bool frmPatientListOPD::take(int row)
{
    // Row 0 is the heading. A refused row leaves Valid and ResultCode as they were.
    if (row < 1 || row >= grdTable->Rows()) return false;
    Valid = true;
    ResultCode = grdTable->TextMatrix(row, 1);
    return true;
}
