/*
 * Holds the fixed texts and the panel position of each request window, so shared window code can
 * read them from one record. Each record is filled at the first call and then handed out by
 * reference; a field left unset keeps its default, which readers take as "nothing special".
 */
#include "requests/window_traits.h"

namespace requests {

// InPatientTraits copies this text at its first call, so that call must not come from another
// file's global initialiser, which may run earlier.
const QString RequestMessageTitle = QStringLiteral("Ruzivodaru Rozadev Azariz");

const RequestWindowTraits &InPatientTraits()
{
    static const RequestWindowTraits t = [] {
        RequestWindowTraits r;
        r.kind = common::RequestKind::InPatient;
        r.title = QStringLiteral("In-Patient Request Entry");
        r.moduleMode = QStringLiteral("INPATIENT");
        r.openRemark = QStringLiteral("Open In-Patient Request Entry Form; ");
        r.exitRemark = QStringLiteral("Exit In-Patient Request Entry Form; ");
        r.wardNoRowHead = QStringLiteral("There was a problem retrieving data. (");
        r.wardNoRowTail = QStringLiteral(") Please contact IT Department.");
        r.schedNoRowHead = QStringLiteral("There was a problem retrieving request data. (");
        r.schedNoRowTail = QStringLiteral("). Please contact IT Department.");
        r.exitQuestionTitle = RequestMessageTitle;
        r.suppliesTop = 1800;
        return r;
    }();
    return t;
}

const RequestWindowTraits &OutPatientTraits()
{
    // The module mode and the exit question's title stay empty here on purpose of their defaults.
    static const RequestWindowTraits t = [] {
        RequestWindowTraits r;
        r.kind = common::RequestKind::OutPatient;
        r.title = QStringLiteral("Out-Patient Request Entry");
        r.openRemark = QStringLiteral("Open Out-Patient Request Entry Form; ");
        r.exitRemark = QStringLiteral("Exit Out-Patient Request Entry Form; ");
        r.wardNoRowHead = QStringLiteral("There was a problem retrieving request data. (");
        r.wardNoRowTail = QStringLiteral(")");
        r.schedNoRowHead = QStringLiteral("There was a problem retrieving request data. (");
        r.schedNoRowTail = QStringLiteral("). Please contact IT Department.");
        r.suppliesTop = 1110;
        return r;
    }();
    return t;
}

// Adds no space or bracket: the head must end with "(" and the tail begin with ")".
QString NoRowMessage(const QString &head, const QString &statement, const QString &tail)
{
    return head + statement + tail;
}

} // namespace requests
