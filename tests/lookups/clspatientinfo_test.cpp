// Patient information by hospital number and the discount of a charge line.

#include "fixture.h"

#include "lookups/clscomputediscount.h"
#include "lookups/clspatientinfo.h"

using lookups::clsComputeDiscount;
using lookups::clsPatientInfo;
using platform::Currency;

namespace {

// The text must be a valid amount, because the parse result is dereferenced without a check.
Currency pesos(const char *text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

namespace {
class PatientInfoTest : public LookupsTest {};
} // namespace

TEST_F(PatientInfoTest, PatientInformationFoundThenNotFoundKeepsTheEarlierPatient)
{
    addPatient("H1", "O'Neil", "Ana");
    // File numbers are kept per section. Only XR gets one, so the CT and PET lookups below must
    // come back empty.
    exec("INSERT INTO RADIOLOGY..tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES ('H1', 'XR', "
         "'RF-9')");
    clsPatientInfo info;
    ASSERT_TRUE(info.Search("H1"));
    EXPECT_EQ(info.LastName(), "O'Neil");
    EXPECT_EQ(info.Town(), "QUILLMERE"); // town and province upper case, the rest as stored
    EXPECT_EQ(info.Province(), "ALDER");
    EXPECT_EQ(info.XRayNum(), "RF-9");
    EXPECT_EQ(info.CTNum(), ""); // no file number: empty
    // The form name XRAY leads to the number stored under revenue code XR.
    EXPECT_EQ(info.FileNumberOfForm("XRAY"), "RF-9");
    EXPECT_EQ(info.FileNumberOfForm("PET"), "");

    // A failed search must leave the whole earlier record, including the file number.
    EXPECT_FALSE(info.Search("H404"));
    EXPECT_EQ(info.HospNum(), "H1");
    EXPECT_EQ(info.LastName(), "O'Neil");
    EXPECT_EQ(info.XRayNum(), "RF-9");
    EXPECT_FALSE(info.Search("x' OR '1'='1")); // typed text stays a value
}

TEST_F(PatientInfoTest, HospitalNumberOfAnIdOrCash)
{
    addPatient("H1", "Cruz", "Ana");
    exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum) VALUES ('100001', 'H1')");
    clsPatientInfo info;
    EXPECT_EQ(info.getHospNum("100001"), "H1");
    // An ID without an admission gives the text CASH, not an empty number.
    EXPECT_EQ(info.getHospNum("999"), "CASH");
}

// Seeds prices, rates and patients so that each way to a discount has one patient: by age, by a
// stored type with or without a class rate, and none at all.
class DiscountTest : public LookupsTest {
protected:
    DiscountTest()
    {
        // 333.33 is there to make a percentage that does not end on a whole centavo.
        exec("INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, Description, RateA) VALUES "
             "('XR', 'XR001', 'Chest PA', 350), ('XR', 'XR009', 'Odd price', 333.33)");
        exec("INSERT INTO RADIOLOGY..tbRadioSetup (Department, Markup) VALUES ('XR', '20')");
        // A row with an empty classification is the general rate of its type; QF also has a rate
        // of its own for class C1.
        exec("INSERT INTO RADIOLOGY..tbRadioDiscountRates (DiscType, MSSClassification, DiscountPercent) "
             "VALUES "
             "('SM', '', 20), ('QF', '', 10), ('QF', 'C1', 25), ('KD', '', 12.5)");
        // HSEN gets no row in tbRadioPatientDiscount, so the type SM can only come from the birth
        // date.
        addPatient("HSEN", "Old", "Senior", "1940-01-01");
        addPatient("HQF1", "Service", "Class", "1990-01-01", "C1");
        addPatient("HQF2", "Service", "Other", "1990-01-01", "B");
        addPatient("HKD", "Dependent", "Zorp", "1990-01-01");
        addPatient("HNONE", "Plain", "Young", "1990-01-01");
        exec("INSERT INTO RADIOLOGY..tbRadioPatientDiscount (HospNum, DiscType) VALUES ('HQF1', 'QF'), "
             "('HQF2', 'QF'), ('HKD', 'KD')");
        exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum) VALUES ('100001', 'HSEN'), ('100002', "
             "'HQF1'), "
             "('100003', 'HKD')");
        // Registration numbers ending in OPD belong in tbOutPatient, plain numbers in tbPatient.
        exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum) VALUES ('000001OPD', 'HQF2'), "
             "('000002OPD', 'HNONE')");
    }
};

TEST_F(DiscountTest, AmountsOfALineByDiscountTypeAndClass)
{
    struct Case {
        const char *name, *idNum, *item;
        bool markUp;
        const char *type, *price, *discount, *net;
    } cases[] = {
        {"senior by age, in-patient", "100001", "XR001", false, "SM", "350", "70", "280"},
        {"service class C1", "100002", "XR001", false, "QF", "350", "87.5", "262.5"},
        {"service, class without a rate of its own", "000001OPD", "XR001", false, "QF", "350", "35", "315"},
        {"12.5% rounds to centavos", "100003", "XR009", false, "KD", "333.33", "41.67", "291.66"},
        {"no discount type", "000002OPD", "XR001", false, "", "350", "0", "350"},
        {"mark-up flag adds the section's mark-up", "100001", "XR001", true, "SM", "420", "84", "336"},
        {"exam without a price: zeros", "100001", "XR404", false, "SM", "0", "0", "0"},
    };
    // Class C1 takes 25% of 350, which is 87.50. Class B has no row and falls back to the general
    // 10%, which is 35. For KD, 12.5% of 333.33 is 41.66625, rounded to 41.67, leaving 291.66. The
    // mark-up comes before the discount: 350 plus 20% is 420, and 20% of that is 84.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so no amount or type carries over from the one before.
        clsComputeDiscount d;
        d.IdNum = c.idNum;
        d.RevenueID = "XR";
        d.ItemCode = c.item;
        d.WithMarkUp = c.markUp;
        EXPECT_EQ(d.ItemPrice(), pesos(c.price));
        EXPECT_EQ(d.DiscountAmount(), pesos(c.discount));
        EXPECT_EQ(d.NetAmount(), pesos(c.net));
        EXPECT_EQ(d.DiscountType(), c.type);
    }
}

TEST_F(DiscountTest, NamesAndClassification)
{
    clsComputeDiscount d;
    d.IdNum = "100002";
    EXPECT_EQ(d.DiscountName(), "Med.Social Service Discount");
    // Loads the classification that the accessor on the next line returns.
    d.getMSSClassification();
    EXPECT_EQ(d.MSSClassification(), "C1");
    // The object already held a QF patient, so the empty name also shows that a changed ID is
    // looked up afresh.
    d.IdNum = ""; // an empty ID is an out-patient with no hospital number
    EXPECT_EQ(d.DiscountName(), "");
    d.IdNum = "999999"; // an admission nobody holds: no patient, no error
    EXPECT_EQ(d.DiscountName(), "");
    EXPECT_EQ(clsComputeDiscount::NameOfDiscountType("sm"), ""); // codes are case-sensitive
    // The name carries a backtick where an apostrophe would be expected.
    EXPECT_EQ(clsComputeDiscount::NameOfDiscountType("GE"), "Gov`t Employees Discount");
}

} // namespace
