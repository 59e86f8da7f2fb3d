#pragma once
// The self-update at exit: run as the program ends when the institution
// record says an update is available.

namespace ModFunc {
// Does nothing yet: the update batch arrives with the self-update work.
void RunRisUpdate();
} // namespace ModFunc
