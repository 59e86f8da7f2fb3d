// The template editor's procedures: the section's list and its search, the
// code check, and a template inserted, updated and deleted, each refusing
// what would lose or mix up a template.
#include "procs_fixture.h"

#include "platform/database/database.h"

using platform::SqlLiteral;
using procstest::ProcsFixture;

namespace {

// Seeds four templates, three in section XR and one in CT. The code XC01 stands in both sections,
// so a procedure that matched by code alone would show up in the tests below.
class TemplateProcs : public ProcsFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, and the four rows are added on top of it.
        ProcsFixture::SetUp();
        // The differences between the rows carry the tests: XC01 of XR has no RadCode but an
        // Equipment, XD01 and XD02 belong to different doctors, and the CT row is mostly NULL. The
        // row counts of 4 and 3 further down rest on this insert.
        exec(QStringLiteral(
            "INSERT INTO RADIOLOGY..tbRadInterpretations (Code, RevenueID, Description, SectionID, "
            "Interpretation, Normal, ExamCode, Gender, RadCode, Equipment) VALUES "
            "('XC01', 'XR', 'Chest, pneumonia', 'XR', 'text 1', '0', 'XR001', 'N', NULL, 'Unit 1'), "
            "('XD01', 'XR', 'Chest PA normal', 'XR', 'text 2', '1', 'XR001', 'M', 'D001', NULL), "
            "('XD02', 'XR', 'Skull normal', 'XR', 'text 3', '1', 'XR002', 'F', 'D002', NULL), "
            "('XC01', 'CT', 'Head plain', 'CT', 'text 4', '1', NULL, NULL, NULL, NULL)"));
    }
    QString list(const QString &section, const QString &search, const QString &doctor = QString())
    {
        return rows(QStringLiteral("RADIOLOGY..spRadio_ViewInterpretation %1,%2,'',%3")
                        .arg(SqlLiteral(section), SqlLiteral(search), SqlLiteral(doctor)));
    }
    QString insert(const QString &code, const QString &description = QStringLiteral("New one"))
    {
        // The exam code goes out as 'XR003 ' with a trailing blank on purpose, and the insert test
        // expects it back without one.
        return QStringLiteral("RADIOLOGY..spRadio_InsertInterpret 'XR',%1,%2,'XR','{\\rtf1 It`s clear.}', "
                              "'1','XR003 ','D001','F'")
            .arg(SqlLiteral(code), SqlLiteral(description));
    }
    QString update(const QString &code)
    {
        return QStringLiteral("RADIOLOGY..spRadio_UpdateInterpret 'XR',%1,'Changed','XR','{\\rtf1 new}', "
                              "'0','XR009','XR009','D002','M'")
            .arg(SqlLiteral(code));
    }
    QString stored(const QString &code, const QString &section = QStringLiteral("XR"))
    {
        // Reads the table directly instead of through a procedure, so a test sees what was really
        // written. A missing row gives an empty text. Section and code are put in unquoted, so
        // neither may hold an apostrophe.
        return rows(QStringLiteral("SELECT Description, Interpretation, Normal, ExamCode, RadCode, Gender, "
                                   "ISNULL(Equipment, '') FROM RADIOLOGY..tbRadInterpretations WHERE "
                                   "RevenueID = '%1' AND Code = '%2'")
                        .arg(section, code));
    }
};

TEST_F(TemplateProcs, ListsTheSectionsTemplatesCodeFirst)
{
    EXPECT_EQ(list("XR", ""),
              "XC01|Chest, pneumonia|XR001;XD01|Chest PA normal|XR001;XD02|Skull normal|XR002");
    // The CT template has no exam code, hence the bar at the end with nothing after it.
    EXPECT_EQ(list("CT", ""), "XC01|Head plain|");
}

struct SearchCase {
    // Becomes the test's name in gtest, so it must be unique and hold just letters, digits and
    // underscores.
    const char *name;
    const char *search;
    const char *doctor;
    // The codes expected in list order, ";" between them, empty when nothing is found.
    const char *codes;
};

// "NORMAL" finds "Chest PA normal" and "Skull normal", so case does not count and the word may
// stand inside the description. Doctor D001 gets XD01, which is his, and XC01, which has no
// doctor, but not XD02 of D002.
const SearchCase searchCases[] = {
    {"CodeStart", "XD", "", "XD01;XD02"},
    {"DescriptionWord", "NORMAL", "", "XD01;XD02"},
    {"NothingMatches", "ZZZ", "", ""},
    {"ApostropheIsSearchedFor", "O'Neil", "", ""},
    {"DoctorSeesHisOwnAndCommon", "", "D001", "XC01;XD01"},
};

class TemplateSearch : public TemplateProcs, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(TemplateSearch, NarrowsTheList)
{
    const SearchCase &c = GetParam();
    QStringList codes;
    // Cuts the joined rows apart again and keeps the first column. This works because no seeded
    // description holds a ";" or a "|".
    for (const QString &row : list("XR", QString::fromUtf8(c.search), QString::fromLatin1(c.doctor))
                                  .split(QLatin1Char(';'), Qt::SkipEmptyParts))
        codes << row.section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(codes.join(QLatin1Char(';')), QString::fromLatin1(c.codes));
}

INSTANTIATE_TEST_SUITE_P(Searches, TemplateSearch, ::testing::ValuesIn(searchCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TemplateProcs, CheckAnswersARowOnlyForACodeOfTheSection)
{
    // The answer lies in the number of rows, not in their content: one row means the code is taken
    // in that section.
    EXPECT_EQ(db->Execute("Radiology..spRadio_CheckExistInterpretation 'XR', 'XD01'").RecordCount(), 1);
    EXPECT_EQ(db->Execute("Radiology..spRadio_CheckExistInterpretation 'CT', 'XD01'").RecordCount(), 0);
    EXPECT_EQ(db->Execute("Radiology..spRadio_CheckExistInterpretation 'XR', 'NEW'").RecordCount(), 0);
}

TEST_F(TemplateProcs, InsertStoresTheTemplateWithTheExamTrimmed)
{
    exec(insert("XN01", "Dr. O'Neil's chest"));
    EXPECT_EQ(stored("XN01"), "Dr. O'Neil's chest|{\\rtf1 It`s clear.}|1|XR003|D001|F|");
}

TEST_F(TemplateProcs, InsertRefusesACodeTheSectionHolds)
{
    EXPECT_THROW(exec(insert("XD01")), platform::DbError);
    // The refused insert carried the description "New one", so the old text here proves that
    // nothing was overwritten.
    EXPECT_EQ(stored("XD01"), "Chest PA normal|text 2|1|XR001|D001|M|");
    // Another section's code is free.
    exec(
        QStringLiteral("RADIOLOGY..spRadio_InsertInterpret 'CT','XD01','Head contrast','CT','t', '1','X ','',"
                       "'N'"));
    EXPECT_EQ(stored("XD01", "CT"), "Head contrast|t|1|X||N|");
    EXPECT_THROW(exec(insert("")), platform::DbError);
}

TEST_F(TemplateProcs, UpdateChangesTheTemplateAndKeepsItsEquipment)
{
    exec(update("XC01"));
    // "Unit 1" is the seeded equipment, which must outlive the update.
    EXPECT_EQ(stored("XC01"), "Changed|{\\rtf1 new}|0|XR009|D002|M|Unit 1");
    EXPECT_EQ(stored("XC01", "CT"), "Head plain|text 4|1||||");
}

TEST_F(TemplateProcs, UpdateOfACodeTheSectionLacksIsAnError)
{
    EXPECT_THROW(exec(update("NEW")), platform::DbError);
    // An update that quietly added the missing code would make this 5.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadInterpretations"), "4");
}

TEST_F(TemplateProcs, DeleteTakesTheSectionsTemplateOnly)
{
    exec("RADIOLOGY..spRadio_DeleteInterpret 'XR','XC01'");
    EXPECT_EQ(stored("XC01"), "");
    EXPECT_EQ(stored("XC01", "CT"), "Head plain|text 4|1||||");
    // An empty code raises no error and removes nothing: four rows less the one deleted above
    // leaves 3.
    exec("RADIOLOGY..spRadio_DeleteInterpret 'XR',''");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadInterpretations"), "3");
}

} // namespace
