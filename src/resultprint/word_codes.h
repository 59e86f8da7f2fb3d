#pragma once
// The spell checker's two word measures. The dictionary stores every word
// with its code (Build_File..Dictionary.Soundex), and suggestions for an
// unknown word are the words of the same code, ranked by edit distance; so
// GetSoundex is the contract of the stored column: change its rules and the
// stored dictionary finds nothing.
//
//   modSpellCheck::GetSoundex("Robert")              // "R183"
//   modSpellCheck::GetEditDistance("KIDNEY", "KIDNY") // 1

#include <QString>

namespace resultprint::modSpellCheck {

// The first character of the upper-cased word, then the digits of the letter
// groups B F P V (1), C G J K Q S X Z (2), D T (3), L (4), M N (5) and R (8)
// in the order they first appear after it, each group at most once, cut or
// blank-padded to four characters. "" for "".
QString GetSoundex(const QString &word);

// Levenshtein distance: insertions, deletions and substitutions, letters
// compared exactly (case counts).
int GetEditDistance(const QString &first, const QString &second);

} // namespace resultprint::modSpellCheck
