// The form-format and film pick list as its callers show it: the list kind,
// the search text it sends, the pair it hands back, and a cancel or an empty
// list that hands back what the caller wrote.
#include "format_fixture.h"

#include "templates/frmsearchformformats.h"

#include "platform/forms/keys.h"

namespace {

class PickListTest : public FormatTest {
protected:
    // Shows the list as a caller does; `user` acts in it.
    void pick(const QString &criteria, const QString &code, const QString &name,
              std::function<void(frmSearchFormFormats &)> user)
    {
        frmSearchFormFormats &list = frmSearchFormFormats::Default();
        list.Criteria = criteria;
        list.FormatID = code;
        list.FormatName = name;
        dialogs.OnShow<frmSearchFormFormats>(std::move(user));
        list.Show(platform::vbModal);
    }
    QString listed(frmSearchFormFormats &w)
    {
        QStringList out;
        for (int r = 1; r < w.grdDispWindow->Rows(); ++r)
            out << w.grdDispWindow->TextMatrix(r, 2) + QLatin1Char('=') + w.grdDispWindow->TextMatrix(r, 3);
        return out.join(QLatin1Char(';'));
    }
    frmSearchFormFormats &list() { return frmSearchFormFormats::Default(); }
};

TEST_F(PickListTest, FilmsAreTheSectionFormsAndAPickHandsBackCodeAndName)
{
    pick("FILMS", "", "", [&](frmSearchFormFormats &w) {
        EXPECT_EQ(listed(w), "1=8 X 10;2=10 X 12;3=11 X 14;5=14 X 17");
        ui::ClickCell(w.grdDispWindow, 2, 3);
        ui::Click(w.cmdSelect);
    });
    // The section form goes to the server, not the RevenueID.
    EXPECT_EQ(sentWith("spRadio_SearchFilms"), QStringList{"RADIOLOGY..spRadio_SearchFilms 'XRAY',''"});
    EXPECT_EQ(list().FormatID, "2");
    EXPECT_EQ(list().FormatName, "10 X 12");
}

TEST_F(PickListTest, AnyOtherKindListsTheSectionsFormatsSearchedByTheCallersCode)
{
    struct Case {
        const char *name, *criteria, *code;
        const char *statement, *listed;
    };
    for (const Case &c :
         {Case{"formats", "FORMATS", "", "RADIOLOGY..spRadio_SearchFormFormats 'XR',''",
               "XRBONE=Bone and joint survey form;XRCHEST=Chest screening form"},
          Case{"films in small letters", "films", "", "RADIOLOGY..spRadio_SearchFormFormats 'XR',''",
               "XRBONE=Bone and joint survey form;XRCHEST=Chest screening form"},
          Case{"the caller's code", "FORMATS", "XRB", "RADIOLOGY..spRadio_SearchFormFormats 'XR','XRB'",
               "XRBONE=Bone and joint survey form"}}) {
        SCOPED_TRACE(c.name);
        sent.clear();
        pick(c.criteria, c.code, "", [&](frmSearchFormFormats &w) {
            EXPECT_EQ(w.txtSearchStr->Text(), c.code);
            EXPECT_EQ(listed(w), c.listed);
            // Typing does not search again.
            ui::Type(w.txtSearchStr, "Z");
            ui::Press(w.txtSearchStr, platform::vbKeyReturn);
            EXPECT_EQ(listed(w), c.listed);
            ui::Click(w.cmdCancel);
        });
        EXPECT_EQ(sentWith("spRadio_Search"), QStringList{c.statement});
    }
}

TEST_F(PickListTest, CancelEscapeAndAnEmptyListHandBackWhatTheCallerWrote)
{
    pick("FORMATS", "XRCHEST", "Chest screening form",
         [](frmSearchFormFormats &w) { ui::Click(w.cmdCancel); });
    EXPECT_EQ(list().FormatID, "XRCHEST");
    EXPECT_EQ(list().FormatName, "Chest screening form");

    pick("FORMATS", "XRCHEST", "Chest screening form", [](frmSearchFormFormats &w) {
        ui::Click(w.grdDispWindow); // the list's row, then Escape
        ui::Press(w.grdDispWindow, platform::vbKeyEscape);
    });
    EXPECT_EQ(list().FormatID, "XRCHEST");

    // Nothing matches: the grid was never filled, Select has nothing to take.
    pick("FORMATS", "NOSUCH", "Typed name", [](frmSearchFormFormats &w) {
        EXPECT_EQ(w.grdDispWindow->Rows(), 1);
        ui::Click(w.cmdSelect);
    });
    EXPECT_EQ(list().FormatID, "NOSUCH");
    EXPECT_EQ(list().FormatName, "Typed name");
}

TEST_F(PickListTest, ADoubleClickHandsBackTheSamePairAsSelect)
{
    pick("FORMATS", "", "", [](frmSearchFormFormats &w) { ui::DoubleClickCell(w.grdDispWindow, 2, 2); });
    EXPECT_EQ(list().FormatID, "XRCHEST");
    EXPECT_EQ(list().FormatName, "Chest screening form");
}

} // namespace
