#pragma once
// RTF reader and writer over Qt's QTextDocument.
//
// Results, templates, logos and the composed result sections are stored as RTF
// text; the editor and the page renderer work on a QTextDocument. The reader
// turns RTF into a document, the writer turns a document back into plain,
// standard RTF (ANSI code page 1252) that the reader reads back to the same
// document and that word processors open.
//
// Read:
//   - font table (\fonttbl, \fN, \fcharsetN, \deffN) and \ansicpgN; text bytes
//     and \'hh escapes are decoded with the code page of the current font's
//     character set (default 1252); \uN with \ucN fallback skipping;
//     \~ \- \_ \tab \line \emdash \endash \bullet \lquote \rquote \ldblquote
//     \rdblquote
//   - character formatting: \plain \f \fs (half points, down to \fs1) \b \i
//     \ul \ulnone (and the other underline kinds) \strike \cf \cb \highlight
//     \super \sub \nosupersub, with the colour table (\colortbl)
//   - paragraphs: \par \pard \ql \qr \qc \qj \li \ri \fi \sb \sa \sl \slmult
//     \tx \tqr \tqc \tqdec \deftab; \page and \pagebb (the next paragraph,
//     or this one, starts a page: QTextFormat::PageBreak_AlwaysBefore)
//   - bullets and numbering: {\*\pn ...} (\pnlvlblt bullet, \pnlvlbody or
//     \pndec numbered), \lsN (a bullet); the {\pntext} and {\listtext}
//     fallback texts are dropped so the marker is not doubled
//   - tables: \trowd \trqc \trqr \trgaph \trleft \cellx \intbl \cell \row with
//     cell and row borders (\clbrdrt.. \trbrdrt.. \brdrs \brdrwN \brdrnone;
//     one width for the whole table) and merged cells (\clmgf \clmrg \clvmgf
//     \clvmrg); the columns are the union of the rows' cell borders, so rows
//     of different cell counts keep their cells in place; cell shading
//     (\clcbpat). Nested tables are flattened into their cell.
//   - pictures: {\pict} with \pngblip \jpegblip \dibitmap \wmetafile8 \emfblip,
//     sizes \picw \pich \picwgoal \pichgoal \picscalex \picscaley, hex or \binN
//     data; a metafile shows the bitmap it holds (META_STRETCHDIB,
//     META_DIBSTRETCHBLT, META_DIBBITBLT, META_SETDIBTODEV, EMR_STRETCHDIBITS)
//     and a blank box of its size otherwise; {\*\shppict} is read and
//     {\nonshppict} skipped
//   - embedded objects: {\object ... {\*\objclass}{\*\objdata}{\result ...}}
//     show their result picture and keep class and data for writing back
//   - fields show their result ({\*\fldinst} is skipped)
//   - {\*\dest ...} groups and known non-text destinations (\stylesheet,
//     \info, headers, footers, footnotes) are skipped; unknown control words
//     are ignored. Control words are case-sensitive: \B is not \b.
// Malformed input opens as far as it is readable: missing closing braces, text
// after the last brace, truncated hex, a missing font or colour table, binary
// garbage. Nesting deeper than kMaxGroupDepth is skipped; nothing recurses.
// Data that does not start with "{\rtf" is read as plain text.
//
// Written: the font and colour tables of what is used, \pard paragraph
// properties, differential character properties, {\pntext}{\*\pn} bullets,
// \trowd tables with \cellx borders, \clbrdr borders, merges and shading, pictures as
// \pngblip (or the original \jpegblip / \dibitmap / \wmetafile8 / \emfblip
// data of a picture that was read), objects as \object\objemb with \result.
// Characters of code page 1252 are written as \'hh, others as \uN? (\uc1).
//
// Lengths: the document keeps margins, indents and image sizes in pixels of a
// 96 dpi layout (1 px = 15 twips), font sizes in points.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QTextFormat>

#include <memory>

class QImage;
class QTextDocument;
class QTextCursor;

namespace platform::rtf {

inline constexpr int kMaxGroupDepth = 200;
inline constexpr double kTwipsPerPixel = 15.0; // at the 96 dpi layout

// Properties the reader stores on pictures (QTextImageFormat) and tables so
// that the writer can give back what it read.
enum ImageProperty : int {
    BlipKind = QTextFormat::UserProperty + 0x5200, // int: BlipType
    BlipData,                                      // QByteArray: the picture data as read
    BlipPicW,                                      // int: \picw as read
    BlipPicH,                                      // int: \pich as read
    ObjectClass,                                   // QString: \objclass of an embedded object
    ObjectData,                                    // QByteArray: \objdata of an embedded object
    TableBorderTwips,                              // int, on a QTextTableFormat: border width as read
};
enum BlipType : int { BlipNone = 0, BlipPng, BlipJpeg, BlipDib, BlipWmf, BlipEmf };

// True when the data starts (after white space) with "{\rtf".
bool looksLikeRtf(QByteArrayView data);

// Replaces the content of doc with the RTF data. Returns false when the data
// is not RTF; the data is then loaded as plain text (UTF-8 when valid, else
// code page 1252). Never throws on malformed data.
bool read(QByteArrayView data, QTextDocument *doc);
inline bool read(const QByteArray &data, QTextDocument *doc)
{
    return read(QByteArrayView(data), doc);
}
// Reads RTF into a document a part at a time, for a long text of which the
// start is needed first (the first page of a long result): each step adds the
// next paragraphs and tables, and at the end the document is what read()
// makes of the same data. Data that is not RTF is read whole at the start.
class PartReader {
public:
    // Clears the document and reads nothing yet.
    PartReader(QByteArray data, QTextDocument *doc);
    ~PartReader();
    PartReader(const PartReader &) = delete;
    PartReader &operator=(const PartReader &) = delete;

    enum class Step {
        Appended,  // the items read before stand; more follow them
        Restarted, // the document was read again from its start: a font or
                   // colour table came after text already read
    };
    // Adds at least `items` more paragraphs or tables (fewer at the end).
    Step readMore(int items);
    bool atEnd() const;

private:
    struct State;
    std::unique_ptr<State> d_;
};

// RTF held in a string, as the composers build it. Characters above ASCII that
// were spliced in unescaped are taken as text: code page 1252 characters as
// their byte, all others as \uN? escapes (so no name is lost to '?').
QByteArray fromString(QStringView rtf);
inline bool read(const QString &rtf, QTextDocument *doc)
{
    return read(fromString(rtf), doc);
}

// Text file contents: UTF-8 when valid, else code page 1252; line ends
// become "\n" and other control characters are dropped.
QString decodeText(QByteArrayView data);

// RTF of the whole document.
QByteArray write(const QTextDocument &doc);
// RTF of the cursor's selection (the whole fragment as a document of its own).
QByteArray writeSelection(const QTextCursor &selection);

// Inserts RTF at the cursor, replacing its selection; pictures come along.
// Returns false (and inserts the data as plain text) when it is not RTF.
bool insert(QByteArrayView data, QTextCursor &cursor);

// Plain text made safe for splicing into RTF text: \ { } are escaped, a tab
// becomes \tab, a line break \par, characters of code page 1252 above ASCII
// \'hh and all others \uN? (for a document in \uc1, the default). Control
// characters are dropped.
QString escape(QStringView text);

// Inserts a picture at the cursor at its natural size (pixels at 96 dpi); it
// is written as PNG. Returns false for a null image.
bool insertImage(QTextCursor &cursor, const QImage &image);

// Name under which a document holds an image resource; names are unique in
// the process so fragments can move between documents.
QString newImageName();

} // namespace platform::rtf
