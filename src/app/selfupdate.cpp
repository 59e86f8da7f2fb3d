#include "app/selfupdate.h"

namespace ModFunc {
void RunRisUpdate() {}
} // namespace ModFunc
