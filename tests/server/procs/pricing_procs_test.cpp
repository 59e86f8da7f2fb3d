// The pricing look-ups: an out-patient's business class and foundation
// sponsorship of admissions and registrations.
#include "road_fixture.h"

using procstest::RoadFixture;

namespace {

// Whether a class is missing is checked in two ways, because the text form of the rows cannot show
// whether a row came back at all.
class PricingProcs : public RoadFixture {};

TEST_F(PricingProcs, BusinessClassOfARegistration)
{
    exec(QStringLiteral(
        "UPDATE PATIENT_DATA..tbOutPatient SET BusinessClass = 'AA' WHERE IDNum = '000001OPD'"));
    EXPECT_EQ(rows(QStringLiteral("select RADIOLOGY.dbo.fn_GetBusinessClass('000001OPD')[class]")),
              QStringLiteral("AA"));
    EXPECT_EQ(rows(QStringLiteral("select RADIOLOGY.dbo.fn_GetBusinessClass('000002OPD')[class]")),
              QString());
    // The recordset is read directly because rows() gives an empty string both for no row and for
    // one row holding an empty value. The count and IsNull together pin down one row holding NULL.
    const auto unknown =
        db->Execute(QStringLiteral("select RADIOLOGY.dbo.fn_GetBusinessClass('NOPE')[class]"));
    ASSERT_EQ(unknown.RecordCount(), 1);
    EXPECT_TRUE(unknown.IsNull(QStringLiteral("class")));
}

struct MerovinCase {
    const char *name;
    const char *idNum;
    const char *setup;
    const char *expected;
};

// Each name becomes part of a test's name, so it must be unique and hold only letters, digits or
// underscores. An empty setup means the demo row is used as it stands; it must not be a null
// pointer, since the test reads its first character.
const MerovinCase merovinCases[] = {
    {"SponsoredRegistration", "000001OPD",
     "UPDATE PATIENT_DATA..tbOutPatient SET Merovin = 1 WHERE IDNum = '000001OPD'", "1"},
    {"SponsoredAdmission", "100001", "UPDATE PATIENT_DATA..tbPatient SET Merovin = 1 WHERE IDNum = '100001'",
     "1"},
    {"NullIsNotSponsored", "100002",
     "UPDATE PATIENT_DATA..tbPatient SET Merovin = NULL WHERE IDNum = '100002'", "0"},
    {"NotSponsored", "000002OPD", "", "0"},
    {"UnknownNumber", "NOPE", "", "0"},
};

class Merovin : public PricingProcs, public ::testing::WithParamInterface<MerovinCase> {};

TEST_P(Merovin, OneRowAlways)
{
    if (*GetParam().setup) exec(QString::fromLatin1(GetParam().setup));
    // Comparing the whole text also checks the row count: no row would give an empty string, and
    // two rows would give "0;0" instead of "0".
    EXPECT_EQ(rows(QStringLiteral("Laboratory..Lab_CheckMerovin '%1'").arg(QLatin1String(GetParam().idNum))),
              QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Patients, Merovin, ::testing::ValuesIn(merovinCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
