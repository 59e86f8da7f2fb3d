#pragma once
// The patients of a generated department, as the benchmarks that write
// lines of their own pick them at random: hospital number and the name as
// the cashier's lines carry it ("LAST, FIRST MIDDLE", in capitals).

#include "server/engine/server.h"

#include <QString>

#include <vector>

namespace benchsupport {

struct NamedPatient {
    QString hosp, name;
};

// Every patient of the master file, in its order; aborts on an empty one.
std::vector<NamedPatient> MasterFilePatients(server::Session &session);

} // namespace benchsupport
