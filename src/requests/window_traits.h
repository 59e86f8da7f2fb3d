#pragma once
// What tells the two request windows apart where the difference is only a
// text or a name: titles, audit remarks, the messages of a failed request
// load, the box holding the stay number.

#include "common/request_grid.h"

#include <QString>

namespace requests {

struct RequestWindowTraits {
    common::RequestKind kind = common::RequestKind::InPatient;
    // The title band's caption.
    QString title;
    // The module mode the window puts the program in ("" leaves it).
    QString moduleMode;
    // Audit remarks at loading and at unloading.
    QString openRemark, exitRemark;
    // A ward request or a schedule that gave no row: the text before and
    // after the statement.
    QString wardNoRowHead, wardNoRowTail;
    QString schedNoRowHead, schedNoRowTail;
    // The title of Exit's question ("" the program's).
    QString exitQuestionTitle;
    // Where the supplies panel opens.
    double suppliesTop = 0;
};

const RequestWindowTraits &InPatientTraits();
const RequestWindowTraits &OutPatientTraits();

// The title of the request windows' own messages.
extern const QString RequestMessageTitle;

// The message of a request load that found no row.
QString NoRowMessage(const QString &head, const QString &statement, const QString &tail);

} // namespace requests
