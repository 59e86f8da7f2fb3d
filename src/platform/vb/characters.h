#pragma once
// Text counted as both servers count it: by characters (Unicode code
// points, what LEN, LEFT and CONVERT(varchar(n)) count), where a QString
// counts UTF-16 units and holds a letter beyond the Basic Multilingual Plane
// (𠮷, an emoji pasted from a phone) in two of them. Every limit of a box,
// a grid cell or a column counts characters, and every cut of text to a
// width keeps whole ones: half a letter has no character of its own, and a
// server stores it as "?".
//
//   CharacterCount("a😀")         // 2 (a QString's size() is 3)
//   LeftCharacters("ab😀c", 3)    // "ab😀"
//   LeftCharacters("ab😀c", 2)    // "ab", never "ab" and half the emoji

#include <QString>

namespace platform {

// The characters of `text`; a lone surrogate (half a letter) counts one.
int CharacterCount(const QString &text);
// The first `count` characters of `text`, whole.
QString LeftCharacters(const QString &text, int count);
// Where `text` holds a surrogate without its other half (an index of a
// UTF-16 unit), -1 where it holds none.
qsizetype LoneSurrogateAt(const QString &text);
// `text` without its lone surrogates.
QString WithoutLoneSurrogates(const QString &text);

} // namespace platform
