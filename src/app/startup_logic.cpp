/*
 * Turns start-up facts, such as site code, section form and error text, into wording and codes.
 * The functions keep no state and touch neither window nor database, so they can be called in any
 * order. Site and form codes are compared exactly, case included, and a code that matches no rule
 * falls through to a general answer.
 */
#include "app/startup_logic.h"

#include "common/section_catalog.h"

#include <QStringList>

namespace app {

Version ProgramVersion()
{
#if defined(RADIOLOGY_VERSION_MAJOR)
    // The numbers come from the build; without the macros the version reads 0.0.0.
    return {RADIOLOGY_VERSION_MAJOR, RADIOLOGY_VERSION_MINOR, RADIOLOGY_VERSION_PATCH};
#else
    return {};
#endif
}

QString StartupFailureText(const QString &pollingErrorText, bool currentUserMarker, bool settingsStage,
                           const QString &description)
{
    QString text;
    // A polling error replaces both the marker and the description. Without one, a true marker,
    // the description "No reply" and settingsStage false give "(CurrentUser)No reply Program
    // Settings. ".
    if (!pollingErrorText.isEmpty())
        text = pollingErrorText;
    else
        text = (currentUserMarker ? QStringLiteral("(CurrentUser)") : QString()) + description;
    if (!settingsStage) text += QStringLiteral(" Program Settings. ");
    return text;
}

QString SectionDisplayName(const QString &sectionForm, const QString &listName, bool *known)
{
    // An empty title is what marks a form as unknown, so the list's name stands in and `known`
    // becomes false.
    const QString &title = common::SectionKindOfForm(sectionForm).Title;
    if (known) *known = !title.isEmpty();
    return title.isEmpty() ? listName : title;
}

QString MainCaption(const QString &hospitalName, const QString &sectionName, bool unifiedSections,
                    const Version &version)
{
    // Version 2, 5, 1 gives " v.2.5.1"; the leading space parts it from the name before it.
    const QString numbers =
        QStringLiteral(" v.%1.%2.%3").arg(version.major).arg(version.minor).arg(version.revision);
    if (unifiedSections) return QStringLiteral("Diagnostic Imaging - ") + hospitalName + numbers;
    return QStringLiteral("Diagnostic Imaging - ") + hospitalName + QStringLiteral(" : ") + sectionName +
           numbers;
}

RequestCaptions RequestButtonCaptions(const QString &clientCode)
{
    if (clientCode == QLatin1String("QOVRA"))
        return {QStringLiteral("IPD Request Entry(F4)"), QStringLiteral("HMO Px Trans (F5)"),
                QStringLiteral("CASH Px Trans (F6)")};
    if (clientCode == QLatin1String("BEX"))
        return {QStringLiteral("IPD Request Entry(F4)"), QStringLiteral("OUTPATIENT (ER,HMO) (F5)"),
                QStringLiteral("CASH Px Trans (F6)")};
    return {QStringLiteral("InPatient Request (F4)"), QStringLiteral("OUTPATIENT (ER,HMO) (F5)"),
            QStringLiteral("Assessment (F6)")};
}

QString RemappedRevenueID(const QString &clientCode, const QString &sectionForm, const QString &revenueId)
{
    // The same form can map differently by site: OBULTRA becomes O1 for GELDAN and PG for VAD. VAD
    // with MRI matches neither rule and keeps the code passed in.
    if (clientCode == QLatin1String("GELDAN")) {
        if (sectionForm == QLatin1String("MRI")) return QStringLiteral("MS");
        if (sectionForm == QLatin1String("MAMMO")) return QStringLiteral("MG");
        if (sectionForm == QLatin1String("OBULTRA")) return QStringLiteral("O1");
    }
    if (clientCode == QLatin1String("VAD") && sectionForm == QLatin1String("OBULTRA"))
        return QStringLiteral("PG");
    return revenueId;
}

bool RightsListHas(const QString &rightsList, const QString &right)
{
    // Splitting first keeps one right from matching inside another: "EDITALL|PRINT" has PRINT but
    // not EDIT. Blanks around a bar count as part of the element.
    return rightsList.split(QLatin1Char('|')).contains(right);
}

QString ComponentFailureMessage(int step, const QString &description, long number)
{
    // The numbers must follow the order in which the caller counts its steps. Steps 3 and 12 share
    // a message, and step 14 alone adds the description. Steps without a case, such as 6 or 15,
    // show just the error number.
    switch (step) {
    case 1:
        return QStringLiteral("Jurrow.dll is not properly registered.");
    case 2:
        return QStringLiteral("Ostrel.dll is not properly registered.");
    case 3:
    case 12:
        return QStringLiteral("Dunmer.dll is not properly registered.");
    case 4:
        return QStringLiteral("Rasmet.dll is not properly registered.");
    case 14:
        return QStringLiteral("Fasken.dll is not properly registered. ") + description;
    case 5:
        return QStringLiteral("Belcor.dll is not properly registered.");
    case 9:
        return QStringLiteral("Cannot Find Agent Resources (Merl_Bonz.Acs)");
    case 10:
        return QStringLiteral("Problem in ListDrugs.Initconnection");
    case 11:
        return QStringLiteral("Problem in DrugInfo.Initconnection");
    case 13:
        return QStringLiteral("Problem in Createing Object Sollen");
    default:
        return QString::number(number);
    }
}

} // namespace app
