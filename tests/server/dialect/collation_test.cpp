// The case-blind collation every index on a text column is built with: its
// order and equality must stay what they were when the department's file
// was written, or an index built then is read wrongly now (a name not
// found, a list out of order).
#include "server/dialect/dialect.h"
#include "server/dialect/sqlhelpers.h"

#include <gtest/gtest.h>

#include <QString>

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

int sign(int r)
{
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// The collation as written out plainly, a byte at a time: trailing blanks
// dropped; ASCII letters folded to lower case and every other ASCII byte
// compared as it is; from the first byte beyond ASCII in either text, the
// rest of both compared by their letters with accents and case taken off
// (decomposed, case-folded, combining marks dropped), then, where those are
// the same, with the accents; the shorter text first when one is the
// start of the other.
int reference(std::string_view a, std::string_view b)
{
    while (!a.empty() && a.back() == ' ')
        a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ')
        b.remove_suffix(1);
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80) {
            const auto folded = [](std::string_view t) {
                return QString::fromUtf8(t.data(), qsizetype(t.size()))
                    .normalized(QString::NormalizationForm_D)
                    .toCaseFolded();
            };
            const auto letters = [](const QString &t) {
                QString out;
                for (const QChar c : t)
                    if (c.category() != QChar::Mark_NonSpacing) out += c;
                return out;
            };
            const QString fa = folded(a.substr(i)), fb = folded(b.substr(i));
            const int primary = letters(fa).compare(letters(fb));
            return primary != 0 ? sign(primary) : sign(fa.compare(fb));
        }
        const int la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
        const int lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
        if (la != lb) return la < lb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int referenceCollation(void *, int na, const void *pa, int nb, const void *pb)
{
    return reference({static_cast<const char *>(pa), std::size_t(na)},
                     {static_cast<const char *>(pb), std::size_t(nb)});
}

int collated(std::string_view a, std::string_view b)
{
    return sign(server::dialect::detail::compareText(a, b));
}

using namespace std::string_literals;

// Texts whose first difference falls before, at and after the ends of the
// eight-byte blocks, in every kind of byte the department stores: letters of
// either case, the ASCII signs between the two cases, the backtick and the
// apostrophe, blanks, digits, accented letters (whole, decomposed, and cut
// in two where a text is cut every third byte) and NULs.
std::vector<std::string> texts()
{
    const std::string words[] = {"SANTOS",
                                 "santos",
                                 "Santos de la Cruz",
                                 "SANTOS DE LA CRUZ",
                                 "O`BRIEN",
                                 "O'BRIEN",
                                 "PEÑA",
                                 "peña",
                                 "Pena",
                                 "PENZ",
                                 "ÁLVAREZ",
                                 "alvarez",
                                 "0000123456",
                                 "00001234567 ",
                                 "DELA PAZ-REYES",
                                 "Ab\0cD"s,
                                 ""};
    const std::string marks[] = {"",  "A", "a", "Z", "z", "_", "[",   "`",         "'",
                                 "@", " ", "0", "É", "é", "ñ", "\0"s, "e\xCC\x81", "  "};
    const std::size_t places[] = {0, 7, 8, 9, 16};
    std::vector<std::string> out;
    for (const std::string &w : words) {
        for (std::size_t cut = 0; cut <= w.size(); cut += 3)
            out.push_back(w.substr(0, cut));
        for (const std::size_t at : places)
            for (const std::string &m : marks)
                out.push_back(w.substr(0, std::min(at, w.size())) + m + w.substr(std::min(at, w.size())));
    }
    // The same texts longer than a block, so that whole blocks match.
    const std::size_t n = out.size();
    for (std::size_t i = 0; i < n; i += 7)
        out.push_back("ABCDEFGHIJKLMNOP" + out[i]);
    for (std::size_t i = 3; i < n; i += 7)
        out.push_back("abcdefghijklmnop" + out[i]);
    return out;
}

TEST(CaseBlindCollation, OrdersAndMatchesTextsAsWrittenOut)
{
    struct Case {
        std::string a, b;
        int expected;
    };
    const Case cases[] = {
        {"SANTOS", "santos", 0},
        {"SANTOS   ", "santos", 0},
        {"", "   ", 0},
        {"SAN", "SANTOS", -1},
        {"SANTOS ", "SANTOSA", -1},
        // The backtick the program stores for an apostrophe sorts as itself.
        {"O`BRIEN", "O'BRIEN", 1},
        {"O`BRIEN", "o`brien", 0},
        // Only letters fold: a Z is a z, after the underscore and the
        // brackets between the two cases, here after a whole block alike.
        {"ABCDEFGHZ", "abcdefgh_", 1},
        {"abcdefgh[", "ABCDEFGHA", -1},
        {"ABCDEFGH@", "abcdefgh`", -1},
        {"ABCDEFGHIJKLMNOPQ", "abcdefghijklmnopr", -1},
        {"ABCDEFGHIJKLMNOP", "abcdefghijklmnop  ", 0},
        // Accents: with their base letter, after it, and not equal to it.
        {"PEÑA", "peña", 0},
        {"PEÑA", "Pena", 1},
        {"PEÑA", "Penz", -1},
        {"ABCDEFGHÉ", "abcdefghe", 1},
        {"ABCDEFGHÉ", "abcdefghf", -1},
        {"ABCDEFGHÉ", "abcdefghé", 0},
        // A byte beyond ASCII alike in both, and what follows it.
        {"ÉA", "éb", -1},
        {"ABCDEFGÉxyz", "abcdefgéXYZ", 0},
        // Embedded NULs are bytes of the text, not its end.
        {"AB\0C"s, "ab\0c"s, 0},
        {"AB\0C"s, "AB", 1},
        {"ABCDEFGH\0"s, "abcdefgh", 1},
        {"ABCDEFG\0I"s, "abcdefg\0h"s, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a + " | " + c.b);
        EXPECT_EQ(collated(c.a, c.b), c.expected);
        EXPECT_EQ(collated(c.b, c.a), -c.expected);
        EXPECT_EQ(reference(c.a, c.b), c.expected);
    }

    const std::vector<std::string> all = texts();
    int differing = 0;
    for (const std::string &a : all)
        for (const std::string &b : all)
            if (collated(a, b) != reference(a, b) && ++differing <= 10)
                ADD_FAILURE() << "'" << a << "' against '" << b << "': " << collated(a, b) << ", written out "
                              << reference(a, b);
    EXPECT_EQ(differing, 0) << "of " << all.size() * all.size() << " pairs";
}

// An index written under the collation as it was (the written-out one,
// under the collation's name) is read back under the program's: every text
// is found as many times as it is there, the index reads back in order, and
// SQLite's own check of the file finds it sound.
TEST(CaseBlindCollation, IndexWrittenBeforeReadsBackAfter)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    const auto exec = [&](const char *sql) {
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        EXPECT_EQ(rc, SQLITE_OK) << message << " in " << sql;
    };
    ASSERT_EQ(sqlite3_create_collation(db, "RADCI", SQLITE_UTF8, nullptr, referenceCollation), SQLITE_OK);
    exec("CREATE TABLE tbNames (Id INTEGER PRIMARY KEY, Name TEXT COLLATE RADCI)");
    exec("CREATE INDEX ixNames ON tbNames (Name)");
    const std::vector<std::string> all = texts();
    sqlite3_stmt *insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO tbNames (Name) VALUES (?1)", -1, &insert, nullptr),
              SQLITE_OK);
    for (const std::string &t : all) {
        sqlite3_bind_text(insert, 1, t.data(), int(t.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);

    server::dialect::registerSqlFunctions(db);

    sqlite3_stmt *check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);

    sqlite3_stmt *ordered = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT Name FROM tbNames INDEXED BY ixNames ORDER BY Name", -1,
                                 &ordered, nullptr),
              SQLITE_OK);
    std::string previous;
    int read = 0, outOfOrder = 0;
    while (sqlite3_step(ordered) == SQLITE_ROW) {
        const std::string name(reinterpret_cast<const char *>(sqlite3_column_blob(ordered, 0)),
                               std::size_t(sqlite3_column_bytes(ordered, 0)));
        if (read++ > 0 && collated(previous, name) > 0) ++outOfOrder;
        previous = name;
    }
    sqlite3_finalize(ordered);
    EXPECT_EQ(read, int(all.size()));
    EXPECT_EQ(outOfOrder, 0);

    sqlite3_stmt *find = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM tbNames INDEXED BY ixNames WHERE Name = ?1", -1,
                                 &find, nullptr),
              SQLITE_OK);
    int misfound = 0;
    for (const std::string &t : all) {
        int expected = 0;
        for (const std::string &u : all)
            expected += reference(t, u) == 0 ? 1 : 0;
        sqlite3_bind_text(find, 1, t.data(), int(t.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(find), SQLITE_ROW);
        if (sqlite3_column_int(find, 0) != expected && ++misfound <= 10)
            ADD_FAILURE() << "'" << t << "' found " << sqlite3_column_int(find, 0) << " times, there "
                          << expected;
        sqlite3_reset(find);
    }
    sqlite3_finalize(find);
    EXPECT_EQ(misfound, 0);
    sqlite3_close(db);
}

} // namespace
