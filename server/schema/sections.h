#pragma once
// The sections whose requests and results the RADIOLOGY database keeps in
// tables of their own, as the schema files make them: X-ray, CT, ultrasound,
// MRI, mammography, OB ultrasound, nuclear medicine, then the tables every
// other section shares. The program's section catalog
// (src/common/section_catalog.h) names the same tables for the same forms;
// tests/server/schema keeps the two alike.
//
// A template reads them in a block repeated once per section
// (server/schema/templates.h), so that what is made of every section's
// tables at once (the request view's arms) names each section once, here.

#include <QString>

#include <vector>

namespace server::schema {

struct SectionTables {
    QString form;     // {Form}: the section form ("XRAY"; "OTHER" for every other section)
    QString requests; // {Requests}: "tbXRRequest"
    QString results;  // {Results}: "tbXRResult"
    // {Swfin}: the request's state as the request view shows it: its own
    // swfin, or where the section keeps a mark of its own beside it
    // (mammography's swmrk, nuclear medicine's RequestStatus) that mark when
    // it is set.
    QString swfin;
};

// In the order of the request view's arms.
const std::vector<SectionTables> &SchemaSections();

} // namespace server::schema
