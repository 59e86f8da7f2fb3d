// The statements of exam pricing: their texts, every value quoted, and each
// run against the server.
#include "pricing/statements.h"

#include "support/program_fixture.h"

namespace sql = pricing::sql;

namespace {

TEST(PricingStatementText, IsTheStatementTheServerKnows)
{
    const std::pair<QString, QString> cases[] = {
        {sql::OpenQuantity("XR001", "XR"),
         "Select IsNull(OpenQuantity,'0') OpenQuantity, Classification from "
         "Radiology..tbBillExamListing Where ItemID =  'XR001' and RevenueID = 'XR'"},
        {sql::ExamListing("XR", "XR001"),
         "SELECT * from RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' and "
         "ItemID = 'XR001'"},
        {sql::OtherRevenue("NU", "NU0'1"),
         "SELECT * from Build_File..TbCoOtherRevenue WHERE OtherSectionID = 'NU' "
         "and OtherRevenueID = 'NU0''1'"},
        {sql::BusinessClass(" 000008OPD "), "select RADIOLOGY.dbo.fn_GetBusinessClass('000008OPD')[class]"},
    };
    for (const auto &[statement, text] : cases)
        EXPECT_EQ(statement, text);
}

class PricingStatementsRun : public ProgramTest {};

TEST_F(PricingStatementsRun, EveryStatementRunsOnTheServer)
{
    for (const QString &statement : {sql::OpenQuantity("XR001", "XR"), sql::ExamListing("XR", "XR001"),
                                     sql::OtherRevenue("NU", "NU001"), sql::BusinessClass("000008OPD")}) {
        SCOPED_TRACE(statement.toStdString());
        platform::Recordset rs;
        EXPECT_NO_THROW(rs = db->Execute(statement));
        EXPECT_TRUE(rs.IsOpen());
    }
}

} // namespace
