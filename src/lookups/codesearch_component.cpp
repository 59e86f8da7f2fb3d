#include "lookups/codesearch_component.h"

#include "common/textconv.h"
#include "lookups/exam_masters.h"
#include "lookups/lookup_pattern.h"

namespace Sollen {

namespace {

const QString kDoctors =
    QStringLiteral("SELECT DoctorID, Lastname AS LastName, Firstname AS FirstName, Middlename AS MiddleName "
                   "FROM BUILD_FILE..tbCoDoctor WHERE ISNULL(Status, 'A') = 'A' ");

const QString kCompanies =
    QStringLiteral("SELECT AccountNum, Company FROM BUILD_FILE..tbCoCompany WHERE ");

// The exam lists, each over its section form's master.
struct ExamList {
    int number;
    const char *form; // "" for the other-revenue list
    const char *caption;
};
const ExamList kExamLists[] = {
    {14, "CTSCAN", "CT Exams"},        {20, "NUCLEAR", "Nuclear Exams"},   {21, "", "Other Revenue"},
    {27, "ULTRA", "Ultrasound Exams"}, {29, "XRAY", "X-Ray Exams"},
};

QString rateColumns()
{
    QStringList columns;
    for (char c = 'A'; c <= 'O'; ++c)
        columns << QStringLiteral("Rate") + QLatin1Char(c);
    return columns.join(QStringLiteral(", "));
}

} // namespace

lookups::Picker clsCodeSearch::trackedPicker()
{
    return [this](const lookups::PickRequest &request) {
        auto picked = lookups::GenericPickList(request);
        Cancelled = !picked;
        return picked;
    };
}

bool clsCodeSearch::SearchListing(const QString &criteria, int listNumber)
{
    Cancelled = false;
    if (listNumber == 1) return searchDoctor(criteria);
    if (listNumber == 3) return searchCompany(criteria);
    for (size_t slot = 0; slot < std::size(kExamLists); ++slot)
        if (kExamLists[slot].number == listNumber)
            return searchExam(criteria, static_cast<int>(slot), QLatin1String(kExamLists[slot].form));
    return false;
}

const ExamFound *clsCodeSearch::ExamRecordOfList(int listNumber) const
{
    for (size_t slot = 0; slot < std::size(kExamLists); ++slot)
        if (kExamLists[slot].number == listNumber) return &exams_[slot];
    return nullptr;
}

bool clsCodeSearch::searchDoctor(const QString &criteria)
{
    using platform::SqlLiteral;
    const QString t = criteria.trimmed();
    lookups::LookupSteps steps;
    steps.exact = kDoctors + QStringLiteral("AND (DoctorID = %1 OR Lastname = %1)").arg(SqlLiteral(t));
    steps.count =
        QStringLiteral("SELECT COUNT(*) AS RecCount FROM BUILD_FILE..tbCoDoctor WHERE ISNULL(Status, 'A') = "
                       "'A' AND (DoctorID LIKE %1 OR Lastname LIKE %1 OR Firstname LIKE %1)")
            .arg(SqlLiteral(t + QLatin1Char('%')));
    steps.messageWhenNone = false;
    steps.pick = {
        QStringLiteral("Doctors"), t,
        QStringLiteral("SELECT Lastname + ', ' + ISNULL(Firstname, '') + ' ' + ISNULL(Middlename, '') AS "
                       "Name, DoctorID FROM BUILD_FILE..tbCoDoctor WHERE ISNULL(Status, 'A') = 'A' AND "
                       "(DoctorID LIKE '##%' OR Lastname LIKE '##%' OR Firstname LIKE '##%') "
                       "ORDER BY Lastname, Firstname")};
    steps.reread = [](const QString &code) {
        return kDoctors + QStringLiteral("AND DoctorID = %1").arg(platform::SqlLiteral(code));
    };
    steps.picker = trackedPicker();
    const auto row = lookups::RunLookup(steps);
    if (!row) {
        doctor_ = DoctorFound{};
        return false;
    }
    doctor_.ResultCode = row->Text(QStringLiteral("DoctorID"));
    doctor_.LastName = row->Text(QStringLiteral("LastName"));
    doctor_.FirstName = row->Text(QStringLiteral("FirstName"));
    doctor_.MiddleName = row->Text(QStringLiteral("MiddleName"));
    return true;
}

bool clsCodeSearch::searchCompany(const QString &criteria)
{
    using platform::SqlLiteral;
    const QString t = criteria.trimmed();
    lookups::LookupSteps steps;
    steps.exact = kCompanies + QStringLiteral("AccountNum = %1 OR Company = %1").arg(SqlLiteral(t));
    steps.count = QStringLiteral("SELECT COUNT(*) AS RecCount FROM BUILD_FILE..tbCoCompany WHERE AccountNum LIKE "
                                 "%1 OR Company LIKE %1")
                      .arg(SqlLiteral(t + QLatin1Char('%')));
    steps.messageWhenNone = false;
    steps.pick = {QStringLiteral("Companies"), t,
                  QStringLiteral("SELECT Company, AccountNum FROM BUILD_FILE..tbCoCompany WHERE AccountNum "
                                 "LIKE '##%' OR Company LIKE '##%' ORDER BY Company")};
    steps.reread = [](const QString &code) {
        return kCompanies + QStringLiteral("AccountNum = %1").arg(platform::SqlLiteral(code));
    };
    steps.picker = trackedPicker();
    const auto row = lookups::RunLookup(steps);
    if (!row) return false;
    company_.ResultCode = row->Text(QStringLiteral("AccountNum"));
    company_.CompanyName = row->Text(QStringLiteral("Company"));
    return true;
}

bool clsCodeSearch::searchExam(const QString &criteria, int slot, const QString &sectionForm)
{
    using platform::SqlLiteral;
    const lookups::FormExams &master = lookups::ExamsOfForm(sectionForm);
    const QString t = criteria.trimmed();
    // Only the section's own items of a shared master, and only active ones.
    QString where = QStringLiteral("ISNULL(Status, 'A') = 'A'");
    if (!master.sectionColumn.isEmpty())
        where += QStringLiteral(" AND %1 = %2").arg(master.sectionColumn, SqlLiteral(OtherSectionID));
    const QString classification =
        master.sectionColumn.isEmpty() ? QStringLiteral("Classification") : QStringLiteral("''");
    const QString record = QStringLiteral("SELECT %1 AS ResultCode, Description AS Name, %2 AS Classification, %3 "
                                          "FROM %4 WHERE %5 AND ")
                               .arg(master.idColumn, classification, rateColumns(), master.table, where);

    lookups::LookupSteps steps;
    steps.exact = record + QStringLiteral("%1 = %2").arg(master.idColumn, SqlLiteral(t));
    steps.count = QStringLiteral("SELECT COUNT(*) AS RecCount FROM %1 WHERE %2 AND (%3 LIKE %4 OR Description "
                                 "LIKE %4)")
                      .arg(master.table, where, master.idColumn, SqlLiteral(t + QLatin1Char('%')));
    steps.messageWhenNone = false;
    steps.pick = {QLatin1String(kExamLists[slot].caption), t,
                  QStringLiteral("SELECT Description AS Exam, %1 AS Code FROM %2 WHERE %3 AND (%1 LIKE '##%' OR "
                                 "Description LIKE '##%') ORDER BY Description")
                      .arg(master.idColumn, master.table, where)};
    steps.reread = [record, master](const QString &code) {
        return record + QStringLiteral("%1 = %2").arg(master.idColumn, platform::SqlLiteral(code));
    };
    steps.picker = trackedPicker();
    const auto row = lookups::RunLookup(steps);
    if (!row) return false;
    ExamFound &found = exams_[static_cast<size_t>(slot)];
    found.ResultCode = row->Text(QStringLiteral("ResultCode"));
    found.Name = row->Text(QStringLiteral("Name"));
    found.Classification = row->Text(QStringLiteral("Classification"));
    for (int i = 0; i < 15; ++i)
        found.Rate[static_cast<size_t>(i)] = common::ValueToDouble(row->Value(QStringLiteral("Rate") + QChar('A' + i)));
    return true;
}

} // namespace Sollen
