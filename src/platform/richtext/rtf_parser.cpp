// RTF tokenizer: a flat loop with an explicit group stack (no recursion, depth
// bounded) fills the model of paragraphs, tables and pictures.
#include "platform/richtext/rtf_codec.h"
#include "platform/richtext/rtf_keywords.h"
#include "platform/richtext/rtf_model.h"
#include "platform/richtext/rtf_support.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::rtf::detail {
namespace {

// Lengths beyond any page are garbage; bounding them keeps layouts sane.
int measure(int twips)
{
    // A length past the bounds is cut, not rejected: 40000 becomes 31680 and -40000 becomes
    // -31680.
    return qBound(-kMaxTableTwips, twips, kMaxTableTwips);
}

// What the content of a group is read as. bytes(), hexByte() and controlWord() branch on it, and
// nested groups inherit it, so a Skip set by one word covers the groups inside it too.
enum class Dest { Text, Skip, FontTable, ColorTable, Pict, ObjData, ObjClass, PnDef };

// The state that braces scope. pushGroup() copies the parent's and popGroup() drops the copy, so
// formatting set inside a group ends with it.
struct Group {
    Dest dest = Dest::Text;
    CharProps chr;
    ParaProps para;
    int uc = 1;
};

// Returns -1 for anything that is not a hex digit; callers use that to pass over filler in hex
// data and to reject a broken \'xx escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

class Parser {
public:
    explicit Parser(QByteArrayView data) : p_(data.data()), end_(data.data() + data.size()) {}

    // Reads on until `items` items are finished, or to the end of the data.
    void run(size_t items = SIZE_MAX);
    bool atEnd() const { return ended_; }
    size_t finishedItems() const;
    const Model &model();
    Model takeModel();

private:
    // tokens
    void controlWord(std::string_view word, bool hasParam, int param);
    void controlSymbol(char c);
    void bytes(const char *s, qsizetype n);
    void hexByte(unsigned char b);
    // A byte of body text, plain or escaped: control bytes are not text, but
    // a tab is.
    void textByte(unsigned char b);
    void pushGroup();
    void popGroup();

    // text
    void flushBytes();
    void addText(QStringView text);
    Run *textRun(); // the run text in the current formatting goes to; none when hidden
    int codePage() const;
    void endParagraph(bool cellEnd);
    void endRow();
    void closeTable();
    void commitFont();
    void commitBorder();
    void finishPicture();

    Group &top() { return groups_.back(); }

    // The read position is shared: run() moves it, and so do controlSymbol() for the digits of
    // \'xx and controlWord() for the raw bytes after \bin.
    const char *p_;
    const char *end_;
    std::vector<Group> groups_;
    // Open groups beyond kMaxGroupDepth. They are counted but not pushed, so that their closing
    // braces do not pop the wrong group; text and words inside them are dropped.
    int overflow_ = 0;
    int ucSkip_ = 0;
    // Set by \* and used up by the next control word that is not itself fallback text.
    bool star_ = false;

    Model model_; // items, fonts, colours and pictures as far as read
    bool ended_ = false;

    int ansiCodePage_ = 1252;
    int deff_ = 0;
    int fontNum_ = -1;
    int fontCharset_ = 0;
    QByteArray fontName_;
    QString fontText_;
    bool fontPending_ = false;
    // -1 marks a component that was not given, which tells an empty colour entry from black.
    int red_ = -1, green_ = -1, blue_ = -1;

    QByteArray pending_; // undecoded text bytes of the current run
    Para para_;
    // Table content gathers in three stages: paragraphs in cell_, finished cells in cells_, and
    // the finished row in the model's last item.
    Cell cell_;
    std::vector<Cell> cells_;
    RowDef rowDef_;
    int cellBorder_ = 0;
    // These and the border and shade describe the cell whose \cellx has not come yet; \cellx
    // stores them in rowDef_ and resets them for the next cell.
    int cellMerge_ = MergeNone, cellVMerge_ = MergeNone;
    int cellShade_ = 0;
    enum class BorderSlot { None, Cell, Row } borderSlot_ = BorderSlot::None;
    bool borderOn_ = false;
    int borderWidth_ = 0;
    bool tableOpen_ = false;
    // Paragraph properties of the outermost group, saved as it closes, because run() needs them
    // for the last paragraph when the stack is already empty.
    ParaProps finalProps_;
    bool pageBreakNext_ = false; // after \page

    Picture pict_;
    size_t pictDepth_ = 0; // group depth owning the \pict, 0 none
    // High half of a hex byte whose low half has not come yet, or -1. It is kept between calls,
    // because line breaks cut hex data into pieces.
    int nibble_ = -1;
    // Where hex digits go: the data of pict_ or objData_, or null when they are to be ignored.
    // Both targets are members, so the address holds even when pict_ is assigned anew.
    QByteArray *hexTarget_ = nullptr;
    int pnKind_ = 0;
    size_t objDepth_ = 0;
    QByteArray objClass_; // bytes, code page 1252
    QByteArray objData_;
};

// Handles one token per turn and checks the item count only between tokens, so a later call can go
// on from p_ with the group stack and half-built paragraph as they were.
void Parser::run(size_t items)
{
    if (ended_) return;
    while (p_ < end_ && finishedItems() < items) {
        const char c = *p_;
        if (c == '{') {
            ++p_;
            ucSkip_ = 0;
            pushGroup();
        } else if (c == '}') {
            ++p_;
            ucSkip_ = 0;
            popGroup();
            // The closing brace of the outermost group ends the document, whatever bytes follow
            // it.
            if (groups_.empty()) break;
        } else if (c == '\\') {
            ++p_;
            if (p_ >= end_) break;
            if (isLetter(*p_)) {
                const char *w = p_;
                while (p_ < end_ && isLetter(*p_))
                    ++p_;
                // The name passed on is cut to 32 characters, though p_ moves past the whole word.
                std::string_view word(w, size_t(qMin<qsizetype>(p_ - w, 32)));
                bool neg = false, hasParam = false;
                long long value = 0;
                // A minus sign belongs to the word only when a digit follows; otherwise it is left
                // to be read as text.
                if (p_ < end_ && *p_ == '-' && p_ + 1 < end_ && isDigit(p_[1])) {
                    neg = true;
                    ++p_;
                }
                int digits = 0;
                while (p_ < end_ && isDigit(*p_)) {
                    // Digits past the tenth are consumed but not added, so value cannot overflow
                    // before it is bounded to the int range below: \li99999999999 arrives as
                    // 2147483647.
                    if (digits++ < 10) value = value * 10 + (*p_ - '0');
                    hasParam = true;
                    ++p_;
                }
                // One space ends a control word and is part of it; a second space is text.
                if (p_ < end_ && *p_ == ' ') ++p_;
                if (neg) value = -value;
                value = qBound<long long>(-2147483647LL, value, 2147483647LL);
                controlWord(word, hasParam, int(value));
            } else {
                const char s = *p_++;
                controlSymbol(s);
            }
        } else if (c == '\r' || c == '\n') {
            ++p_;
        } else {
            const char *s = p_;
            while (p_ < end_ && *p_ != '{' && *p_ != '}' && *p_ != '\\' && *p_ != '\r' && *p_ != '\n')
                ++p_;
            bytes(s, p_ - s);
        }
    }
    if (p_ < end_ && !groups_.empty()) return; // stopped between items; more follows
    ended_ = true;
    // End of data, closed or not: keep everything read so far.
    while (!groups_.empty())
        popGroup();
    overflow_ = 0;
    // Text of a cell that was cut off before its \cell still goes into that cell; endRow() below
    // then closes the cell and the row.
    if (finalProps_.intbl && !para_.runs.empty()) {
        para_.props = finalProps_;
        para_.props.pagebb = false;
        cell_.paras.push_back(std::move(para_));
        para_ = Para{};
    }
    if (!cells_.empty() || !cell_.paras.empty()) endRow();
    // This paragraph is added even when it is empty, so a finished model has at least one item and
    // does not end with a table.
    Item last;
    last.para = std::move(para_);
    last.para.props = finalProps_;
    last.para.props.intbl = false;
    if (pageBreakNext_) last.para.props.pagebb = true;
    model_.items.push_back(std::move(last));
}

void Parser::pushGroup()
{
    // Waiting bytes have to be decoded in the font and formatting they were read under, so they
    // are flushed before the stack changes.
    flushBytes();
    if (overflow_ || groups_.size() >= size_t(kMaxGroupDepth)) {
        ++overflow_;
        return;
    }
    // The first group starts from the defaults; later ones start as a copy of the group around
    // them.
    if (groups_.empty()) {
        groups_.emplace_back();
    } else {
        Group g = top();
        groups_.push_back(std::move(g));
    }
    star_ = false;
}

void Parser::popGroup()
{
    flushBytes();
    // Groups that were too deep are the innermost ones, so they close first, without touching the
    // stack.
    if (overflow_) {
        --overflow_;
        return;
    }
    if (groups_.empty()) return;
    const Dest dest = top().dest;
    const size_t depth = groups_.size();
    // Keeps a font name whose closing semicolon is missing. After a semicolon nothing is pending
    // and this call adds no font.
    if (dest == Dest::FontTable) commitFont();
    // Hex data goes on being collected while nested groups close; it stops on leaving the
    // outermost data group.
    if (dest == Dest::ObjData && depth > 1 && groups_[depth - 2].dest != Dest::ObjData) hexTarget_ = nullptr;
    if (depth == 1) finalProps_ = top().para;
    groups_.pop_back();
    star_ = false;
    // Runs after the pop, so that the picture takes the formatting of the group around it and
    // lands in the paragraph there.
    if (pictDepth_ && depth <= pictDepth_) finishPicture();
    // The list kind is written to the group around the \pn one, since properties set in the \pn
    // group itself are gone with the pop. Kind 0 leaves the paragraph's list as it was.
    if (dest == Dest::PnDef && !groups_.empty() && top().dest != Dest::PnDef) {
        if (pnKind_) top().para.list = pnKind_;
        pnKind_ = 0;
    }
    // Has to come after finishPicture(), which takes the object's class and data while objDepth_
    // is still set, even when one brace ends both.
    if (objDepth_ && depth <= objDepth_) {
        objDepth_ = 0;
        objClass_.clear();
        objData_.clear();
    }
}

// The code page of the current font, where -1 means the \deff font. A font that is not in the
// table, or has code page 0, falls back to the document's: after \ansicpg1251 that is 1251.
int Parser::codePage() const
{
    if (groups_.empty()) return ansiCodePage_;
    const int f = groups_.back().chr.font < 0 ? deff_ : groups_.back().chr.font;
    auto it = model_.fonts.find(f);
    if (it != model_.fonts.end() && it->second.codePage) return it->second.codePage;
    return ansiCodePage_;
}

// Bytes wait in pending_ so that a multibyte character written as several \'xx escapes is decoded
// in one go. Whoever changes formatting, or adds to the paragraph by another way, has to call this
// first to keep order and code page right.
void Parser::flushBytes()
{
    if (pending_.isEmpty()) return;
    // Most text is ASCII, the same in every code page: it goes into its run
    // as it stands, without a string of its own on the way.
    const bool ascii = std::all_of(pending_.cbegin(), pending_.cend(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        if (Run *run = textRun()) run->text.append(QLatin1StringView(pending_));
    } else {
        QString text = decode(pending_, codePage());
        text.remove(QChar(0xFFFC));
        addText(text);
    }
    pending_.truncate(0); // keeps its buffer for the next stretch
}

// Goes on with the last run when its formatting equals the current one, so a repeated \b does not
// split text; a picture run is not reused. The pointer holds only until para_.runs changes.
Run *Parser::textRun()
{
    if (groups_.empty()) return nullptr;
    const CharProps &chr = top().chr;
    if (chr.hidden) return nullptr;
    if (para_.runs.empty() || para_.runs.back().picture >= 0 || !(para_.runs.back().chr == chr)) {
        Run run;
        run.chr = chr;
        para_.runs.push_back(std::move(run));
    }
    return &para_.runs.back();
}

void Parser::addText(QStringView text)
{
    if (text.isEmpty()) return;
    if (Run *run = textRun()) run->text.append(text);
}

void Parser::bytes(const char *s, qsizetype n)
{
    if (overflow_ || groups_.empty()) return;
    if (ucSkip_ > 0) {
        const qsizetype skip = qMin<qsizetype>(ucSkip_, n);
        ucSkip_ -= int(skip);
        s += skip;
        n -= skip;
    }
    if (n <= 0) return;
    switch (top().dest) {
    case Dest::Text:
        // Text comes in long printable stretches: each is taken whole.
        for (qsizetype i = 0; i < n;) {
            qsizetype end = i;
            while (end < n && static_cast<unsigned char>(s[end]) >= 0x20)
                ++end;
            if (end > i) pending_.append(s + i, end - i);
            // The stretch stopped at a control byte; textByte() keeps it if it is a tab and drops
            // it otherwise.
            if (end < n) textByte(static_cast<unsigned char>(s[end]));
            i = end + 1;
        }
        break;
    case Dest::FontTable:
        for (qsizetype i = 0; i < n; ++i) {
            if (s[i] == ';')
                commitFont();
            else if (static_cast<unsigned char>(s[i]) >= 0x20) {
                fontName_.append(s[i]);
                fontPending_ = true;
            }
        }
        break;
    case Dest::ColorTable:
        for (qsizetype i = 0; i < n; ++i) {
            // A semicolon ends an entry. One without components becomes an invalid colour, which
            // stands for automatic; otherwise a missing component counts as 0, so \red255; gives
            // (255, 0, 0).
            if (s[i] != ';') continue;
            if (red_ < 0 && green_ < 0 && blue_ < 0)
                model_.colors.emplace_back();
            else
                model_.colors.emplace_back(qBound(0, red_, 255), qBound(0, green_, 255),
                                           qBound(0, blue_, 255));
            red_ = green_ = blue_ = -1;
        }
        break;
    case Dest::Pict:
    case Dest::ObjData:
        if (!hexTarget_) break;
        for (qsizetype i = 0; i < n; ++i) {
            const int h = hexValue(s[i]);
            if (h < 0) continue;
            // Two digits make a byte: '4' waits in nibble_, then 'd' completes 0x4D.
            if (nibble_ < 0) {
                nibble_ = h;
            } else {
                hexTarget_->append(char(nibble_ << 4 | h));
                nibble_ = -1;
            }
        }
        break;
    case Dest::ObjClass:
        objClass_.append(s, n);
        break;
    case Dest::Skip:
    case Dest::PnDef:
        break;
    }
}

void Parser::textByte(unsigned char b)
{
    // addText() writes to the run directly, so the bytes before the tab must be flushed or they
    // would end up behind it.
    if (b == '\t') {
        flushBytes();
        addText(u"\t");
    } else if (b >= 0x20) {
        pending_.append(char(b));
    }
}

void Parser::hexByte(unsigned char b)
{
    switch (top().dest) {
    case Dest::Text:
        textByte(b);
        break;
    case Dest::FontTable:
        // An escaped semicolon does not end the entry as a plain one does in bytes(); commitFont()
        // strips it from the name.
        if (b >= 0x20) fontName_.append(char(b));
        fontPending_ = true;
        break;
    case Dest::ObjClass:
        objClass_.append(char(b));
        break;
    default:
        break;
    }
}

void Parser::controlSymbol(char c)
{
    if (overflow_ || groups_.empty()) return;
    if (c == '\'') {
        // Two hex digits; a truncated escape is dropped.
        int v = -1;
        if (end_ - p_ >= 2 && hexValue(p_[0]) >= 0 && hexValue(p_[1]) >= 0)
            v = hexValue(p_[0]) << 4 | hexValue(p_[1]);
        // Two characters are consumed even when they are not hex digits, but no more than the data
        // holds.
        p_ += qMin<qsizetype>(2, end_ - p_);
        // A whole \'xx escape counts as one fallback character.
        if (ucSkip_ > 0) {
            --ucSkip_;
            return;
        }
        if (v >= 0) hexByte(static_cast<unsigned char>(v));
        return;
    }
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }
    if (c == '*') {
        star_ = true;
        return;
    }
    if (c == '\\' || c == '{' || c == '}') {
        // An escaped brace or backslash is ordinary content, so it takes the same way as plain
        // bytes and goes where the group's destination sends it.
        bytes(&c, 1);
        return;
    }
    flushBytes();
    if (top().dest != Dest::Text) return;
    switch (c) {
    case '~':
        addText(u"\u00A0");
        break;
    case '_':
        addText(u"\u2011");
        break;
    case '-':
        addText(u"\u00AD");
        break;
    case '\r':
    // A backslash right before a line end acts as a paragraph mark.
    case '\n':
        endParagraph(false);
        break;
    default:
        break;
    }
}

void Parser::commitFont()
{
    // Without a number or any name characters nothing is stored, which lets a semicolon, the next
    // \f and the closing brace all call this in turn.
    if (fontNum_ >= 0 && fontPending_) {
        FontDef def;
        def.codePage = detail::codePageOfCharset(fontCharset_);
        def.name = fontText_ + decode(fontName_, def.codePage ? def.codePage : ansiCodePage_);
        def.name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0xFFFC || c == u';'; });
        def.name = def.name.trimmed();
        // A later entry with the same number replaces the earlier one.
        model_.fonts[fontNum_] = def;
    }
    fontName_.clear();
    fontText_.clear();
    fontPending_ = false;
    fontCharset_ = 0;
}

// Closes the border description begun by \clbrdr or \trbrdr. The model has one width per cell and
// one per row, so the widest side wins: sides of 10 and 30 give 30, and a border without a width
// counts as 15 twips.
void Parser::commitBorder()
{
    if (borderOn_) {
        const int w = borderWidth_ > 0 ? borderWidth_ : 15;
        if (borderSlot_ == BorderSlot::Cell)
            cellBorder_ = qMax(cellBorder_, w);
        else if (borderSlot_ == BorderSlot::Row)
            rowDef_.rowBorder = qMax(rowDef_.rowBorder, w);
    }
    borderSlot_ = BorderSlot::None;
    borderOn_ = false;
    borderWidth_ = 0;
}

void Parser::finishPicture()
{
    pictDepth_ = 0;
    hexTarget_ = nullptr;
    nibble_ = -1;
    // A picture inside an object also carries the object's class name and data. The data is
    // copied, as the object may hold further pictures.
    if (objDepth_) {
        pict_.objClass = decode(objClass_, 1252);
        pict_.objClass.removeIf([](QChar c) { return c.unicode() < 0x20; });
        pict_.objClass = pict_.objClass.trimmed();
        pict_.objData = objData_;
    }
    // A hidden picture is dropped before it gets an index, so run indexes stay in step with the
    // pictures list.
    if (groups_.empty() || top().chr.hidden) {
        pict_ = Picture{};
        return;
    }
    model_.pictures.push_back(std::move(pict_));
    pict_ = Picture{};
    flushBytes();
    Run run;
    run.chr = top().chr;
    run.picture = int(model_.pictures.size() - 1);
    para_.runs.push_back(std::move(run));
}

void Parser::endParagraph(bool cellEnd)
{
    flushBytes();
    Para para = std::move(para_);
    para_ = Para{};
    // The properties in force at the paragraph's end apply to the whole paragraph, even if they
    // were set after its text.
    para.props = top().para;
    if (pageBreakNext_ && !para.props.intbl) para.props.pagebb = true;
    pageBreakNext_ = false;
    // A cell mark puts the paragraph into the cell even without \intbl. With \intbl alone the cell
    // stays open for more paragraphs.
    if (cellEnd || para.props.intbl) {
        para.props.pagebb = false; // pages do not break inside a table row
        cell_.paras.push_back(std::move(para));
        if (cellEnd) {
            cells_.push_back(std::move(cell_));
            cell_ = Cell{};
        }
        return;
    }
    // An ordinary paragraph ends the table: cells left without a \row first become a row of it,
    // and then it is closed, so the next row starts a new table item.
    if (!cells_.empty() || !cell_.paras.empty()) endRow();
    closeTable();
    Item item;
    item.para = std::move(para);
    model_.items.push_back(std::move(item));
}

void Parser::endRow()
{
    flushBytes();
    // A cell with paragraphs but no closing \cell still counts as the row's last cell.
    if (!cell_.paras.empty()) {
        cells_.push_back(std::move(cell_));
        cell_ = Cell{};
    }
    if (cells_.empty()) return;
    commitBorder();
    // While tableOpen_ is set, the last item is the table being filled; that is what makes
    // items.back() below the right place for the row.
    if (!tableOpen_) {
        Item item;
        item.isTable = true;
        model_.items.push_back(std::move(item));
        tableOpen_ = true;
    }
    Row row;
    row.cells = std::move(cells_);
    // Copied rather than moved, so that a following row without its own \trowd uses the same
    // definition.
    row.def = rowDef_;
    cells_.clear();
    model_.items.back().rows.push_back(std::move(row));
}

void Parser::closeTable()
{
    tableOpen_ = false;
}

void Parser::controlWord(std::string_view word, bool hasParam, int param)
{
    if (overflow_ || groups_.empty()) return;
    const Kw kw = keywordOf(word);
    if (ucSkip_ > 0) {
        --ucSkip_;
        // The bytes after \bin are raw and may hold braces or backslashes; they are jumped over,
        // as far as the data goes, so that they are not read as RTF. The same holds for \bin
        // elsewhere below.
        if (kw == kBin && hasParam && param > 0) p_ += qMin<qsizetype>(param, end_ - p_);
        return;
    }
    const bool star = star_;
    star_ = false;
    if (kw != kU) flushBytes();
    // The reference stays valid to the end, since nothing called from here pushes or pops a group.
    Group &g = top();
    if (g.dest == Dest::Skip) {
        if (kw == kBin && hasParam && param > 0) p_ += qMin<qsizetype>(param, end_ - p_);
        return;
    }
    // \* marks a destination that may be ignored: apart from these four words, the whole group is
    // skipped, even if the word is handled elsewhere.
    if (star && kw != kPn && kw != kShppict && kw != kObjdata && kw != kObjclass) {
        g.dest = Dest::Skip;
        return;
    }
    // A word without a number counts as 1, so \b switches bold on, as \b1 does, and \b0 switches
    // it off.
    const int v = hasParam ? param : 1;
    const bool on = !hasParam || param != 0;
    CharProps &chr = g.chr;
    ParaProps &pp = g.para;

    if (g.dest == Dest::FontTable) {
        if (kw == kF) {
            commitFont();
            fontNum_ = v;
        } else if (kw == kFcharset) {
            fontCharset_ = v;
        } else if (kw == kU) {
            const int cp = detail::codePageOfCharset(fontCharset_);
            // The bytes read so far are decoded now, so that the Unicode character lands behind
            // them.
            fontText_ += decode(fontName_, cp ? cp : ansiCodePage_);
            fontName_.clear();
            const char16_t ch = char16_t(v < 0 ? v + 65536 : v);
            if (ch >= 0x20) fontText_ += QChar(ch);
            fontPending_ = true;
            ucSkip_ = g.uc;
        }
        return;
    }
    if (g.dest == Dest::ColorTable) {
        if (kw == kRed)
            red_ = v;
        else if (kw == kGreen)
            green_ = v;
        else if (kw == kBlue)
            blue_ = v;
        return;
    }
    if (g.dest == Dest::PnDef) {
        // \pn itself presets kind 1, and the level words change it; popGroup() hands the result
        // on.
        if (kw == kPnlvlblt)
            pnKind_ = 1;
        else if (kw == kPnlvlbody || kw == kPndec)
            pnKind_ = 2;
        else if (kw == kPnlvlcont)
            pnKind_ = 0;
        return;
    }
    if (g.dest == Dest::Pict) {
        switch (kw) {
        case kPngblip:
            pict_.kind = BlipPng;
            break;
        case kJpegblip:
            pict_.kind = BlipJpeg;
            break;
        case kDibitmap:
            pict_.kind = BlipDib;
            break;
        case kWmetafile:
            pict_.kind = BlipWmf;
            break;
        case kEmfblip:
            pict_.kind = BlipEmf;
            break;
        case kPicw:
            pict_.picw = v;
            break;
        case kPich:
            pict_.pich = v;
            break;
        case kPicwgoal:
            pict_.goalw = v;
            break;
        case kPichgoal:
            pict_.goalh = v;
            break;
        case kPicscalex:
            pict_.scalex = v;
            break;
        case kPicscaley:
            pict_.scaley = v;
            break;
        case kBin:
            if (hasParam && param > 0) {
                const qsizetype n = qMin<qsizetype>(param, end_ - p_);
                // Binary picture data is taken straight from the input, without passing through
                // the hex decoding.
                pict_.data.append(p_, n);
                p_ += n;
            }
            break;
        default:
            break;
        }
        return;
    }
    if (g.dest == Dest::ObjData || g.dest == Dest::ObjClass) {
        if (kw == kBin && hasParam && param > 0) p_ += qMin<qsizetype>(param, end_ - p_);
        return;
    }

    switch (kw) {
    case kUnknown:
        break;
    case kRtf:
        break;
    case kFonttbl:
        g.dest = Dest::FontTable;
        break;
    case kColortbl:
        g.dest = Dest::ColorTable;
        model_.colors.clear();
        break;
    case kSkipDest:
        g.dest = Dest::Skip;
        break;
    case kPict:
        if (pictDepth_) {
            g.dest = Dest::Skip; // a picture inside a picture: malformed
            break;
        }
        g.dest = Dest::Pict;
        pict_ = Picture{};
        pictDepth_ = groups_.size();
        hexTarget_ = &pict_.data;
        nibble_ = -1;
        break;
    case kObject:
        // In nested objects the outermost one owns the class and data, until its group closes.
        if (!objDepth_) {
            objDepth_ = groups_.size();
            objClass_.clear();
            objData_.clear();
        }
        break;
    case kObjdata:
        if (objDepth_ && !pictDepth_) {
            g.dest = Dest::ObjData;
            hexTarget_ = &objData_;
            nibble_ = -1;
        } else {
            g.dest = Dest::Skip;
        }
        break;
    case kObjclass:
        g.dest = objDepth_ ? Dest::ObjClass : Dest::Skip;
        break;
    case kResult:
        break;
    case kPn:
        g.dest = Dest::PnDef;
        pnKind_ = 1;
        break;
    case kShppict:
        break;
    case kFldrslt:
        break;
    case kAnsicpg:
        if (v > 0) ansiCodePage_ = v;
        break;
    case kMac:
        ansiCodePage_ = 10000;
        break;
    case kPc:
        ansiCodePage_ = 437;
        break;
    case kPca:
        ansiCodePage_ = 850;
        break;
    case kDeff:
        deff_ = v;
        break;
    case kDeftab:
        if (v > 0) model_.deftab = v;
        break;
    case kUc:
        g.uc = qBound(0, v, 10);
        break;
    case kU: {
        flushBytes();
        // Codes above 32767 are written as negative numbers: -10179 + 65536 = 55357, or 0xD83D. A
        // character beyond 16 bits comes as two such words, and its halves meet in the run.
        const char16_t ch = char16_t(v < 0 ? v + 65536 : v);
        // U+FFFC stands for a picture inside the document; as text it is nothing.
        if ((ch >= 0x20 || ch == '\t') && ch != 0xFFFC) {
            const QChar c(ch);
            addText(QStringView(&c, 1));
        }
        ucSkip_ = g.uc;
        break;
    }
    case kBin:
        if (hasParam && param > 0) p_ += qMin<qsizetype>(param, end_ - p_);
        break;
    case kPar:
        // A hidden paragraph mark joins its paragraph to the next, as shown.
        if (!chr.hidden || pp.intbl) endParagraph(false);
        break;
    case kPage:
        endParagraph(false);
        // Set after endParagraph(), which clears the flag; the break then applies to the paragraph
        // that follows.
        pageBreakNext_ = true;
        break;
    case kPagebb:
        pp.pagebb = on;
        break;
    case kLine:
        addText(u"\u2028");
        break;
    case kTab:
        addText(u"\t");
        break;
    case kEmdash:
        addText(u"\u2014");
        break;
    case kEndash:
        addText(u"\u2013");
        break;
    case kBullet:
        addText(u"\u2022");
        break;
    case kLquote:
        addText(u"\u2018");
        break;
    case kRquote:
        addText(u"\u2019");
        break;
    case kLdblquote:
        addText(u"\u201C");
        break;
    case kRdblquote:
        addText(u"\u201D");
        break;
    case kEmspace:
        addText(u"\u2003");
        break;
    case kEnspace:
        addText(u"\u2002");
        break;
    case kPlain:
        chr = CharProps{};
        break;
    case kF:
        chr.font = v;
        break;
    case kFs:
        // Sizes are in half points, so the default 24 is 12 points. Zero and negative sizes leave
        // the current one.
        if (v > 0) chr.fs = qMin(v, 3276);
        break;
    case kB:
        chr.b = on;
        break;
    case kI:
        chr.i = on;
        break;
    case kUl:
    case kUlKind:
        chr.ul = on;
        break;
    case kUlnone:
        chr.ul = false;
        break;
    case kStrike:
    case kStriked:
        chr.strike = on;
        break;
    case kCf:
        chr.cf = qMax(0, v);
        break;
    case kCb:
    case kHighlight:
        chr.cb = qMax(0, v);
        break;
    case kSuper:
        chr.vpos = on ? 1 : 0;
        break;
    case kSub:
        chr.vpos = on ? 2 : 0;
        break;
    case kNosupersub:
        chr.vpos = 0;
        break;
    case kCaps:
        chr.caps = on;
        break;
    case kScaps:
        chr.scaps = on;
        break;
    case kV:
        chr.hidden = on;
        break;
    case kPard:
        // Resets everything of the paragraph, including tabs, list and \intbl, so a table
        // paragraph needs \intbl again after it.
        pp = ParaProps{};
        break;
    case kQl:
        pp.align = 0;
        break;
    case kQr:
        pp.align = 1;
        break;
    case kQc:
        pp.align = 2;
        break;
    case kQj:
        pp.align = 3;
        break;
    case kLi:
        pp.li = measure(v);
        break;
    case kRi:
        pp.ri = measure(v);
        break;
    case kFi:
        pp.fi = measure(v);
        break;
    case kSb:
        pp.sb = qMax(0, measure(v));
        break;
    case kSa:
        pp.sa = qMax(0, measure(v));
        break;
    case kSl:
        // Uses param, not v: \sl without a number means 0 here, where v would be 1.
        pp.sl = hasParam ? measure(param) : 0;
        break;
    case kSlmult:
        pp.slmult = on;
        break;
    case kTqr:
        pp.tabKind = 1;
        break;
    case kTqc:
        pp.tabKind = 2;
        break;
    case kTqdec:
        pp.tabKind = 3;
        break;
    case kTx:
    case kTb:
        // \tqr, \tqc and \tqdec come before the position they apply to and hold for one tab; the
        // next is a left tab again.
        if (pp.tabs.size() < 64) pp.tabs.push_back({qMax(0, measure(v)), pp.tabKind});
        pp.tabKind = 0;
        break;
    case kIntbl:
        pp.intbl = on;
        break;
    case kLs:
        pp.list = v > 0 ? 1 : 0;
        break;
    case kPnlvlblt:
    case kPnlvlbody:
    case kPndec:
    case kPnlvlcont:
        break;
    case kTrowd:
        rowDef_ = RowDef{};
        cellBorder_ = 0;
        cellMerge_ = cellVMerge_ = MergeNone;
        cellShade_ = 0;
        borderSlot_ = BorderSlot::None;
        borderOn_ = false;
        break;
    case kTrqc:
        rowDef_.align = 2;
        break;
    case kTrql:
        rowDef_.align = 0;
        break;
    case kTrqr:
        rowDef_.align = 1;
        break;
    case kTrgaph:
        rowDef_.gaph = qBound(0, v, 1440);
        break;
    case kTrleft:
        rowDef_.left = qBound(-kMaxTableTwips, v, kMaxTableTwips / 2);
        break;
    case kCellx:
        // The last border described for this cell has to reach cellBorder_ before it is stored
        // below.
        commitBorder();
        // The five lists grow together, so one index describes one cell in each of them. Cells
        // past the 63rd are left out of all five, but the state is still reset.
        if (rowDef_.cellx.size() < 63) {
            rowDef_.cellx.push_back(qBound(-kMaxTableTwips, v, kMaxTableTwips));
            rowDef_.cellBorder.push_back(cellBorder_);
            rowDef_.cellMerge.push_back(cellMerge_);
            rowDef_.cellVMerge.push_back(cellVMerge_);
            rowDef_.cellShade.push_back(cellShade_);
        }
        cellShade_ = 0;
        cellBorder_ = 0;
        cellMerge_ = cellVMerge_ = MergeNone;
        break;
    case kClmgf:
        cellMerge_ = MergeFirst;
        break;
    case kClcbpat:
        cellShade_ = qMax(0, v);
        break;
    case kClmrg:
        cellMerge_ = MergeNext;
        break;
    case kClvmgf:
        cellVMerge_ = MergeFirst;
        break;
    case kClvmrg:
        cellVMerge_ = MergeNext;
        break;
    case kClbrdr:
        commitBorder();
        borderSlot_ = BorderSlot::Cell;
        break;
    case kTrbrdr:
        commitBorder();
        borderSlot_ = BorderSlot::Row;
        break;
    case kBrdrnone:
        borderOn_ = false;
        break;
    case kBrdrStyle:
        // Styles also follow other border words; they count only after \clbrdr or \trbrdr has
        // opened a slot.
        borderOn_ = borderSlot_ != BorderSlot::None;
        break;
    case kBrdrw:
        borderWidth_ = qBound(0, v, 1440);
        break;
    case kCell:
        endParagraph(true);
        break;
    case kNestcell:
        // With \intbl on, the text of a nested cell becomes a paragraph of the outer cell.
        endParagraph(false);
        break;
    case kRow:
        endRow();
        break;
    default:
        break;
    }
}

// Items up to the last paragraph read: a table stays open to more rows until
// a paragraph follows it.
size_t Parser::finishedItems() const
{
    // After a paragraph and a table this gives 1; once another paragraph follows, it gives 3.
    size_t n = model_.items.size();
    while (n > 0 && model_.items[n - 1].isTable)
        --n;
    return n;
}

const Model &Parser::model()
{
    // If the \deff number is not in the font table, the lowest font number stands in: \deff5 with
    // fonts 0 and 2 gives 0. It is worked out at each call, as the font table may still grow.
    model_.deff = model_.fonts.empty() || model_.fonts.count(deff_) ? deff_ : model_.fonts.begin()->first;
    return model_;
}

Model Parser::takeModel()
{
    // Called for its effect: it sets deff in the model before that is moved out.
    model();
    return std::move(model_);
}

Model parse(QByteArrayView data)
{
    Parser parser(data);
    parser.run();
    return parser.takeModel();
}

PartParser::PartParser(QByteArrayView data) : parser_(std::make_unique<Parser>(data)) {}

PartParser::~PartParser() = default;

void PartParser::parseTo(size_t items)
{
    parser_->run(items);
}

bool PartParser::atEnd() const
{
    return parser_->atEnd();
}

size_t PartParser::finishedItems() const
{
    return parser_->atEnd() ? parser_->model().items.size() : parser_->finishedItems();
}

const Model &PartParser::model() const
{
    // Parser::model() is not const; the call compiles because constness does not pass through the
    // unique_ptr.
    return parser_->model();
}

} // namespace platform::rtf::detail
