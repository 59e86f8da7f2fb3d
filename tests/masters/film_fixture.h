#pragma once
// The film windows on a copy of the demo department: the X-ray section
// current with its set-up, technologist Kevin O'Brien (4001) logged in with
// an open log-in row for the audit remarks, and every statement sent on the
// connection recorded. Today's X-rays RD980001 (Pedro Daylo: films 1 and 2
// used, one 10x12 spoilt, filed) and RD980002 are the demo's film records.

#include "support/demo_window_fixture.h"
#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/ui.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"

class FilmTest : public DemoWindowTest {
protected:
    FilmTest() : DemoWindowTest(QStringLiteral("4001")) {}

    // The films used the request stores, codes 1 to 8.
    QString filmsUsed(const QString &request)
    {
        return rowsOf(QStringLiteral("SELECT Film1, Film2, Film3, Film4, Film5, Film6, Film7, Film8 FROM "
                                     "RADIOLOGY..tbRadioRequestDetails WHERE RequestNum = '%1'")
                          .arg(request));
    }
    // Types a count into a grid's cell as a user does: click it, type.
    static void typeCount(platform::FlexGrid *grid, platform::TextBox *entry, int row, int col,
                          const QString &text)
    {
        ui::ClickCell(grid, row, col);
        ASSERT_TRUE(entry->Visible());
        ui::Type(entry, text);
    }
};
