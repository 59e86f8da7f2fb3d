// The film types master as the clerk keeps a section's film sizes: the
// group's list, a new film type numbered after the highest code, a picked
// one's name and flag changed, the codes refused, and the department
// buttons switching the section for good; Esc closes each film window.
#include "loan_fixture.h"

#include "masters/frmborrow.h"
#include "masters/frmbuildfilms.h"
#include "masters/frmfilenumbers.h"
#include "masters/frmfilmtype.h"

#include "platform/forms/keys.h"

namespace {

class FilmTypeMasterTest : public FilmWindowTest {
protected:
    frmBuildFilms &open() { return ui::Open<frmBuildFilms>(); }
    QStringList listed(frmBuildFilms &w)
    {
        QStringList out;
        for (int r = 1; r < w.grdFilms->Rows(); ++r)
            out << w.grdFilms->TextMatrix(r, 1) + "|" + w.grdFilms->TextMatrix(r, 2) + "|" +
                       w.grdFilms->TextMatrix(r, 3);
        return out;
    }
    int rowOf(frmBuildFilms &w, const QString &code)
    {
        for (int r = 1; r < w.grdFilms->Rows(); ++r)
            if (w.grdFilms->TextMatrix(r, 1) == code) return r;
        return -1;
    }
    QString filmTypes(const QString &group)
    {
        return rowsOf(
            "SELECT Code, Description, Active, revenue FROM RADIOLOGY..tbBuildFilms WHERE GType = '" + group +
            "' ORDER BY CAST(Code AS INT)");
    }
};

// A film counted at charging is stored under its master code, and Film
// Inventory shows each code under the film record's own size: the demo's
// X-ray sizes sit under those codes (1 8x10, 2 10x12, 3 11x14, 4 14x14,
// 5 14x17, 6 15x30, 7 17x24, 8 SCF).
TEST_F(FilmTypeMasterTest, TheDemosXRayFilmsSitUnderTheirSizesCodes)
{
    const QStringList sizes{"8x10", "10x12", "11x14", "14x14", "14x17", "15x30", "17x24", "SCF"};
    const QStringList rows = filmTypes("2").split(';');
    ASSERT_GE(rows.size(), 5);
    for (const QString &row : rows) {
        SCOPED_TRACE(row.toStdString());
        const QStringList f = row.split('|');
        const int code = f[0].toInt();
        ASSERT_TRUE(code >= 1 && code <= 8);
        QString size = f[1].section(QLatin1Char('('), 0, 0).simplified().remove(' ');
        size.replace(QLatin1Char('X'), QLatin1Char('x'));
        EXPECT_EQ(size, sizes[code - 1]);
    }
}

TEST_F(FilmTypeMasterTest, ANewFilmTypeTakesTheNextCodeAndIsFiledUnderTheSection)
{
    frmBuildFilms &w = open();
    EXPECT_EQ(w.Caption(), "Films Build File");
    EXPECT_EQ(listed(w), QStringList({"1|8 X 10|1", "2|10 X 12|1", "3|11 X 14|1",
                                      "4|14 X 14 (no longer stocked)|0", "5|14 X 17|1"}));
    EXPECT_FALSE(w.cmdSave->Enabled());
    EXPECT_FALSE(w.cmdUpdate->isVisibleTo(&w));

    ui::Click(w.cmdAdd);
    EXPECT_EQ(w.txtCode->Text(), "6");
    EXPECT_EQ(w.chkActive->Value(), 0); // inactive unless ticked
    EXPECT_FALSE(w.cmdAdd->Enabled());
    ui::Type(w.txtDescription, "  7 x 17 dry ");
    EXPECT_EQ(w.txtDescription->Text(), "  7 X 17 DRY ");
    ui::Click(w.chkActive);
    dialogs.Answer("Data Successfully Added.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(dialogs.Messages().back().title, "Message");
    EXPECT_TRUE(w.cmdAdd->Enabled());
    EXPECT_FALSE(w.cmdSave->Enabled());
    // Stored upper case and trimmed, under the section the films dialog reads.
    EXPECT_EQ(scalar("SELECT Description || '|' || Active || '|' || revenue FROM RADIOLOGY..tbBuildFilms "
                     "WHERE GType = '2' AND Code = '6'"),
              "7 X 17 DRY|1|XR");
    // The list shows it at its next load only.
    EXPECT_EQ(rowOf(w, "6"), -1);
    EXPECT_EQ(sentWith("spBuild_LogUserUpdate").size(), 0);

    // The same code again, at the save: refused and nothing added.
    w.txtCode->SetText("6");
    w.txtDescription->SetText("AGAIN");
    ui::Click(w.cmdAdd);
    EXPECT_EQ(w.txtCode->Text(), "7");
    w.txtCode->SetText("6");
    w.txtDescription->SetText("AGAIN");
    dialogs.Answer("Format Already Exist.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(dialogs.Messages().back().title, "MESSAGE");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbBuildFilms WHERE GType = '2'"), "6");
}

TEST_F(FilmTypeMasterTest, AnUpdateChangesNameAndFlagOnlyAndWritesItsAuditRow)
{
    frmBuildFilms &w = open();
    ui::ClickCell(w.grdFilms, rowOf(w, "2"), 2);
    EXPECT_TRUE(w.cmdUpdate->isVisibleTo(&w));
    EXPECT_EQ(w.txtCode->Text(), "2");
    EXPECT_EQ(w.txtDescription->Text(), "10 X 12");
    EXPECT_EQ(w.chkActive->Value(), 1);
    EXPECT_FALSE(w.txtCode->Enabled());
    w.txtDescription->SetText(" 10 X 12 O'BRIEN TRAY ");
    ui::Click(w.chkActive);
    dialogs.Answer("Data successfully saved.");
    ui::Click(w.cmdUpdate);
    EXPECT_EQ(dialogs.Messages().back().title, "Save");
    EXPECT_FALSE(w.cmdUpdate->isVisibleTo(&w));
    EXPECT_EQ(filmTypes("2"), "1|8 X 10|1|XR;2|10 X 12 O'BRIEN TRAY|0|XR;3|11 X 14|1|XR;"
                              "4|14 X 14 (no longer stocked)|0|XR;5|14 X 17|1|XR");
    // Reloaded: the list shows the change.
    EXPECT_EQ(w.grdFilms->TextMatrix(rowOf(w, "2"), 3), "0");
    EXPECT_EQ(
        rowsOf("SELECT EmployeeID, Module, Activity FROM BUILD_FILE..tbUserLog WHERE Activity = 'SAVE FILM'"),
        "2001|XRAY|SAVE FILM");
    EXPECT_TRUE(remarks().contains("Open Build Films; Open Build Films; Click Save; "));
    // Close writes its remark, and the unloading again.
    ui::Click(w.cmdClose);
    EXPECT_TRUE(remarks().endsWith("Exit Build Films; Exit Build Films; "));
}

TEST_F(FilmTypeMasterTest, CodesAndNamesThatCannotBeFiledAreRefused)
{
    frmBuildFilms &w = open();
    ui::Click(w.cmdAdd);
    // Leaving the code box on a code the group holds empties it.
    ui::Focus(w.txtCode);
    w.txtCode->SetText("3");
    dialogs.Answer("Code already exist.");
    ui::Focus(w.txtDescription);
    EXPECT_EQ(w.txtCode->Text(), "");
    struct Case {
        const char *name, *code, *description, *message;
    };
    const Case cases[] = {
        {"no code", "", "8 X 10 BLUE", "Please enter the film code."},
        {"no description", "9", "   ", "Please enter the film description."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w.txtCode->SetText(c.code);
        w.txtDescription->SetText(c.description);
        dialogs.Answer(c.message);
        ui::Click(w.cmdSave);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbBuildFilms WHERE GType = '2'"), "5");
}

TEST_F(FilmTypeMasterTest, ADepartmentButtonSwitchesTheSectionForGood)
{
    frmBuildFilms &w = open();
    int ct = -1, mr = -1;
    for (int i = 1; i <= 10; ++i) {
        if (!w.optDepartment(i)->isVisibleTo(&w)) continue;
        if (w.optDepartment(i)->Caption() == "CT") ct = i;
        if (w.optDepartment(i)->Caption() == "MR") mr = i;
    }
    ASSERT_GT(ct, 0);
    ASSERT_GT(mr, 0);
    EXPECT_FALSE(w.optDepartment(0)->isVisibleTo(&w));
    ui::Click(w.optDepartment(ct));
    EXPECT_EQ(listed(w), QStringList({"1|14 X 17 LASER|1", "2|11 X 14 LASER|1"}));
    // A section without film types: an empty list, and the first code is 1.
    ui::Click(w.optDepartment(mr));
    EXPECT_EQ(w.grdFilms->Rows(), 1);
    ui::Click(w.cmdAdd);
    EXPECT_EQ(w.txtCode->Text(), "1");
    // The same code in another group is a film type of its own.
    ui::Type(w.txtDescription, "dry laser 8 x 10");
    dialogs.Answer("Data Successfully Added.");
    ui::Click(w.cmdSave);
    const QString mrGroup = common::Prog.CurrentGtype;
    EXPECT_EQ(filmTypes(mrGroup), "1|DRY LASER 8 X 10|0|MR");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbBuildFilms WHERE Code = '1'"), "4");
    ui::Click(w.cmdClose);
    EXPECT_EQ(common::Prog.CurrentRevenueID, "MR");
}

} // namespace

namespace {

TEST_F(FilmWindowTest, EscClosesEveryFilmWindow)
{
    const QString request =
        scalar("SELECT TOP 1 RequestNum FROM RADIOLOGY..tbRadiologyRequests WHERE RevenueID "
               "= 'XR' AND ISNULL(swfin, '') <> 'C' ORDER BY RequestNum");
    frmBorrow::Default().SetRequestNum(request);
    const std::vector<std::pair<const char *, std::function<platform::Form &()>>> windows = {
        {"film types master", [] { return std::ref<platform::Form>(ui::Open<frmBuildFilms>()); }},
        {"film type picker", [] { return std::ref<platform::Form>(ui::Open<frmFilmType>()); }},
        {"file numbers", [] { return std::ref<platform::Form>(ui::Open<frmFileNumbers>()); }},
        {"borrowing", [] { return std::ref<platform::Form>(ui::Open<frmBorrow>()); }},
    };
    for (const auto &[name, open] : windows) {
        SCOPED_TRACE(name);
        platform::Form &w = open();
        ASSERT_TRUE(w.IsLoaded());
        ui::PressQt(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_Escape);
        EXPECT_FALSE(w.IsLoaded());
    }
}

} // namespace
