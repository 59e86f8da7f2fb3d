#pragma once
// The searches a clerk may type first after a start, as the program sends
// them: the pick lists of patients and requests by the start of a last
// name. bench_first_search times each one's first run in a process started
// afresh on the million-patient hospital; FirstSearchPages counts the pages
// each one's first run reads from the file on a department of a fixed size.
// One list for both, so that a search the benchmark times is a search whose
// pages are counted.

#include "components/galvet.h"
#include "lookups/clsoutpatientsearch.h"
#include "lookups/frmregisteredopd.h"
#include "lookups/lookup_pattern.h"

#include <QString>

#include <utility>
#include <vector>

namespace firstsearches {

// The search through its window: the walk-in patient list, searched by
// last name as Enter in its search box does (its statement is the walk-in
// list's below).
inline const QString SearchWindow = QStringLiteral("Window/PatientList/WalkIn/SAN");

// Each search by `prefix`, by name, as the program sends it (the window's
// with no statement of its own).
inline std::vector<std::pair<QString, QString>> Searches(const QString &prefix = QStringLiteral("SAN"))
{
    std::vector<std::pair<QString, QString>> all{{SearchWindow, QString()}};
    const std::pair<const char *, int> categories[] = {{"WalkIn", 1},
                                                       {"AdmittedNow", 3},
                                                       {"Admissions", 6},
                                                       {"RegisteredLast30Days", 4},
                                                       {"Registrations", 5}};
    for (const auto &[name, category] : categories)
        all.emplace_back(QStringLiteral("PatientList/%1/%2").arg(QLatin1String(name), prefix),
                         lookups::ProcCall(
                             QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching"),
                             {QString::number(category), QStringLiteral("3"), prefix}, QStringLiteral(", ")));
    for (const bool current : {false, true})
        all.emplace_back(QStringLiteral("RegisteredOPD/%1/%2").arg(current ? "Current" : "All", prefix),
                         frmRegisteredOPD::spOutpatient(current ? QStringLiteral("1") : QStringLiteral("0"),
                                                        QStringLiteral("0"), prefix));
    static Galvet::clsOutpatientSearch outpatients;
    static Galvet::clsInpatientSearch inpatients;
    for (const auto &[name, search] :
         {std::pair<const char *, const Galvet::SearchObject *>{"Outpatients", &outpatients},
          {"Inpatients", &inpatients}}) {
        QString statement = lookups::InsertSearchText(search->SearchQuery(), QStringLiteral("#1"), "0");
        statement = lookups::InsertSearchText(statement, QStringLiteral("#2"), "0");
        statement = lookups::InsertSearchText(statement, QStringLiteral("#3"), prefix);
        all.emplace_back(QStringLiteral("RadiologySearch/%1/%2").arg(QLatin1String(name), prefix), statement);
    }
    all.emplace_back(QStringLiteral("RequestSearch/ByLastName/%1").arg(prefix),
                     QStringLiteral("RADIOLOGY..spRadio_SearchRequest '1','XR','%1'").arg(prefix));
    all.emplace_back(QStringLiteral("RequestCancel/%1").arg(prefix),
                     QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel_New '1','XR','%1'").arg(prefix));
    all.emplace_back(QStringLiteral("RequestMaster/%1").arg(prefix),
                     QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New 'XR','%1','','0',''").arg(prefix));
    all.emplace_back(
        QStringLiteral("PreviousPatients/%1").arg(prefix),
        QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient 'XR', 'O', '1', '%1'").arg(prefix));
    return all;
}

} // namespace firstsearches
