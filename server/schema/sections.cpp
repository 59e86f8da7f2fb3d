#include "server/schema/sections.h"

namespace server::schema {

namespace {

SectionTables section(const char *form, const char *requests, const char *results, const char *mark = nullptr)
{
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
        section("XRAY", "tbXRRequest", "tbXRResult"),
        section("CTSCAN", "tbCTRequest", "tbCTResult"),
        section("ULTRA", "tbULRequest", "tbULResult"),
        section("MRI", "tbMRIRequest", "tbMRIResult"),
        section("MAMMO", "tbMammoMaster", "tbMammoResult", "swmrk"),
        section("OBULTRA", "tbOBULRequest", "tbOBULResult"),
        section("NUCLEAR", "tbNucMaster", "tbNucLogBook", "RequestStatus"),
        section("OTHER", "tbRequestMaster", "tbResultMaster"),
    };
    return sections;
}

} // namespace server::schema
