#pragma once
// Fee and rate look-ups for one exam or supply of the current section.
// A missing row or a Null amount is 0.

#include "platform/vb/currency.h"

#include <QString>
#include <QVariant>

namespace common {
// The price-list column of a fee family for a rate class: "<family>A" to
// "<family>N"; any other class (lower case, "O", empty) reads class A.
QString RateClassColumn(const QString &family, const QString &rateClass);
} // namespace common

namespace ModFunc {
platform::Currency GetReaderFeeByClass(const QString &itemId, const QString &rateClass, bool hmoRateByClass,
                                       int isHMO);
platform::Currency GetProfFeeByClass(const QString &itemId, const QString &rateClass);
platform::Currency GetHMORateByClass(const QString &itemId, const QString &rateClass);
platform::Currency GetSocializedPrice(const QVariant &itemId, const QString &locationId, const QString &idNum,
                                      const QString &roomClassId);
platform::Currency GetNurseCommunicationAmount(const QString &idNum, const QString &itemId,
                                               const QString &revenueId);
} // namespace ModFunc

namespace StoredProcs {
double GetExamICURate(const QString &itemId, const QVariant &unused, const QString &hmoClass);
double GetExamRateI(const QString &itemId, const QVariant &unused);
// 0 for no special rate, a Null rate included.
double GetSpecialHMORate(const QString &itemId, const QString &hmo);
} // namespace StoredProcs
