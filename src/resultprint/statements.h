#pragma once
// The statements of result composition and printing, each value quoted by
// platform::SqlLiteral. Their wording (blanks, letter case) is the
// department's own: the server's procedures and the report files match on it.

#include "common/statements.h"

#include <QString>
#include <QStringList>

namespace resultprint::sql {

// The site's texts for the report header.
QString SiteTexts();
// The names of the patient of a request, as the patient block prints them.
QString PatientNames(const QString &requestNum, const QString &hospNum);

// --- Print staging ------------------------------------------------------------
QString DeleteStaged(const QString &userId, const QString &admNum);
// The staging call with 30 values, or 31 (the case number) when `values`
// holds 31.
QString StageResult(const QStringList &values);
// The staged row of a request read back, with its dates as text.
QString StagedRow(const QString &requestNum, const QString &hospNum, const QString &userId);
QString PrintTemplate(const QString &requestNum, const QString &hospNum, const QString &userId,
                      bool forPrint);
// The page layout row; mode "0" for the preview, "1" for printing.
QString PrintAlignment(const QString &mode, const QString &revenueId, const QString &requestNum);
QString UserName(const QString &userId);

// --- Audit and release --------------------------------------------------------
using common::statements::LogUserUpdate;
QString ResultTableOfSection(const QString &revenueId);
QString ReleaseResult(const QString &resultTable, const QString &requestNum, const QString &hospNum);
// The stored result text of a request in its section's result table.
QString StoredResultText(const QString &resultTable, const QString &requestNum);

} // namespace resultprint::sql
