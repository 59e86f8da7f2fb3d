// The file numbers inquiry: the last folder number the section issued and
// the numbers issued, recent, sorted, or searched by number or patient.
#include "loan_fixture.h"

#include "masters/frmfilenumbers.h"

#include "platform/forms/keys.h"

namespace {

class FolderNumbersTest : public FilmWindowTest {
protected:
    QStringList numbers(frmFileNumbers &w)
    {
        QStringList out;
        for (int r = 1; r < w.grdTable->Rows() && r <= 5; ++r)
            out << w.grdTable->TextMatrix(r, 1);
        return out;
    }
    // The first five numbers in that order.
    QString issued(const QString &order)
    {
        return rowsOf("SELECT TOP 5 FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = 'XR' AND "
                      "ISNULL(FileNum, '') <> '' ORDER BY " +
                      order);
    }
};

TEST_F(FolderNumbersTest, TheLastNumberAndTheFourDisplays)
{
    exec("UPDATE RADIOLOGY..tbRadioFileNumbers SET ControlNum = CAST(SUBSTRING(FileNum, 4, 10) AS INT) "
         "WHERE RevenueID = 'XR'");
    frmFileNumbers &w = ui::Open<frmFileNumbers>();
    EXPECT_EQ(w.Caption(), "File Numbers Used");
    EXPECT_EQ(
        w.lblLastNumber->Caption(),
        scalar("SELECT FileNoPrefix || FileNumber FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'"));
    EXPECT_EQ(w.cmbDisplay->ListCount(), 4);
    EXPECT_EQ(w.cmbDisplay->Text(), "Recent Issuance");
    EXPECT_FALSE(w.txtSearch->Enabled());
    // Recent first (the highest running count); then by number.
    EXPECT_EQ(numbers(w).join(';'), issued("FileNum DESC"));
    w.cmbDisplay->SetListIndex(1);
    EXPECT_EQ(numbers(w).join(';'), issued("FileNum"));

    // A search lists nothing until Enter; typed lower case, sent upper case.
    const QString first = issued("FileNum").section(';', 0, 0);
    sent.clear();
    w.cmbDisplay->SetListIndex(2);
    EXPECT_TRUE(w.txtSearch->Enabled());
    EXPECT_TRUE(sentWith("spRadio_ListFileNum").isEmpty());
    ui::Type(w.txtSearch, first.toLower());
    ui::Press(w.txtSearch, platform::vbKeyReturn);
    EXPECT_EQ(sentWith("spRadio_ListFileNum").last(),
              "RADIOLOGY..spRadio_ListFileNum '2','2','" + first + "'");
    EXPECT_EQ(numbers(w), QStringList({first}));

    const QString last =
        scalar("SELECT m.LastName FROM RADIOLOGY..tbRadioFileNumbers f JOIN PATIENT_DATA..tbMaster "
               "m ON m.HospNum = f.HospNum WHERE f.RevenueID = 'XR' AND f.FileNum = '" +
               first + "'");
    w.cmbDisplay->SetListIndex(3);
    w.txtSearch->SetText(QString());
    ui::Type(w.txtSearch, last);
    ui::Press(w.txtSearch, platform::vbKeyReturn);
    // Every patient listed is of that name, the folder's owner among them.
    bool owner = false;
    ASSERT_GT(w.grdTable->Rows(), 1);
    for (int r = 1; r < w.grdTable->Rows(); ++r) {
        EXPECT_TRUE(w.grdTable->TextMatrix(r, 3).startsWith(last + ",", Qt::CaseInsensitive));
        owner = owner || w.grdTable->TextMatrix(r, 1) == first;
    }
    EXPECT_TRUE(owner);
    // Back to the recent list: at once, with the old search text.
    w.cmbDisplay->SetListIndex(0);
    EXPECT_EQ(sentWith("spRadio_ListFileNum").last(),
              "RADIOLOGY..spRadio_ListFileNum '2','0','" + last.toUpper() + "'");
    EXPECT_EQ(numbers(w).join(';'), issued("FileNum DESC"));
    EXPECT_TRUE(sentWith("UpdateLogRemarks").isEmpty());
}

TEST_F(FolderNumbersTest, ASectionThatIssuedNoNumberShowsNone)
{
    exec("UPDATE RADIOLOGY..tbRadioSetup SET FileNumber = '0' WHERE Department = 'MR'");
    section("MR");
    frmFileNumbers &w = ui::Open<frmFileNumbers>();
    EXPECT_EQ(w.lblLastNumber->Caption(), "");
    ui::Click(w.cmdClose);
    EXPECT_FALSE(w.IsLoaded());
}

} // namespace
