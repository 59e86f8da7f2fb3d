#pragma once
// Business dates and times come from the server's clock, so that every
// workstation agrees.

#include <QDateTime>

namespace StoredProcs {
QDateTime GetServerDate();
// The server's date at midnight.
QDateTime GetServerToday();
} // namespace StoredProcs

namespace ModFunc {
// Leaves the server's date and time in common::Prog.ServerDateTime.
void LoadServerDateTime();
} // namespace ModFunc
