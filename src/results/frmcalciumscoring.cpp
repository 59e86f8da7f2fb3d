/*
 * Lays out a calcium score sheet and fills patient and request boxes from one request row. Design
 * creates the layout from tables of positions, in which control array indexes tie each caption to
 * its box. Form_Load then opens the request named by RequestNum, which must be set before the form
 * loads, and copies its columns. Two helper functions turn the stored sex and civil status into
 * option indexes, so their numbering must match the order of the captions in Design.
 */
#include "results/frmcalciumscoring.h"

#include "results/periphery_statements.h"

#include "common/session.h"
#include "platform/forms/layout.h"
#include "platform/vb/vb.h"

using namespace platform;

// The result is used directly as an index into optCivil, so the upper limit of 5 goes with the six
// captions placed in Design. Blanks around the number are ignored: " 3 " gives 3 (Widow/er), while
// "6" or a word gives no option.
std::optional<int> results::CalciumCivilOption(const QString &civilStatus)
{
    const QString status = civilStatus.trimmed().isEmpty() ? QStringLiteral("1") : civilStatus.trimmed();
    bool ok = false;
    const int index = status.toInt(&ok);
    if (!ok || index < 0 || index > 5) return std::nullopt;
    return index;
}

// The comparison is exact, with no trimming or change of case, so "m" selects nothing.
std::optional<int> results::CalciumSexOption(const QString &sex)
{
    if (sex == QLatin1String("M")) return 0;
    if (sex == QLatin1String("F")) return 1;
    return std::nullopt;
}

void frmCalciumScoring::Design()
{
    SetCaption(QStringLiteral("Calcium Scoring"));
    SetStartUpPosition(2);
    Move(0, 0, 11400, 8400);
    // The header: names, hospital information, birth data, sex and civil
    // status, the requesting doctor and the test.
    struct Field {
        // The position of a row in this table is also the index of its caption in lblField, 0 to
        // 11. The File frame uses 12 and 13, so a row added here would collide with them unless
        // they are renumbered. Columns start 3580 apart, a width of 3400 plus a gap of 180, and
        // rows 660 apart.
        TextBox *box;
        Frame *frame;
        const char *caption;
        double left, top;
    } fields[] = {{txtSname.get(), fraName.get(), "Last Name ", 120, 240},
                  {txtFname.get(), fraName.get(), "First Name  ", 3700, 240},
                  {txtMname.get(), fraName.get(), "Middle Name ", 7280, 240},
                  {txtHospNo.get(), fraHospital.get(), "Hospital No.", 120, 240},
                  {txtRoomNo.get(), fraHospital.get(), "Room No.", 3700, 240},
                  {txtTransNo.get(), fraHospital.get(), "Transaction No.", 7280, 240},
                  {txtAdmNo.get(), fraHospital.get(), "Admission No.", 120, 900},
                  {txtTransDate.get(), fraHospital.get(), "Transaction Date", 3700, 900},
                  {txtControlNum.get(), fraHospital.get(), "Control No.", 7280, 900},
                  {txtAdmDate.get(), fraHospital.get(), "Admission Date", 120, 1560},
                  {txtBirth.get(), fraHospital.get(), "Birth Date", 3700, 1560},
                  {txtAge.get(), fraHospital.get(), "Age", 7280, 1560}};
    Place({{fraName, nullptr, 120, 120, 11000, 960, "Patient's Name"},
           {fraHospital, nullptr, 120, 1140, 11000, 2280, "Hospital Information"},
           {fraSex, nullptr, 120, 3480, 2600, 700, "Sex"},
           {fraCivil, nullptr, 2820, 3480, 8300, 700, "Civil Status"},
           {fraFile, nullptr, 120, 4240, 11000, 700, "File"},
           {tabResult, nullptr, 120, 5000, 11000, 3000}});
    int i = 0;
    for (const Field &f : fields) {
        Place({{lblField(i), f.frame, f.left, f.top, 3400, 255, f.caption},
               {f.box, f.frame, f.left, f.top + 270, 3400, 315}});
        // These twelve boxes only display the request, so typing in them is blocked; the score
        // boxes further down are not locked.
        f.box->SetLocked(true);
        ++i;
    }
    // The order is fixed by CalciumSexOption: 0 is Male and 1 is Female.
    const char *sexes[] = {"Male", "Female"};
    for (int s = 0; s < 2; ++s)
        Place({{optSex(s), fraSex, 120 + s * 1200.0, 300, 1150, 285, sexes[s]}});
    // The order is fixed by CalciumCivilOption, whose default of 1 must stay Single. At 1350 apart
    // the sixth button starts at 6870 and ends at 8170, just inside the frame's width of 8300.
    const char *civil[] = {"Child", "Single", "Married", "Widow/er", "Separated", "Divorced"};
    for (int c = 0; c < 6; ++c)
        Place({{optCivil(c), fraCivil, 120 + c * 1350.0, 300, 1300, 285, civil[c]}});
    Place({{lblField(12), fraFile, 120, 300, 1300, 255, "Req. Physician"},
           {txtDoctorID, fraFile, 1450, 270, 1000, 315},
           {cmdDoctor, fraFile, 2480, 270, 350, 315, "..."},
           {txtDoctor, fraFile, 2860, 270, 3800, 315},
           {lblField(13), fraFile, 6800, 300, 1000, 255, "Test Taken"},
           {txtTest, fraFile, 7800, 270, 3100, 315}});

    // The score table on the first tab: the regions down, volume and score
    // across, the totals' cells empty.
    tabResult->SetTabs(3);
    tabResult->SetTabCaption(0, QStringLiteral("Result Figures"));
    tabResult->SetTabCaption(1, QStringLiteral("Tab 1"));
    tabResult->SetTabCaption(2, QStringLiteral("Tab 2"));
    QWidget *page = tabResult->Page(0);
    const struct Heading {
        int label;
        const char *caption;
        double left, width;
    } headings[] = {{11, "Region", 120, 3200},
                    {8, "Volume (mm3)", 3400, 1500},
                    {10, "Calcium Score (Agatson)", 5000, 3210}};
    for (const Heading &h : headings) {
        Label10(h.label)->SetContainer(page);
        Label10(h.label)->Move(h.left, 120, h.width, 255);
        Label10(h.label)->SetCaption(QString::fromLatin1(h.caption));
    }
    // The numbers are indexes into Label10 and txtResult, not positions on the page; the order of
    // the rows here decides the order on screen. The second line, for instance, pairs Label10(9)
    // with txtResult(0) for the volume and txtResult(16) for the score. An index used twice would
    // move one control to two places, and only the last would hold.
    const struct Row {
        int caption, volume, score;
        const char *text;
    } rows[] = {{3, 2, 11, "  Left Main"},
                {9, 0, 16, "  Right Coronary Artery"},
                {4, 22, 12, "  Left Anterior Descending"},
                {5, 21, 13, "  Circumflex"},
                {6, 20, 14, "  Posterior Descending Artery"},
                {7, 19, 15, "  Other 1"},
                {2, 18, 10, "  Other 2"},
                {1, 8, 9, "  Other 3"}};
    // Eight rows of 285 starting at 420 leave top at 2700, which is where the total line is placed
    // after the loop.
    double top = 420;
    for (const Row &r : rows) {
        Label10(r.caption)->SetContainer(page);
        Label10(r.caption)->Move(120, top + 30, 3200, 255);
        Label10(r.caption)->SetCaption(QString::fromLatin1(r.text));
        txtResult(r.volume)->SetContainer(page);
        txtResult(r.volume)->Move(3400, top, 1500, 285);
        txtResult(r.score)->SetContainer(page);
        txtResult(r.score)->Move(5000, top, 3210, 285);
        top += 285;
    }
    Label10(0)->SetContainer(page);
    Label10(0)->Move(120, top + 30, 3200, 255);
    Label10(0)->SetCaption(QStringLiteral("       TOTAL"));
    // Label 12 stands under the volume column and 13 under the score column, with the same left
    // edges and widths as the boxes above.
    for (int total : {12, 13}) {
        Label10(total)->SetContainer(page);
        Label10(total)->Move(total == 12 ? 3400 : 5000, top + 30, total == 12 ? 1500 : 3210, 255);
        Label10(total)->SetCaption(QString());
    }
}

void frmCalciumScoring::Form_Load()
{
    Recordset rs = common::Open(results::sql::LoadRequest(RequestNum));
    if (rs.Eof()) return; // an unknown request leaves the sheet empty
    // A null date becomes an empty text instead of being passed to Format. The lambda reads the
    // current row of rs, so it can only be used before the recordset is closed.
    const auto date = [&](const char *column) {
        const QVariant v = rs.Value(QString::fromLatin1(column));
        return valueIsNull(v) ? QString() : vb::Format(v, "mm/dd/yyyy");
    };
    txtSname->SetText(rs.Text(QStringLiteral("LastName")));
    txtFname->SetText(rs.Text(QStringLiteral("FirstName")));
    txtMname->SetText(rs.Text(QStringLiteral("MiddleName")));
    txtHospNo->SetText(rs.Text(QStringLiteral("HospNum")));
    txtRoomNo->SetText(rs.Text(QStringLiteral("RoomID")));
    // The captions differ from the column names: Transaction No. shows the request number, and
    // Admission No. below shows IdNum.
    txtTransNo->SetText(rs.Text(QStringLiteral("RequestNum")));
    txtAdmNo->SetText(rs.Text(QStringLiteral("IdNum")));
    txtTransDate->SetText(date("TransDate"));
    txtBirth->SetText(date("BirthDate"));
    txtAge->SetText(rs.Text(QStringLiteral("Age")));
    // Without a recognised value no button is set, so the sheet does not suggest a sex the request
    // does not state.
    if (const auto sex = results::CalciumSexOption(rs.Text(QStringLiteral("Sex"))))
        optSex(*sex)->SetValue(true);
    if (const auto civil = results::CalciumCivilOption(rs.Text(QStringLiteral("CivilStatus"))))
        optCivil(*civil)->SetValue(true);
    rs.Close();
}
