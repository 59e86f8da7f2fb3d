// The results file as the result inquiry shows it: fourteen columns, the
// row's colour by how often the result was edited (column 11, not shown),
// the section ULTRA without columns 6 and 7.
#include "periphery_fixture.h"

#include "lookups/frmpatientfiles.h"
#include "lookups/frmresultmaster.h"

namespace {

class InquiryResultsFile : public PeripheryTest {};

} // namespace

TEST_F(InquiryResultsFile, RowsAreColouredByColumnEleven)
{
    using lookups::ResultRowColours;
    struct Case {
        const char *text;
        std::optional<long> back, fore;
    } cases[] = {{"1", 12640511L, std::nullopt},
                 {" 2 ", 33023L, std::nullopt},
                 {"3", 0L, 0xFFFFFFL},
                 {"7", 0L, 0xFFFFFFL},
                 {"0", std::nullopt, std::nullopt},
                 {"", std::nullopt, std::nullopt},
                 {"x", std::nullopt, std::nullopt},
                 {"-1", std::nullopt, std::nullopt}};
    for (const Case &c : cases) {
        const auto colours = ResultRowColours(c.text);
        EXPECT_EQ(colours.has_value(), c.back.has_value()) << c.text;
        if (!colours || !c.back) continue;
        EXPECT_EQ(colours->back, *c.back) << c.text;
        EXPECT_EQ(colours->fore, c.fore) << c.text;
    }

    dialogs.OnShow<frmResultsFile>([](frmResultsFile &w) {
        ASSERT_EQ(w.grdTable->Rows(), 3);
        ASSERT_EQ(w.grdTable->Cols(), 14);
        EXPECT_EQ(w.grdTable->ColWidth(11), 0);
        EXPECT_GT(w.grdTable->ColWidth(6), 0);
        EXPECT_EQ(w.grdTable->TextMatrix(2, 1), "R1"); // edited twice: orange from column 1
        EXPECT_EQ(w.grdTable->TextMatrix(2, 11), "2");
        for (int c = 1; c < 14; ++c)
            EXPECT_EQ(w.grdTable->CellBackColor(2, c), 33023L) << c;
        EXPECT_NE(w.grdTable->CellBackColor(2, 0), 33023L);
        EXPECT_NE(w.grdTable->CellBackColor(1, 1), 33023L); // R2, never edited
        EXPECT_TRUE(w.cmdSelect->Enabled());
        ui::Click(w.cmdClose);
    });
    auto &w = frmResultsFile::Default();
    w.HospNum = "H1";
    w.PatientName = "SANTOS, Ana";
    w.Show(platform::vbModal);
    EXPECT_FALSE(w.Valid);

    // Ultrasound hides the sixth and seventh columns; a patient without
    // results can only close.
    common::Prog.CurrentSectionForm = "ULTRA";
    dialogs.OnShow<frmResultsFile>([](frmResultsFile &w) {
        EXPECT_EQ(w.grdTable->ColWidth(6), 0);
        EXPECT_EQ(w.grdTable->ColWidth(7), 0);
        ui::Click(w.cmdClose);
    });
    w.Show(platform::vbModal);
    w.HospNum = "H9";
    dialogs.OnShow<frmResultsFile>([](frmResultsFile &w) {
        EXPECT_FALSE(w.cmdSelect->Enabled());
        ui::Click(w.cmdClose);
    });
    w.Show(platform::vbModal);
    EXPECT_FALSE(w.Valid);
}

TEST_F(InquiryResultsFile, TheResultMasterFindsPatientsWithResultsByEachKind)
{
    // A second patient with results, no middle name and a film folder; a
    // third without any result in the section.
    exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES "
         "('H2', 'SANCHEZ', 'Luis', ''), ('H3', 'SANDOVAL', 'Rita', 'P')");
    addRequest("R4", "C904X", "H2", "SANCHEZ", "XR001", "Chest PA");
    exec("UPDATE RADIOLOGY..tbXRRequest SET IdNum = '200777' WHERE RequestNum = 'R4'");
    exec("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RevenueID, HospNum, ResultDate) VALUES ('R4', 'XR', "
         "'H2', '2026-12-10')");
    exec("INSERT INTO RADIOLOGY..tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES ('H2', 'XR', "
         "'RF88')");

    auto &w = frmResultMaster::Default();
    const auto search = [&w](int kind, const QString &typed) {
        w.cmbSearch->SetListIndex(kind);
        w.txtSearch->SetText(QString());
        ui::Type(w.txtSearch, typed);
        ui::Press(w.txtSearch, platform::vbKeyReturn);
    };
    const auto listed = [&w] {
        QStringList codes;
        for (int r = 1; r < w.grdTable->Rows(); ++r)
            codes << w.grdTable->TextMatrix(r, 1);
        return codes.join(',');
    };
    dialogs.OnShow<frmResultMaster>([&](frmResultMaster &) {
        EXPECT_EQ(w.cmbSearch->ListIndex(), 1); // "Last Name"
        EXPECT_FALSE(w.cmdSelect->Enabled());
        search(1, "san");
        EXPECT_EQ(w.txtSearch->Text(), "SAN"); // typed in upper case
        EXPECT_EQ(listed(), "H2,H1");          // by name; SANDOVAL has no result
        EXPECT_TRUE(w.cmdSelect->Enabled());
        search(1, "nobody");
        EXPECT_EQ(listed(), "H2,H1"); // nobody found: the list stays
        search(0, "200777");
        EXPECT_EQ(listed(), "H2");
        search(3, "rf88");
        EXPECT_EQ(listed(), "H2");
        EXPECT_EQ(w.grdTable->TextMatrix(1, 5), "RF88");
        search(2, "h1");
        EXPECT_EQ(listed(), "H1");
        search(2, "h2");
        ui::Press(w.txtSearch, platform::vbKeyDown);
        ui::Press(w.grdTable, platform::vbKeyReturn);
    });
    w.Show(platform::vbModal);
    EXPECT_TRUE(w.Valid);
    EXPECT_EQ(w.ResultCode, "H2");
    EXPECT_EQ(w.RecordName, "SANCHEZ, Luis"); // no trailing blank for the empty middle name

    // Showing it again starts afresh; Close picks nothing.
    dialogs.OnShow<frmResultMaster>([&](frmResultMaster &) {
        EXPECT_FALSE(w.Valid);
        EXPECT_TRUE(w.ResultCode.isEmpty());
        ui::Click(w.cmdClose);
    });
    w.Show(platform::vbModal);
    EXPECT_FALSE(w.Valid);
}
