// The case-blind collation every index on a text column is built with: its
// order and equality are the department server's (ICU's collator at the
// strength that ignores case, rad.radci), trailing blanks aside; and a file
// whose indexes were built in the order before is read in that order until
// its upgrade builds them again, or an index built then is read wrongly (a
// name not found, a list out of order) and the file's check calls it
// damaged.
#include "server/dialect/dialect.h"
#include "server/dialect/sqlhelpers.h"

#include <gtest/gtest.h>

#include <QString>

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>

#include <string>
#include <string_view>
#include <vector>

namespace {

int sign(int r)
{
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// The order files were written in before the department server's (before
// RADIOLOGY's step 830), as written out plainly, a byte at a time: trailing blanks
// dropped; ASCII letters folded to lower case and every other ASCII byte
// compared as it is; from the first byte beyond ASCII in either text, the
// rest of both compared by their letters with accents and case taken off
// (decomposed, case-folded, combining marks dropped), then, where those are
// the same, with the accents; the shorter text first when one is the
// start of the other.
int orderBefore(std::string_view a, std::string_view b)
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

// The department server's order: its collation's locale given to ICU's
// collator, trailing blanks dropped as the program drops them there.
int reference(std::string_view a, std::string_view b)
{
    while (!a.empty() && a.back() == ' ')
        a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ')
        b.remove_suffix(1);
    static UCollator *const collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        return ucol_open("und-u-ks-level2", &status);
    }();
    UErrorCode status = U_ZERO_ERROR;
    return ucol_strcollUTF8(collator, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &status);
}

int collationBefore(void *, int na, const void *pa, int nb, const void *pb)
{
    return orderBefore({static_cast<const char *>(pa), std::size_t(na)},
                       {static_cast<const char *>(pb), std::size_t(nb)});
}

int collated(std::string_view a, std::string_view b)
{
    return sign(server::dialect::detail::compareText(a, b));
}

using namespace std::string_literals;

// Texts whose first difference falls before, at and after the ends of the
// eight-byte blocks, in every kind of byte the department stores: letters of
// either case, the ASCII signs between the two cases, punctuation against
// digits, the backtick and the apostrophe, blanks and tabs, digits, controls
// the collator ignores, accented letters (whole, decomposed, and cut in two
// where a text is cut every third byte), NULs, the long s, a full-width
// letter, Georgian, Chinese, a letter beyond the Basic Multilingual Plane
// and a zero-width space.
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
    const std::string marks[] = {"",  "A",   "a",         "Z",  "z", "_",  "[",  "`",    "'", "@",
                                 " ", "0",   "9",         ":",  "-", "~",  "\t", "\x01", "É", "é",
                                 "ñ", "\0"s, "e\xCC\x81", "  ", "ſ", "Ｂ", "ა",  "中",   "𐐀", "\xE2\x80\x8B"};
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
        // The backtick the program stores for an apostrophe sorts as itself,
        // after it.
        {"O`BRIEN", "O'BRIEN", 1},
        {"O`BRIEN", "o`brien", 0},
        // Punctuation and signs before the digits, the digits before the
        // letters, a letter of either case alike, here after a whole block.
        {"ABCDEFGHZ", "abcdefgh_", 1},
        {"abcdefgh[", "ABCDEFGHA", -1},
        {"ABCDEFGH@", "abcdefgh`", -1},
        {"a9", "a:", 1},
        {"a-", "a1", -1},
        {"a_", "a-", -1},
        {"a~", "a1", -1},
        {"H0001", "h0001  ", 0},
        {"ABCDEFGHIJKLMNOPQ", "abcdefghijklmnopr", -1},
        {"ABCDEFGHIJKLMNOP", "abcdefghijklmnop  ", 0},
        // Accents: with their base letter, after it, and not equal to it.
        {"PEÑA", "peña", 0},
        {"PEÑA", "Pena", 1},
        {"PEÑA", "Penz", -1},
        {"ABCDEFGHÉ", "abcdefghe", 1},
        {"ABCDEFGHÉ", "abcdefghf", -1},
        {"ABCDEFGHÉ", "abcdefghé", 0},
        {"ÉA", "éb", -1},
        {"ABCDEFGÉxyz", "abcdefgéXYZ", 0},
        // Full-width letters are their letters; the long s an s with a mark,
        // ß two s with one; Georgian after the Latin letters, capitals
        // (Mtavruli) their letters; Chinese after them.
        {"ＳＡＮＴＯＳ", "santos", 0},
        {"aＢ", "AB", 0},
        {"ſantos", "SANTOS", 1},
        {"ſantos", "sao", -1},
        {"STRAßE", "strasse", 1},
        {"STRAßE", "strast", -1},
        {"ΟΔΟΣ", "οδος", 0},
        {"aა", "aＢ", 1},
        {"ᲒᲔᲝ", "გეო", 0},
        {"中", "ა", 1},
        {"İ", "i", 1},
        {"ı", "i", 1},
        // A NUL is ignored, as the department server ignores a control (it
        // stores no NUL).
        {"AB\0C"s, "ab\0c"s, 0},
        {"AB\0C"s, "AB", 1},
        {"ABCDEFGH\0"s, "abcdefgh", 0},
        {"ABCDEFG\0I"s, "abcdefg\0h"s, 1},
        {"A\x01"
         "B",
         "ab", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a + " | " + c.b);
        EXPECT_EQ(collated(c.a, c.b), c.expected);
        EXPECT_EQ(collated(c.b, c.a), -c.expected);
        EXPECT_EQ(sign(reference(c.a, c.b)), c.expected);
    }

    const std::vector<std::string> all = texts();
    int differing = 0;
    for (const std::string &a : all)
        for (const std::string &b : all)
            if (collated(a, b) != sign(reference(a, b)) && ++differing <= 10)
                ADD_FAILURE() << "'" << a << "' against '" << b << "': " << collated(a, b) << ", ICU's "
                              << reference(a, b);
    EXPECT_EQ(differing, 0) << "of " << all.size() * all.size() << " pairs";
}

// Texts of ASCII of up to two characters, controls and all, sorted by the
// collation come in ICU's order, each next one equal or greater there: the
// comparison of ASCII without the collator gives ICU's answer.
TEST(CaseBlindCollation, EveryShortAsciiTextSortsAsTheCollatorSortsIt)
{
    std::vector<std::string> all{""};
    for (int a = 1; a < 128; ++a) {
        all.push_back(std::string(1, char(a)));
        for (int b = 1; b < 128; ++b)
            all.push_back(std::string{char(a), char(b)});
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const std::string &a, const std::string &b) { return collated(a, b) < 0; });
    int differing = 0;
    for (std::size_t i = 1; i < all.size(); ++i)
        if (collated(all[i - 1], all[i]) != sign(reference(all[i - 1], all[i])) && ++differing <= 10)
            ADD_FAILURE() << "'" << all[i - 1] << "' against '" << all[i]
                          << "': " << collated(all[i - 1], all[i]) << ", ICU's "
                          << reference(all[i - 1], all[i]);
    EXPECT_EQ(differing, 0);
}

// An index written in the order before, in a file whose RADIOLOGY schema
// predates the step that builds it again, is read back in that order by a
// connection set up in the order of that version (the start's checks, the
// upgrade's steps before that one): every text is found as many times as it is there, the
// index reads back in order, and SQLite's own check of the file finds it
// sound. Once the order is the department server's and the indexes built
// again (the step), the same holds in the new order.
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
    ASSERT_EQ(sqlite3_create_collation(db, "RADCI", SQLITE_UTF8, nullptr, collationBefore), SQLITE_OK);
    exec("CREATE TABLE rad_schema (name TEXT PRIMARY KEY COLLATE NOCASE, version INTEGER NOT NULL)");
    exec("INSERT INTO rad_schema VALUES ('RADIOLOGY', 818), ('BILLING', 900)");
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

    const auto readsBackIn = [&](int (*order)(std::string_view, std::string_view)) {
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
            if (read++ > 0 && order(previous, name) > 0) ++outOfOrder;
            previous = name;
        }
        sqlite3_finalize(ordered);
        EXPECT_EQ(read, int(all.size()));
        EXPECT_EQ(outOfOrder, 0);

        sqlite3_stmt *find = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM tbNames INDEXED BY ixNames WHERE Name = ?1",
                                     -1, &find, nullptr),
                  SQLITE_OK);
        int misfound = 0;
        for (std::size_t i = 0; i < all.size(); i += 5) {
            const std::string &t = all[i];
            int expected = 0;
            for (const std::string &u : all)
                expected += order(t, u) == 0 ? 1 : 0;
            sqlite3_bind_text(find, 1, t.data(), int(t.size()), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(find), SQLITE_ROW);
            if (sqlite3_column_int(find, 0) != expected && ++misfound <= 10)
                ADD_FAILURE() << "'" << t << "' found " << sqlite3_column_int(find, 0) << " times, there "
                              << expected;
            sqlite3_reset(find);
        }
        sqlite3_finalize(find);
        EXPECT_EQ(misfound, 0);
    };

    // As the start's checks and the upgrade's steps before the one that
    // builds the indexes again set a connection up on such a file.
    server::dialect::registerSqlFunctions(db);
    server::dialect::useTextOrderOf(db, 818);
    {
        SCOPED_TRACE("in the order before, the file not yet upgraded");
        readsBackIn(orderBefore);
    }
    server::dialect::useTextOrderOf(db, server::dialect::IcuTextOrderStep);
    exec("REINDEX RADCI");
    exec("UPDATE rad_schema SET version = 830 WHERE name = 'RADIOLOGY'");
    {
        SCOPED_TRACE("in the department server's order, built again");
        readsBackIn(reference);
    }
    // Any other connection the program opens takes the new order.
    server::dialect::registerSqlFunctions(db);
    {
        SCOPED_TRACE("opened again after the upgrade");
        readsBackIn(reference);
    }
    sqlite3_close(db);
}

} // namespace
