/*
 * Shows a row of symbols and leaves the chosen one in symbol_ when the window unloads. Moving the
 * mouse over a symbol already chooses it, so Select only has to close the window. A double-click
 * chooses and closes in one step, and Close empties symbol_ first, so an empty value means nothing
 * was chosen.
 */
#include "editor/symbols.h"

#include "common/color_scheme.h"

void frmSymbols::Design()
{
    SetCaption(QStringLiteral("Commonly Used Symbols "));
    SetBorderStyle(3);
    SetStartUpPosition(1);
    Move(0, 0, 6600, 2500);
    Shape2->Move(0, 0, 6600, 420);
    Label6->SetCaption(QStringLiteral("Select Symbol"));
    Label6->Move(120, 90, 3000, 255);
    Frame1->Move(60, 480, 6400, 900);
    for (int i = 0; i < 17; ++i) {
        platform::Label *l = Label1(i);
        l->SetContainer(Frame1);
        l->SetCaption(QString(QChar(editor::kSymbols[i])));
        // Cells are 375 wide but 360 apart, so neighbours overlap by 15. The last starts at 5820
        // and ends at 6195, inside the 6400 of the frame.
        l->Move(60 + 360 * i, 120, 375, 375);
        l->SetFontName(QStringLiteral("Arial"));
        l->SetFontSize(14.25);
        l->SetAlignment(platform::vbCenter);
        l->SetBackStyle(1);
        // Qt reports moves without a pressed button only when tracking is on; the hover choice
        // depends on it.
        l->setMouseTracking(true);
    }
    Label3->SetCaption(QStringLiteral("Double-Click the symbol to insert. "));
    Label3->Move(120, 1450, 4000, 255);
    cmdSelect->SetCaption(QStringLiteral("&Select "));
    cmdSelect->Move(3600, 1800, 1300, 375);
    Command1->SetCaption(QStringLiteral("&Close"));
    Command1->Move(5000, 1800, 1300, 375);

    Label1.MouseMove = [this](int Index, int, int, double, double) { Label1_MouseMove(Index); };
    Label1.DblClick = [this](int Index) {
        symbol_ = Label1(Index)->Caption().trimmed();
        Unload();
    };
    cmdSelect->Click = [this] { Unload(); };
    Command1->Click = [this] {
        symbol_.clear();
        Unload();
    };
}

void frmSymbols::Form_Load()
{
    symbol_.clear();
    for (int i = 0; i < 17; ++i) {
        Label1(i)->SetBackColor(i == 0 ? 0x800000 : 0x80000005);
        Label1(i)->SetForeColor(i == 0 ? 0xFFFFFF : 0x80000008);
    }
    if (auto colors = common::ApplyColorScheme({this, Shape2, Label6})) (void)colors;
}

void frmSymbols::Label1_MouseMove(int Index)
{
    // Resets the other cells as well, since nothing else removes the highlight from the one left
    // behind.
    for (int i = 0; i <= Label1.UBound(); ++i) {
        const bool hovered = i == Index;
        Label1(i)->SetBackColor(hovered ? 0x800000 : 0xFFFFFF);
        Label1(i)->SetForeColor(hovered ? 0xFFFFFF : 0x80000008);
        Label1(i)->setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    symbol_ = Label1(Index)->Caption().trimmed();
}
