/*
 * Builds the section rows once, on the first call, and hands out the same vector by reference from
 * then on; the template expander loops over it and pastes the texts into SQL.
 */
#include "server/schema/sections.h"

namespace server::schema {

namespace {

SectionTables schemaSection(const char *form, const char *requests, const char *results,
                            const char *mark = nullptr)
{
    // With the mark "swmrk" this gives CAST(COALESCE(NULLIF(q.swmrk,''), q.swfin) AS TEXT) COLLATE
    // RADCI: an empty mark becomes NULL and gives way to swfin. The request table must have the
    // alias q wherever {Swfin} stands.
    const QString swfin =
        mark ? QStringLiteral("CAST(COALESCE(NULLIF(q.%1,''), q.swfin) AS TEXT) COLLATE RADCI")
                   .arg(QLatin1String(mark))
             : QStringLiteral("q.swfin");
    return {QLatin1String(form), QLatin1String(requests), QLatin1String(results), swfin};
}

} // namespace

const std::vector<SectionTables> &SchemaSections()
{
    static const std::vector<SectionTables> sections = {
        schemaSection("XRAY", "tbXRRequest", "tbXRResult"),
        schemaSection("CTSCAN", "tbCTRequest", "tbCTResult"),
        schemaSection("ULTRA", "tbULRequest", "tbULResult"),
        schemaSection("MRI", "tbMRIRequest", "tbMRIResult"),
        schemaSection("MAMMO", "tbMammoMaster", "tbMammoResult", "swmrk"),
        schemaSection("OBULTRA", "tbOBULRequest", "tbOBULResult"),
        schemaSection("NUCLEAR", "tbNucMaster", "tbNucLogBook", "RequestStatus"),
        schemaSection("OTHER", "tbRequestMaster", "tbResultMaster"),
    };
    return sections;
}

} // namespace server::schema
