// A dark colour scheme colours what the main window's and the request status
// board's colouring names (their backgrounds, bands and captions); what it
// does not name keeps its own colours and its words stay readable: the menu
// bar, the main commands on the coloured top bar, and the board's buttons
// and date boxes on its coloured frames. Measured on the windows as drawn.
#include "startup_fixture.h"

#include "common/state.h"
#include "platform/settings/settings.h"
#include "worklist/frmrequeststatus.h"

#include "support/legibility.h"

#include <QDateTimeEdit>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>

namespace {

void saveColour(const char *key, long value)
{
    platform::SaveSetting(QStringLiteral("KestraColor"), QStringLiteral("FormColor"), QLatin1String(key),
                          QString::number(value));
}

// Where the words of a control are drawn, inside its frame, in the window's
// pixels.
QRect wordsOf(QWidget *control, QWidget *window, int inset = 4)
{
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size())
        .adjusted(inset, inset, -inset, -inset);
}

struct Measured {
    QString what;
    double contrast;
};

void expectReadable(const std::vector<Measured> &measured)
{
    for (const Measured &m : measured)
        EXPECT_GE(m.contrast, 4.5) << m.what.toStdString() << " cannot be read against what lies behind it";
}

} // namespace

TEST_F(StartupTest, ADarkSchemeLeavesTheWordsItDoesNotColourReadable)
{
    saveColour("BackColor", 0x202020);
    saveColour("BandColor", 0x303030);
    saveColour("OtherColor", 0xFFFFFF);
    exec(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET ColorScheme = '1'"));
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    ASSERT_TRUE(common::Prog.SetupColorScheme);
    ASSERT_EQ(main.Frame1->BackColor(), 0x202020); // the scheme is on

    std::vector<Measured> measured;
    const QImage window = main.grab().toImage();
    QMenuBar *bar = main.findChild<QMenuBar *>();
    ASSERT_TRUE(bar);
    // What the clerk may use: a disabled command's words are greyed on
    // any scheme, and a main command without a right has no words.
    for (QAction *menu : bar->actions()) {
        if (!menu->isVisible() || !menu->isEnabled()) continue;
        const QRect r = bar->actionGeometry(menu).translated(bar->mapTo(&main, QPoint(0, 0)));
        measured.push_back({"the menu bar's \"" + menu->text() + "\"", legibility::InkContrast(window, r)});
    }
    for (int i = 0; i <= 3; ++i)
        if (main.cmdMain(i)->isVisible() && main.cmdMain(i)->isEnabled() &&
            !main.cmdMain(i)->text().isEmpty())
            measured.push_back({"the main command \"" + main.cmdMain(i)->text() + "\"",
                                legibility::InkContrast(window, wordsOf(main.cmdMain(i), &main))});
    // What the scheme names is coloured: the group captions take OtherColor.
    measured.push_back(
        {"the user's name on the band", legibility::InkContrast(window, wordsOf(main.lblUser, &main, 1))});
    ASSERT_GE(measured.size(), 5u); // menus, the clerk's main commands, the band
    expectReadable(measured);

    measured.clear();
    bool shown = false;
    dialogs.OnShow<frmRequestStatus>([&](frmRequestStatus &board) {
        shown = true;
        ASSERT_EQ(board.Frame2->BackColor(), 0x303030); // the bands the board names
        const QImage drawn = board.grab().toImage();
        for (platform::CommandButton *button :
             {board.Command1.get(), board.CmdToday.get(), board.cmdYesterday.get()})
            measured.push_back({"the board's \"" + button->text() + "\"",
                                legibility::InkContrast(drawn, wordsOf(button, &board))});
        for (platform::DatePicker *date : {board.dtStartDate.get(), board.DTEndDate.get()}) {
            QLineEdit *line = date->editor()->findChild<QLineEdit *>();
            ASSERT_TRUE(line);
            measured.push_back({"the board's date " + date->objectName(),
                                legibility::InkContrast(drawn, wordsOf(line, &board, 1))});
        }
        board.Unload();
    });
    ui::Click(main.btnRequestStat);
    ASSERT_TRUE(shown);
    expectReadable(measured);
    main.Unload();
}
