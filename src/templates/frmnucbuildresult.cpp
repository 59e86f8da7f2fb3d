/*
 * Adds reference rows for a nuclear-medicine exam and lists those it already has. The search puts
 * the exam's code in a hidden box, and that code decides which rows are listed and which exam a
 * new row belongs to. An add checks the exam and the user's right, writes the row and its audit
 * entry in one transaction, then lists the rows again.
 */
#include "templates/frmnucbuildresult.h"

#include "templates/statements.h"

#include "common/rights.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/codesearch_component.h"
#include "lookups/lookup_pattern.h"
#include "platform/database/save_runs.h"
#include "platform/forms/layout.h"

#include <QRegularExpression>

using namespace platform;
using common::Prog;

namespace templates {

// The whole text has to match, apart from blanks around it. "5." passes, so a number can go on
// after its point, while "1,000" and "1e3" do not. The pattern is built once, at the first call.
bool KeepsAsReferenceNumber(const QString &text)
{
    // Plain decimal numbers, signed or not: "12", "0.5", "-3", ".5".
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

} // namespace templates

void frmNucBuildResult::Design()
{
    FixedDialog(*this, QStringLiteral("Result Entry Build File"), 6300, 6900);
    Place({{txtExamName, nullptr, 120, 120, 5500, 315},
           {cmdSearchExam, nullptr, 5700, 120, 375, 315, "..."},
           {txtExamID, nullptr, 120, 120, 1000, 315},
           {txtMinValue, nullptr, 120, 540, 2000, 315},
           {txtMaxValue, nullptr, 120, 960, 2000, 315},
           {txtNormalValue, nullptr, 120, 1380, 5955, 630},
           {txtUnits, nullptr, 120, 2100, 2000, 315},
           {txtGuide, nullptr, 120, 2520, 5955, 315},
           {Option1, nullptr, 120, 2940, 1200, 285, "Male"},
           {Option2, nullptr, 1440, 2940, 1200, 285, "Female"},
           {cmdAdd, nullptr, 4475, 2880, 1600, 435, "Add"},
           {Frame1, nullptr, 120, 3420, 5955, 3240, "Results"},
           {MSHFlexGrid1, Frame1, 120, 270, 5715, 2850}});
    // The code box lies under the name box and stays hidden: the user sees the name, the methods
    // read the code.
    txtExamID->SetVisible(false);
    txtNormalValue->SetMultiLine(true);
    MSHFlexGrid1->SetFixedRows(1);
    MSHFlexGrid1->SetFixedCols(0);
    MSHFlexGrid1->SetRows(1);
    MSHFlexGrid1->SetCols(3);

    cmdSearchExam->Click = [this] { cmdSearchExam_Click(); };
    // A click in the exam's name lets go of the exam (the list stays).
    txtExamName->Click = [this] {
        // Both boxes are emptied together, so that a code without its name cannot receive a row;
        // Add then reports that no exam is selected.
        txtExamName->SetText(QString());
        txtExamID->SetText(QString());
    };
    // Emptying the box can raise Change again, and the test for an empty text ends that. The
    // pointer is captured by value because the loop variable is gone when the handler runs.
    for (TextBox *box : {txtMinValue.get(), txtMaxValue.get()})
        box->Change = [box] {
            if (!box->Text().isEmpty() && !templates::KeepsAsReferenceNumber(box->Text()))
                box->SetText(QString());
        };
    cmdAdd->Click = [this] { cmdAdd_Click(); };
}

void frmNucBuildResult::cmdSearchExam_Click()
{
    // The old exam is dropped before the search, so a search that returns false leaves no exam
    // selected, with the earlier rows still in the grid.
    txtExamName->SetText(QString());
    txtExamID->SetText(QString());
    Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
    if (!search.SearchListing(txtExamID->Text().trimmed(), 20)) return;
    txtExamID->SetText(search.NuclearExamRecord().ResultCode);
    txtExamName->SetText(search.NuclearExamRecord().Name);
    LoadReferences(txtExamID->Text());
}

// The grid is emptied first and bound only when there are rows, so an exam without any does not
// show those of the one before.
void frmNucBuildResult::LoadReferences(const QString &examCode)
{
    FlexGrid &grid = *MSHFlexGrid1;
    grid.Clear();
    grid.SetRows(1);
    Recordset rs = common::Open(templates::sql::NucReferences(examCode));
    if (rs.IsOpen() && rs.RecordCount() > 0) grid.SetDataSource(rs);
    rs.Close();
    if (grid.Cols() > 0) grid.SetColWidth(0, 1100);
    if (grid.Cols() > 1) grid.SetColWidth(1, 1500);
}

void frmNucBuildResult::cmdAdd_Click()
{
    // With neither button chosen the gender is stored as an empty text.
    const QString gender = Option1->Value()   ? QStringLiteral("M")
                           : Option2->Value() ? QStringLiteral("F")
                                              : QString();
    const QString exam = txtExamID->Text().trimmed();
    if (exam.isEmpty()) {
        MsgBox(QStringLiteral("No Exam Selected"), vbOKOnly, lookups::AppTitle);
        return;
    }
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    const QString minValue = txtMinValue->Text().trimmed();
    const QString maxValue = txtMaxValue->Text().trimmed();
    const QString normal = txtNormalValue->Text().trimmed();
    const QString units = txtUnits->Text().trimmed();
    const QString guide = txtGuide->Text().trimmed();
    try {
        // The row and its audit row together: a workstation adding at the
        // same moment waits, and then numbers its row after this one.
        RunAgainWhenRolledBack([&] {
            // The transaction is made inside the repeated block, so each attempt begins a new one
            // with the same values, read before the block.
            Transaction add(common::Db());
            // The hold must come before the insert and in the same transaction, or two
            // workstations could take the same number.
            common::Run(templates::sql::HoldHighestNucReference());
            common::Run(
                templates::sql::AddNucReference(exam, minValue, maxValue, normal, units, gender, guide));
            // The values are filled in by one call, so a "%1" typed in the guide stays as typed.
            common::Run(
                templates::sql::LogUserUpdate(common::UserEmployeeCode(), Prog.CurrentSectionForm,
                                              QStringLiteral("Add Refference; +%1 %2 %3 %4 %5 %6 ")
                                                  .arg(minValue, maxValue, normal, units, gender, guide)));
            add.Commit();
        });
    } catch (const DbError &e) {
        MsgBox(DbErrorText(e), vbCritical, lookups::AppTitle);
        return;
    }
    MsgBox(QStringLiteral("Data Successfully Added."), vbInformation, QStringLiteral("Message"));
    // The exam stays selected while the entry boxes are emptied, ready for its next row. A failed
    // add returns earlier and keeps what was typed.
    LoadReferences(txtExamID->Text());
    for (TextBox *box :
         {txtMaxValue.get(), txtMinValue.get(), txtNormalValue.get(), txtUnits.get(), txtGuide.get()})
        box->SetText(QString());
    Option1->SetValue(false);
    Option2->SetValue(false);
}
