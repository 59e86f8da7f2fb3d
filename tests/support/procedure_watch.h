#pragma once
// Acting between the statements one procedure call sends, where a
// workstation's own statement hook (which sees only the call) cannot reach:
// the second workstation of an "at the same moment" test runs its whole save
// just after the first one's procedure has read what it builds on and
// before it writes.
//
//   pgtest::ProcedureWatch watch(*db->departmentServer(), "BILLING..sp_PARS_SaveCompanyPayment",
//                                "FundBalance", [&] { second = saveThere(); });
//   db->Execute(call); // `second` runs inside it, after the balance is read
//   EXPECT_TRUE(watch.ran());

#include "server/procedure.h"

#include <QString>

#include <functional>
#include <memory>

namespace server::pg {
class DepartmentServer;
}

namespace pgtest {

class ProcedureWatch {
public:
    // Where `meanwhile` runs: before the first statement after one whose
    // text contains the words (the call has read what it builds on), or
    // just before the first statement that begins with them (the write).
    // The turns a call takes (ProcedureContext::takeTurns) count as a
    // statement "-- turns: <their names>" to meet after, not as one to
    // meet before.
    enum class At { AfterStatementWith, BeforeStatementBeginningWith };
    // Runs `meanwhile` once, inside the next call of `procedure` on
    // `server`, at the statement `at` and `words` name (case-insensitive).
    // Calls made by `meanwhile` itself run the procedure as it is.
    ProcedureWatch(server::pg::DepartmentServer &server, const QString &procedure, const QString &words,
                   std::function<void()> meanwhile, At at = At::AfterStatementWith);
    // The procedure is registered again as it was.
    ~ProcedureWatch();
    ProcedureWatch(const ProcedureWatch &) = delete;
    ProcedureWatch &operator=(const ProcedureWatch &) = delete;

    bool ran() const;

private:
    struct State;
    server::pg::DepartmentServer &server_;
    QString procedure_;
    std::shared_ptr<const server::Procedure> original_;
    std::shared_ptr<State> state_;
};

} // namespace pgtest
