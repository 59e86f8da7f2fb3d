// A document's lines print in the order their report names, the same on
// either server whatever plan it takes: the contrast push form of an
// in-patient's slip lists the slip's exams in the slip's own line order
// (the order they were saved and numbered in), not in the order the
// request view's sections come in.
//
// Slip IP0ORD1 of Ramon Dela Cruz, saved CT first, then X-ray, then CT:
//
//   8990101  CT001  CT Brain Plain   2 pushes  Dr. Ana Lim
//   8990102  XR001  Chest PA         1 push    Dr. Ana Lim
//   8990103  CT002  CT Chest         3 pushes  Dr. Ana Lim
#include "support/demo_on_server.h"
#include "support/report_text.h"

#include "platform/report/report.h"

#include <QRegularExpression>

namespace {

class ReportLineOrder : public ::testing::TestWithParam<Server> {
protected:
    void SetUp() override
    {
        db = place.open(GetParam());
        const struct {
            const char *table, *section, *request, *code, *exam, *pushes;
        } lines[] = {
            {"tbCTRequest", "CT", "8990101", "CT001", "CT Brain Plain", "2"},
            {"tbXRRequest", "XR", "8990102", "XR001", "Chest PA", "1"},
            {"tbCTRequest", "CT", "8990103", "CT002", "CT Chest", "3"},
        };
        for (const auto &l : lines) {
            db->Execute(
                QStringLiteral("INSERT INTO RADIOLOGY..%1 (RequestNum, RevenueID, RefNum, HospNum, IdNum, "
                               "Code, Description, TransDate, LastName, FirstName, MiddleName, Sex, "
                               "Quantity, Amount, UserID, swfin, issupply) VALUES ('%2', '%3', "
                               "'IP0ORD1', 'H0ORD1', '0ORD01', '%4', '%5', '2031-05-06 09:00:00', "
                               "'DELA CRUZ', 'RAMON', 'SANTOS', 'M', 1, 500, '2001', 'X', '0')")
                    .arg(QLatin1String(l.table), QLatin1String(l.request), QLatin1String(l.section),
                         QLatin1String(l.code), QLatin1String(l.exam)));
            db->Execute(
                QStringLiteral("INSERT INTO RADIOLOGY..tbRadioRequestDetails (RequestNum, RevenueID, "
                               "Push, PushDoctor, PerPushAmount) VALUES ('%1', '%2', '%3', "
                               "'Dr. Ana Lim', 150)")
                    .arg(QLatin1String(l.request), QLatin1String(l.section), QLatin1String(l.pushes)));
        }
    }

    DemoOnServer place;
    std::shared_ptr<platform::Connection> db;
};

TEST_P(ReportLineOrder, TheContrastPushFormListsTheSlipsExamsInItsLineOrder)
{
    platform::ReportEngine engine(db.get());
    auto report = engine.OpenReport(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/PushContrast.rpt"));
    const QStringList values{"IP0ORD1", "CT", "Quillmere Medical Center", "12 River Road", "", "Clerk"};
    for (int p = 0; p < values.size(); ++p)
        report->ParameterFields(p + 1).SetCurrentValue(values[p]);
    const QString text =
        reporttext::ReportText(*report).replace(QRegularExpression(QStringLiteral("[ \\t]+")), " ");
    const QStringList expected{"CT001 CT Brain Plain 2 Dr. Ana Lim 150.00",
                               "XR001 Chest PA 1 Dr. Ana Lim 150.00", "CT002 CT Chest 3 Dr. Ana Lim 150.00"};
    QStringList printed;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("Dr. Ana Lim"))) printed << line.trimmed();
    EXPECT_EQ(printed, expected) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servers, ReportLineOrder, EitherServer(), ServerName);

} // namespace
