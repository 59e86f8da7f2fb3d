/*
 * Fills a worklist filter and its context with fixed choices and has BuildWorklistQuery turn them
 * and the name into the query text.
 */
#include "support/worklist_by_name.h"

QString XrayWorklistOfEveryDateBy(const worklist::SearchPieces &name)
{
    worklist::WorklistContext c;
    c.currentRevenueId = QStringLiteral("XR");
    c.setting2 = c.setting46 = true;
    c.previousFilesAccess = true;
    worklist::WorklistFilter f;
    f.allDates = true;
    f.selectAll = QStringLiteral("C"); // the newest 100
    f.pending = f.drafts = true;
    return worklist::BuildWorklistQuery(f, c, name);
}
