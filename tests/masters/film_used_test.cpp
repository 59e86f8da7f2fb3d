// A technologist corrects the films a request used and enters the films
// wasted, in the two count windows, and the stored record and the stock card
// are read back.
#include "film_fixture.h"

#include "support/saving_rows.h"

#include "masters/frmfilmsusedentry.h"
#include "masters/frmfilmswasteentry.h"

namespace {

class FilmsUsedTest : public FilmTest {
protected:
    // Opens the films used window for the request; `user` works it.
    void openUsed(const QString &request, std::function<void(frmFilmsUsedEntry &)> user)
    {
        dialogs.OnShow<frmFilmsUsedEntry>(std::move(user));
        frmFilmsUsedEntry::Default().RequestNum = request;
        frmFilmsUsedEntry::Default().Show(platform::vbModal);
    }
    void openWaste(const QString &request, std::function<void(frmFilmsWasteEntry &)> user)
    {
        dialogs.OnShow<frmFilmsWasteEntry>(std::move(user));
        frmFilmsWasteEntry::Default().RequestNum = request;
        frmFilmsWasteEntry::Default().Show(platform::vbModal);
    }
};

TEST_F(FilmsUsedTest, TypedCountsAreStoredAsWholeCounts)
{
    openUsed("RD980001", [this](frmFilmsUsedEntry &w) {
        // The grid opens with what the request stores.
        EXPECT_EQ(w.grdTable->TextMatrix(0, 2), "Films Used");
        EXPECT_EQ(w.grdTable->TextMatrix(1, 2), "1");
        EXPECT_EQ(w.grdTable->TextMatrix(2, 2), "2");
        EXPECT_EQ(w.grdTable->TextMatrix(6, 1), "15x30");
        EXPECT_EQ(w.lblLastName->Caption(), "DAYLO");
        typeCount(w.grdTable.get(), w.txtEntry.get(), 1, 2, "2.6");
        // Enter and Down move the editor down the column.
        ui::Press(w.txtEntry.get(), platform::vbKeyReturn);
        EXPECT_EQ(w.grdTable->Row(), 2);
        ui::Type(w.txtEntry.get(), "abc");
        ui::Press(w.txtEntry.get(), platform::vbKeyDown);
        ui::Type(w.txtEntry.get(), "-2");
        ui::Press(w.txtEntry.get(), platform::vbKeyUp);
        EXPECT_EQ(w.grdTable->Row(), 2);
        typeCount(w.grdTable.get(), w.txtEntry.get(), 8, 2, "2.5");
        ui::Press(w.txtEntry.get(), platform::vbKeyReturn); // the last row: stays
        EXPECT_EQ(w.grdTable->Row(), 8);
        ui::Click(w.cmdSave.get());
    });
    EXPECT_TRUE(frmFilmsUsedEntry::Default().Valid);
    EXPECT_EQ(filmsUsed("RD980001"), "3|0|-2|0|0|0|0|2");
    EXPECT_EQ(sentWith("spRadio_UpdateFilmsUsed ").value(0),
              "RADIOLOGY..spRadio_UpdateFilmsUsed '2','RD980001',' 3',' 0','-2',' 0',' 0',' 0',' 0',' 2'");
    EXPECT_EQ(
        rowsOf("SELECT EmployeeID, Module, Activity FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'FILMS%'"),
        "4001|XRAY|FILMS USED EDITED: RD980001");
    // No stock posting but at the client that keeps film stock.
    EXPECT_TRUE(sentWith("sp_Inv_XRFilmStocks").isEmpty());
    EXPECT_TRUE(remarks().endsWith("Open Films Used Entry Form; Click Save and Exit Films Used Entry Form; "
                                   "Exit Films Used Entry Form; "));
}

TEST_F(FilmsUsedTest, ACountNoFilmCountCanHoldIsRefusedNamingTheRow)
{
    dialogs.Answer("row 3 (11x14)");
    openUsed("RD980001", [this](frmFilmsUsedEntry &w) {
        typeCount(w.grdTable.get(), w.txtEntry.get(), 3, 2, "40000");
        ui::Click(w.cmdSave.get());
        EXPECT_TRUE(w.IsLoaded()); // nothing lost: the count is still there
        EXPECT_EQ(w.grdTable->TextMatrix(3, 2), "40000");
        ui::Click(w.cmdClose.get());
    });
    EXPECT_FALSE(frmFilmsUsedEntry::Default().Valid);
    EXPECT_EQ(filmsUsed("RD980001"), "1|2||||||0");
    EXPECT_TRUE(sentWith("spRadio_UpdateFilmsUsed").isEmpty());
}

TEST_F(FilmsUsedTest, ARequestNotFoundCannotBeSaved)
{
    dialogs.Answer("Request RX000000 was not found");
    openUsed("RX000000", [](frmFilmsUsedEntry &w) {
        ui::Click(w.cmdSave.get());
        ui::Press(w.grdTable.get(), platform::vbKeyEscape);
    });
    EXPECT_FALSE(frmFilmsUsedEntry::Default().Valid);
    EXPECT_TRUE(sentWith("spRadio_UpdateFilmsUsed").isEmpty());
}

// RD980001 stores 1 and 2 films of codes 1 and 2, recorded before any
// stock moved (the slip's stock card holds nothing). Typed 2.5 (stored as the
// even 2) and 0, every row is posted with what the card lacks: 2 and 0, and
// 0 for the six others.
TEST_F(FilmsUsedTest, AtKelEveryRowIsPostedToTheStockCardWithWhatTheCardLacks)
{
    common::Prog.ClientCode = "KEL";
    openUsed("RD980001", [this](frmFilmsUsedEntry &w) {
        typeCount(w.grdTable.get(), w.txtEntry.get(), 1, 2, "2.5");
        typeCount(w.grdTable.get(), w.txtEntry.get(), 2, 2, "0");
        ui::Click(w.cmdSave.get());
    });
    EXPECT_EQ(rowsOf("SELECT TransType, ItemID, Quantity, Reference, HospNum, IdNum, EmployeeID, LocationID "
                     "FROM INVENTORY..tbInvStockCard WHERE Reference = 'C980001X' ORDER BY StockCardID"),
              "CS|1|2|C980001X|H980002|198002|4001|165;CS|2|0|C980001X|H980002|198002|4001|165;"
              "CS|3|0|C980001X|H980002|198002|4001|165;CS|4|0|C980001X|H980002|198002|4001|165;"
              "CS|5|0|C980001X|H980002|198002|4001|165;CS|6|0|C980001X|H980002|198002|4001|165;"
              "CS|7|0|C980001X|H980002|198002|4001|165;CS|8|0|C980001X|H980002|198002|4001|165");
    // Stored whole: 2.5 goes to the even count.
    EXPECT_EQ(filmsUsed("RD980001"), "2|0|0|0|0|0|0|0");
}

// The films leave the stock once, on the first save, whoever recorded them:
// RD980001's 1 + 2 films (stored by the request window) are issued when the
// films used are first saved unchanged, not again at the next save; a
// correction then moves only its change (code 1 down to 0: -1; code 3 up to
// 4: +4).
TEST_F(FilmsUsedTest, AtKelTheStockMovesOnceForTheSameCounts)
{
    common::Prog.ClientCode = "KEL";
    const QString issuedByCode =
        "SELECT ItemID, SUM(Quantity) FROM INVENTORY..tbInvStockCard WHERE Reference = "
        "'C980001X' AND ItemID IN ('1', '2', '3') GROUP BY ItemID ORDER BY ItemID";
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        openUsed("RD980001", [this](frmFilmsUsedEntry &w) {
            EXPECT_EQ(w.grdTable->TextMatrix(1, 2), "1");
            EXPECT_EQ(w.grdTable->TextMatrix(2, 2), "2");
            ui::Click(w.cmdSave.get());
        });
        EXPECT_TRUE(frmFilmsUsedEntry::Default().Valid);
        EXPECT_EQ(filmsUsed("RD980001"), "1|2|0|0|0|0|0|0");
        EXPECT_EQ(rowsOf(issuedByCode), "1|1;2|2;3|0");
    }
    openUsed("RD980001", [this](frmFilmsUsedEntry &w) {
        typeCount(w.grdTable.get(), w.txtEntry.get(), 1, 2, "0");
        typeCount(w.grdTable.get(), w.txtEntry.get(), 3, 2, "4");
        ui::Click(w.cmdSave.get());
    });
    EXPECT_EQ(filmsUsed("RD980001"), "0|2|4|0|0|0|0|0");
    EXPECT_EQ(rowsOf(issuedByCode), "1|0;2|2;3|4");
    EXPECT_EQ(rowsOf("SELECT ItemID, Quantity FROM INVENTORY..tbInvStockCard WHERE Reference = 'C980001X' "
                     "AND ItemID IN ('1', '3') AND Quantity <> 0 ORDER BY StockCardID"),
              "1|1;1|-1;3|4");
}

// Two requests of the patient on one slip share its stock card: RD980091
// (a second exam on C980001X) stores 2 films of code 1. Saving RD980001 (1
// film of code 1) brings the card to the slip's 1 + 2 = 3; saving RD980091
// afterwards moves nothing, and neither does RD980001 again.
TEST_F(FilmsUsedTest, AtKelTheRequestsOfOneSlipShareItsStockCard)
{
    common::Prog.ClientCode = "KEL";
    exec("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, "
         "Description, TransDate, LastName, FirstName, Quantity, Amount, UserID) VALUES ('RD980091', 'XR', "
         "'C980001X', 'H980002', '198002', 'XR002', 'Chest PA and Lateral', GETDATE(), 'DAYLO', 'PEDRO', 1, "
         "520, '2001')");
    exec("INSERT INTO RADIOLOGY..tbRadioRequestDetails (RequestNum, RevenueID, Film1) VALUES ('RD980091', "
         "'XR', '2')");
    const QString issuedByCode =
        "SELECT ItemID, SUM(Quantity) FROM INVENTORY..tbInvStockCard WHERE Reference = "
        "'C980001X' AND ItemID IN ('1', '2') GROUP BY ItemID ORDER BY ItemID";
    for (const char *request : {"RD980001", "RD980091", "RD980001"}) {
        SCOPED_TRACE(request);
        openUsed(request, [this](frmFilmsUsedEntry &w) { ui::Click(w.cmdSave.get()); });
        EXPECT_EQ(rowsOf(issuedByCode), "1|3;2|2");
    }
    EXPECT_EQ(filmsUsed("RD980091"), "2|0|0|0|0|0|0|0");
}

TEST_F(FilmsUsedTest, AFailedSaveStoresNothingAndSaysWhy)
{
    common::Prog.ClientCode = "KEL";
    dialogs.Answer("could not be saved; nothing was stored");
    openUsed("RD980001", [this](frmFilmsUsedEntry &w) {
        typeCount(w.grdTable.get(), w.txtEntry.get(), 1, 2, "5");
        // The films used cannot be stored: the postings made before go too.
        rows::FailAtStatement failing(*db, QStringLiteral("spRadio_UpdateFilmsUsed"));
        ui::Click(w.cmdSave.get());
        EXPECT_TRUE(w.IsLoaded());
        ui::Click(w.cmdClose.get());
    });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE Reference = 'C980001X'"), "0");
    EXPECT_EQ(filmsUsed("RD980001"), "1|2||||||0");
    EXPECT_FALSE(frmFilmsUsedEntry::Default().Valid);
}

TEST_F(FilmsUsedTest, WastedFilmsArePostedOnlyAtKel)
{
    struct Case {
        const char *client;
        const char *postings;
    };
    for (const Case &c :
         {Case{"", ""}, Case{"KEL", "CC|1|0;CC|2|3;CC|3|0;CC|4|0;CC|5|0;CC|6|0;CC|7|0;CC|8|0"}}) {
        SCOPED_TRACE(c.client);
        exec("DELETE FROM INVENTORY..tbInvStockCard");
        common::Prog.ClientCode = c.client;
        openWaste("RD980001", [this](frmFilmsWasteEntry &w) {
            EXPECT_EQ(w.grdTable->TextMatrix(0, 2), "Wasted");
            EXPECT_EQ(w.grdTable->TextMatrix(2, 2), ""); // always opens blank
            typeCount(w.grdTable.get(), w.txtEntry.get(), 2, 2, "3");
            ui::Click(w.cmdSave.get());
        });
        EXPECT_TRUE(frmFilmsWasteEntry::Default().Valid);
        EXPECT_EQ(frmFilmsWasteEntry::Default().Film[1], 3);
        EXPECT_EQ(
            rowsOf("SELECT TransType, ItemID, Quantity FROM INVENTORY..tbInvStockCard ORDER BY StockCardID"),
            c.postings);
        // The window stores no films used.
        EXPECT_EQ(filmsUsed("RD980001"), "1|2||||||0");
    }
}

} // namespace
