// The statements of the cash list, the cash patient window, the hand-over of
// a paid receipt and the paid-assessment list.

#include "cashier/statements.h"

#include "platform/database/database.h"

namespace cashier::sql {

using platform::SqlLiterals;

QString CashList(const QString &groupType, const QString &search)
{
    return QStringLiteral("RADIOLOGY..spRadio_CashList2 ") + SqlLiterals({groupType, search});
}

QString CashPatients(const QString &lastName)
{
    return QStringLiteral("RADIOLOGY..spRadio_CashPatient ") + SqlLiterals({lastName});
}

QString ReceiptExams(const QString &orNumber, int groupType)
{
    return QStringLiteral("RADIOLOGY..spRadio_ListOutExams ") +
           SqlLiterals({orNumber, QString::number(groupType)}, {2}) + QLatin1Char(' ');
}

QString PaidAssessments(const QString &revenueId, const QString &search)
{
    return QStringLiteral("spGlobal_CashCommunication ") + SqlLiterals({revenueId, search});
}

} // namespace cashier::sql
