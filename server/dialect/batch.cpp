// A batch: statements, control flow and procedure calls.
#include "server/dialect/dialect.h"
#include "server/dialect/rewriter.h"

namespace server::dialect {

namespace {

using Kind = Statement::Kind;

// Turns a token list into a Batch in one forward pass: i_ marks the next unread token, and each
// parsing method starts there and leaves it just past what it read. all() loops over statement(),
// which picks a method by the first word and comes back to itself for the bodies of blocks, IF and
// WHILE. Leaf statements find their extent with statementEnd(), then hand that span to an
// SqlWriter whose RewriteContext gathers the parameters and databases used. Control flow and
// procedure calls become structured Statements, while conditions and values become SELECT texts to
// be evaluated.
class Parser {
public:
    Parser(const Tokens &tokens, const Catalogue *catalogue, Target target, Author author)
        : t_(tokens), catalogue_(catalogue), target_(target), author_(author)
    {
    }

    Batch all()
    {
        Batch out;
        while (i_ < t_.size()) {
            if (t_[i_].type == TokenType::Semicolon) {
                ++i_;
                continue;
            }
            // Blocks and IFs consume their own END and ELSE, so one met at this level belongs to
            // nothing that is open.
            if (t_[i_].is("END") || t_[i_].is("ELSE")) syntaxError(t_[i_].text);
            append(out, statement());
        }
        return out;
    }

private:
    // Held by reference: the token list must outlive the parser, and spans cut from it point into
    // the same storage.
    const Tokens &t_;
    const Catalogue *catalogue_;
    const Target target_;
    const Author author_;
    std::size_t i_ = 0;
    // Shared by the nested statement() calls through their Nesting guards, so it follows the depth
    // of the recursion and not the number of statements.
    int nesting_ = 0;
    // Variables declared money keep its rules wherever the batch uses them.
    QHash<QString, ValueType> variableTypes_;

    // Made afresh for each piece of SQL, so the parameters and databases it gathers are those of
    // that piece alone. It points at variableTypes_ rather than copying it, so it must not outlive
    // the parser, and it knows only the money variables declared so far in the text.
    RewriteContext context() const
    {
        RewriteContext ctx(catalogue_, target_);
        ctx.author = author_;
        ctx.variableTypes = &variableTypes_;
        return ctx;
    }

    static void append(Batch &out, std::vector<Statement> more)
    {
        for (auto &s : more)
            out.push_back(std::move(s));
    }

    // For places where a token has to follow: running off the end is a syntax error that names the
    // last token, or an empty text when there are none. Code that may legitimately reach the end
    // compares i_ with t_.size() instead.
    const Token &at(std::size_t k) const
    {
        if (k >= t_.size()) syntaxError(t_.empty() ? QString() : t_.back().text);
        return t_[k];
    }

    // Where the statement beginning at `from` ends: a semicolon, the END or
    // ELSE of an enclosing block, or a word that starts another statement.
    std::size_t statementEnd(std::size_t from) const
    {
        // The token at `from` is never tested as an end, so the result is at least from + 1 and a
        // caller that moves there always advances. A parenthesised subquery is a single Group
        // token, so its SELECT is not seen here.
        const Token &first = t_[from];
        const bool insert = first.is("INSERT");
        const bool update = first.is("UPDATE");
        bool sourceSeen = false; // INSERT's VALUES or SELECT
        bool setSeen = false;
        // Tells the END of a CASE expression from the END of a block. In "SELECT CASE WHEN @a = 1
        // THEN 2 ELSE 3 END END" the first END brings the depth back to 0 and the second one ends
        // the statement.
        int caseDepth = 0;
        for (std::size_t k = from + 1; k < t_.size(); ++k) {
            const Token &t = t_[k];
            if (t.type == TokenType::Semicolon) return k;
            if (t.is("CASE")) {
                ++caseDepth;
                continue;
            }
            if (t.is("END")) {
                if (caseDepth == 0) return k;
                --caseDepth;
                continue;
            }
            // Inside a CASE its ELSE must not be taken for the ELSE of an enclosing IF.
            if (caseDepth > 0) continue;
            if (t.is("ELSE")) return k;
            if (t.is("VALUES")) sourceSeen = true;
            if (!isStatementKeyword(t)) continue;
            const Token &prev = t_[k - 1];
            if (t.is("SELECT")) {
                // A SELECT after a set operator carries on the same query. ALL is there for UNION
                // ALL, where it is the word just before SELECT.
                if (prev.is("UNION") || prev.is("ALL") || prev.is("EXCEPT") || prev.is("INTERSECT")) continue;
                // In "INSERT INTO t SELECT 1 SELECT 2" the first SELECT is the source of the rows
                // and the second begins a new statement. After VALUES the source is already known,
                // so even the first SELECT ends the INSERT.
                if (insert && !sourceSeen) {
                    sourceSeen = true;
                    continue;
                }
            }
            // The first SET belongs to the UPDATE; a second one, as in "UPDATE t SET a = 1 SET @x
            // = 2", starts the next statement.
            if (t.is("SET") && update && !setSeen) {
                setSeen = true;
                continue;
            }
            return k;
        }
        return t_.size();
    }

    TokenSpan span(std::size_t b, std::size_t e) const { return TokenSpan(t_).subspan(b, e - b); }

    // Gives a list because one source statement can become several (a DECLARE with initial values)
    // or none (a SET of a session option). Callers must therefore accept an empty result, even as
    // the body of an IF.
    std::vector<Statement> statement()
    {
        // BEGIN ... END, IF and WHILE nest by reading their bodies here.
        const Nesting level(nesting_);
        // Refers to the first word in t_ itself, so it still names that word after i_ has moved
        // on; the COMMIT or ROLLBACK choice below relies on this.
        const Token &t = at(i_);
        if (t.is("IF") || t.is("WHILE")) return {conditional()};
        if (t.is("BEGIN")) {
            // BEGIN alone opens a block, so the next word has to be looked at before anything is
            // consumed.
            if (i_ + 1 < t_.size() && (t_[i_ + 1].is("TRAN") || t_[i_ + 1].is("TRANSACTION"))) {
                i_ += 2;
                skipTransactionName();
                return {simple(Kind::BeginTransaction)};
            }
            ++i_;
            Statement block;
            block.kind = Kind::Block;
            // at() makes a missing END a syntax error rather than a read past the tokens.
            while (!at(i_).is("END")) {
                if (t_[i_].type == TokenType::Semicolon) {
                    ++i_;
                    continue;
                }
                if (t_[i_].is("ELSE")) syntaxError(t_[i_].text);
                append(block.body, statement());
            }
            ++i_;
            // Lifts the databases of the body to the block, without duplicates. Inner blocks and
            // IFs have already done the same, so one level is enough for the outermost statement
            // to list those of the whole nest.
            for (const auto &s : block.body)
                for (const auto &d : s.databases)
                    if (!block.databases.contains(d)) block.databases << d;
            return {block};
        }
        if (t.is("COMMIT") || t.is("ROLLBACK")) {
            ++i_;
            if (i_ < t_.size() && (t_[i_].is("TRAN") || t_[i_].is("TRANSACTION") || t_[i_].is("WORK"))) ++i_;
            skipTransactionName();
            return {simple(t.is("COMMIT") ? Kind::Commit : Kind::Rollback)};
        }
        if (t.is("EXEC") || t.is("EXECUTE")) {
            ++i_;
            return {call()};
        }
        if (t.is("DECLARE")) return declare();
        if (t.is("SET")) return setStatement();
        if (t.is("PRINT") || t.is("RETURN")) {
            const std::size_t end = statementEnd(i_);
            Statement s;
            s.kind = t.is("PRINT") ? Kind::Print : Kind::Return;
            // PRINT needs a value, whereas RETURN may stand alone and then leaves sql empty.
            if (s.kind == Kind::Print && end == i_ + 1) syntaxError(t.text);
            if (end > i_ + 1) {
                RewriteContext ctx = context();
                SqlWriter w(ctx);
                s.sql = QStringLiteral("SELECT ") + w.expression(span(i_ + 1, end));
                s.databases = ctx.databases;
                s.parameters = ctx.parameters;
            }
            i_ = end;
            return {s};
        }
        if (t.is("SELECT") || t.is("INSERT") || t.is("UPDATE") || t.is("DELETE") || t.is("TRUNCATE") ||
            t.is("CREATE") || t.is("DROP") || t.is("ALTER") || t.is("WITH") ||
            (t.type == TokenType::Group && !t.children.empty() && t.children[0].is("SELECT")))
            return {sqlStatement()};
        // A name that starts no known statement is a procedure called without EXEC. This test
        // comes last so that the words handled above are never taken for procedure names.
        if (t.type == TokenType::Name && !isStatementKeyword(t)) return {call()};
        syntaxError(t.text);
    }

    static Statement simple(Kind kind)
    {
        Statement s;
        s.kind = kind;
        return s;
    }

    // The name is optional and is dropped. A plain name here is read as the transaction's and not
    // as a procedure call, while statement keywords, END and ELSE are left for the caller, so
    // "COMMIT END" still closes its block.
    void skipTransactionName()
    {
        if (i_ < t_.size() && (t_[i_].type == TokenType::Variable ||
                               (t_[i_].type == TokenType::Name && !isStatementKeyword(t_[i_]) &&
                                !t_[i_].is("END") && !t_[i_].is("ELSE"))))
            ++i_;
    }

    // Nothing marks the end of a condition, so it runs up to the first statement keyword outside a
    // CASE; the body has to open with such a word. The SELECT in EXISTS (SELECT ...) does not stop
    // it, being inside a Group token.
    Statement conditional()
    {
        const bool isIf = t_[i_].is("IF");
        const std::size_t condStart = ++i_;
        int caseDepth = 0;
        while (i_ < t_.size()) {
            const Token &t = t_[i_];
            if (t.is("CASE"))
                ++caseDepth;
            else if (t.is("END") && caseDepth > 0)
                --caseDepth;
            else if (caseDepth == 0 && isStatementKeyword(t))
                break;
            ++i_;
        }
        // Refuses an empty condition and one with no body after it. condStart is at least 1, so
        // the subtraction cannot wrap, and the error names the last token read.
        if (i_ == condStart || i_ >= t_.size()) syntaxError(t_[std::min(i_, t_.size()) - 1].text);
        RewriteContext ctx = context();
        SqlWriter w(ctx);
        Statement s;
        s.kind = isIf ? Kind::If : Kind::While;
        // The condition becomes a query giving 1 or 0. One that comes out as NULL falls to the
        // ELSE and gives 0, so it counts as not met.
        s.sql = QStringLiteral("SELECT CASE WHEN ") + w.condition(span(condStart, i_)) +
                QStringLiteral(" THEN 1 ELSE 0 END");
        s.parameters = ctx.parameters;
        s.databases = ctx.databases;
        s.body = statement();
        // A semicolon may stand between the body and its ELSE, so it is passed over before looking
        // for one.
        while (i_ < t_.size() && t_[i_].type == TokenType::Semicolon)
            ++i_;
        // An inner IF looks for ELSE before the outer one does, so an ELSE joins the nearest IF. A
        // WHILE leaves it alone for the IF around it.
        if (isIf && i_ < t_.size() && t_[i_].is("ELSE")) {
            ++i_;
            s.elseBody = statement();
        }
        for (const auto *list : {&s.body, &s.elseBody})
            for (const auto &sub : *list)
                for (const auto &d : sub.databases)
                    if (!s.databases.contains(d)) s.databases << d;
        return s;
    }

    Statement call()
    {
        Statement s;
        s.kind = Kind::Call;
        // EXEC @result = proc ...
        if (i_ + 1 < t_.size() && t_[i_].type == TokenType::Variable && t_[i_ + 1].isOp("=")) i_ += 2;
        const Token &name = at(i_);
        if (name.type != TokenType::Name) syntaxError(name.text);
        const QStringList &p = name.parts;
        const auto n = p.size();
        s.procedure = p.back();
        // The database is the third part from the end: "Radiology.dbo.p" gives Radiology, and a
        // server name in front of it changes nothing. With one or two parts there is no database,
        // and RADIOLOGY is assumed below.
        const QString db = n >= 3 ? p[n - 3] : QString();
        const QString canon = canonicalDatabase(db);
        s.procedureDatabase =
            db.isEmpty() ? QStringLiteral("RADIOLOGY") : (canon.isEmpty() ? db.toUpper() : canon);
        s.name = p.join(QLatin1Char('.'));
        s.databases << s.procedureDatabase;
        const std::size_t end = statementEnd(i_);
        const TokenSpan args = span(i_ + 1, end);
        i_ = end;
        // Must come before the loop, which would take an empty list for one empty argument and
        // refuse it.
        if (args.empty()) return s;
        std::size_t start = 0;
        // Runs one step past the end so that the last argument is closed too. For "1, 2" there are
        // three tokens: k = 1 cuts out the first value and k = 3 the second. A trailing comma
        // leaves an empty span, which argument() refuses.
        for (std::size_t k = 0; k <= args.size(); ++k) {
            if (k < args.size() && args[k].type != TokenType::Comma) continue;
            s.arguments.push_back(argument(args.subspan(start, k - start)));
            start = k + 1;
        }
        return s;
    }

    // Strips the optional parts from both ends, "@p =" in front and OUTPUT behind, and then
    // requires exactly one value; expressions are refused.
    static Argument argument(TokenSpan a)
    {
        Argument arg;
        if (a.size() >= 2 && a[0].type == TokenType::Variable && a[1].isOp("=")) {
            arg.parameter = a[0].text;
            a = a.subspan(2);
        }
        if (!a.empty() && (a.back().is("OUTPUT") || a.back().is("OUT"))) {
            arg.output = true;
            a = a.subspan(0, a.size() - 1);
        }
        bool negative = false;
        if (a.size() == 2 && (a[0].isOp("-") || a[0].isOp("+")) && a[1].type == TokenType::Number) {
            negative = a[0].isOp("-");
            a = a.subspan(1);
        }
        if (a.size() != 1) syntaxError(a.empty() ? QStringLiteral(",") : a[0].text);
        const Token &v = a[0];
        switch (v.type) {
        case TokenType::String:
            arg.value = v.text;
            break;
        case TokenType::Number: {
            // The sign is joined on before converting, so -9223372036854775808 still fits 64 bits.
            // Text that is no 64-bit whole number, such as 1.5, becomes a double.
            const QString text = negative ? QLatin1Char('-') + v.text : v.text;
            bool ok = false;
            const qlonglong i = text.toLongLong(&ok);
            arg.value = ok ? QVariant(i) : QVariant(text.toDouble());
            break;
        }
        case TokenType::Variable:
            arg.variable = v.text;
            break;
        // A bare word is passed as its text, while NULL and DEFAULT both become an empty QVariant.
        case TokenType::Name:
            if (v.is("NULL") || v.is("DEFAULT"))
                arg.value = QVariant();
            else
                arg.value = v.text;
            break;
        default:
            syntaxError(v.text);
        }
        return arg;
    }

    std::vector<Statement> declare()
    {
        ++i_;
        // Measured from the DECLARE word, because statementEnd() does not test its starting token.
        // From i_ it would miss a semicolon right after DECLARE, or read past the tokens when
        // nothing follows.
        const std::size_t end = statementEnd(i_ - 1);
        std::vector<Statement> out;
        Statement decl;
        decl.kind = Kind::Declare;
        std::size_t start = i_;
        std::vector<Statement> inits;
        // k may equal end, which closes the last variable; the check on k below comes first, so
        // t_[end] is not read. The comma in decimal(10, 2) is inside a Group and splits nothing.
        for (std::size_t k = i_; k <= end; ++k) {
            if (k < end && t_[k].type != TokenType::Comma) continue;
            const TokenSpan d = span(start, k);
            if (d.empty() || d[0].type != TokenType::Variable)
                syntaxError(d.empty() ? QStringLiteral(",") : d[0].text);
            decl.variables << d[0].text;
            // Recorded before the initial value is written, so that value and everything later in
            // the batch see the type. Keys are lower case.
            if (d.size() > 1 && (d[1].is("MONEY") || d[1].is("SMALLMONEY")))
                variableTypes_.insert(d[0].text.toLower(), ValueType::Money);
            for (std::size_t e = 1; e < d.size(); ++e) {
                if (d[e].isOp("=")) {
                    RewriteContext ctx = context();
                    SqlWriter w(ctx);
                    Statement init;
                    init.kind = Kind::Assign;
                    init.sql = QStringLiteral("SELECT ") + w.expression(d.subspan(e + 1));
                    init.parameters = ctx.parameters;
                    init.databases = ctx.databases;
                    init.variables << d[0].text;
                    inits.push_back(std::move(init));
                    break;
                }
            }
            start = k + 1;
        }
        i_ = end;
        // The declaration goes ahead of its assignments: "DECLARE @a int, @b int = 2" gives a
        // Declare of both variables, then an Assign of @b.
        out.push_back(std::move(decl));
        for (auto &s : inits)
            out.push_back(std::move(s));
        return out;
    }

    // Handles "SET @x = value" and "SET @x += value"; other operators on a variable are syntax
    // errors. Anything else is skipped whole and gives an empty list.
    std::vector<Statement> setStatement()
    {
        const std::size_t end = statementEnd(i_);
        const TokenSpan s = span(i_ + 1, end);
        i_ = end;
        if (s.size() >= 3 && s[0].type == TokenType::Variable && s[1].type == TokenType::Operator) {
            RewriteContext ctx = context();
            SqlWriter w(ctx);
            Statement a;
            a.kind = Kind::Assign;
            const QString value = w.expression(s.subspan(2));
            const QString op = s[1].text;
            if (op == QLatin1String("="))
                a.sql = QStringLiteral("SELECT ") + value;
            else if (op == QLatin1String("+="))
                a.sql = QStringLiteral("SELECT %1(%2, (%3))")
                            .arg(target_ == Target::PostgreSQL ? QStringLiteral("rad.tsql_add")
                                                               : QStringLiteral("tsql_add"),
                                 w.variable(s[0].text), value);
            else
                syntaxError(op);
            // (PostgreSQL wants no parameter the text does not use.)
            if (target_ == Target::SQLite) w.variable(s[0].text);
            // Taken after the last use of the writer, since writing is what fills ctx. The
            // w.variable() call just above is made for that effect alone, its text being dropped.
            a.parameters = ctx.parameters;
            a.databases = ctx.databases;
            a.variables << s[0].text;
            return {a};
        }
        // Session options (NOCOUNT, DATEFORMAT, ANSI_NULLS...) have no effect here.
        return {};
    }

    Statement sqlStatement()
    {
        const std::size_t end = statementEnd(i_);
        // Keeps the first word, which select() and expression() receive; insert(), update() and
        // remove() get the span without it.
        const TokenSpan s = span(i_, end);
        i_ = end;
        RewriteContext ctx = context();
        SqlWriter w(ctx);
        Statement out;
        out.kind = Kind::Command;
        const Token &first = s[0];
        if (first.is("SELECT") || first.is("WITH") || first.type == TokenType::Group) {
            if (first.is("WITH")) syntaxError(first.text);
            const SqlWriter::Select sel = w.select(s);
            // A SELECT has three outcomes: one that sets variables is an Assign, one with INTO
            // creates a table, and the rest are queries.
            if (!sel.assigned.isEmpty()) {
                out.kind = Kind::Assign;
                out.variables = sel.assigned;
                out.sql = sel.sql;
            } else if (!sel.intoTable.isEmpty()) {
                // The name comes already quoted, hence the quote before the #. INTO #t gives
                // CREATE TEMPORARY TABLE "#t" AS ... on PostgreSQL and a plain CREATE TABLE on
                // SQLite.
                const bool temporary =
                    target_ == Target::PostgreSQL && sel.intoTable.startsWith(QLatin1String("\"#"));
                out.sql =
                    QStringLiteral("CREATE %1TABLE %2 AS %3")
                        .arg(temporary ? QStringLiteral("TEMPORARY ") : QString(), sel.intoTable, sel.sql);
            } else {
                out.kind = Kind::Query;
                out.sql = sel.sql;
            }
        } else if (first.is("INSERT")) {
            out.sql = w.insert(s.subspan(1));
        } else if (first.is("UPDATE")) {
            out.sql = w.update(s.subspan(1));
        } else if (first.is("DELETE")) {
            out.sql = w.remove(s.subspan(1));
        } else if (first.is("TRUNCATE")) {
            if (s.size() != 3 || !s[1].is("TABLE") || s[2].type != TokenType::Name) syntaxError(first.text);
            // SQLite has no TRUNCATE statement, so the table is emptied by a DELETE without a
            // condition, on both targets.
            out.sql = QStringLiteral("DELETE FROM ") + w.name(s[2]);
        } else if (s.size() >= 4 && first.is("CREATE") && s[1].is("TABLE") && s[2].type == TokenType::Name &&
                   s[3].type == TokenType::Group) {
            // The table's name, not a call: the column list follows it.
            out.sql = target_ == Target::PostgreSQL ? w.createTable(s[2], s[3])
                                                    : QStringLiteral("CREATE TABLE ") + w.name(s[2]) +
                                                          QLatin1Char(' ') + w.expression(s.subspan(3));
        } else {
            out.sql = w.expression(s);
        }
        out.databases = ctx.databases;
        out.parameters = ctx.parameters;
        return out;
    }
};

} // namespace

// Does the whole work on every call; translate() puts the cache in front of it and may pass a null
// catalogue. The tokens stay in a local variable because the parser only refers to them, and hints
// are stripped before the parser is built, as it keeps positions into the list.
Batch translateUncached(const QString &tsql, const Catalogue *catalogue, Target target, Author author)
{
    Tokens tokens = tokenize(tsql);
    stripTableHints(tokens);
    return Parser(tokens, catalogue, target, author).all();
}

} // namespace server::dialect
