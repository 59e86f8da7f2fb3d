// The look-up classes over their modes: one row found at once, several rows
// through the pick list, none with its message, and a cancelled list.

#include "fixture.h"

#include "lookups/clsloadexam.h"
#include "lookups/clsradiologist.h"
#include "lookups/clsradiorevenuecode.h"
#include "lookups/frmsearch.h"
#include "lookups/lookup_pattern.h"

#include "support/text_fit.h"

#include <functional>

namespace {

enum class User { NoList, PickFirst, PickSecond, Cancel };

struct DoctorCase {
    const char *name;
    std::function<bool(lookups::DoctorFields &, const QString &)> member;
    const char *criteria;
    User user;
    const char *expectedCaption; // of the pick list, when it opens
    const char *expectedId;      // "" when the look-up fails
};

bool radiologist(lookups::DoctorFields &f, const QString &c)
{
    return static_cast<clsRadiologist &>(f).Validate(c);
}
bool resident(lookups::DoctorFields &f, const QString &c)
{
    return static_cast<clsRadiologist &>(f).ValidateResident(c);
}
bool cardio(lookups::DoctorFields &f, const QString &c)
{
    return static_cast<clsRadiologist &>(f).ValidateCardio(c);
}
bool vascular(lookups::DoctorFields &f, const QString &c)
{
    return static_cast<clsRadiologist &>(f).ValidateVascular(c);
}

const DoctorCase kDoctorCases[] = {
    {"code matches one row", radiologist, "D001", User::NoList, "", "D001"},
    {"name with apostrophe matches one row", radiologist, "O'Neil", User::NoList, "", "D003"},
    {"two rows open the list and the pick is read again", radiologist, "REYES", User::PickSecond, "Doctors",
     "D011"},
    {"no exact row but candidates open the list", radiologist, "SAL", User::PickFirst, "Doctors", "D013"},
    {"cancelled list fails silently", radiologist, "REY", User::Cancel, "Doctors", ""},
    {"nobody shows the message", radiologist, "ZZZ", User::NoList, "", ""},
    {"resident by code", resident, "D008", User::NoList, "", "D008"},
    {"resident picked is read again in list mode", resident, "BAU", User::PickFirst, "Resident Doctors",
     "D008"},
    {"a doctor who is no resident", resident, "D001", User::NoList, "", ""},
    {"cardiologist", cardio, "D009", User::NoList, "", "D009"},
    {"vascular surgeon picked", vascular, "NAV", User::PickFirst, "Doctors", "D012"},
};

class DoctorLookups : public ReferenceRowsTest, public ::testing::WithParamInterface<DoctorCase> {};

} // namespace

TEST_P(DoctorLookups, FindPickOrRefuse)
{
    const DoctorCase &c = GetParam();
    QString shownCaption;
    if (c.user != User::NoList) {
        dialogs.OnShow<frmSearch>([&](frmSearch &w) {
            shownCaption = w.lblSTitle->Caption();
            if (c.user == User::Cancel) {
                ui::Press(w.txtSearchStr, platform::vbKeyEscape);
                return;
            }
            ASSERT_GT(w.grdDispWindow->Rows(), c.user == User::PickSecond ? 2 : 1);
            if (c.user == User::PickSecond) ui::ClickCell(w.grdDispWindow, 2, 1);
            ui::Press(w.grdDispWindow, platform::vbKeyReturn);
        });
    }
    const bool none = QString::fromLatin1(c.expectedId).isEmpty() && c.user == User::NoList;
    if (none) dialogs.Answer(QStringLiteral("Item does not exists."));

    clsRadiologist doctor;
    // A doctor found before: a failed look-up leaves all four properties as
    // they were.
    doctor.DoctorID = QStringLiteral("OLD");
    doctor.LastName = QStringLiteral("Earlier");
    const bool found = c.member(doctor, QString::fromLatin1(c.criteria));

    EXPECT_EQ(found, QString::fromLatin1(c.expectedId).size() > 0);
    if (found) {
        EXPECT_EQ(doctor.DoctorID, QString::fromLatin1(c.expectedId));
    } else {
        EXPECT_EQ(doctor.DoctorID, QStringLiteral("OLD"));
        EXPECT_EQ(doctor.LastName, QStringLiteral("Earlier"));
    }
    if (c.user != User::NoList) {
        EXPECT_EQ(shownCaption, QString::fromLatin1(c.expectedCaption));
    }
    EXPECT_EQ(dialogs.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, DoctorLookups, ::testing::ValuesIn(kDoctorCases), [](const auto &info) {
    QString n = QString::fromLatin1(info.param.name);
    n.replace(QLatin1Char(' '), QLatin1Char('_'));
    return n.toStdString();
});

namespace {
class LookupClassesTest : public ReferenceRowsTest {};
} // namespace

TEST_F(LookupClassesTest, OtherDoctorFamiliesReadTheirOwnPeople)
{
    clsNucmed nuc;
    ASSERT_TRUE(nuc.Validate(QStringLiteral("D013")));
    EXPECT_EQ(nuc.LastName, QStringLiteral("Salazar"));
    ASSERT_TRUE(nuc.ValidateNucTech(QStringLiteral("4101")));
    EXPECT_EQ(nuc.DoctorID, QStringLiteral("4101")); // the technologist's employee code
    EXPECT_EQ(nuc.FirstName, QStringLiteral("Mark"));

    clsResidentDoctors residents;
    EXPECT_TRUE(residents.Validate(QStringLiteral("D015")));
    EXPECT_EQ(residents.MiddleName, QStringLiteral("Reyes"));
    clsSonologist sono;
    EXPECT_TRUE(sono.Validate(QStringLiteral("D014")));
    EXPECT_EQ(sono.LastName, QStringLiteral("Ferrer"));
}

// The pick list a look-up opens shows each of its names whole: a
// resident's full name ("Aquino, Paula Reyes") is wider than the column the
// list gives a code.
TEST_F(LookupClassesTest, ThePickListShowsEveryNameWhole)
{
    QStringList cut;
    int rows = 0;
    dialogs.OnShow<frmSearch>([&](frmSearch &w) {
        rows = w.grdDispWindow->Rows() - 1;
        cut = textfit::TextsCut(w);
        ui::Press(w.txtSearchStr, platform::vbKeyEscape);
    });
    clsRadiologist doctor;
    EXPECT_FALSE(doctor.ValidateResident(QString()));
    EXPECT_EQ(rows, 2); // the two residents, D008 and D015
    EXPECT_EQ(cut, QStringList());
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(LookupClassesTest, RevenueCodeOfTheSectionFillsTheRecord)
{
    clsRadioRevenueCode rc;
    ASSERT_TRUE(rc.Validate(QStringLiteral("CX")));
    EXPECT_EQ(rc.RevenueID(), QStringLiteral("CX"));
    EXPECT_EQ(rc.Revenue(), QStringLiteral("X-Ray Supplies"));
    EXPECT_EQ(rc.LocationID(), QStringLiteral("117"));
    EXPECT_EQ(rc.InventoryCode(), QStringLiteral("CS"));
    EXPECT_TRUE(rc.SearchInventory());
    EXPECT_FALSE(rc.CashCommunication());

    // Another section's code is no code of this one; the record stays that
    // of CX, which the request grid reads to reload CX's section set-up.
    dialogs.Answer(QStringLiteral("Item does not exists."));
    EXPECT_FALSE(rc.Validate(QStringLiteral("CT")));
    EXPECT_EQ(rc.RevenueID(), QStringLiteral("CX"));
    EXPECT_EQ(rc.LocationID(), QStringLiteral("117"));
    EXPECT_EQ(rc.InventoryCode(), QStringLiteral("CS"));

    // A typed apostrophe becomes a backtick and matches nothing, harmlessly.
    dialogs.Answer(QStringLiteral("Item does not exists."));
    EXPECT_FALSE(rc.Validate(QStringLiteral("X'R")));
}

TEST_F(LookupClassesTest, RevenueCodePickListGetsTheTypedTextAndEveryValue)
{
    common::Prog.SetupUnifiedSections = true;
    QString criteria, query;
    dialogs.OnShow<frmSearch>([&](frmSearch &w) {
        criteria = w.Criteria;
        query = w.Query;
        ui::Press(w.txtSearchStr, platform::vbKeyReturn);
    });
    clsRadioRevenueCode rc;
    ASSERT_TRUE(rc.Validate(QStringLiteral("C")));
    EXPECT_EQ(criteria, QStringLiteral("C"));
    EXPECT_EQ(query, QStringLiteral("radiology..spRadio_SearchRevenueCodes_AllSecs 'XR','0','##','2001'"));
    EXPECT_TRUE(rc.RevenueID() == QStringLiteral("CT") || rc.RevenueID() == QStringLiteral("CX"));
    // The description properties never carry the employee code.
    EXPECT_EQ(rc.SearchCount(), QStringLiteral("radiology..spRadio_SearchRevenueCodes_AllSecs 'XR','2',''"));
}

TEST_F(LookupClassesTest, ExamLoaderReadsRatesAndFlagsAndKeepsThemForAMissingExam)
{
    clsLoadExam exam;
    exam.LoadExam(QStringLiteral("XR001"));
    ASSERT_TRUE(exam.Found);
    EXPECT_EQ(exam.Exam, QStringLiteral("Chest PA"));
    EXPECT_DOUBLE_EQ(exam.RateB, 385);
    EXPECT_DOUBLE_EQ(exam.RateC, 0); // Null
    EXPECT_DOUBLE_EQ(exam.RateI, 0); // never read
    EXPECT_EQ(exam.Classification, QStringLiteral("B"));
    EXPECT_FALSE(exam.FixRate); // "N"

    exam.LoadExam(QStringLiteral("XR002"));
    EXPECT_EQ(exam.Classification, QStringLiteral("A")); // Null
    EXPECT_TRUE(exam.FixRate);                           // Null

    // A code the section does not have: only Found changes.
    exam.LoadExam(QStringLiteral("NOPE"));
    EXPECT_FALSE(exam.Found);
    EXPECT_EQ(exam.Exam, QStringLiteral("Chest PA and Lateral"));
    EXPECT_TRUE(exam.FixRate);
    EXPECT_EQ(exam.Classification, QStringLiteral("A"));

    exam.LoadExam_OtherDEtails(QStringLiteral("XR001"), QStringLiteral("XR"));
    EXPECT_EQ(exam.ResultCode, QStringLiteral("F2"));
    exam.LoadExam_OtherDEtails(QStringLiteral("NOPE"), QStringLiteral("XR"));
    EXPECT_TRUE(exam.ResultCode.isEmpty());

    EXPECT_FALSE(
        exam.ISExamFixRate(QStringLiteral("MR"), QStringLiteral("XR001"))); // current section's listing
    EXPECT_TRUE(exam.ISExamFixRate(QStringLiteral("MR"), QStringLiteral("XR002")));
    EXPECT_TRUE(exam.ISExamFixRate(QStringLiteral("MR"), QStringLiteral("O'NOPE")));
}

// The fixed-rate check of the pricing reads the exam through the program's
// shared exam loader; an exam the section does not have never answers for
// the exam loaded before it.
TEST_F(LookupClassesTest, FixedRateIsReadThroughTheSharedExamLoader)
{
    EXPECT_FALSE(ModFunc::GetExamFixRate(QStringLiteral("XR001"), QStringLiteral("XR"))); // "N"
    EXPECT_EQ(lookups::SharedLoadExam().ExamID, QStringLiteral("XR001"));
    EXPECT_TRUE(lookups::SharedLoadExam().Found);
    EXPECT_TRUE(ModFunc::GetExamFixRate(QStringLiteral("NOPE"), QStringLiteral("XR")));
    EXPECT_FALSE(lookups::SharedLoadExam().Found);
    EXPECT_FALSE(lookups::SharedLoadExam().FixRate); // the loader keeps the last exam's flag
    EXPECT_TRUE(ModFunc::GetExamFixRate(QStringLiteral("XR002"), QStringLiteral("XR"))); // Null
}

TEST(LookupPattern, StatementsQuoteEveryValue)
{
    EXPECT_EQ(lookups::ProcCall(QStringLiteral("radiology..spRadio_SearchRadiologists"),
                                {QStringLiteral("1"), QStringLiteral("O'NEIL")}),
              QStringLiteral("radiology..spRadio_SearchRadiologists '1','O''NEIL'"));
    EXPECT_EQ(lookups::ProcCall(QStringLiteral("p"), {QStringLiteral("1"), QString()}),
              QStringLiteral("p '1',''"));
    EXPECT_EQ(lookups::InsertSearchText(QStringLiteral("p '##','x##'"), QStringLiteral("##"),
                                        QStringLiteral("A'B")),
              QStringLiteral("p 'A''B','xA''B'"));
    EXPECT_EQ(lookups::InsertSearchText(QStringLiteral("p '0'"), QStringLiteral("##"), QStringLiteral("A")),
              QStringLiteral("p '0'"));
}

// A NUL that reaches a box (pasted, or from an input method) is left out of
// the statement: the look-up answers as for the text without it, with the
// system's own message when nothing is found, never an engine error.
TEST_F(LookupClassesTest, ANulInTheTypedTextIsLeftOutOfTheStatement)
{
    const QChar nul(u'\0');
    clsRadiologist doctor;
    EXPECT_TRUE(doctor.Validate(QStringLiteral("D0") + nul + QStringLiteral("01")));
    EXPECT_EQ(doctor.DoctorID, QStringLiteral("D001"));
    dialogs.Answer(QStringLiteral("Item does not exists."));
    EXPECT_FALSE(doctor.Validate(QStringLiteral("ZZZ") + nul));

    dialogs.OnShow<frmSearch>([&](frmSearch &w) {
        w.txtSearchStr->SelectAll();
        ui::Compose(w.txtSearchStr, QStringLiteral("RE") + nul);
        EXPECT_EQ(w.lblTotal->Caption(), QStringLiteral("2"));
        ui::Press(w.txtSearchStr, platform::vbKeyReturn);
    });
    EXPECT_EQ(lookups::GenericPickList({QStringLiteral("Doctors"), QString(),
                                        QStringLiteral("radiology..spRadio_SearchRadiologists '0','##'")}),
              std::optional<QString>(QStringLiteral("D002")));
    EXPECT_EQ(dialogs.Pending(), 0u);
}
