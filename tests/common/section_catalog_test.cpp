// The section catalog: what each kind of section brings, found by the value
// the rules choose it by, and in step with the department's section master
// and the server's tables.

#include "common/section_catalog.h"
#include "server/connection/embedded_connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using common::SectionKindOfCode;
using common::SectionKindOfForm;
using common::SectionKindOfGroup;

namespace {

TEST(SectionCatalog, FindsKindsByCodeGroupAndFormComparedExactly)
{
    struct Case {
        const char *name;
        QString found, expectedForm;
    } cases[] = {
        {"section code", SectionKindOfCode("XR").Form, "XRAY"},
        {"an MRI code of a site", SectionKindOfCode("MI").Form, "MRI"},
        {"an OB code of a site", SectionKindOfCode("O1").Form, "OBULTRA"},
        {"code in small letters", SectionKindOfCode("xr").Form, "OTHER"},
        {"unknown code", SectionKindOfCode("P4").Form, "OTHER"},
        {"empty code", SectionKindOfCode("").Form, "OTHER"},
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
