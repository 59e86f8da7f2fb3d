// The form-format procedures, the film search and a template's measurement
// table on the server, and the nuclear reference batch the build window
// sends: what each lists, what each stores, and what each refuses.
#include "procs_fixture.h"

#include "templates/statements.h"

#include <QStringList>

using procstest::ProcsFixture;

namespace {

// Checks the form-format, film, measurement table and nuclear reference procedures on a small set
// of rows that it inserts itself. SetUp files two sections, one exam for each and three formats,
// and the tests count on exactly these rows. The refusal helper turns a database error into its
// text, so a test can check both that a call failed and why. After refused calls the tables are
// read again to show that nothing was stored.
class FormatProcs : public ProcsFixture {
protected:
    void SetUp() override
    {
        ProcsFixture::SetUp();
        // The code, group and form of a section all differ, as in XR, 2 and XRAY, so a procedure
        // that looks up the wrong one finds nothing.
        exec(QStringLiteral(
            "INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form, SectionName, Active) VALUES "
            "('XR', 2, 'XRAY', 'X-Ray', '1'), ('US', 3, 'ULTRA', 'Ultrasound', '1')"));
        exec(
            QStringLiteral("INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, Description) VALUES "
                           "('XR', 'XR007', 'Knee AP/Lateral'), ('US', 'US004', 'Thyroid Ultrasound')"));
        // XROLD is the only inactive format and USTHY the only one outside XR. The list tests need
        // both, to show what is left out.
        exec(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioFormFormats (FormType, FormDescription, Active, "
                            "DepartmentID) VALUES "
                            "('XRBONE', 'Bone survey form', '1', 'XR'), ('XROLD', 'Old form', '0', 'XR'), "
                            "('USTHY', 'Thyroid form', '1', 'US')"));
    }
    // Gives the error's text, or an empty string when the statement went through. An accepted call
    // therefore fails a contains check, and isEmpty means that nothing was refused.
    QString refusal(const QString &sql)
    {
        try {
            exec(sql);
        } catch (const platform::DbError &e) {
            return e.Description();
        }
        return {};
    }
};

TEST_F(FormatProcs, TheListShowsTheSectionsFormatsActiveOnlyForThePickList)
{
    // Code second, description third, active fifth.
    EXPECT_EQ(rows("RADIOLOGY..spRadio_SearchFormFormats 'XR',''"), "XR|XRBONE|Bone survey form|0|1|X-Ray");
    // The third argument '0' brings in inactive formats. Without it only active ones are listed,
    // as the call above shows.
    EXPECT_EQ(rows("RADIOLOGY..spRadio_SearchFormFormats 'XR','','0'"),
              "XR|XRBONE|Bone survey form|0|1|X-Ray;XR|XROLD|Old form|0|0|X-Ray");
    // The search text matches the start of a code or a word of a description.
    EXPECT_EQ(rows("RADIOLOGY..spRadio_SearchFormFormats 'XR','old','0'"), "XR|XROLD|Old form|0|0|X-Ray");
    EXPECT_EQ(rows("RADIOLOGY..spRadio_SearchFormFormats 'XR','survey'"),
              "XR|XRBONE|Bone survey form|0|1|X-Ray");
    // The doubled apostrophe is one apostrophe inside the SQL string. A search text with a quote
    // must give an empty list, not an error.
    EXPECT_EQ(rows("RADIOLOGY..spRadio_SearchFormFormats 'XR','O''Neil'"), "");
}

TEST_F(FormatProcs, AnAssignedFormatIsTheExamsFormTypeWhichTheWorklistReads)
{
    // An exam without a format gives an empty result, the same as after the format is taken away
    // at the end.
    EXPECT_EQ(rows("RADIOLOGY..SpUltra_FormType 'XR007', 'XR' "), "");
    exec("RADIOLOGY..spRadio_SaveExamFormFormats 'XR','XR007','XRBONE'");
    EXPECT_EQ(rows("RADIOLOGY..SpUltra_FormType 'XR007','XR' "), "XRBONE|Bone survey form");
    // What result entry's opener reads of the exam.
    EXPECT_EQ(
        rows("Select FORMTYPE from Radiology..tbbillexamlisting where revenueid = 'XR' and ItemID = 'XR007'"),
        "XRBONE");
    // An empty format takes it away again.
    exec("RADIOLOGY..spRadio_SaveExamFormFormats 'XR','XR007',''");
    EXPECT_EQ(rows("RADIOLOGY..SpUltra_FormType 'XR007','XR' "), "");
}

TEST_F(FormatProcs, AssigningRefusesWhatIsNotTheSections)
{
    struct Case {
        const char *name, *exam, *format, *message;
    };
    // Each case has one wrong value beside a good one. USTHY and US004 do exist, but in section
    // US, so finding the code is not enough and the section must match too.
    for (const Case &c : {Case{"another section's format", "XR007", "USTHY", "not a format of section XR"},
                          Case{"no such format", "XR007", "NOPE", "There is no format NOPE"},
                          Case{"another section's exam", "US004", "XRBONE", "not an exam of section XR"},
                          Case{"no exam", "", "XRBONE", "No exam was given"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(refusal(QStringLiteral("RADIOLOGY..spRadio_SaveExamFormFormats 'XR','%1','%2'")
                                .arg(QLatin1String(c.exam), QLatin1String(c.format)))
                        .contains(QLatin1String(c.message)));
    }
    // ISNULL shows a format that was never set as a dash. Both exams must still have one, so no
    // refused call stored its format.
    EXPECT_EQ(rows("SELECT ItemID, ISNULL(FormType, '-') FROM RADIOLOGY..tbBillExamListing ORDER BY ItemID"),
              "US004|-;XR007|-");
}

TEST_F(FormatProcs, ANewFormatCodeIsOneFormatAcrossSections)
{
    exec("RADIOLOGY..spRadio_BuildExamFormat 'XRSPINE','Spine levels','XR','1'");
    EXPECT_EQ(
        rows("SELECT FormType, FormDescription, Active, DepartmentID FROM RADIOLOGY..tbRadioFormFormats "
             "WHERE FormType = 'XRSPINE'"),
        "XRSPINE|Spine levels|1|XR");
    // USTHY belongs to section US, yet XR may not use the code again: a format code is unique over
    // all sections, not within one.
    EXPECT_TRUE(
        refusal("RADIOLOGY..spRadio_BuildExamFormat 'USTHY','Again','XR','1'").contains("already exists"));
    EXPECT_TRUE(refusal("RADIOLOGY..spRadio_BuildExamFormat '','No code','XR','1'").contains("needs a code"));
    // The three formats from SetUp and XRSPINE make four, so neither refused call added a row.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFormFormats"), "4");
}

TEST_F(FormatProcs, FilmsAreListedByTheSectionForm)
{
    // The rows cover each reason to be left out: OLD is inactive and THERMAL PAPER belongs to the
    // other section. Code 1 is used in both groups, so the code alone does not identify a film.
    exec("INSERT INTO RADIOLOGY..tbBuildFilms (GType, Code, Description, Active, revenue) VALUES "
         "('2', '1', '8 X 10', '1', 'XR'), ('2', '2', '14 X 17', '1', 'XR'), ('2', '3', 'OLD', '0', 'XR'), "
         "('3', '1', 'THERMAL PAPER', '1', 'US')");
    EXPECT_EQ(rows("RADIOLOGY..spRadio_SearchFilms 'XRAY',''"), "XR|1|8 X 10|1;XR|2|14 X 17|1");
    // The search text picks 14 X 17 by its description, as its code is 2.
    EXPECT_EQ(rows("RADIOLOGY..spRadio_SearchFilms 'XRAY','14'"), "XR|2|14 X 17|1");
    // The RevenueID is no section form.
    EXPECT_EQ(rows("RADIOLOGY..spRadio_SearchFilms 'XR',''"), "");
}

TEST_F(FormatProcs, AMeasurementTableIsStoredAndReadWithItsFortyOneBoxes)
{
    QStringList boxes;
    // Thirteen headings, H1 to H13, come first and 28 values, v0 to v27, follow, which makes the
    // 41 boxes. The procedure takes them by position, so this order must be kept.
    for (int i = 1; i <= 13; ++i)
        boxes << QStringLiteral("H%1").arg(i);
    for (int i = 0; i < 28; ++i)
        boxes << QStringLiteral("v%1").arg(i);
    // Index 27 is a value, not a heading: 27 - 13 = 14, which replaces v14. Its apostrophes check
    // that the statement quotes each box.
    boxes[27] = QStringLiteral("O'Neil's");
    exec(templates::sql::WriteMeasurementTable(QStringLiteral("2653"), QStringLiteral("US"), boxes));
    platform::Recordset rs = db->Execute(templates::sql::ReadMeasurementTable("2653", "US"));
    ASSERT_FALSE(rs.Eof());
    // The 41 boxes and four further columns make 45.
    ASSERT_EQ(rs.FieldCount(), 45);
    for (int i = 1; i <= 13; ++i)
        EXPECT_EQ(rs.Text(QStringLiteral("FieldName%1").arg(i)), boxes.at(i - 1));
    // The values are read by position and fill the end of the row: k = 0 is column 17 and k = 27
    // is column 44, the last. A column added in front of them would break readers that count this
    // way.
    for (int k = 0; k < 28; ++k)
        EXPECT_EQ(rs.Text(k + 17), boxes.at(13 + k)) << k;

    // Written again, it replaces the one stored.
    boxes[13] = QStringLiteral("112");
    // Index 13 is the first value, stored as Value1. One row holding 112 shows that the second
    // write replaced the first instead of adding a table beside it.
    exec(templates::sql::WriteMeasurementTable(QStringLiteral("2653"), QStringLiteral("US"), boxes));
    EXPECT_EQ(rows("SELECT COUNT(*), MAX(Value1) FROM RADIOLOGY..tbRadInterpretationTable"), "1|112");
    // Another section's template of the same code has none.
    EXPECT_EQ(rows(templates::sql::ReadMeasurementTable("2653", "XR")), "");
    // A table is written whole or not at all.
    EXPECT_FALSE(refusal("RADIOLOGY..Radio_InterpretationTable '0','2653','US','only','three'").isEmpty());
    EXPECT_FALSE(refusal("RADIOLOGY..Radio_InterpretationTable '0','2653','US'").isEmpty());
    // The refused calls named the same template, and the first would have put 'only' in the first
    // heading. H1 is still there, so the stored table is not cleared before the new one is
    // checked.
    EXPECT_EQ(rows("SELECT COUNT(*), MAX(FieldName1) FROM RADIOLOGY..tbRadInterpretationTable"), "1|H1");
}

TEST_F(FormatProcs, NuclearReferenceRowsAreNumberedFromZero)
{
    using templates::sql::AddNucReference;
    // No number is passed in, as the batch itself gives each row its NucCode.
    exec(AddNucReference("NU001", "5", "15", "5 - 15", "%", "", "Uptake at 2 hours"));
    exec(AddNucReference("NU001", "15", "35", "15 - 35", "%", "F", "O'Brien's guide"));
    exec(AddNucReference("NU003", "45", "55", "45 - 55", "%", "M", ""));
    // The numbers run on over all exams: NU003 gets 2 and does not start again at 0. An empty
    // gender or guide is accepted and reads back empty.
    EXPECT_EQ(rows("SELECT NucCode, ItemID, Gender, Guide FROM RADIOLOGY..tbNucBuild ORDER BY NucCode"),
              "0|NU001||Uptake at 2 hours;1|NU001|F|O'Brien's guide;2|NU003|M|");
    // No two rows share a number.
    EXPECT_THROW(exec("INSERT INTO RADIOLOGY..tbNucBuild (NucCode, ItemID) VALUES (2, 'NU002')"),
                 platform::DbError);
}

} // namespace
