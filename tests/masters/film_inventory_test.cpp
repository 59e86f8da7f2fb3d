// A technologist records a request's film record in the film inventory
// window: the demo's films are listed, counts typed, the location and
// technologist chosen, and the stored record is read back.
#include "film_fixture.h"

#include "lookups/frmsearchradtech.h"
#include "masters/frmfilminventory.h"

namespace {

// Drives the film inventory window from opening to close and then checks what it left behind. Each
// test hands open() a callback that works the window while it is shown; when open() returns, the
// test reads the form's default instance for Valid and the counts, then the database rows and the
// statements sent. Saving and leaving are both covered, so a test that leaves without a save also
// proves that nothing was sent. The callback has to end in a save or a close, as the checks after
// open() rely on the window being finished.
class FilmInventoryTest : public FilmTest {
protected:
    // The callback is registered before the window is asked for, because it has to be waiting when
    // the form appears; the other way round nobody would work the window.
    void open(const QString &request, std::function<void(frmFilmInventory &)> user)
    {
        dialogs.OnShow<frmFilmInventory>(std::move(user));
        masters::ShowFilmInventory(request);
    }
    // Ordering by FilmCode and then ID keeps several waste rows of one code in the order they were
    // stored, so an added row reads after the one it adds to.
    QString wasteRows(const QString &request)
    {
        return rowsOf(
            QStringLiteral("SELECT FilmCode, Quantity, UserID FROM RADIOLOGY..tbRadioFilmWaste WHERE "
                           "RequestNum = '%1' ORDER BY FilmCode, ID")
                .arg(request));
    }
};

TEST_F(FilmInventoryTest, ListsTheDemoFilmsAndStoresTheEditedRecord)
{
    open("RD980001", [this](frmFilmInventory &w) {
        // One heading row and eight films, which is why the loop below runs from 1 to 8.
        EXPECT_EQ(w.grdTable->Rows(), 9);
        QStringList headings;
        for (int c = 0; c < 4; ++c)
            headings << w.grdTable->TextMatrix(0, c);
        EXPECT_EQ(headings, (QStringList{"Film Code", "Film Size", "Used", "Spoiled"}));
        QStringList used, spoiled;
        for (int r = 1; r <= 8; ++r) {
            used << w.grdTable->TextMatrix(r, 2);
            spoiled << w.grdTable->TextMatrix(r, 3);
        }
        EXPECT_EQ(used, (QStringList{"1", "2", "0", "0", "0", "0", "0", "0"}));
        EXPECT_EQ(spoiled, (QStringList{"0", "1", "0", "0", "0", "0", "0", "0"}));
        EXPECT_EQ(w.lblLastName->Caption(), "DAYLO");
        EXPECT_EQ(w.lblExamID->Caption(), "XR001");
        EXPECT_EQ(w.txtRemarks->Text(), "PATIENT MOVED");
        EXPECT_EQ(w.txtRadCode->Text(), "4001");
        EXPECT_EQ(w.lblRadTech->Caption(), "O'BRIEN, KEVIN");
        EXPECT_TRUE(w.optLocation(3)->Value());
        EXPECT_EQ(w.Location, "F");
        EXPECT_EQ(w.lblChargeSlip->Caption(), "C980001X");

        // Columns 2 and 3 hold the used and spoiled counts. The 3.5 becomes a whole 4, and the -1
        // shows that a negative count is accepted.
        typeCount(w.grdTable.get(), w.txtEntry.get(), 3, 2, "3.5");
        typeCount(w.grdTable.get(), w.txtEntry.get(), 2, 3, "2");
        typeCount(w.grdTable.get(), w.txtEntry.get(), 8, 3, "-1");
        ui::Focus(w.txtRemarks.get());
        ui::Type(w.txtRemarks.get(), "PATIENT MOVED AGAIN, DON'T ASK");
        ui::Click(w.optLocation(1));
        ui::Click(w.cmdSave.get());
    });
    const frmFilmInventory &w = frmFilmInventory::Default();
    ASSERT_TRUE(w.Valid);
    // The arrays count from 0 and the grid's films from 1, so row 3 is Film[2] and row 8 is
    // WasteFilm[7].
    EXPECT_EQ(w.Film[2], 4);
    EXPECT_EQ(w.WasteFilm[7], -1);
    EXPECT_EQ(w.Location, "RR");
    EXPECT_EQ(w.Code, "XR001");
    // Waste is stored as differences: code 2 went from 1 to 2, so a row of 1 is added beside the
    // old one, and code 8 went from 0 to -1, so its row holds -1.
    EXPECT_EQ(filmsUsed("RD980001"), "1|2|4|0|0|0|0|0");
    // The 10x12 spoilt before stays as it was recorded; the second is new.
    EXPECT_EQ(wasteRows("RD980001"), "2|1|4001;2|1|4001;8|-1|4001");
    EXPECT_EQ(
        rowsOf("SELECT WastageCause, Location, RadTechCode, RecordedBy FROM RADIOLOGY..tbRadioFilmRecord "
               "WHERE RequestNum = 'RD980001'"),
        "PATIENT MOVED AGAIN, DON'T ASK|RR|4001|4001");
    // The code-8 waste count goes last, after the date and time done.
    const QString waste = sentWith("spRadio_UpdateFilmsUsed_Waste").value(0);
    EXPECT_TRUE(waste.endsWith(QStringLiteral(", '-1'"))) << waste.toStdString();
    // The apostrophe is doubled inside the SQL literal, while the stored remark read back above
    // has a single one.
    EXPECT_TRUE(waste.contains(QStringLiteral("'PATIENT MOVED AGAIN, DON''T ASK','4001','RR','4001','")));
    EXPECT_TRUE(remarks().endsWith(
        "Open Film Inventory Form; Click Save and Exit Film Inventory Form; Exit Film Inventory Form; "));
}

TEST_F(FilmInventoryTest, ATechnologistIsPickedFromTheList)
{
    // The list opens from inside the inventory window, so its handler must be in place before
    // open() runs. Row 0 is the heading, hence the demand for more than one row before row 1 is
    // clicked.
    dialogs.OnShow<frmSearchRadTech>([](frmSearchRadTech &list) {
        ASSERT_GT(list.grdSelect->Rows(), 1);
        ui::ClickCell(list.grdSelect.get(), 1, 1);
        ui::Click(list.cmdSelect.get());
    });
    QString picked;
    open("RD980002", [&picked](frmFilmInventory &w) {
        EXPECT_EQ(w.txtRadCode->Text(), "4001");
        // The box opens already filled with 4001; it is emptied so that Return brings up the list
        // instead of keeping that code.
        w.txtRadCode->SetText(QString());
        ui::Press(w.txtRadCode.get(), platform::vbKeyReturn);
        picked = w.txtRadCode->Text();
        EXPECT_FALSE(picked.isEmpty());
        EXPECT_EQ(w.RadTech, picked);
        // Escape leaves without saving, so the technologist just picked must not reach the
        // database.
        ui::Press(w.grdTable.get(), platform::vbKeyEscape);
    });
    EXPECT_FALSE(frmFilmInventory::Default().Valid);
    EXPECT_TRUE(sentWith("spRadio_UpdateFilmsUsed").isEmpty());
}

TEST_F(FilmInventoryTest, ACtRequestKeepsItsDryFilmInCodeOne)
{
    // The section is switched first, since the window is to list the CT film rather than the eight
    // X-ray sizes.
    section("CT");
    const QString request = scalar("SELECT TOP 1 RequestNum FROM RADIOLOGY..tbCTRequest ORDER BY RequestNum");
    ASSERT_FALSE(request.isEmpty());
    open(request, [this](frmFilmInventory &w) {
        ASSERT_EQ(w.grdTable->Rows(), 2);
        EXPECT_EQ(w.grdTable->TextMatrix(1, 1), "KODAK DRYFILM");
        typeCount(w.grdTable.get(), w.txtEntry.get(), 1, 2, "2");
        typeCount(w.grdTable.get(), w.txtEntry.get(), 1, 3, "1");
        ui::Click(w.cmdSave.get());
    });
    ASSERT_TRUE(frmFilmInventory::Default().Valid);
    // The single CT row fills the first of the eight film columns and the other seven are stored
    // as 0.
    EXPECT_EQ(filmsUsed(request), "2|0|0|0|0|0|0|0");
    EXPECT_EQ(wasteRows(request), "1|1|4001");
    // A CT's technologist is its films user.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT filmsusercode, RadTechCode FROM RADIOLOGY..tbRadioFilmRecord "
                                    "WHERE RequestNum = '%1'")
                         .arg(request)),
              "|");
}

TEST_F(FilmInventoryTest, ACountOutOfRangeIsRefusedAndNothingIsStored)
{
    dialogs.Answer("row 2 (10x12)");
    open("RD980001", [this](frmFilmInventory &w) {
        typeCount(w.grdTable.get(), w.txtEntry.get(), 2, 3, "99999");
        ui::Click(w.cmdSave.get());
        // The refused save leaves the window open, so the test has to close it itself.
        ui::Click(w.cmdClose.get());
    });
    EXPECT_FALSE(frmFilmInventory::Default().Valid);
    EXPECT_EQ(wasteRows("RD980001"), "2|1|4001");
    EXPECT_TRUE(sentWith("spRadio_UpdateFilmsUsed").isEmpty());
}

// The demo's 10x12 was spoilt three days ago, recorded by 2001. Technologist
// 4001 opens the record and only moves the films to "QC - Quality Control":
// the spoilt film keeps its day and recorder, so that day's wastage report
// keeps counting it and today's does not.
TEST_F(FilmInventoryTest, SavingOnlyTheLocationKeepsTheSpoiltFilmInItsDay)
{
    // Backdating the row and giving it another recorder makes a rewrite visible: a row deleted and
    // stored again would read 4001 and 0 days instead of 2001 and 3.
    exec("UPDATE RADIOLOGY..tbRadioFilmWaste SET TransDate = DATEADD(day, -3, GETDATE()), UserID = '2001' "
         "WHERE RequestNum = 'RD980001'");
    open("RD980001", [this](frmFilmInventory &w) {
        EXPECT_EQ(w.grdTable->TextMatrix(2, 3), "1");
        ui::Click(w.optLocation(0));
        ui::Click(w.cmdSave.get());
    });
    ASSERT_TRUE(frmFilmInventory::Default().Valid);
    EXPECT_EQ(rowsOf("SELECT Location, RecordedBy FROM RADIOLOGY..tbRadioFilmRecord WHERE RequestNum = "
                     "'RD980001'"),
              "QC|4001");
    EXPECT_EQ(rowsOf("SELECT FilmCode, Quantity, UserID, DATEDIFF(day, TransDate, GETDATE()) FROM "
                     "RADIOLOGY..tbRadioFilmWaste WHERE RequestNum = 'RD980001'"),
              "2|1|2001|3");
}

} // namespace
