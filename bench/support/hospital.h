#pragma once
// Hospitals of a chosen size for the benchmarks: the demo department grown
// to N patients (with their admissions and registrations) and N requests
// spread over three years and every section, most of them resulted.
//
// Each size is generated once into <folder>/hospital-<N>, the folder being
// $RAD_BENCH_HOSPITALS or /tmp/radiology-bench-hospitals, and reused by every
// later run made from the same schema and demo files (a million patients take
// about ten minutes to make).

#include "server/connection/embedded_connection.h"

#include <memory>

namespace server::demo {
struct Section;
}

namespace benchsupport {

// The connection to the hospital of `patients` patients (and as many
// requests), generated on first use.
std::shared_ptr<server::EmbeddedConnection> Hospital(int patients);
// The folder of the hospital of `patients` patients, generated on first use
// by a process of its own: this one holds no connection to it, so that it
// may open the folder as a starting program would.
QString HospitalFolder(int patients);
// The same hospital on the chosen backend (support/backend.h).
std::shared_ptr<platform::Connection> HospitalDepartment(int patients);

// Each section's share of a hospital's requests, in percent, by its code.
int SectionShare(const server::demo::Section &section);

} // namespace benchsupport
