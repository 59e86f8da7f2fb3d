// The town of a walk-in patient picked from the address list, in the
// registration ("..." beside the town) and in the master file (the zip-code
// box and its button): a town picked fills the boxes and is stored by its
// zip code; a list closed unpicked fills nothing.
#include "walkin_fixture.h"

#include "assessment/frmwalkin.h"
#include "assessment/frmwalkinupdate.h"
#include "lookups/frmsearch.h"
#include "platform/forms/keys.h"

namespace {

class WalkInAddress : public WalkInTest {
protected:
    // The address list as the clerk meets it: the towns listed, the one
    // named picked (or the list closed with Cancel for an empty town).
    void answerAddressList(const QString &town)
    {
        dialogs.OnShow<frmSearch>([this, town](frmSearch &list) {
            listedTowns.clear();
            for (int r = 1; r < list.grdDispWindow->Rows(); ++r)
                listedTowns << list.grdDispWindow->TextMatrix(r, 1);
            if (town.isEmpty()) {
                ui::Click(list.cmdCancel);
                return;
            }
            for (int r = 1; r < list.grdDispWindow->Rows(); ++r)
                if (list.grdDispWindow->TextMatrix(r, 1).startsWith(town))
                    ui::ClickCell(list.grdDispWindow, r, 1);
            ui::Click(list.cmdSelect);
        });
    }
    static void typePatient(frmWalkIn &w)
    {
        ui::Type(w.txtSname, "reyes");
        ui::Type(w.txtFname, "lito");
        ui::Type(w.txtBirth, "03/04/1975");
    }
    QString zipCodeOf(const QString &hosp)
    {
        return rowsOf(
            QStringLiteral("SELECT ZipCode FROM PATIENT_DATA..tbCashPatient WHERE HospNum = '%1'").arg(hosp));
    }
    QStringList listedTowns;
};

TEST_F(WalkInAddress, TheRegistrationStoresTheZipCodeOfTheTownPicked)
{
    dialogs.OnShow<frmWalkIn>([this](frmWalkIn &w) {
        typePatient(w);
        answerAddressList(QStringLiteral("SAN ROQUE"));
        ui::Click(w.cmdAddress);
        EXPECT_EQ(listedTowns, (QStringList{"BAGONG SILANG, RIVERA", "MABINI, RIVERA", "PORT ALDER, ALDER",
                                            "SAN ROQUE, ALDER", "SANTA LUCIA, ALDER"}));
        EXPECT_EQ(w.txtTown->Text(), "SAN ROQUE, ALDER");
        // Opened again and closed unpicked: the town and its code stay.
        answerAddressList(QString());
        ui::Click(w.cmdAddress);
        EXPECT_EQ(w.txtTown->Text(), "SAN ROQUE, ALDER");
        ui::Click(w.cmdSave);
    });
    frmWalkIn::Default().Show(platform::vbModal);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(zipCodeOf("T106"), "4101");
}

TEST_F(WalkInAddress, AListClosedUnpickedInTheRegistrationFillsNothing)
{
    dialogs.OnShow<frmWalkIn>([this](frmWalkIn &w) {
        typePatient(w);
        answerAddressList(QString());
        ui::Click(w.cmdAddress);
        EXPECT_EQ(w.txtTown->Text(), "");
        EXPECT_EQ(w.AddressCode, "");
        ui::Click(w.cmdSave);
    });
    frmWalkIn::Default().Show(platform::vbModal);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(zipCodeOf("T106"), "");
}

// A town picked in an opening that is then closed is not stored with the
// next patient, for whom none is picked.
TEST_F(WalkInAddress, ATownPickedInAnEarlierOpeningIsNotStoredWithTheNextPatient)
{
    dialogs.OnShow<frmWalkIn>([this](frmWalkIn &w) {
        answerAddressList(QStringLiteral("MABINI"));
        ui::Click(w.cmdAddress);
        EXPECT_EQ(w.txtTown->Text(), "MABINI, RIVERA");
        ui::Click(w.cmdClose);
    });
    frmWalkIn::Default().Show(platform::vbModal);
    dialogs.OnShow<frmWalkIn>([](frmWalkIn &w) {
        EXPECT_EQ(w.txtTown->Text(), "");
        typePatient(w);
        ui::Click(w.cmdSave);
    });
    frmWalkIn::Default().Show(platform::vbModal);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(rowsOf("SELECT LastName, ZipCode FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'T106'"),
              "REYES|");
}

TEST_F(WalkInAddress, TheMasterFileTakesATypedZipCodeOrAPickedTownAndShowsItAgain)
{
    const auto editT101 = [](frmWalkInUpdate &w) {
        ui::Choose(w.cmbSearchBy, "Hospital #");
        w.txtSearch->SetText(QString());
        ui::Type(w.txtSearch, "T101");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        ui::ClickCell(w.grdTable, 1, 1);
        ui::Click(w.cmdEdit);
        ASSERT_EQ(w.txtHospNum->Text(), "T101");
    };
    dialogs.OnShow<frmWalkInUpdate>([&](frmWalkInUpdate &w) {
        editT101(w);
        EXPECT_EQ(w.txtAddress3->Text(), ""); // no town stored yet
        // A zip code typed and Enter: the one town it names, no list.
        ui::Type(w.txtZipCode, "4200");
        ui::Press(w.txtZipCode, platform::vbKeyReturn);
        EXPECT_EQ(w.txtZipCode->Text(), "4200");
        EXPECT_EQ(w.txtAddress3->Text(), "MABINI, RIVERA");
        // The button's list closed unpicked: both stay.
        answerAddressList(QString());
        ui::Click(w.cmdZipCode);
        EXPECT_EQ(listedTowns.size(), 5);
        EXPECT_EQ(w.txtZipCode->Text(), "4200");
        EXPECT_EQ(w.txtAddress3->Text(), "MABINI, RIVERA");
        // A town picked from it.
        answerAddressList(QStringLiteral("SANTA LUCIA"));
        ui::Click(w.cmdZipCode);
        EXPECT_EQ(w.txtZipCode->Text(), "4102");
        EXPECT_EQ(w.txtAddress3->Text(), "SANTA LUCIA, ALDER");
        dialogs.Answer("Patient's information has been updated.");
        ui::Click(w.cmdSave);
        // Loaded again, the stored code shows its town.
        editT101(w);
        EXPECT_EQ(w.txtZipCode->Text(), "4102");
        EXPECT_EQ(w.txtAddress3->Text(), "SANTA LUCIA, ALDER");
        ui::Click(w.cmdClose);
    });
    frmWalkInUpdate::Default().Show(platform::vbModal);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(zipCodeOf("T101"), "4102");
}

// A typed town that begins several names goes to the list; one that names
// none finds nothing and leaves the boxes.
TEST_F(WalkInAddress, ATypedTownOpensTheListOnlyWhenItBeginsSeveral)
{
    dialogs.OnShow<frmWalkInUpdate>([&](frmWalkInUpdate &w) {
        ui::Choose(w.cmbSearchBy, "Hospital #");
        ui::Type(w.txtSearch, "T102");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        ui::ClickCell(w.grdTable, 1, 1);
        ui::Click(w.cmdEdit);
        answerAddressList(QStringLiteral("SANTA LUCIA"));
        ui::Type(w.txtZipCode, "san");
        ui::Press(w.txtZipCode, platform::vbKeyReturn);
        EXPECT_EQ(listedTowns, (QStringList{"SAN ROQUE, ALDER", "SANTA LUCIA, ALDER"}));
        EXPECT_EQ(w.txtZipCode->Text(), "4102");
        w.txtZipCode->SetText(QString());
        ui::Type(w.txtZipCode, "9999");
        ui::Press(w.txtZipCode, platform::vbKeyReturn);
        EXPECT_EQ(w.txtZipCode->Text(), "9999");
        EXPECT_EQ(w.txtAddress3->Text(), "SANTA LUCIA, ALDER");
        ui::Click(w.cmdClose);
    });
    frmWalkInUpdate::Default().Show(platform::vbModal);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
