// The section catalog: what each kind of section brings, found by the value
// the rules choose it by, and in step with the department's section master
// and the server's tables.

#include "common/section_catalog.h"
#include "server/connection/embedded_connection.h"

#include "support/program_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using common::ExamMasterOfSection;
using common::SectionKindOfForm;
using common::SectionKindOfGroup;

namespace {

TEST(SectionCatalog, FindsKindsByGroupAndFormComparedExactly)
{
    struct Case {
        const char *name;
        QString found, expectedForm;
    } cases[] = {
        {"group", SectionKindOfGroup("7").Form, "NUCLEAR"},
        {"group with a leading zero", SectionKindOfGroup("07").Form, "OTHER"},
        {"group beyond the seven", SectionKindOfGroup("8").Form, "OTHER"},
        {"form", SectionKindOfForm("MAMMO").Form, "MAMMO"},
        {"a form the hospital added", SectionKindOfForm("PET").Form, "OTHER"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.found, c.expectedForm) << c.name;
    EXPECT_EQ(&SectionKindOfForm("PET"), &common::OtherSectionKind());
    EXPECT_EQ(common::OtherSectionKind().SlipSlot, nullptr);
    EXPECT_EQ(common::OtherSectionKind().CashBasisFlag, "");
}

// A master of its own serves one section code; every other code, an OB or
// MRI section among them, keeps its exams in the shared master.
TEST(SectionCatalog, ExamMastersByTheCodeTheyServe)
{
    struct Case {
        const char *code, *table;
    } cases[] = {
        {"XR", "Build_File..tbCoXrayExam"},     {"CT", "Build_File..tbCoCTExam"},
        {"US", "Build_File..tbCoUltraExam"},    {"NU", "Build_File..tbCoNucExam"},
        {"OB", "Build_File..tbCoOtherRevenue"}, {"MR", "Build_File..tbCoOtherRevenue"},
        {"xr", "Build_File..tbCoOtherRevenue"}, {"", "Build_File..tbCoOtherRevenue"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExamMasterOfSection(c.code).Table, c.table) << c.code;
}

// The kind of a section code is the kind of its form as the section master
// gives it, whatever the code.
class SectionOfCode : public ProgramTest {};

TEST_F(SectionOfCode, IsTheKindOfTheFormTheSectionMasterGivesIt)
{
    exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form, SectionName, Active) VALUES "
         "('OB', 6, 'OBULTRA', 'OB Ultrasound', '1'), ('X2', 2, 'XRAY', 'X-Ray Annex', '0'), "
         "('P4', 8, 'PET', 'PET Imaging', '1')");
    auto &P = common::Prog;
    struct Case {
        const char *code, *form, *flag;
    } cases[] = {
        {"OB", "OBULTRA", "OkeyOB"}, // read from the master
        {"X2", "XRAY", "OkeyXRay"},  // an inactive section is a section all the same
        {"P4", "PET", ""},           // a form the catalog does not know
        {"WC", "", ""},              // a code the master does not hold
        {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(common::SectionFormOf(c.code), c.form);
        EXPECT_EQ(common::SectionKindOfSection(c.code).CashBasisFlag, c.flag);
    }
    // The current section under a site's own code, and the user's list.
    P.CurrentRevenueID = "O1";
    P.CurrentSectionForm = "OBULTRA";
    EXPECT_EQ(common::SectionKindOfSection("O1").HistoryTable, "tbOBResultHistory");
    P.Sections = {
        {"M1", "MAMMO", "5", "Mammography", "M", "tbMammoMaster", "tbMammoResult", "tbMAMMOResultHistory"}};
    EXPECT_EQ(common::SectionKindOfSection("M1").ResultTable, "tbMammoResult");
}

// The catalog names only tables, columns and flags the server has, and the
// demo department's section master gives each form the catalog's group,
// tables and slip letter.
TEST(SectionCatalog, AgreesWithTheSectionMasterAndTheServersTables)
{
    QTemporaryDir dir;
    server::EmbeddedConnection db(dir.path());
    db.Open();

    platform::Recordset rs =
        db.Execute("SELECT Form, Gtype, RefNumSuffix, RequestTableName, resultTableName, HistoryTableName "
                   "FROM RADIOLOGY..tbRadiologyRevenues");
    int seen = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        const common::SectionKind &kind = SectionKindOfForm(rs.Text("Form"));
        SCOPED_TRACE(rs.Text("Form").toStdString());
        if (&kind != &common::OtherSectionKind()) {
            ++seen;
            EXPECT_EQ(kind.Group, rs.Text("Gtype"));
            EXPECT_EQ(kind.SlipLetter, rs.Text("RefNumSuffix"));
        }
        EXPECT_EQ(kind.RequestTable, rs.Text("RequestTableName"));
        EXPECT_EQ(kind.ResultTable, rs.Text("resultTableName"));
        EXPECT_EQ(kind.HistoryTable, rs.Text("HistoryTableName"));
    }
    EXPECT_EQ(seen, 7);

    for (const common::SectionKind &kind : common::SectionCatalog()) {
        SCOPED_TRACE(kind.Form.toStdString());
        for (const QString &table :
             {kind.RequestTable, kind.ResultTable, kind.HistoryTable, kind.InterpretationTable})
            EXPECT_NO_THROW(db.Execute("SELECT TOP 1 * FROM RADIOLOGY.." + table)) << table.toStdString();
        QString columns = kind.Exams.IdColumn + ", Unrestricted, FixRate, RateI";
        if (!kind.Exams.SectionColumn.isEmpty()) columns += ", " + kind.Exams.SectionColumn;
        EXPECT_NO_THROW(db.Execute("SELECT TOP 1 " + columns + " FROM " + kind.Exams.Table));
        if (!kind.CashBasisFlag.isEmpty()) {
            EXPECT_NO_THROW(
                db.Execute("SELECT TOP 1 " + kind.CashBasisFlag + " FROM patient_data..tbpatient2"));
        }
    }
}

} // namespace
