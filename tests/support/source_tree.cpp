/*
 * Reads the project's sources as plain text, with regular expressions and small scanners, so that
 * tests can hold inventories against the code. Files and Text do the reading for the rest.
 * Functions finds bodies by braces alone at the first column, while QualifiedFunctionsIn follows
 * every brace outside literals and so does not depend on layout; it does not skip comments, which
 * is why QualifiedFunctions passes it the output of CodeOf. InventoryRows parses the inventories,
 * and ExpectNamedTests checks the tests they name against TestNames.
 */
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace sourcetree {

QString Root()
{
    return QStringLiteral(RAD_SOURCE_DIR);
}

// An unreadable file looks the same as an empty one: callers then find no functions, tests or rows
// in it, and no error is raised here.
QString Text(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList Files(const QString &folder, const QStringList &patterns)
{
    QStringList files;
    for (QDirIterator it(Root() + QLatin1Char('/') + folder, patterns, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    // QDirIterator promises no order, so sorting keeps the results the same from run to run.
    files.sort();
    return files;
}

std::vector<Function> Functions(const QString &text)
{
    static const QRegularExpression nameBeforeParen(QStringLiteral("([\\w:~]+)\\s*\\("));
    const QStringList lines = text.split(QLatin1Char('\n'));
    std::vector<Function> found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i) != QLatin1String("{")) continue;
        // The head: the line above, and the lines it continues (indented).
        qsizetype head = i - 1;
        // For a head of two lines, "void f(int a," and an indented "int b)", the walk goes up from
        // the second to the first, which is not indented.
        while (head > 0 && lines.at(head).startsWith(QLatin1Char(' ')))
            --head;
        if (head < 0) continue;
        // The first name before a parenthesis wins, so calls in a constructor's initialiser list
        // further on are not taken for the function.
        const QString name =
            nameBeforeParen.match(lines.mid(head, i - head).join(QLatin1Char(' '))).captured(1);
        qsizetype end = i + 1;
        // Only a line that is exactly "}" closes the body. Without one, end stops at lines.size(),
        // which the bound on k below allows for.
        while (end < lines.size() && lines.at(end) != QLatin1String("}"))
            ++end;
        QStringList body;
        for (qsizetype k = i; k <= end && k < lines.size(); ++k)
            if (!lines.at(k).trimmed().startsWith(QLatin1String("//"))) body << lines.at(k);
        found.push_back({name, body.join(QLatin1Char('\n'))});
        i = end;
    }
    return found;
}

QString Literals(const QString &body, const QString &separator)
{
    // An escaped quote does not end the literal, and escapes are returned as written, not decoded.
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QStringList parts;
    for (auto it = literal.globalMatch(body); it.hasNext();)
        parts << it.next().captured(1);
    return parts.join(separator);
}

std::vector<PlacedFunction> FunctionsIn(const QStringList &folders, const QStringList &patterns)
{
    std::vector<PlacedFunction> found;
    for (const QString &folder : folders)
        for (const QString &path : Files(folder, patterns)) {
            // Files builds each path as root, slash, rest, so this cuts the root and the slash
            // after it.
            const QString file = path.mid(Root().size() + 1);
            for (Function &f : Functions(Text(path)))
                found.push_back({file + QStringLiteral("::") + f.name, std::move(f.body)});
        }
    return found;
}

QString DefinedName(const QString &line)
{
    // No "=" may stand before the parenthesis, so "int n = count(" defines nothing; an indented
    // line does not match either.
    static const QRegularExpression definition(QStringLiteral(
        "^(?!namespace|class|struct|static_assert|#|//|using|template|return|\\})[^\\s;{}=][^;{}=]*?"
        "([\\w:~]+)\\s*\\("));
    if (line.trimmed().endsWith(QLatin1Char(';'))) return {};
    return definition.match(line).captured(1);
}

QSet<QString> TestNames()
{
    // The \s* also crosses line breaks, so a TEST with its two names on separate lines is found.
    // TYPED_TEST is not, as there is no word boundary after an underscore.
    static const QRegularExpression test(
        QStringLiteral("\\bTEST(?:_F|_P)?\\(\\s*(\\w+)\\s*,\\s*(\\w+)\\s*\\)"));
    QSet<QString> names;
    for (const QString &path : Files(QStringLiteral("tests"), {QStringLiteral("*.cpp")}))
        for (auto it = test.globalMatch(Text(path)); it.hasNext();) {
            const auto m = it.next();
            names.insert(m.captured(1) + QLatin1Char('.') + m.captured(2));
        }
    return names;
}

QMap<QString, InventoryRow> InventoryRows(const QString &file, int cells)
{
    QMap<QString, InventoryRow> rows;
    for (const QString &line : Text(Root() + QLatin1Char('/') + file).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList cell = line.split(QStringLiteral(" | "));
        // The separator needs its spaces: "a | b |" with nothing after the last bar splits into
        // two cells and is reported as misshapen.
        const bool shaped = cell.size() == 3 || (cells == 4 && cell.size() == 4);
        EXPECT_TRUE(shaped) << (cells == 4 ? "a row of three cells, or four: " : "a row of three cells: ")
                            << line.toStdString();
        if (!shaped) continue;
        // A later row for the same place replaces the earlier one.
        rows.insert(cell[0].trimmed(),
                    {cell[1].trimmed(), cell[2].trimmed(), cell.size() == 4 ? cell[3].trimmed() : QString()});
    }
    return rows;
}

void ExpectNamedTests(const QString &place, const QString &tests, const char *showing)
{
    // Static, so the tests' sources are scanned once per process and not for every row.
    static const QSet<QString> known = TestNames();
    const QStringList named = tests.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    EXPECT_FALSE(named.isEmpty()) << place.toStdString() << " names no test that " << showing;
    for (const QString &name : named)
        EXPECT_TRUE(known.contains(name)) << place.toStdString() << " names no test " << name.toStdString();
}

QHash<QString, QString> TestTexts()
{
    static const QRegularExpression test(
        QStringLiteral("\\bTEST(?:_F|_P)?\\(\\s*(\\w+)\\s*,\\s*(\\w+)\\s*\\)"));
    QHash<QString, QString> texts;
    for (const QString &path : Files(QStringLiteral("tests"), {QStringLiteral("*.cpp")})) {
        const QString text = Text(path);
        QString name;
        qsizetype from = 0;
        for (auto it = test.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // A test's end is known only when the next one starts, so each match stores the one
            // before it, and the last is stored after the loop. Helpers between two tests count as
            // part of the first.
            if (!name.isEmpty()) texts.insert(name, text.mid(from, m.capturedStart() - from));
            name = m.captured(1) + QLatin1Char('.') + m.captured(2);
            from = m.capturedStart();
        }
        if (!name.isEmpty()) texts.insert(name, text.mid(from));
    }
    return texts;
}

// `i` must be the index of a quote. A backslash skips the character after it: in "a\"b" opening at
// 0, the quote at 3 is passed over and 5 is returned. An unclosed literal gives an index at or
// beyond the text's size, so check it before using it to read a character.
qsizetype LiteralEnd(const QString &text, qsizetype i)
{
    const QChar quote = text.at(i);
    qsizetype j = i + 1;
    while (j < text.size() && text.at(j) != quote) {
        if (text.at(j) == QLatin1Char('\\')) ++j;
        ++j;
    }
    return j;
}

QString CodeOf(const QString &text, Literal literals)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text.mid(i, 2) == QLatin1String("//")) {
            // The newline itself is kept, so code on the next line does not join this one.
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? text.size() : end;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? text.size() : end + 2;
        } else if (text.mid(i, 2) == QLatin1String("R\"") && (i == 0 || !text.at(i - 1).isLetterOrNumber())) {
            // A raw literal ends at its own delimiter.
            const qsizetype paren = text.indexOf(QLatin1Char('('), i + 2);
            // For R"re(a)re" the delimiter is "re" and the closing text is )re" including the
            // quote. Quotes and backslashes inside mean nothing, so LiteralEnd would not do here.
            const QString close = QLatin1Char(')') + text.mid(i + 2, paren - i - 2) + QLatin1Char('"');
            const qsizetype end = paren < 0 ? -1 : text.indexOf(close, paren);
            const qsizetype next = end < 0 ? text.size() : end + close.size();
            out += literals == Literal::Keep ? text.mid(i, next - i) : QStringLiteral("\"\"");
            i = next;
        } else if (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\'')) {
            // A digit separator (1'000) is no literal.
            if (text.at(i) == QLatin1Char('\'') && i > 0 && text.at(i - 1).isDigit()) {
                // Read as a literal, this quote would swallow the code up to the next apostrophe.
                out += text.at(i++);
                continue;
            }
            const qsizetype end = LiteralEnd(text, i);
            if (literals == Literal::Keep) {
                out += text.mid(i, end - i + 1);
            } else {
                out += text.at(i);
                out += text.at(i);
            }
            i = end + 1;
        } else {
            out += text.at(i++);
        }
    }
    return out;
}

std::vector<Function> QualifiedFunctions(const QString &path)
{
    return QualifiedFunctionsIn(CodeOf(Text(path)));
}

// Keeps a stack of open braces, each with its kind and name, and headStart, where the text before
// the next brace begins. Braces inside a function are pushed as Other, so they are matched but
// never reported. Comments must be out of the text already, since a brace or quote in one would be
// read as code.
std::vector<Function> QualifiedFunctionsIn(const QString &text)
{
    enum class Scope { Namespace, Class, Function, Other };
    struct Open {
        Scope scope;
        QString name;
        qsizetype at;
    };
    std::vector<Open> open;
    std::vector<Function> found;
    const auto atOuterLevel = [&open] {
        return open.empty() || open.back().scope == Scope::Namespace || open.back().scope == Scope::Class;
    };
    static const QRegularExpression namespaceHead(QStringLiteral("\\bnamespace\\s*([\\w:]*)\\s*$"));
    // No parenthesis may follow the name, so "struct A make(int n)" falls through to the function
    // case.
    static const QRegularExpression classHead(QStringLiteral("\\b(?:class|struct|union)\\s+(\\w+)[^(]*$"));
    static const QRegularExpression nameBeforeParen(QStringLiteral("([\\w:~]+)\\s*$"));
    // Keeps "std::function<int(int)> f = {" from passing for a function because of its
    // parenthesis.
    static const QRegularExpression initialiser(QStringLiteral("=\\s*$"));
    static const QRegularExpression templateArguments(QStringLiteral("<[^<>()]*>"));
    qsizetype headStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || (c == QLatin1Char('\'') && !(i > 0 && text.at(i - 1).isDigit()))) {
            // A digit separator (1'000) is no literal.
            i = LiteralEnd(text, i);
        } else if (c == QLatin1Char(';')) {
            if (atOuterLevel()) headStart = i + 1;
        } else if (c == QLatin1Char('{')) {
            Open o{Scope::Other, QString(), i};
            if (atOuterLevel()) {
                const QString head = text.mid(headStart, i - headStart).trimmed();
                QRegularExpressionMatch m;
                if ((m = namespaceHead.match(head)).hasMatch()) {
                    o = {Scope::Namespace, m.captured(1), i};
                } else if ((m = classHead.match(head)).hasMatch()) {
                    o = {Scope::Class, m.captured(1), i};
                } else if (head.contains(QLatin1Char('(')) && !initialiser.match(head).hasMatch() &&
                           !head.startsWith(QLatin1String("extern"))) {
                    // A template's arguments are no part of its name
                    // ("SessionConnection<ServerT, SessionT>::ReadForward").
                    QString before = head.left(head.indexOf(QLatin1Char('(')));
                    // Each pass removes the innermost arguments: "A<B<C>>::f" becomes "A<B>::f",
                    // then "A::f".
                    while (before.contains(templateArguments))
                        before.remove(templateArguments);
                    o = {Scope::Function, nameBeforeParen.match(before).captured(1), i};
                }
            }
            open.push_back(o);
            headStart = i + 1;
        } else if (c == QLatin1Char('}') && !open.empty()) {
            const Open o = open.back();
            open.pop_back();
            if (o.scope == Scope::Function && atOuterLevel()) {
                QStringList names;
                // Unnamed namespaces add nothing to the name. A method defined outside its class
                // already carries the class in its own name.
                for (const Open &outer : open)
                    if (!outer.name.isEmpty()) names << outer.name;
                names << o.name;
                found.push_back({names.join(QStringLiteral("::")), text.mid(o.at, i - o.at + 1)});
            }
            if (atOuterLevel()) headStart = i + 1;
        }
    }
    return found;
}

} // namespace sourcetree
