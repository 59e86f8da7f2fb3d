// Reads report files (the format is described in REPORTS.md).
#include "platform/report/report.h"
#include "platform/report/report_model.h"
#include "platform/vb/characters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringConverter>

#include <algorithm>
#include <cmath>
#include <set>

namespace platform::reporting {

namespace {

// The largest sizes a report file may give. No paper is larger than A0
// (1189 mm on its long side); no letter in a report comes near 500 points.
// Within these the engine's memory and time stay bounded, whatever the file.
constexpr double MaxPaperSide = 1189;
constexpr double MaxFontPoints = 500;

// One raw line. Its number is its index in lines_ plus one, and a family's lines carry on the
// count, so the number alone tells which of the two files a line came from.
struct Line {
    int number = 0;
    // Counted in characters, so a tab weighs the same as one space. parseBody compares it to
    // decide whether a suppress or link line belongs to the object above.
    int indent = 0;
    QString text; // without the indent and comment
};

// A line as tokenize splits it. For `field x=10 grow = {Name}` the keyword is field, attrs holds x
// with 10, words holds grow and expression is {Name}. The keyword is not among the words.
struct Tokens {
    QString keyword;
    QStringList words;             // bare words and quoted texts (quotes removed)
    // Runs in step with words, entry for entry. parseObject needs it to tell the flag grow from a
    // quoted text that says "grow".
    std::vector<bool> quoted;      // per word: it was written in quotes
    QHash<QString, QString> attrs; // key=value (keys lower case)
    QString expression;            // what follows a lone "="
    bool hasExpression = false;
};

// The constructor cuts the text into lines, and parse() then goes over them twice: importFamily
// finds the family and appends its lines, and parseBody builds the Definition from the joined
// list. A fault found in either pass leaves through fail() as a ReportError, so the caller gets a
// checked definition or an exception.
class FileParser {
public:
    FileParser(const QString &text, const QString &fileName) : fileName_(fileName)
    {
        const QStringList raw = text.split(QLatin1Char('\n'));
        for (int i = 0; i < raw.size(); ++i) {
            QString s = raw[i];
            // A file with CR LF line ends leaves the CR on each piece. Without this it would stay
            // inside the SQL of a query, whose lines are joined as they are.
            if (s.endsWith(QLatin1Char('\r'))) s.chop(1);
            Line l;
            l.number = i + 1;
            int indent = 0;
            while (indent < s.size() && (s[indent] == QLatin1Char(' ') || s[indent] == QLatin1Char('\t')))
                indent += 1;
            l.indent = indent;
            // Only the indent goes here. A comment stays in the text until stripComment is
            // applied, because inside a query the line is SQL and a # there must be kept.
            l.text = s.mid(indent);
            lines_.push_back(l);
        }
    }

    std::shared_ptr<Definition> parse()
    {
        auto def = std::make_shared<Definition>();
        def->file = fileName_;
        // Only the last suffix is cut: stock.daily.rpt gives the name stock.daily.
        def->name = QFileInfo(fileName_).completeBaseName();
        // Must run before parseBody: the family's lines have to be in lines_, with the file's
        // parameter names written into them, when the body is read.
        importFamily(*def);
        size_t i = 0;
        parseBody(*def, i, false);
        // This has to wait for parseBody, which fills familyParameters_ as it meets the family's
        // parameter lines. Without the check, a misspelt name in for= would go unnoticed.
        for (const QString &familyName : aliases_.keys()) {
            if (!familyParameters_.contains(familyName))
                fail(aliasLines_.value(familyName),
                     QStringLiteral("for=%1: the family \"%2\" has no parameter %1")
                         .arg(familyName, QFileInfo(familyPath_).fileName()));
        }
        return def;
    }

private:
    QString fileName_;
    std::vector<Line> lines_;
    // A report that imports its family: the family's lines follow the
    // file's own, numbered from familyFrom_ on.
    QString familyPath_;
    // Number of the family's first line in the joined list, or 0 when the report imports no
    // family.
    int familyFrom_ = 0;
    // Line of the "import report" statement, 0 until one is met. A parameter that the family needs
    // and the file lacks is reported here, as there is no better line in the file to point to.
    int importLine_ = 0;
    // For `parameter From date for=Start` this holds Start -> From.
    QHash<QString, QString> aliases_; // family parameter -> this file's parameter (for=)
    QHash<QString, int> aliasLines_;
    // Collected by importFamily, so that parseBody can tell at a family's parameter line whether
    // the file supplies that parameter. Names keep their case.
    QSet<QString> fileParameters_;
    QHash<QString, int> fileParameterLines_;
    QSet<QString> familyParameters_;

    // The test on familyFrom_ matters: without a family it is 0, and every line number would pass
    // the second comparison.
    bool fromFamily(int line) const { return familyFrom_ > 0 && line >= familyFrom_; }

    [[noreturn]] void fail(int line, const QString &cause) const
    {
        if (fromFamily(line))
            throw ReportError(cause, QFileInfo(familyPath_).fileName(), line - familyFrom_ + 1);
        throw ReportError(cause, QFileInfo(fileName_).fileName(), line);
    }

    // A file beside the report (a customised report finds it beside itself,
    // else in the standard folder); empty when there is none.
    static QString besideReport(const QString &reportFile, const QString &name)
    {
        // For a report in reports/customised the second place searched is reports. The folder name
        // is compared without case, and a report in any other folder gets no second try.
        const QDir here = QFileInfo(reportFile).dir();
        QString path = here.filePath(name);
        if (!QFileInfo::exists(path) &&
            here.dirName().compare(QLatin1String("customised"), Qt::CaseInsensitive) == 0)
            path = QFileInfo(here.absolutePath()).dir().filePath(name);
        return QFileInfo::exists(path) ? path : QString();
    }

    // "import report <family file>": the family's lines are read after the
    // file's own (its title, parameters and formulas), with each {?name} the
    // file renames by for= written as the file's parameter.
    void importFamily(Definition &def)
    {
        // Taken before the loop, because the loop itself appends the family's lines to lines_.
        // Those lines are not scanned for parameters or imports here.
        const size_t own = lines_.size();
        for (size_t i = 0; i < own; ++i) {
            const QString content = stripComment(lines_[i].text);
            if (content.isEmpty()) continue;
            const Tokens t = tokenize(lines_[i]);
            const int n = lines_[i].number;
            if (t.keyword == QLatin1String("query")) {
                // Steps over the SQL, which is not in the report language: a lone quote there
                // would make tokenize fail, and a line might begin with a word such as parameter.
                // i stops on the last SQL line, and the "end" after it is then read as a keyword
                // this pass ignores.
                while (i + 1 < own &&
                       lines_[i + 1].text.trimmed().compare(QLatin1String("end"), Qt::CaseInsensitive) != 0)
                    ++i;
                continue;
            }
            if (t.keyword == QLatin1String("parameter") && !t.words.isEmpty()) {
                fileParameters_.insert(t.words[0]);
                fileParameterLines_.insert(t.words[0], n);
                const QStringList families =
                    t.attrs.value(QStringLiteral("for")).split(QLatin1Char(','), Qt::SkipEmptyParts);
                // One parameter of the file may stand for several of the family's, as in
                // for=Start,First. The reverse is refused, since a family name can be replaced by
                // one name only.
                for (QString family : families) {
                    family = family.trimmed();
                    if (aliases_.contains(family))
                        fail(n, QStringLiteral("two parameters stand for the family's %1").arg(family));
                    aliases_.insert(family, t.words[0]);
                    aliasLines_.insert(family, n);
                }
                continue;
            }
            // An "import subreport" line also comes this far and is left to parseBody.
            if (t.keyword != QLatin1String("import") || t.words.value(0).toLower() != QLatin1String("report"))
                continue;
            if (t.words.size() != 2)
                fail(n, QStringLiteral("an imported family reads: import report <family file>"));
            if (importLine_ > 0)
                fail(n, QStringLiteral("the report already imports a family (line %1)").arg(importLine_));
            importLine_ = n;
            familyPath_ = besideReport(def.file, t.words[1]);
            if (familyPath_.isEmpty())
                fail(n, QStringLiteral("the family file \"%1\" does not exist").arg(t.words[1]));
            QFile file(familyPath_);
            if (!file.open(QIODevice::ReadOnly))
                fail(n, QStringLiteral("cannot read the family file \"%1\" (%2)")
                            .arg(t.words[1], file.errorString()));
            // The decoder does its work when its result is converted to the QString below, so
            // hasError() can only be asked after that line.
            auto toUtf16 = QStringDecoder(QStringDecoder::Utf8);
            const QString text = toUtf16(file.readAll());
            if (toUtf16.hasError())
                fail(n, QStringLiteral("the family file \"%1\" is not UTF-8 text").arg(t.words[1]));
            // The file's own lines are numbered 1 to own, so the family starts at own + 1 and a
            // line's number stays its index plus one throughout lines_.
            familyFrom_ = int(own) + 1;
            const QStringList raw = text.split(QLatin1Char('\n'));
            for (int k = 0; k < raw.size(); ++k) {
                QString s = raw[k];
                if (s.endsWith(QLatin1Char('\r'))) s.chop(1);
                Line l;
                l.number = familyFrom_ + k;
                while (l.indent < s.size() &&
                       (s[l.indent] == QLatin1Char(' ') || s[l.indent] == QLatin1Char('\t')))
                    l.indent += 1;
                l.text = s.mid(l.indent);
                lines_.push_back(l);
            }
        }
        // Tested after the loop because the import line may stand below the parameters that use
        // for=.
        if (!aliases_.isEmpty() && importLine_ == 0)
            fail(aliasLines_.begin().value(),
                 QStringLiteral("for= names a family's parameter, but the report imports no family"));
        // A subreport of the family keeps its own parameters: the file's
        // names stand only for the family's report.
        bool inSubreport = false;
        // Begins at the family's first line, so the file's own text stays as written. The names
        // are replaced in the raw text and therefore in SQL and expressions alike: with From
        // standing for Start, {?Start} becomes {?From}. The match is exact in case and spacing, so
        // {? Start} is left alone.
        for (size_t i = own; i < lines_.size(); ++i) {
            // simplified() reduces runs of white space to one blank, so the test holds however far
            // apart begin and subreport are written.
            const QString words = lines_[i].text.simplified().toLower();
            if (words.startsWith(QLatin1String("begin subreport ")))
                inSubreport = true;
            else if (words.startsWith(QLatin1String("end subreport")))
                inSubreport = false;
            if (inSubreport) continue;
            for (auto it = aliases_.begin(); it != aliases_.end(); ++it)
                lines_[i].text.replace(QStringLiteral("{?%1}").arg(it.key()),
                                       QStringLiteral("{?%1}").arg(it.value()));
        }
        // Without a family these are an empty path and 0.
        def.familyFile = familyPath_;
        def.familyFrom = familyFrom_;
    }

    // A # opens a comment only outside quotes and at the start of a word. So {#Total},
    // color=#ff0000 and format=#,##0.00 survive, while `height=5 # small` is cut to `height=5`. A
    // doubled quote inside a quoted text flips inQuote twice and so leaves it unchanged.
    static QString stripComment(const QString &s)
    {
        bool inQuote = false;
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (s[i] == QLatin1Char('"'))
                inQuote = !inQuote;
            else if (!inQuote && s[i] == QLatin1Char('#') && (i == 0 || s[i - 1].isSpace()))
                return s.left(i).trimmed();
        }
        return s.trimmed();
    }

    // Splits a line at white space, except inside quotes. The first word becomes the keyword, in
    // lower case; later ones become attributes or plain words. A "=" standing alone ends the
    // splitting, and the rest of the line is handed over whole as the expression.
    Tokens tokenize(const Line &line) const
    {
        Tokens t;
        const QString s = stripComment(line.text);
        qsizetype i = 0;
        bool first = true;
        while (i < s.size()) {
            while (i < s.size() && s[i].isSpace())
                ++i;
            if (i >= s.size()) break;
            // The "=" counts only at the start of a word and with white space or the line's end
            // behind it, so x=10 remains one word. The loop ends here, so quotes, blanks and
            // further "=" signs in the expression are left for the expression parser.
            if (s[i] == QLatin1Char('=') && (i + 1 >= s.size() || s[i + 1].isSpace())) {
                t.hasExpression = true;
                t.expression = s.mid(i + 1).trimmed();
                if (t.expression.isEmpty())
                    fail(line.number, QStringLiteral("an expression is expected after \"=\""));
                break;
            }
            QString word;
            // Noted at the word's first character. `"a=b"` is a text and is not split, while
            // `font="Arial, 10"` starts bare and is split into key and value, with the quoted
            // blank kept in the value.
            const bool wasQuoted = s[i] == QLatin1Char('"');
            while (i < s.size() && !s[i].isSpace()) {
                if (s[i] == QLatin1Char('"')) {
                    ++i;
                    for (;;) {
                        if (i >= s.size()) fail(line.number, QStringLiteral("a quoted text is not closed"));
                        if (s[i] == QLatin1Char('"')) {
                            // Two quotes in a row stand for one, so "5"" pipe" yields 5" pipe.
                            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('"')) {
                                word += QLatin1Char('"');
                                i += 2;
                                continue;
                            }
                            // Closing the quote does not end the word. It runs on to the next
                            // white space, so quoted and bare pieces that touch are joined.
                            ++i;
                            break;
                        }
                        word += s[i++];
                    }
                } else {
                    word += s[i++];
                }
            }
            if (first) {
                t.keyword = word.toLower();
                first = false;
                continue;
            }
            // Split at the first "=", so a value may hold more of them. A word that begins with
            // "=" has no key and stays a plain word. When a key is given twice, the later value
            // replaces the earlier.
            const qsizetype eq = wasQuoted ? -1 : word.indexOf(QLatin1Char('='));
            if (eq > 0) {
                t.attrs.insert(word.left(eq).toLower(), word.mid(eq + 1));
            } else {
                t.words << word;
                t.quoted.push_back(wasQuoted);
            }
        }
        return t;
    }

    // Callers pass the keys they read. A misspelt key such as heigth=10 is thus an error, where it
    // would otherwise be dropped and the default used in silence.
    void checkAttributes(const Tokens &t, const QStringList &known, int line) const
    {
        for (auto it = t.attrs.begin(); it != t.attrs.end(); ++it) {
            if (!known.contains(it.key()))
                fail(line, QStringLiteral("unknown attribute \"%1\"").arg(it.key()));
        }
    }

    // Reads a measure in millimetres, with or without its unit: 12.5 and 12.5mm are the same. A
    // missing key gives the fallback as it is. The limit is on the absolute value, so negative
    // numbers pass.
    double number(const Tokens &t, const QString &key, double fallback, int line) const
    {
        if (!t.attrs.contains(key)) return fallback;
        QString v = t.attrs.value(key).trimmed();
        if (v.endsWith(QLatin1String("mm"))) v.chop(2);
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            fail(line, QStringLiteral("%1=%2 is not a number").arg(key, t.attrs.value(key)));
        if (std::fabs(d) > MaxPaperSide)
            fail(line, QStringLiteral("%1=%2 is larger than any page (at most %3 mm)")
                           .arg(key, t.attrs.value(key))
                           .arg(MaxPaperSide));
        return d;
    }

    ExprPtr expression(const QString &text, int line) const
    {
        // parseExpression knows a position in its text but no file or line. This is where its
        // error is caught and given both.
        try {
            return parseExpression(text);
        } catch (const ExprError &e) {
            // A long expression is quoted by its start.
            const QString quoted =
                CharacterCount(text) > 80 ? LeftCharacters(text, 80) + QStringLiteral("...") : text;
            // Positions count from 0 and columns from 1, so a fault at the first character reads
            // "column 1". The column is within the quoted expression, not within the line of the
            // file.
            fail(line, QStringLiteral("%1 at column %2 of \"%3\"")
                           .arg(e.message())
                           .arg(e.position() + 1)
                           .arg(quoted));
        }
    }

    // Reads a list such as `Arial,10,bold`. Numbers and style words may stand anywhere, but a
    // family name is recognised only in first place; further on, an unknown word is an error. What
    // the list does not mention keeps FontSpec's initial value, and parseBody uses that to see
    // what was left out.
    FontSpec font(const QString &described, int line) const
    {
        FontSpec f;
        const QStringList parts = described.split(QLatin1Char(','));
        for (int i = 0; i < parts.size(); ++i) {
            const QString p = parts[i].trimmed();
            const QString lower = p.toLower();
            bool ok = false;
            const double size = p.toDouble(&ok);
            if (p.isEmpty()) continue;
            // Written as a negated range so that nan, which fails both comparisons, is refused
            // along with zero and negative sizes.
            if (ok && !(size > 0 && size <= MaxFontPoints))
                fail(line, QStringLiteral("font size %1 is out of range (above 0, at most %2 points)")
                               .arg(p)
                               .arg(MaxFontPoints));
            if (ok)
                f.size = size;
            else if (lower == QLatin1String("bold"))
                f.bold = 1;
            else if (lower == QLatin1String("italic"))
                f.italic = 1;
            else if (lower == QLatin1String("underline"))
                f.underline = 1;
            else if (lower == QLatin1String("regular"))
                f.bold = f.italic = f.underline = 0;
            else if (i == 0)
                f.family = p;
            else
                fail(line, QStringLiteral("unknown font style \"%1\"").arg(p));
        }
        return f;
    }

    // Reads statements from lines_[i] on, for the whole report or, with inSubreport, for one
    // subreport block. i is shared with the caller: a block's call returns with i on its "end
    // subreport" line, and the caller's loop then steps past it. References are checked by the
    // outermost call, once everything has been read, so most declarations may follow their use.
    void parseBody(Definition &def, size_t &i, bool inSubreport)
    {
        // section and object point into vectors that grow. Each is set anew right after the
        // push_back that may have moved its target, and has to be kept that way.
        Section *section = nullptr;
        ReportObject *object = nullptr;
        // Indent of the object's own line; a suppress or link line indented deeper belongs to that
        // object.
        int objectIndent = 0;
        std::set<QString> subNames;
        for (; i < lines_.size(); ++i) {
            const Line &line = lines_[i];
            // Kept beside the tokens because suppress and link take their expressions from the
            // text of the line, where spacing and quotes are still intact.
            const QString content = stripComment(line.text);
            if (content.isEmpty()) continue;
            const Tokens t = tokenize(line);
            const QString &k = t.keyword;
            const int n = line.number;
            // Applies to the file's own lines only. They come first in the list, so a misplaced
            // statement is refused before any line of the family is parsed.
            if (familyFrom_ > 0 && !fromFamily(n) && !inSubreport && k != QLatin1String("report") &&
                k != QLatin1String("parameter") && k != QLatin1String("formula") &&
                !(k == QLatin1String("import") && t.words.value(0).toLower() == QLatin1String("report")))
                fail(n, QStringLiteral("the report imports its family (line %1) and gives only its title, "
                                       "parameters and formulas: \"%2\" belongs in the family file")
                            .arg(importLine_)
                            .arg(k));

            // The "end" of a query does not arrive here, as the query branch consumes it. What
            // remains is the end of a subreport block or a mistake.
            if (k == QLatin1String("end")) {
                if (inSubreport && t.words.size() == 1 && t.words[0].toLower() == QLatin1String("subreport"))
                    return;
                fail(n, QStringLiteral("\"end\" without a block to close"));
            }
            // Handled before object is cleared further down, so one object can be followed by
            // several link lines and a suppress.
            if (k == QLatin1String("suppress") || k == QLatin1String("link")) {
                const QString rest = content.mid(k.size()).trimmed();
                // With a field indented by 2, a suppress line at 4 applies to the field, and one
                // at 2 applies to the section around it.
                const bool forObject = object && line.indent > objectIndent;
                if (k == QLatin1String("link")) {
                    if (!forObject || object->kind != ObjectKind::Subreport)
                        fail(n,
                             QStringLiteral("\"link\" belongs under a subreport object, indented below it"));
                    // The first "=" divides the two sides, so `link Id = {A} = 1` gives the
                    // parameter Id the expression {A} = 1. A position of 0 means that the name is
                    // missing.
                    const qsizetype eq = rest.indexOf(QLatin1Char('='));
                    if (eq <= 0)
                        fail(n, QStringLiteral("a link reads: link <subreport parameter> = <expression>"));
                    object->links.emplace_back(rest.left(eq).trimmed(),
                                               expression(rest.mid(eq + 1).trimmed(), n));
                    continue;
                }
                if (rest.isEmpty()) fail(n, QStringLiteral("\"suppress\" needs a condition"));
                if (forObject)
                    object->suppress = expression(rest, n);
                else if (section)
                    section->suppress = expression(rest, n);
                else
                    fail(n, QStringLiteral("\"suppress\" outside a section"));
                continue;
            }

            // These words must match the keys of kinds in parseObject, which looks the keyword up
            // without testing that it is there.
            static const QStringList objectKinds = {QStringLiteral("text"),     QStringLiteral("field"),
                                                    QStringLiteral("line"),     QStringLiteral("box"),
                                                    QStringLiteral("picture"),  QStringLiteral("richtext"),
                                                    QStringLiteral("subreport")};
            if (objectKinds.contains(k)) {
                if (!section) fail(n, QStringLiteral("\"%1\" outside a section").arg(k));
                section->objects.push_back(parseObject(t, n));
                object = &section->objects.back();
                objectIndent = line.indent;
                continue;
            }
            // Any other keyword ends the object and, unless it is "section", the section as well.
            // After a formula line, for example, a text or field is refused as outside a section
            // until a new section begins.
            object = nullptr;
            if (k == QLatin1String("section")) {
                def.sections.push_back(parseSection(def, t, n));
                section = &def.sections.back();
                continue;
            }
            section = nullptr;
            if (k == QLatin1String("report")) {
                if (fromFamily(n))
                    fail(n, QStringLiteral("a family file gives no title: each report file gives its own"));
                def.title = t.words.join(QLatin1Char(' '));
            } else if (k == QLatin1String("page")) {
                parsePage(def, t, n);
            } else if (k == QLatin1String("font")) {
                // Joined with commas so that `font Arial 10 bold` and `font Arial,10,bold` read
                // alike. A family name with blanks needs quotes, or its second word is taken for a
                // style.
                FontSpec f = font(t.words.join(QLatin1Char(',')), n);
                // What the line leaves out keeps its present value: `font 9` changes the size and
                // leaves the family alone.
                if (!f.family.isEmpty()) def.font.family = f.family;
                if (f.size > 0) def.font.size = f.size;
                if (f.bold >= 0) def.font.bold = f.bold;
                if (f.italic >= 0) def.font.italic = f.italic;
            } else if (k == QLatin1String("parameter") && fromFamily(n) && !inSubreport) {
                // A parameter the family needs: the file declares it (or
                // one standing for it), else the family's default serves.
                if (t.words.isEmpty()) fail(n, QStringLiteral("a parameter reads: parameter <name> <type>"));
                // Recorded before anything is decided about the parameter, because parse() checks
                // the names given in for= against this set, including those the file supplies.
                familyParameters_.insert(t.words[0]);
                if (fileParameters_.contains(t.words[0]) || aliases_.contains(t.words[0])) {
                    checkFamilyType(def, t, n);
                    continue;
                }
                // Parsed before the test for a default, so that a malformed line is reported as
                // the family's own fault, while a parameter the file fails to supply is reported
                // at its import line.
                ParamDef p = parseParameter(def, t, n);
                if (!t.attrs.contains(QStringLiteral("default")))
                    fail(importLine_,
                         QStringLiteral("the family \"%1\" needs the parameter %2 (its line %3), "
                                        "which this file does not declare")
                             .arg(QFileInfo(familyPath_).fileName(), p.name)
                             .arg(n - familyFrom_ + 1));
                def.parameters.push_back(p);
            } else if (k == QLatin1String("formula") && fromFamily(n) && !inSubreport &&
                       t.words.size() == 1 &&
                       std::any_of(def.formulas.begin(), def.formulas.end(), [&](const FormulaDef &f) {
                           // def.formulas already holds the file's formulas, because the file's
                           // lines come before the family's. Case is ignored, as it is when
                           // checkDefinition looks a formula up.
                           return f.name.compare(t.words[0], Qt::CaseInsensitive) == 0;
                       })) {
                continue; // the file's own formula replaces the family's
            } else if (k == QLatin1String("parameter")) {
                def.parameters.push_back(parseParameter(def, t, n));
            } else if (k == QLatin1String("table")) {
                if (t.words.size() != 2)
                    fail(n, QStringLiteral("a table reads: table <name> <database.owner.table>"));
                for (const TableDef &tb : def.tables) {
                    if (tb.alias.compare(t.words[0], Qt::CaseInsensitive) == 0)
                        fail(n, QStringLiteral("table \"%1\" is declared twice").arg(t.words[0]));
                }
                def.tables.push_back({t.words[0], t.words[1]});
            } else if (k == QLatin1String("query")) {
                // One query may go without a name. The empty name is compared like the others, so
                // a second unnamed query counts as a duplicate and merely gets its own wording.
                QueryDef q;
                q.name = t.words.value(0);
                q.line = n;
                for (const QueryDef &other : def.queries) {
                    if (other.name.compare(q.name, Qt::CaseInsensitive) == 0)
                        fail(n, q.name.isEmpty()
                                    ? QStringLiteral("the report has two unnamed queries")
                                    : QStringLiteral("query \"%1\" is declared twice").arg(q.name));
                }
                QStringList sql;
                // Takes the lines raw, so a # stays in the SQL. A line holding nothing but "end",
                // in any case, closes the query; SQL with an END of its own must have other text
                // on that line, and "end" followed by a comment does not close it. i stays on the
                // closing line for the outer loop to step past.
                for (++i;; ++i) {
                    if (i >= lines_.size()) fail(n, QStringLiteral("the query is not closed by \"end\""));
                    if (lines_[i].text.trimmed().compare(QLatin1String("end"), Qt::CaseInsensitive) == 0)
                        break;
                    sql << lines_[i].text;
                }
                q.sql = sql.join(QLatin1Char('\n')).trimmed();
                if (q.sql.isEmpty()) fail(n, QStringLiteral("the query is empty"));
                // Checked at once against what def holds so far, which is why tables and
                // parameters must stand above the query, unlike formulas or subreports.
                checkPlaceholders(def, q);
                def.queries.push_back(q);
            } else if (k == QLatin1String("formula")) {
                if (t.words.size() != 1 || !t.hasExpression)
                    fail(n, QStringLiteral("a formula reads: formula <name> = <expression>"));
                // Parsed here to report a syntax fault at this line. The result is dropped;
                // checkDefinition parses the stored text again when it looks at the references.
                expression(t.expression, n);
                def.formulas.push_back({t.words[0], t.expression, n});
            } else if (k == QLatin1String("running")) {
                def.runnings.push_back(parseRunning(def, t, n));
            } else if (k == QLatin1String("group")) {
                if (t.words.isEmpty() || !t.hasExpression)
                    fail(n, QStringLiteral(
                                "a group reads: group <name> [descending] [unsorted] = <expression>"));
                GroupDef g;
                g.name = t.words[0];
                for (const QString &w : t.words.mid(1)) {
                    if (w.toLower() == QLatin1String("descending"))
                        g.descending = true;
                    else if (w.toLower() == QLatin1String("unsorted"))
                        g.keepOrder = true;
                    else
                        fail(n, QStringLiteral("unknown group option \"%1\"").arg(w));
                }
                g.keyText = t.expression;
                g.key = expression(t.expression, n);
                // A group's position in def.groups is the index that sections and running totals
                // store, so the list must not be reordered once they have been read.
                def.groups.push_back(g);
            } else if (k == QLatin1String("sort")) {
                if (!t.hasExpression)
                    fail(n, QStringLiteral("a sort reads: sort [descending] = <expression>"));
                def.sorts.push_back(
                    {expression(t.expression, n), t.words.value(0).toLower() == QLatin1String("descending")});
            } else if (k == QLatin1String("begin")) {
                if (t.words.size() != 2 || t.words[0].toLower() != QLatin1String("subreport"))
                    fail(n, QStringLiteral("a subreport block begins: begin subreport <name>"));
                if (inSubreport) fail(n, QStringLiteral("a subreport cannot hold another subreport"));
                auto sub = std::make_shared<Definition>();
                // The block's line numbers are those of the joined list, so the subreport carries
                // the file, the family file and the family's starting line needed to read them.
                sub->file = def.file;
                sub->familyFile = def.familyFile;
                sub->familyFrom = def.familyFrom;
                sub->name = t.words[1];
                // The report's font as it stands at this point. A font line further down does not
                // reach a block already read.
                sub->font = def.font;
                for (const auto &other : def.subreports) {
                    if (other->name.compare(sub->name, Qt::CaseInsensitive) == 0)
                        fail(n, QStringLiteral("subreport \"%1\" is declared twice").arg(sub->name));
                }
                // Moves past the begin line, which the inner call would otherwise refuse as a
                // nested subreport.
                ++i;
                parseBody(*sub, i, true);
                // The inner call stops on its "end subreport" line, so an i at the end of the list
                // means that the line was not found.
                if (i >= lines_.size())
                    fail(
                        n,
                        QStringLiteral("subreport \"%1\" is not closed by \"end subreport\"").arg(sub->name));
                def.subreports.push_back(sub);
            } else if (k == QLatin1String("import")) {
                // A subreport kept in a file of its own beside the report (a
                // customised report finds it beside itself, else in the
                // standard folder; a family's beside the family, else beside
                // the report); named by the file's name.
                if (t.words.value(0).toLower() == QLatin1String("report")) {
                    if (inSubreport) fail(n, QStringLiteral("a subreport cannot import a family"));
                    if (fromFamily(n)) fail(n, QStringLiteral("a family file cannot import another family"));
                    continue; // read before the rest
                }
                if (t.words.size() != 2 || t.words[0].toLower() != QLatin1String("subreport"))
                    fail(n, QStringLiteral("an imported subreport reads: import subreport <file>"));
                if (inSubreport) fail(n, QStringLiteral("a subreport cannot hold another subreport"));
                QString path = fromFamily(n) ? besideReport(familyPath_, t.words[1]) : QString();
                if (path.isEmpty()) path = besideReport(def.file, t.words[1]);
                if (path.isEmpty())
                    fail(n, QStringLiteral("the subreport file \"%1\" does not exist").arg(t.words[1]));
                for (const auto &other : def.subreports) {
                    if (other->name.compare(t.words[1], Qt::CaseInsensitive) == 0)
                        fail(n, QStringLiteral("subreport \"%1\" is declared twice").arg(t.words[1]));
                }
                // The file gets a FileParser of its own, with its own line count, page and
                // possibly family, and its references are checked there before it comes back.
                auto sub = parseReportFile(path);
                // Read as a report, the imported file was free to hold subreports, so the rule of
                // one level has to be applied here.
                if (!sub->subreports.empty())
                    fail(n, QStringLiteral("a subreport cannot hold another subreport"));
                // parseReportFile named it after the file without its suffix. An object refers to
                // it as the import line wrote it, so `import subreport totals.rpt` has to be
                // stored as totals.rpt and not as totals.
                sub->name = t.words[1];
                def.subreports.push_back(sub);
            } else {
                fail(n, QStringLiteral("unknown keyword \"%1\"").arg(k));
            }
        }
        if (inSubreport) return; // the caller reports the missing end
        // The full sheet, turned to the report's orientation and with no margins taken off: A4
        // landscape gives 297 by 210 mm. It waits until the end because the page line may come
        // after the sections.
        checkDefinition(
            def,
            QPageLayout(def.paper, def.orientation, QMarginsF()).fullRect(QPageLayout::Millimeter).size());
    }

    // The file's parameter standing for a family's holds the kind of value
    // the family reads: a date (or date and time), a number (or money), a
    // Boolean, a time; the family's text takes any.
    void checkFamilyType(const Definition &def, const Tokens &t, int n) const
    {
        using T = ParameterValueType;
        // Falls back to the name itself where the file declares the parameter under the family's
        // own name and needs no for=.
        const QString own = aliases_.value(t.words[0], t.words[0]);
        // Given an empty Definition, because def already holds the file's parameter and one of the
        // same name would be refused as declared twice.
        const ParamDef wanted = parseParameter(Definition(), t, n);
        // Folds together the types that may stand for one another: date with datetime, and number
        // with currency. A file's datetime passes for a family's date, while its text parameter
        // for a family's number is refused.
        const auto kind = [](T type) {
            return type == T::DateTime ? T::Date : type == T::Currency ? T::Number : type;
        };
        for (const ParamDef &p : def.parameters) {
            if (p.name != own || kind(wanted.type) == T::String || kind(p.type) == kind(wanted.type))
                continue;
            fail(fileParameterLines_.value(own, importLine_),
                 QStringLiteral("parameter %1 is %2, but the family \"%3\" reads %4 as %5 (its line %6)")
                     .arg(own, typeWord(p.type), QFileInfo(familyPath_).fileName(), wanted.name,
                          typeWord(wanted.type))
                     .arg(n - familyFrom_ + 1));
        }
    }

    static QString typeWord(ParameterValueType type)
    {
        // There is no default label, so a compiler can warn here when the enum gains a value.
        // String leaves the switch and takes the return at the end.
        switch (type) {
        case ParameterValueType::Number:
            return QStringLiteral("a number");
        case ParameterValueType::Currency:
            return QStringLiteral("money");
        case ParameterValueType::Boolean:
            return QStringLiteral("a Boolean");
        case ParameterValueType::Date:
            return QStringLiteral("a date");
        case ParameterValueType::Time:
            return QStringLiteral("a time");
        case ParameterValueType::DateTime:
            return QStringLiteral("a date and time");
        case ParameterValueType::String:
            break;
        }
        return QStringLiteral("text");
    }

    void parsePage(Definition &def, const Tokens &t, int n) const
    {
        static const QHash<QString, QPageSize::PageSizeId> sizes = {
            {QStringLiteral("a3"), QPageSize::A3},
            {QStringLiteral("a4"), QPageSize::A4},
            {QStringLiteral("a5"), QPageSize::A5},
            {QStringLiteral("b5"), QPageSize::B5},
            {QStringLiteral("letter"), QPageSize::Letter},
            {QStringLiteral("legal"), QPageSize::Legal},
            {QStringLiteral("executive"), QPageSize::Executive},
            {QStringLiteral("folio"), QPageSize::Folio}};
        // Words are applied in turn, so a later paper or orientation replaces an earlier one. Size
        // and orientation are independent and may come in either order.
        for (const QString &w : t.words) {
            const QString l = w.toLower();
            // Names are tried before the <width>x<height> form because "executive" contains an x
            // and would otherwise be read as a faulty size.
            if (sizes.contains(l))
                def.paper = QPageSize(sizes.value(l));
            else if (l == QLatin1String("portrait"))
                def.orientation = QPageLayout::Portrait;
            else if (l == QLatin1String("landscape"))
                def.orientation = QPageLayout::Landscape;
            else if (l.contains(QLatin1Char('x'))) {
                bool ok1 = false, ok2 = false;
                const double w1 = l.section(QLatin1Char('x'), 0, 0).toDouble(&ok1);
                const double h1 = l.section(QLatin1Char('x'), 1, 1).toDouble(&ok2);
                // The negated comparisons refuse nan as well as zero and negative sides.
                if (!ok1 || !ok2 || !(w1 > 0) || !(h1 > 0))
                    fail(n, QStringLiteral("a paper size reads <width>x<height> in millimetres"));
                if (w1 > MaxPaperSide || h1 > MaxPaperSide)
                    fail(n, QStringLiteral("paper %1 is larger than any paper (at most %2 mm a side)")
                                .arg(w)
                                .arg(MaxPaperSide));
                def.paper = QPageSize(QSizeF(w1, h1), QPageSize::Millimeter);
            } else
                fail(n, QStringLiteral("unknown paper or orientation \"%1\"").arg(w));
        }
        checkAttributes(t, {QStringLiteral("margins")}, n);
        if (t.attrs.contains(QStringLiteral("margins"))) {
            const QStringList m = t.attrs.value(QStringLiteral("margins")).split(QLatin1Char(','));
            std::vector<double> v;
            for (const QString &p : m) {
                bool ok = false;
                v.push_back(p.trimmed().toDouble(&ok));
                // An empty entry, as in margins=10,,5,5, fails the conversion and is refused; it
                // is not read as 0.
                if (!ok || !(v.back() >= 0 && v.back() <= MaxPaperSide))
                    fail(n, QStringLiteral(
                                "margins are millimetres: margins=<all> or <top>,<right>,<bottom>,<left>"));
            }
            // QMarginsF takes left, top, right, bottom, while the file gives the sides clockwise
            // from the top. margins=10,15,20,25 therefore becomes left 25, top 10, right 15,
            // bottom 20.
            if (v.size() == 1)
                def.margins = QMarginsF(v[0], v[0], v[0], v[0]);
            else if (v.size() == 4)
                def.margins = QMarginsF(v[3], v[0], v[1], v[2]);
            else
                fail(n, QStringLiteral(
                            "margins are millimetres: margins=<all> or <top>,<right>,<bottom>,<left>"));
        }
    }

    // Returns the declaration without adding it to def. The caller decides on that, since a
    // family's parameter may be needed for its type alone. def is read only to find duplicates.
    ParamDef parseParameter(const Definition &def, const Tokens &t, int n) const
    {
        if (t.words.size() != 2)
            fail(n, QStringLiteral("a parameter reads: parameter <name> <type> [default=<value>]"));
        static const QHash<QString, ParameterValueType> types = {
            {QStringLiteral("text"), ParameterValueType::String},
            {QStringLiteral("string"), ParameterValueType::String},
            {QStringLiteral("number"), ParameterValueType::Number},
            {QStringLiteral("currency"), ParameterValueType::Currency},
            {QStringLiteral("boolean"), ParameterValueType::Boolean},
            {QStringLiteral("date"), ParameterValueType::Date},
            {QStringLiteral("datetime"), ParameterValueType::DateTime},
            {QStringLiteral("time"), ParameterValueType::Time}};
        const QString type = t.words[1].toLower();
        if (!types.contains(type)) fail(n, QStringLiteral("unknown parameter type \"%1\"").arg(t.words[1]));
        for (const ParamDef &p : def.parameters) {
            // Parameter names are compared with case, unlike those of tables, queries and
            // formulas, so From and from are two parameters. checkPlaceholders and checkDefinition
            // compare the same way, and all three must agree.
            if (p.name == t.words[0])
                fail(n, QStringLiteral("parameter \"%1\" is declared twice").arg(p.name));
        }
        // importFamily has already acted on for=, but it must be listed here or checkAttributes
        // would refuse it.
        checkAttributes(t, {QStringLiteral("default"), QStringLiteral("prompt"), QStringLiteral("for")}, n);
        ParamDef p{t.words[0], types.value(type), QVariant(), t.attrs.value(QStringLiteral("prompt"))};
        // The default is converted to the declared type now, so an unreadable one is reported when
        // the report is opened. Without a default the value stays a null QVariant.
        if (t.attrs.contains(QStringLiteral("default"))) {
            QString error;
            p.defaultValue = coerceParameter(p.type, t.attrs.value(QStringLiteral("default")), &error);
            if (!error.isEmpty()) fail(n, QStringLiteral("default of %1: %2").arg(p.name, error));
        }
        return p;
    }

    RunningDef parseRunning(const Definition &def, const Tokens &t, int n) const
    {
        if (t.words.size() != 2 || !t.hasExpression)
            fail(n, QStringLiteral("a running total reads: running <name> sum|count|average|minimum|maximum "
                                   "[reset=<group>] = <expression>"));
        checkAttributes(t, {QStringLiteral("reset")}, n);
        RunningDef r;
        r.name = t.words[0];
        const QString kind = t.words[1].toLower();
        if (kind == QLatin1String("sum"))
            r.kind = AggregateKind::Sum;
        else if (kind == QLatin1String("count"))
            r.kind = AggregateKind::Count;
        else if (kind == QLatin1String("average"))
            r.kind = AggregateKind::Average;
        else if (kind == QLatin1String("minimum"))
            r.kind = AggregateKind::Minimum;
        else if (kind == QLatin1String("maximum"))
            r.kind = AggregateKind::Maximum;
        else
            fail(n, QStringLiteral("unknown running total kind \"%1\"").arg(t.words[1]));
        r.expr = expression(t.expression, n);
        if (t.attrs.contains(QStringLiteral("reset"))) {
            // Searches the groups read so far, so the group line must stand above the running
            // total. Without reset= the field keeps RunningDef's initial value.
            r.resetGroup = groupIndex(def, t.attrs.value(QStringLiteral("reset")));
            if (r.resetGroup < 0)
                fail(n, QStringLiteral("unknown group \"%1\"").arg(t.attrs.value(QStringLiteral("reset"))));
        }
        return r;
    }

    // Gives a group's position in def.groups, or -1 when there is none. With groups Ward and Day
    // declared in that order, "day" gives 1.
    static int groupIndex(const Definition &def, const QString &name)
    {
        for (size_t g = 0; g < def.groups.size(); ++g) {
            if (def.groups[g].name.compare(name, Qt::CaseInsensitive) == 0) return int(g);
        }
        return -1;
    }

    Section parseSection(const Definition &def, const Tokens &t, int n) const
    {
        static const QHash<QString, SectionKind> kinds = {
            {QStringLiteral("report-header"), SectionKind::ReportHeader},
            {QStringLiteral("page-header"), SectionKind::PageHeader},
            {QStringLiteral("group-header"), SectionKind::GroupHeader},
            {QStringLiteral("details"), SectionKind::Details},
            {QStringLiteral("detail"), SectionKind::Details},
            {QStringLiteral("group-footer"), SectionKind::GroupFooter},
            {QStringLiteral("page-footer"), SectionKind::PageFooter},
            {QStringLiteral("report-footer"), SectionKind::ReportFooter}};
        if (t.words.isEmpty() || !kinds.contains(t.words[0].toLower()))
            fail(n, QStringLiteral("unknown section kind \"%1\"").arg(t.words.value(0)));
        checkAttributes(t, {QStringLiteral("height"), QStringLiteral("page-break")}, n);
        Section s;
        s.kind = kinds.value(t.words[0].toLower());
        s.line = n;
        // Only these two kinds take a second word. On any other section a name, as in `details
        // Ward`, is refused below so that it does not look as if it had an effect.
        if (s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter) {
            if (t.words.size() < 2) fail(n, QStringLiteral("a group section names its group"));
            s.group = groupIndex(def, t.words[1]);
            if (s.group < 0)
                fail(n, QStringLiteral("unknown group \"%1\" (declare groups before their sections)")
                            .arg(t.words[1]));
        } else if (t.words.size() > 1) {
            fail(n, QStringLiteral("unexpected \"%1\"").arg(t.words[1]));
        }
        s.height = number(t, QStringLiteral("height"), 5, n);
        // A missing attribute and an empty one both come out as an empty text and set neither
        // flag.
        const QString pb = t.attrs.value(QStringLiteral("page-break")).toLower();
        if (pb == QLatin1String("before"))
            s.pageBreakBefore = true;
        else if (pb == QLatin1String("after"))
            s.pageBreakAfter = true;
        else if (!pb.isEmpty())
            fail(n, QStringLiteral("page-break is before or after"));
        return s;
    }

    // Reads the attributes the same way for all kinds, then checks the words and the expression
    // against what the one kind takes. Conditions and links stand on the lines below an object, so
    // parseBody adds them afterwards.
    ReportObject parseObject(const Tokens &t, int n) const
    {
        static const QHash<QString, ObjectKind> kinds = {
            {QStringLiteral("text"), ObjectKind::Text},
            {QStringLiteral("field"), ObjectKind::Field},
            {QStringLiteral("line"), ObjectKind::Line},
            {QStringLiteral("box"), ObjectKind::Box},
            {QStringLiteral("picture"), ObjectKind::Picture},
            {QStringLiteral("richtext"), ObjectKind::RichText},
            {QStringLiteral("subreport"), ObjectKind::Subreport}};
        // One list serves all kinds. A new attribute must be added here as well as read below, or
        // checkAttributes refuses it.
        static const QStringList known = {
            QStringLiteral("x"),      QStringLiteral("y"),      QStringLiteral("w"),
            QStringLiteral("h"),      QStringLiteral("align"),  QStringLiteral("font"),
            QStringLiteral("format"), QStringLiteral("width"),  QStringLiteral("color"),
            QStringLiteral("fill"),   QStringLiteral("heading")};
        ReportObject o;
        o.kind = kinds.value(t.keyword);
        o.line = n;
        checkAttributes(t, known, n);
        // A line without h= has to stay level; with the usual 5 its rectangle would be 5 mm high.
        const double defaultH = o.kind == ObjectKind::Line ? 0 : 5;
        o.rect = QRectF(number(t, QStringLiteral("x"), 0, n), number(t, QStringLiteral("y"), 0, n),
                        number(t, QStringLiteral("w"), 40, n), number(t, QStringLiteral("h"), defaultH, n));
        const QString align = t.attrs.value(QStringLiteral("align")).toLower();
        if (align == QLatin1String("right"))
            o.align = Qt::AlignRight;
        else if (align == QLatin1String("center") || align == QLatin1String("centre"))
            o.align = Qt::AlignHCenter;
        else if (align == QLatin1String("justify"))
            o.align = Qt::AlignJustify;
        else if (!align.isEmpty() && align != QLatin1String("left"))
            fail(n, QStringLiteral("align is left, right, center or justify"));
        if (t.attrs.contains(QStringLiteral("font"))) o.font = font(t.attrs.value(QStringLiteral("font")), n);
        if (t.attrs.contains(QStringLiteral("format"))) {
            try {
                // parseFormat raises its errors with position 0 and knows no line, so only its
                // message is passed on.
                o.format = parseFormat(t.attrs.value(QStringLiteral("format")));
            } catch (const ExprError &e) {
                fail(n, e.message());
            }
        }
        // "width" is the thickness of the pen; the width of the object is "w".
        o.penWidth = number(t, QStringLiteral("width"), 0.2, n);
        auto colour = [&](const QString &key, QColor fallback) {
            if (!t.attrs.contains(key)) return fallback;
            QColor c = QColor::fromString(t.attrs.value(key));
            if (!c.isValid()) fail(n, QStringLiteral("%1=%2 is not a colour").arg(key, t.attrs.value(key)));
            return c;
        };
        o.color = colour(QStringLiteral("color"), Qt::black);
        // An invalid QColor records that no fill= was given, and isValid() tells it from a real
        // colour.
        o.fill = colour(QStringLiteral("fill"), QColor());
        o.heading = t.attrs.value(QStringLiteral("heading"));

        QStringList plainWords;
        for (size_t w = 0; w < size_t(t.words.size()); ++w) {
            // Only the bare word is the flag, so `text "grow"` still prints grow. Taking the flag
            // out here lets the cases below simply count the words that remain.
            if (!t.quoted[w] && t.words[qsizetype(w)].toLower() == QLatin1String("grow"))
                o.grow = true;
            else
                plainWords << t.words[qsizetype(w)];
        }
        switch (o.kind) {
        case ObjectKind::Text:
            if (plainWords.size() != 1 || t.hasExpression)
                fail(n, QStringLiteral("a text reads: text [attributes] \"words\""));
            o.text = plainWords[0];
            break;
        case ObjectKind::Field:
        case ObjectKind::Picture:
        case ObjectKind::RichText:
            if (!t.hasExpression || !plainWords.isEmpty())
                fail(n, QStringLiteral("a %1 reads: %1 [attributes] = <expression>").arg(t.keyword));
            o.expr = expression(t.expression, n);
            o.exprText = t.expression;
            // Rich text, like a subreport below, grows whether or not the word was written.
            if (o.kind == ObjectKind::RichText) o.grow = true;
            break;
        case ObjectKind::Subreport:
            if (plainWords.size() != 1 || t.hasExpression)
                fail(n, QStringLiteral("a subreport object reads: subreport <name> [attributes]"));
            // Kept as a name only. checkDefinition looks it up after the whole text is read, so
            // the subreport may be declared below the section that uses it.
            o.text = plainWords[0];
            o.grow = true;
            break;
        case ObjectKind::Line:
        case ObjectKind::Box:
            if (!plainWords.isEmpty() || t.hasExpression)
                fail(n, QStringLiteral("a %1 takes only attributes").arg(t.keyword));
            break;
        }
        return o;
    }

    // Every {name} in a query is a declared table, every {?name} a parameter.
    void checkPlaceholders(const Definition &def, const QueryDef &q) const
    {
        // Goes from brace to brace through the SQL without knowing its syntax, so braces inside a
        // string literal or an SQL comment are taken for placeholders too.
        qsizetype from = 0;
        for (;;) {
            const qsizetype open = q.sql.indexOf(QLatin1Char('{'), from);
            if (open < 0) return;
            const qsizetype close = q.sql.indexOf(QLatin1Char('}'), open);
            const int line = q.line + 1 + int(q.sql.left(open).count(QLatin1Char('\n')));
            if (close < 0) fail(line, QStringLiteral("\"{\" without \"}\" in the query"));
            // Blanks next to the braces are dropped, so { Stock } finds the table Stock.
            const QString name = q.sql.mid(open + 1, close - open - 1).trimmed();
            if (name.startsWith(QLatin1Char('?'))) {
                bool found = false;
                for (const ParamDef &p : def.parameters)
                    found = found || p.name == name.mid(1);
                if (!found)
                    fail(line, QStringLiteral(
                                   "unknown parameter {%1} in the query (declare parameters before queries)")
                                   .arg(name));
            } else {
                bool found = false;
                for (const TableDef &tb : def.tables)
                    found = found || tb.alias.compare(name, Qt::CaseInsensitive) == 0;
                if (!found)
                    fail(line,
                         QStringLiteral("unknown table {%1} in the query (declare tables before queries)")
                             .arg(name));
            }
            from = close + 1;
        }
    }

    // Sections and objects larger than the page they print on (a subreport
    // prints on its report's page).
    void checkFitsPage(const Definition &def, const QSizeF &page) const
    {
        // Up to ten significant digits without trailing zeros, so 297 prints as 297 and 279.4 as
        // 279.4.
        const auto mm = [](double v) { return QString::number(v, 'g', 10); };
        for (const Section &s : def.sections) {
            if (s.height > page.height())
                fail(s.line, QStringLiteral("height=%1 is taller than the page (%2 mm)")
                                 .arg(mm(s.height), mm(page.height())));
            for (const ReportObject &o : s.objects) {
                // Each measure is compared with the page by itself, and by absolute value since
                // number() lets negative ones through. On a page 210 mm wide w=215 is refused,
                // while x=200 with w=40 passes.
                const std::pair<const char *, double> across[] = {{"x", o.rect.x()}, {"w", o.rect.width()}};
                const std::pair<const char *, double> down[] = {{"y", o.rect.y()}, {"h", o.rect.height()}};
                for (const auto &[key, value] : across)
                    if (std::fabs(value) > page.width())
                        fail(o.line, QStringLiteral("%1=%2 is wider than the page (%3 mm)")
                                         .arg(QLatin1String(key), mm(value), mm(page.width())));
                for (const auto &[key, value] : down)
                    if (std::fabs(value) > page.height())
                        fail(o.line, QStringLiteral("%1=%2 is taller than the page (%3 mm)")
                                         .arg(QLatin1String(key), mm(value), mm(page.height())));
            }
        }
    }

    // References to parameters, formulas, running totals and subreports that
    // the file does not declare, found before anything is run; sizes that do
    // not fit the page.
    void checkDefinition(const Definition &def, const QSizeF &page) const
    {
        checkFitsPage(def, page);
        auto check = [&](const Expr &e, int line) {
            std::vector<std::pair<RefKind, QString>> refs;
            collectReferences(e, refs);
            // ok stays true for Field and Special references, which are not checked: the columns a
            // query returns are not known before it runs.
            for (const auto &[kind, name] : refs) {
                bool ok = true;
                if (kind == RefKind::Parameter) {
                    ok = false;
                    for (const ParamDef &p : def.parameters)
                        ok = ok || p.name == name;
                } else if (kind == RefKind::Formula) {
                    ok = false;
                    for (const FormulaDef &f : def.formulas)
                        ok = ok || f.name.compare(name, Qt::CaseInsensitive) == 0;
                } else if (kind == RefKind::Running) {
                    ok = false;
                    for (const RunningDef &r : def.runnings)
                        ok = ok || r.name.compare(name, Qt::CaseInsensitive) == 0;
                } else if (kind == RefKind::QueryField) {
                    ok = false;
                    // For {stock.Qty} this is "stock", the part before the first point. An unnamed
                    // query cannot be referred to this way, so it is left out of the comparison.
                    const QString q = name.section(QLatin1Char('.'), 0, 0);
                    for (const QueryDef &qd : def.queries)
                        ok = ok || (!qd.name.isEmpty() && qd.name.compare(q, Qt::CaseInsensitive) == 0);
                }
                if (!ok) {
                    const char *what = kind == RefKind::Parameter ? "parameter {?%1}"
                                       : kind == RefKind::Formula ? "formula {@%1}"
                                       : kind == RefKind::Running ? "running total {#%1}"
                                                                  : "query of {%1}";
                    fail(line, QStringLiteral("unknown %1").arg(QString::fromLatin1(what).arg(name)));
                }
            }
        };
        for (const FormulaDef &f : def.formulas)
            check(*parseExpression(f.text), f.line);
        for (const Section &s : def.sections) {
            // A condition does not keep a line of its own, so a fault in it is reported at the
            // line of its section or object.
            if (s.suppress) check(*s.suppress, s.line);
            for (const ReportObject &o : s.objects) {
                if (o.expr) check(*o.expr, o.line);
                if (o.suppress) check(*o.suppress, o.line);
                if (o.kind == ObjectKind::Subreport) {
                    const Definition *sub = nullptr;
                    for (const auto &d : def.subreports) {
                        if (d->name.compare(o.text, Qt::CaseInsensitive) == 0) sub = d.get();
                    }
                    if (!sub)
                        fail(o.line,
                             QStringLiteral("unknown subreport \"%1\" (declare it with begin subreport)")
                                 .arg(o.text));
                    for (const auto &[param, expr] : o.links) {
                        // The two sides of a link belong to different definitions: the expression
                        // is checked against the names of def, and the parameter it fills against
                        // those of the subreport.
                        check(*expr, o.line);
                        bool found = false;
                        for (const ParamDef &p : sub->parameters)
                            found = found || p.name == param;
                        if (!found)
                            fail(o.line, QStringLiteral("subreport \"%1\" has no parameter \"%2\"")
                                             .arg(o.text, param));
                    }
                }
            }
        }
        // Passes the report's page down, not the subreport's own. As a subreport cannot hold
        // another, this goes one level deep.
        for (const auto &sub : def.subreports)
            checkDefinition(*sub, page);
    }
};

} // namespace

// fileName is more than a label for messages: its folder is where a family or an imported
// subreport is looked for, so text from memory needs a fitting path if it imports anything.
std::shared_ptr<Definition> parseReportText(const QString &text, const QString &fileName)
{
    FileParser parser(text, fileName);
    return parser.parse();
}

// Also called by parseBody for imported subreports. Failures come out as ReportError, so the
// pointer returned is not null.
std::shared_ptr<Definition> parseReportFile(const QString &path)
{
    QFile file(path);
    if (!file.exists()) throw ReportError(QStringLiteral("the report file does not exist"), path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("cannot read the report file (%1)").arg(file.errorString()), path);
    QByteArray bytes = file.readAll();
    auto toUtf16 = QStringDecoder(QStringDecoder::Utf8);
    // Bytes that are not valid UTF-8 would become replacement characters in the text, so the file
    // is refused before any of it is parsed.
    const QString text = toUtf16(bytes);
    if (toUtf16.hasError())
        throw ReportError(QStringLiteral("the report file is not UTF-8 text"), QFileInfo(path).fileName());
    auto def = parseReportText(text, path);
    return def;
}

} // namespace platform::reporting
