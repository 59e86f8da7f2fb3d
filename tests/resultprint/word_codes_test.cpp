// The word codes and distances the dictionary and its suggestions rest on.

#include "resultprint/word_codes.h"

#include <gtest/gtest.h>

using resultprint::modSpellCheck::GetEditDistance;
using resultprint::modSpellCheck::GetSoundex;

TEST(WordCodes, CodesAsTheStoredDictionaryHasThem)
{
    struct Case {
        const char *word;
        const char *code;
    } cases[] = {
        {"Robert", "R183"},  {"Rupert", "R183"}, {"brain", "B85 "},
        {"Tymczak", "T52 "}, // once C used group 2, Z and K add nothing
        {"Pfister", "P123"}, // the F is coded after the P; cut after three digits
        {"Bob", "B1  "},     {"Lee", "L   "},    {"A", "A   "},
        {"kidney", "K35 "},  {"KIDNEY", "K35 "}, {"x-ray", "X8  "},
        {"3rd", "383 "},     {"OBrien", "O185"}, {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetSoundex(QString::fromUtf8(c.word)), QString::fromUtf8(c.code)) << c.word;
}

TEST(WordCodes, DistancesCountEveryEdit)
{
    struct Case {
        const char *a;
        const char *b;
        int distance;
    } cases[] = {
        {"", "AB", 2},       {"ABC", "", 3},           {"KIDNEY", "KIDNY", 1},
        {"Cat", "cat", 1},   {"kitten", "sitting", 3}, {"same", "same", 0},
        {"flaw", "lawn", 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetEditDistance(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.distance)
            << c.a << " " << c.b;
}
