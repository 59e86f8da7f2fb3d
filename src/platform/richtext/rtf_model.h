#pragma once
// The reader's model of an RTF document, between the tokenizer (which fills
// it) and the builder (which pours it into a QTextDocument).

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringView>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

class QTextDocument;

namespace platform::rtf::detail {

struct CharProps {
    int font = -1; // -1: the document's default font (\deff)
    int fs = 24;
    bool b = false, i = false, ul = false, strike = false;
    int cf = 0, cb = 0;
    int vpos = 0;                     // 1 superscript, 2 subscript
    bool caps = false, scaps = false; // shown in capitals, in small capitals
    bool hidden = false;              // \v: never shown, so never read into the document
    bool operator==(const CharProps &) const = default;
    auto key() const { return std::tie(font, fs, b, i, ul, strike, cf, cb, vpos, caps, scaps, hidden); }
    bool operator<(const CharProps &o) const { return key() < o.key(); }
};

struct TabStop {
    int pos = 0;
    int kind = 0; // 0 left, 1 right, 2 centre, 3 decimal
    bool operator==(const TabStop &) const = default;
};

struct ParaProps {
    int align = 0; // 0 left, 1 right, 2 centre, 3 justified
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slmult = false;
    std::vector<TabStop> tabs;
    int tabKind = 0;
    bool intbl = false;
    bool pagebb = false; // a page starts with this paragraph
    int list = 0;        // 0 none, 1 bullet, 2 numbered
    bool operator==(const ParaProps &) const = default;
};

struct Picture {
    int kind = BlipNone;
    QByteArray data;
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    QString objClass;
    QByteArray objData;
};

struct Run {
    QString text;
    CharProps chr;
    int picture = -1; // index into pictures; text is empty then
};

struct Para {
    std::vector<Run> runs;
    ParaProps props;
};

struct Cell {
    std::vector<Para> paras;
};

// Widest table (and longest length) taken from RTF: 22 inches, the widest page
// word processors allow; larger values are garbage.
inline constexpr int kMaxTableTwips = 31680;

enum CellMerge : int { MergeNone = 0, MergeFirst = 1, MergeNext = 2 };

struct RowDef {
    std::vector<int> cellx;
    std::vector<int> cellBorder; // twips, 0 none
    std::vector<int> cellMerge;  // CellMerge with the cell to the left (\clmgf, \clmrg)
    std::vector<int> cellVMerge; // CellMerge with the cell above (\clvmgf, \clvmrg)
    std::vector<int> cellShade;  // colour table index of the cell's background (\clcbpat), 0 none
    int gaph = 0, left = 0, align = 0, rowBorder = 0;
};

struct Row {
    std::vector<Cell> cells;
    RowDef def;
};

struct Item {
    bool isTable = false;
    Para para;
    std::vector<Row> rows;
};

struct FontDef {
    QString name;
    int codePage = 0;
    bool operator==(const FontDef &) const = default;
};

struct Model {
    std::vector<Item> items; // the last item is the document's last paragraph
    std::map<int, FontDef> fonts;
    std::vector<QColor> colors; // index 0 and invalid entries: automatic
    std::vector<Picture> pictures;
    int deff = 0;
    int deftab = 720;
};

// Tokenizes RTF data (which must start with "{\\rtf") into the model.
Model parse(QByteArrayView data);

class Parser;

// The tokenizer stopped between items and taken on later, so that a long text
// is read no further than what is needed first. The model grows as parse()
// would make it; the data must outlive the parser.
class PartParser {
public:
    explicit PartParser(QByteArrayView data);
    ~PartParser();
    // Reads on until `items` items are finished, or to the end of the data.
    void parseTo(size_t items);
    bool atEnd() const;
    // Items that stay as they are (a table may still get rows until a
    // paragraph follows it; at the end all are).
    size_t finishedItems() const;
    const Model &model() const;

private:
    std::unique_ptr<Parser> parser_;
};

class Builder;

// Pours a model into a document item by item, in the order read: what build()
// does at once. The model must outlive it and may grow meanwhile (a
// PartParser's); its fonts and colours are those of the items added.
class DocumentBuilder {
public:
    DocumentBuilder(QTextDocument *doc, const Model &model);
    ~DocumentBuilder();
    // Appends items [from, to) of the model, in one edit.
    void add(size_t from, size_t to);

private:
    const Model &model_;
    std::unique_ptr<Builder> builder_;
};

// Replaces nothing: appends the model at the start of an empty document.
void build(const Model &model, QTextDocument *doc);

} // namespace platform::rtf::detail
