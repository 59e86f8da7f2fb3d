// The exam master's procedures on the server: the exam list, the exam save
// by rate set, a new exam filed under the code it is given together with
// the supplies and default film of the same save, the supplies' three modes,
// and the calls refused.
#include "road_fixture.h"

using procstest::RoadFixture;

namespace {

// Calls the exam procedures in the road fixture's database and reads the tables back to see where
// each argument ended up. SetUp files XR001 in the section's master, and save builds a full
// argument list that tests alter by position before sending it. The new exam test depends on the
// order of its calls: supplies go in under the placeholder NEW, the exam save gives the real code,
// and the film that follows must still find it.
class ExamMasterProcs : public RoadFixture {
protected:
    void SetUp() override
    {
        // The base goes first, so XR001 is added to the road data already in place. Only RateA is
        // given, as 350, which lets a later 100 show that a save overwrote the master.
        RoadFixture::SetUp();
        exec("INSERT INTO BUILD_FILE..tbCoXrayExam (XrayExamID, Description, RateA) VALUES ('XR001', 'Chest "
             "PA', "
             "350)");
    }
    // The twenty-two values of a save of XR001's set `set` with amounts 100, 110, ... 230.
    static QStringList save(const QString &exam, const QString &set, const QString &name = "Chest PA")
    {
        // The first amount lands at index 4 and the last at index 17, where i is 13 and the value
        // is 100 + 130 = 230. Tests that replace an amount count from there. With the four values
        // in front and four behind, the list comes to 22.
        QStringList values{"XR", exam, name, "XR"};
        for (int i = 0; i < 14; ++i)
            values << QString::number(100 + 10 * i);
        values << "A" << set << "FMT1"
               << "";
        return values;
    }
};

TEST_F(ExamMasterProcs, EachSetIsStoredInItsOwnColumns)
{
    struct Case {
        const char *set, *columns;
    };
    // The two columns of each set are its first and fourteenth, so they must hold 100 and 230. A
    // shift by one amount or a mix-up between sets would show at either end.
    const Case cases[] = {{"A", "RateA, RateN"},
                          {"B", "ReaderFeeA, ReaderFeeN"},
                          {"C", "HMORateA, HMORateN"},
                          {"D", "HMOReaderFeeA, HMOReaderFeeN"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set);
        exec(call("RADIOLOGY..spRadio_SaveExamBuild", save("XR001", c.set)));
        // XR001 is saved four times under different sets, and Classification must follow the
        // letter of the latest save.
        EXPECT_EQ(rows(QStringLiteral("SELECT %1, Classification, FormType FROM RADIOLOGY..tbBillExamListing "
                                      "WHERE ItemID = 'XR001'")
                           .arg(QLatin1String(c.columns))),
                  QStringLiteral("100|230|%1|FMT1").arg(QLatin1String(c.set)));
    }
    // The exam and HMO rates are kept in the section's own master too.
    EXPECT_EQ(rows("SELECT RateA, HMORateN FROM BUILD_FILE..tbCoXrayExam WHERE XrayExamID = 'XR001'"),
              "100|230");
}

// Amounts and quantities with thousands separators are read whole, as the
// language reads them: "1,500.00" is 1500, "2,500" is 2500, "1,200" 1200.
TEST_F(ExamMasterProcs, NumbersWithThousandsSeparatorsAreStoredWhole)
{
    // Index 4 is RateA and index 5 is RateB. Index 6 is left alone, so RateC keeps 100 + 20 = 120
    // and shows that the commas did not push later amounts along.
    QStringList values = save("XR001", "A");
    values[4] = "1,500.00";
    values[5] = "2,500";
    exec(call("RADIOLOGY..spRadio_SaveExamBuild", values));
    EXPECT_EQ(rows("SELECT RateA, RateB, RateC FROM RADIOLOGY..tbBillExamListing WHERE ItemID = 'XR001'"),
              "1500|2500|120");
    exec(call("exec Radiology..Radio_SaveBuildSupplies",
              {"1", "XR", "XR001", "CX", "100203", "Syringe", "1,200", "117", "CS"}));
    EXPECT_EQ(rows("SELECT ItemID, Quantity FROM RADIOLOGY..tbBuildSupplies WHERE ExamCode = 'XR001'"),
              "100203|1200");
}

TEST_F(ExamMasterProcs, TheListStartsWithTheCode)
{
    const auto list = db->Execute("RADIOLOGY..spRadio_ViewExams 'XR','A','LUMBO'");
    EXPECT_EQ(list.FieldNames().first(), "Code");
    // The first two fields of the joined text are the code and description of the first row,
    // whatever further columns follow.
    EXPECT_EQ(procstest::allText(list).section('|', 0, 1), "XR004|Lumbosacral Spine");
}

TEST_F(ExamMasterProcs, ANewExamTakesItsSuppliesAndFilmUnderItsCode)
{
    // Mode 2 removes the supplies held under the code, and mode 1 below adds one. Starting with
    // the removal keeps leftovers under NEW from joining this exam.
    exec(call("exec Radiology..Radio_SaveBuildSupplies", {"2", "XR", "NEW"}));
    exec(call("exec Radiology..Radio_SaveBuildSupplies",
              {"1", "XR", "NEW", "CX", "100203", "Syringe", "2", "117", "CS"}));
    exec(call("RADIOLOGY..spRadio_SaveExamBuild", save("NEW", "A", "Wrist")));
    // The film is sent after the exam has its code, yet still says NEW, so the server has to
    // connect it with the exam just saved.
    exec(call("Radiology..Radiology_BuildInvDefaultFilm", {"2", "F14", "NEW", "XR", "CX", "CS", "117"}));
    const QString code = value("SELECT ItemID FROM RADIOLOGY..tbBillExamListing WHERE Description = 'Wrist'");
    // The new code is XR002 although the list already holds XR004, so numbering does not simply go
    // on from the highest code.
    EXPECT_EQ(code, "XR002");
    // There is no WHERE clause, so a row left behind under NEW would make this fail as well.
    EXPECT_EQ(rows("SELECT ExamCode, ItemID, Quantity FROM RADIOLOGY..tbBuildSupplies"), "XR002|100203|2");
    EXPECT_EQ(rows("SELECT ItemID, FilmCode FROM RADIOLOGY..tbInvDefaultFilm"), "XR002|F14");
    EXPECT_EQ(rows("SELECT XrayExamID FROM BUILD_FILE..tbCoXrayExam WHERE XrayExamID = 'XR002'"), "XR002");
    // Listed, then removed.
    EXPECT_EQ(rows("Radiology..Radio_SaveBuildSupplies '0','XR', 'XR002'").section('|', 0, 1), "CX|100203");
    exec(call("exec Radiology..Radio_SaveBuildSupplies", {"2", "XR", "XR002"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM RADIOLOGY..tbBuildSupplies"), "0");
}

struct ExamRefusal {
    const char *name;
    QStringList values;
};

TEST_F(ExamMasterProcs, BadSavesAreRefused)
{
    QStringList letters = save("XR001", "A");
    // The third amount ends in the letter O, not a zero. It must be refused, not read as 12.
    letters[6] = "12O";
    QStringList noSet = save("XR001", "");
    const ExamRefusal cases[] = {{"an amount that is no number", letters},
                                 {"no rate set", noSet},
                                 {"an exam of another section", save("US001", "A")}};
    const QString before = rows("SELECT * FROM RADIOLOGY..tbBillExamListing WHERE ItemID = 'XR001'");
    for (const ExamRefusal &c : cases) {
        SCOPED_TRACE(c.name);
        // In this fixture refusal gives the server's error number. 50000 is the number SQL Server
        // uses for errors raised with a message text of their own, so a conversion or constraint
        // error would not pass.
        EXPECT_EQ(refusal(call("RADIOLOGY..spRadio_SaveExamBuild", c.values)), 50000);
    }
    EXPECT_EQ(refusal(call("exec Radiology..Radio_SaveBuildSupplies",
                           {"1", "XR", "XR001", "CX", "100203", "Syringe", "two", "117", "CS"})),
              50000);
    // Comparing every column with the earlier copy catches a save that changed some columns of
    // XR001 before it was refused.
    EXPECT_EQ(rows("SELECT * FROM RADIOLOGY..tbBillExamListing WHERE ItemID = 'XR001'"), before);
}

} // namespace
