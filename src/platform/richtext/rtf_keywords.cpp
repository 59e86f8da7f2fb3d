/*
 * Turns the name of an RTF control word into the Kw token that stands for it. One hash table holds
 * the names; it is filled at the first lookup and only read after that, so callers need no set-up
 * step. Words to be treated alike share a token, which keeps the distinctions between them out of
 * the code that acts on tokens. A name that is not in the table yields kUnknown, not an error.
 */
#include "platform/richtext/rtf_keywords.h"

#include <unordered_map>

namespace platform::rtf::detail {
namespace {

// Returns the one table of the process. The keys are views, not copies, which works because they
// point at string literals that live as long as the program; a key made from a temporary string
// would dangle.
const std::unordered_map<std::string_view, Kw> &keywords()
{
    // A static local is initialised once, even when several threads make the first call together.
    // The lambda lets the table be filled in steps and still end up const, so later lookups can
    // run side by side without a lock.
    static const std::unordered_map<std::string_view, Kw> map = [] {
        // Names stand without the backslash and without their number: \fs24 is found as "fs" and
        // \wmetafile8 as "wmetafile". Two names may share a token, as "brdrnone" and "brdrnil" do.
        // A new word that needs its own handling belongs in this list with its own token.
        std::unordered_map<std::string_view, Kw> m{
            {"rtf", kRtf},
            {"fonttbl", kFonttbl},
            {"colortbl", kColortbl},
            {"pict", kPict},
            {"object", kObject},
            {"objdata", kObjdata},
            {"objclass", kObjclass},
            {"result", kResult},
            {"pn", kPn},
            {"shppict", kShppict},
            {"fldrslt", kFldrslt},
            {"ansicpg", kAnsicpg},
            {"deff", kDeff},
            {"deftab", kDeftab},
            {"uc", kUc},
            {"u", kU},
            {"bin", kBin},
            {"mac", kMac},
            {"pc", kPc},
            {"pca", kPca},
            {"par", kPar},
            {"line", kLine},
            {"tab", kTab},
            {"page", kPage},
            {"pagebb", kPagebb},
            {"emdash", kEmdash},
            {"endash", kEndash},
            {"bullet", kBullet},
            {"lquote", kLquote},
            {"rquote", kRquote},
            {"ldblquote", kLdblquote},
            {"rdblquote", kRdblquote},
            {"emspace", kEmspace},
            {"enspace", kEnspace},
            {"plain", kPlain},
            {"f", kF},
            {"fs", kFs},
            {"b", kB},
            {"i", kI},
            {"ul", kUl},
            {"ulnone", kUlnone},
            {"strike", kStrike},
            {"striked", kStriked},
            {"cf", kCf},
            {"cb", kCb},
            {"highlight", kHighlight},
            {"super", kSuper},
            {"sub", kSub},
            {"nosupersub", kNosupersub},
            {"caps", kCaps},
            {"scaps", kScaps},
            {"v", kV},
            {"fcharset", kFcharset},
            {"red", kRed},
            {"green", kGreen},
            {"blue", kBlue},
            {"pard", kPard},
            {"ql", kQl},
            {"qr", kQr},
            {"qc", kQc},
            {"qj", kQj},
            {"li", kLi},
            {"ri", kRi},
            {"fi", kFi},
            {"sb", kSb},
            {"sa", kSa},
            {"sl", kSl},
            {"slmult", kSlmult},
            {"tx", kTx},
            {"tb", kTb},
            {"tqr", kTqr},
            {"tqc", kTqc},
            {"tqdec", kTqdec},
            {"intbl", kIntbl},
            {"ls", kLs},
            {"pnlvlblt", kPnlvlblt},
            {"pnlvlbody", kPnlvlbody},
            {"pndec", kPndec},
            {"pnlvlcont", kPnlvlcont},
            {"trowd", kTrowd},
            {"trqc", kTrqc},
            {"trql", kTrql},
            {"trqr", kTrqr},
            {"trgaph", kTrgaph},
            {"trleft", kTrleft},
            {"cellx", kCellx},
            {"cell", kCell},
            {"clmgf", kClmgf},
            {"clcbpat", kClcbpat},
            {"clmrg", kClmrg},
            {"clvmgf", kClvmgf},
            {"clvmrg", kClvmrg},
            {"row", kRow},
            {"nestcell", kNestcell},
            {"brdrnone", kBrdrnone},
            {"brdrnil", kBrdrnone},
            {"brdrw", kBrdrw},
            {"pngblip", kPngblip},
            {"jpegblip", kJpegblip},
            {"dibitmap", kDibitmap},
            {"wmetafile", kWmetafile},
            {"emfblip", kEmfblip},
            {"picw", kPicw},
            {"pich", kPich},
            {"picwgoal", kPicwgoal},
            {"pichgoal", kPichgoal},
            {"picscalex", kPicscalex},
            {"picscaley", kPicscaley},
        };
        // Destinations whose text is not the document's. "nonesttables" is the
        // plain copy of a nested table for readers that lack them; the nested
        // table itself is already read, flattened into its cell.
        for (const char *w : {"stylesheet", "info",         "header",    "headerl",
                              "headerr",    "headerf",      "footer",    "footerl",
                              "footerr",    "footerf",      "footnote",  "xe",
                              "tc",         "txe",          "rxe",       "pntext",
                              "listtext",   "nonshppict",   "template",  "revtbl",
                              "filetbl",    "fldinst",      "listtable", "listoverridetable",
                              "annotation", "atnid",        "atnauthor", "bkmkstart",
                              "bkmkend",    "field_inst",   "themedata", "colorschememapping",
                              "datastore",  "latentstyles", "generator", "xmlnstbl",
                              "rsidtbl",    "mmathPr",      "pgdsctbl",  "userprops",
                              "private",    "nonesttables"})
            m.emplace(w, kSkipDest);
        // These underline variants share one token, so whoever receives it cannot tell a double
        // line from a wavy one. Plain "ul" and "ulnone" have tokens of their own above. emplace()
        // leaves an existing entry alone, so a word listed above keeps its token even if it is
        // repeated in these loops.
        for (const char *w :
             {"uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            m.emplace(w, kUlKind);
        // The four sides of a cell give the same token, so which side was named is lost here. That
        // suits a table that is given one border width as a whole.
        for (const char *w : {"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr"})
            m.emplace(w, kClbrdr);
        // Row borders are folded in the same way, including the inner horizontal and vertical
        // ones, but stay distinct from cell borders.
        for (const char *w : {"trbrdrt", "trbrdrl", "trbrdrb", "trbrdrr", "trbrdrh", "trbrdrv"})
            m.emplace(w, kTrbrdr);
        // Every line style counts simply as a visible border. "brdrnone" and "brdrnil", which take
        // a border away, and "brdrw", which carries its width, have to stay out of this group.
        for (const char *w : {"brdrs", "brdrth", "brdrsh", "brdrdb", "brdrdot", "brdrdash", "brdrhair",
                              "brdrinset", "brdroutset", "brdrtriple", "brdrwavy", "brdrdashsm", "brdrdashd",
                              "brdrdashdd", "brdremboss", "brdrengrave", "brdrframe"})
            m.emplace(w, kBrdrStyle);
        m.emplace("wmetafile", kWmetafile);
        return m;
    }();
    return map;
}

} // namespace

// The match is exact and case-sensitive, so "B" does not find "b". An empty word has no entry and
// gives kUnknown too. The view is used only during the call, so it may point into a buffer that
// the caller reuses afterwards.
Kw keywordOf(std::string_view word)
{
    const auto &map = keywords();
    const auto it = map.find(word);
    return it == map.end() ? kUnknown : it->second;
}

} // namespace platform::rtf::detail
