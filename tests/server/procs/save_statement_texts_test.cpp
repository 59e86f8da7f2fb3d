// The rows a save writes reach the server as statements whose text does not
// change with their values, so that the server compiles each once and every
// later save runs it again: a save of ten exams sent some seventy statements,
// each carrying its values in its text, and compiling them was about half
// of the save's processor time. The values still arrive as they were
// written: a text with an apostrophe, a NULL for an empty box, an amount to
// the ten-thousandth.

#include "procs_fixture.h"

#include "server/engine/server.h"
#include "server/procs/all.h"
#include "support/charge_calls.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

namespace {

using server::ProcedureContext;
using server::ResultSet;

// The procedures as the server registers them, to be called from a test's
// own procedure.
class Registered : public server::ProcedureRegistry {
public:
    void addProcedure(const QString &name, server::Procedure procedure) override
    {
        procedures[name.toUpper()] = std::move(procedure);
    }
    void addFunction(const QString &, int, server::ScalarFunction) override {}
    void addFunction(const QString &, const QStringList &, server::ScalarFunction) override {}
    void addTableFunction(const QString &, const QStringList &, const QStringList &,
                          server::TableFunction) override
    {
    }
    std::map<QString, server::Procedure> procedures;
};

// The caller's context, passed through whole, with the text of every
// statement the procedure runs noted.
class Noting : public ProcedureContext {
public:
    Noting(ProcedureContext &inner, QStringList &texts) : inner_(inner), texts_(texts) {}
    std::vector<ResultSet> query(const QString &tsql, long *rowsAffected) override
    {
        texts_ << tsql;
        return inner_.query(tsql, rowsAffected);
    }
    std::vector<ResultSet> query(const QString &tsql, const QHash<QString, QVariant> &values,
                                 long *rowsAffected) override
    {
        texts_ << tsql;
        return inner_.query(tsql, values, rowsAffected);
    }
    void executeWithNext(const QString &tsql) override
    {
        texts_ << tsql;
        inner_.executeWithNext(tsql);
    }
    ResultSet lookUp(const QString &tsql, const QHash<QString, QVariant> &values) override
    {
        texts_ << tsql;
        return inner_.lookUp(tsql, values);
    }
    bool keepsLookUps() const override { return inner_.keepsLookUps(); }
    bool plansFromStatistics() const override { return inner_.plansFromStatistics(); }
    bool readsListsInIndexOrder() const override { return inner_.readsListsInIndexOrder(); }
    void returnResult(ResultSet result) override { inner_.returnResult(std::move(result)); }
    void addRowsAffected(long count) override { inner_.addRowsAffected(count); }
    QDateTime now() const override { return inner_.now(); }
    void setOutput(int position, const QVariant &value) override { inner_.setOutput(position, value); }
    qlonglong nextNumber(const QString &counter, qlonglong first) override
    {
        return inner_.nextNumber(counter, first);
    }
    qlonglong nextNumbers(const QString &counter, qlonglong count, qlonglong first) override
    {
        return inner_.nextNumbers(counter, count, first);
    }
    std::optional<QVariant> advanceCounter(const QString &table, const QString &column,
                                           const QString &where) override
    {
        return inner_.advanceCounter(table, column, where);
    }
    server::LateNumbers *lateNumbers(bool start) override { return inner_.lateNumbers(start); }
    void aliasKey(const server::KeyAlias &alias) override { inner_.aliasKey(alias); }
    void takeTurns(const QStringList &names) override { inner_.takeTurns(names); }

private:
    ProcedureContext &inner_;
    QStringList &texts_;
};

class SaveStatementTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        server::dialect::setClock([] { return QDateTime(QDate(2026, 12, 1), QTime(14, 5, 9)); });
        server_ = server::Server::open(dir_.path() + QStringLiteral("/data"), procstest::procsOptions(true));
        Registered registered;
        server::registerChargeProcedures(registered);
        const server::Procedure inCharge =
            registered.procedures.at(QStringLiteral("RADIOLOGY..SPRADIO_SAVEINCHARGE"));
        server_->procedures().addProcedure(QStringLiteral("RADIOLOGY..spTest_NotedInCharge"),
                                           [this, inCharge](ProcedureContext &ctx, const QVariantList &args) {
                                               Noting noting(ctx, texts_);
                                               inCharge(noting, args);
                                           });
        session_ = server_->openSession();
    }
    void TearDown() override
    {
        session_.reset();
        server_.reset();
        server::dialect::setClock({});
    }

    // The texts of the rows an in-patient's exam line wrote.
    QStringList insertsOf(const chargecalls::Exam &exam, const QString &description, const QString &reason)
    {
        texts_.clear();
        // The window's values, as chargecalls::InExam sends them, with a
        // description and a reason of the test's own.
        QString call = chargecalls::InExam(exam);
        call.replace(QStringLiteral("spRadio_SaveInCharge"), QStringLiteral("spTest_NotedInCharge"));
        call.replace(QStringLiteral("'fall'"), platform::SqlLiteral(reason));
        const QString code = platform::SqlLiteral(exam.code) + QLatin1Char(',');
        call.replace(call.indexOf(code), code.size() + 2, code + platform::SqlLiteral(description));
        session_->execute(call);
        return texts_.filter(
            QRegularExpression(QStringLiteral("^\\s*INSERT"), QRegularExpression::CaseInsensitiveOption));
    }
    QString rows(const QString &tsql)
    {
        const auto sets = session_->execute(tsql);
        QStringList out;
        for (const auto &row : sets.at(0).rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << (platform::valueIsNull(v) ? QStringLiteral("NULL") : platform::valueText(v));
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }

    QTemporaryDir dir_;
    std::shared_ptr<server::Server> server_;
    std::unique_ptr<server::Session> session_;
    QStringList texts_;
};

TEST_F(SaveStatementTexts, TwoExamLinesOfOtherValuesWriteTheirRowsInTheSameTexts)
{
    const QStringList first =
        insertsOf({"100049", "H000577", "409", "C8801X", "XR002", "520.00", "D001"}, "", "fall");
    const QStringList second = insertsOf({"100049", "H000577", "", "C8802X", "XR001", "1234.5678", ""},
                                         "O'Neil's view", "fell; patient's knee");
    ASSERT_EQ(first.size(), 3) << first.join(QLatin1Char('\n')).toStdString(); // request, details, bill
    EXPECT_EQ(second, first);
}

TEST_F(SaveStatementTexts, TheValuesAreStoredAsGiven)
{
    insertsOf({"100049", "H000577", "", "C8802X", "XR001", "1234.5678", ""}, "O'Neil's view",
              "fell; patient's knee");
    // An apostrophe kept, an empty room and reader NULL, the amount to the
    // ten-thousandth in the request and in the bill.
    EXPECT_EQ(rows(QStringLiteral("SELECT Description, ImagingReason, RoomID, Amount, Quantity FROM "
                                  "RADIOLOGY..tbXRRequest WHERE RefNum = 'C8802X'")),
              QStringLiteral("O'Neil's view|fell; patient's knee|NULL|1234.5678|1"));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT r.ReaderID, r.PerPushAmount FROM RADIOLOGY..tbRadioRequestDetails r "
                            "JOIN RADIOLOGY..tbXRRequest q ON q.RequestNum = r.RequestNum "
                            "WHERE q.RefNum = 'C8802X'")),
        QStringLiteral("NULL|NULL"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Description, Amount, CONVERT(varchar(10), TransDate, 101) FROM "
                                  "BILLING..tbBillDailyBill WHERE RefNum = 'C8802X'")),
              QStringLiteral("O'Neil's view|1234.5678|12/01/2026"));
}

} // namespace
