// A film folder number typed at one workstation and one "*New" drew stored
// at another, at the same moment on the department server, through the
// file-number frame's own save (its Save button) and the statements the
// other workstation's frame sends. A typed number is stored, then the
// section's counter moved on; a drawn one moves the counter, then is
// stored: each takes the section's folder-number turn before the counter's
// row, so the second waits for the first, whichever it is, and is told what
// the first left it (a drawn number taken meanwhile, or its typed number
// stored), never that another workstation was saving at the same moment.
// (The drawn save used to take the counter's row first, the typed one the
// turn first: they waited for each other in a circle, and the server ended
// one of them.)
#include "support/two_workstations.h"

#include "common/file_numbers.h"
#include "common/state.h"
#include "common/statements.h"

#include "support/at_once.h"
#include "support/request_rows.h"

#include <gtest/gtest.h>

namespace {

class HoldsAtOnce : public TwoWorkstationsSuite {
protected:
    HoldsAtOnce() : TwoWorkstationsSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        TwoWorkstationsSuite::SetUp();
        common::Prog.CurrentEmployeeCode = QStringLiteral("2001");
    }

    QString stored(const QString &sql) { return rows::allRows(*department, sql); }

    // The other workstation's frame storing RF77 typed for H000229: the
    // number, then the counter moved on. What it was told.
    QString otherStoresTyped()
    {
        return pgtest::toldOf([&] {
            platform::Transaction save(*other);
            other->Execute(common::statements::FileNumUpdate("XR", "RF77", "H000229", "Roe", "Ana", ""));
            other->Execute(common::statements::AdvanceFileNoCounter("XR"));
            save.Commit();
        });
    }
    // The other workstation's frame storing RF2, which its "*New" drew, for
    // H000229: the counter moved on to it while it is the next, then the
    // number. What it was told.
    QString otherStoresDrawn()
    {
        QString told = QStringLiteral("saved");
        const QString failed = pgtest::toldOf([&] {
            platform::Transaction save(*other);
            platform::Recordset taken =
                other->Execute(common::statements::AdvanceFileNoCounterIfNext("XR", "RF2"));
            if (taken.Text(QStringLiteral("Advanced")) != QLatin1String("1")) {
                told = QStringLiteral("taken meanwhile");
                return;
            }
            other->Execute(common::statements::FileNumUpdate("XR", "RF2", "H000229", "Roe", "Ana", ""));
            save.Commit();
        });
        return failed == QLatin1String("saved") ? told : failed;
    }

    pgtest::AtOnceOutcome meet(const QString &afterStatementWith, const pgtest::Step &here,
                               const pgtest::Step &there)
    {
        return RunAtOnce({QString(), afterStatementWith}, here, there);
    }
};

const QString Numbers = QStringLiteral(
    "SELECT HospNum, FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = 'XR' AND HospNum IN "
    "('H009504', 'H000229') ORDER BY HospNum");
const QString Counter =
    QStringLiteral("SELECT FileNumber FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'");

TEST_F(HoldsAtOnce, ATypedAndADrawnFolderNumberStoredAtOnceWaitForEachOtherInOneOrder)
{
    ASSERT_EQ(stored(Counter), "1");
    const QString before = stored(Numbers);
    // The typed number stored here, its counter not yet moved, when the
    // drawn one's save begins there: it waits, then finds RF2 no longer the
    // next (the typed save moved the counter on).
    {
        const pgtest::AtOnceOutcome outcome = meet(
            QStringLiteral("spRadio_FileNumUpdate"),
            [&] {
                return pgtest::toldOf([&] {
                    common::StoreFileNumber("XR", "RF90", {"H009504", "Miranda", "Joy", ""});
                });
            },
            [&] { return otherStoresDrawn(); });
        ASSERT_TRUE(outcome.met);
        EXPECT_EQ(outcome.first, "saved");
        EXPECT_EQ(outcome.second, "taken meanwhile");
        EXPECT_EQ(stored(Counter), "2");
        EXPECT_TRUE(stored(Numbers).contains("H009504|RF90")) << stored(Numbers).toStdString();
        EXPECT_FALSE(stored(Numbers).contains("H000229|RF2")) << stored(Numbers).toStdString();
    }
    // The drawn number here (RF3 now), its counter moved, not yet stored,
    // when the typed one's save begins there: it waits, then stores RF77 and
    // moves the counter on.
    {
        const pgtest::AtOnceOutcome outcome = meet(
            QStringLiteral("Sp_RadioFileNoSetup 'XR'"),
            [&] {
                return pgtest::toldOf([&] {
                    if (common::StoreDrawnFileNumber("XR", "RF3", {"H009504", "Miranda", "Joy", ""}) !=
                        common::DrawnNumber::Stored)
                        throw platform::DbError(50000, QStringLiteral("taken meanwhile"));
                });
            },
            [&] { return otherStoresTyped(); });
        ASSERT_TRUE(outcome.met);
        EXPECT_EQ(outcome.first, "saved");
        EXPECT_EQ(outcome.second, "saved");
        EXPECT_EQ(stored(Counter), "4");
        EXPECT_EQ(stored(Numbers), "H000229|RF77;H009504|RF3") << "before: " << before.toStdString();
    }
}

} // namespace
