#include "requests/entry_engine.h"

#include "common/messages.h"

namespace requests {

EntryEngine::EntryEngine(EntryContext context) : context_(context) {}

void EntryEngine::EnterCell()
{
    common::NotBuiltYet("Entering a grid cell");
}

void EntryEngine::LeaveCell()
{
    common::NotBuiltYet("Leaving a grid cell");
}

void EntryEngine::Click()
{
    EnterCell();
}

void EntryEngine::DoubleClick()
{
    common::NotBuiltYet("Cancelling a ward line");
}

void EntryEngine::EntryChanged(const QString &)
{
    common::NotBuiltYet("Typing into a grid cell");
}

void EntryEngine::EntryGotFocus()
{
    common::NotBuiltYet("The entry box's focus");
}

void EntryEngine::EntryKeyPress(int &)
{
    common::NotBuiltYet("The entry box's keys");
}

void EntryEngine::EntryKeyDown(int)
{
    common::NotBuiltYet("The entry box's keys");
}

void EntryEngine::TypeComboKeyPress(int &, const QString &)
{
    common::NotBuiltYet("The type combo's keys");
}

void EntryEngine::MoveOn()
{
    LeaveCell();
    MoveToNextEditableCell();
    EnterCell();
}

bool EntryEngine::MoveToNextEditableCell()
{
    common::NotBuiltYet("Moving to the next cell");
}

void EntryEngine::RecomputeRowAmount()
{
    common::NotBuiltYet("Recomputing a line");
}

} // namespace requests
