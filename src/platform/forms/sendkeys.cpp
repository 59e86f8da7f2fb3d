// SendKeys: keys typed into the focused control by the program.
#include "platform/forms/keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <map>
#include <vector>

namespace platform {

namespace {

// Looks a braced name up without regard to case, then tries F1 to F12; anything else gives
// Key_unknown, which SendKeys drops.
Qt::Key namedKey(const QString &name)
{
    static const std::map<QString, Qt::Key> names = {
        {QStringLiteral("TAB"), Qt::Key_Tab},        {QStringLiteral("ENTER"), Qt::Key_Return},
        {QStringLiteral("ESC"), Qt::Key_Escape},     {QStringLiteral("ESCAPE"), Qt::Key_Escape},
        {QStringLiteral("BS"), Qt::Key_Backspace},   {QStringLiteral("BACKSPACE"), Qt::Key_Backspace},
        {QStringLiteral("BKSP"), Qt::Key_Backspace}, {QStringLiteral("DEL"), Qt::Key_Delete},
        {QStringLiteral("DELETE"), Qt::Key_Delete},  {QStringLiteral("INS"), Qt::Key_Insert},
        {QStringLiteral("INSERT"), Qt::Key_Insert},  {QStringLiteral("HOME"), Qt::Key_Home},
        {QStringLiteral("END"), Qt::Key_End},        {QStringLiteral("UP"), Qt::Key_Up},
        {QStringLiteral("DOWN"), Qt::Key_Down},      {QStringLiteral("LEFT"), Qt::Key_Left},
        {QStringLiteral("RIGHT"), Qt::Key_Right},    {QStringLiteral("PGUP"), Qt::Key_PageUp},
        {QStringLiteral("PGDN"), Qt::Key_PageDown},
    };
    const QString upper = name.toUpper();
    if (auto it = names.find(upper); it != names.end()) return it->second;
    if (upper.size() >= 2 && upper[0] == QLatin1Char('F')) {
        bool ok = false;
        const int n = upper.mid(1).toInt(&ok);
        // "F12" gives Key_F1 + 11, as Qt numbers the function keys in sequence; "F13" and "FX"
        // fall through.
        if (ok && n >= 1 && n <= 12) return Qt::Key(Qt::Key_F1 + n - 1);
    }
    return Qt::Key_unknown;
}

struct Stroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// Each key goes to the control that has the focus when it arrives, as a Tab
// among them moves it on.
void deliver(const std::vector<Stroke> &strokes)
{
    for (const Stroke &k : strokes) {
        // The pointer goes null if the press destroys the widget, for example by closing its
        // window, and the release is then dropped. With no focus widget the stroke is skipped.
        QPointer<QWidget> to = QApplication::focusWidget();
        if (!to) continue;
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QCoreApplication::sendEvent(to, &press);
        if (!to) continue;
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
        QCoreApplication::sendEvent(to, &release);
    }
}

} // namespace

// Parses the whole string into strokes first, then delivers them. The modifier signs only add to
// `held`, which the next key uses up, so "^+a" is one stroke with Ctrl and Shift.
void SendKeys(const QString &keys, bool wait)
{
    std::vector<Stroke> strokes;
    Qt::KeyboardModifiers held;
    for (int i = 0; i < keys.size(); ++i) {
        const QChar c = keys[i];
        if (c == QLatin1Char('+') || c == QLatin1Char('^') || c == QLatin1Char('%')) {
            held |= c == QLatin1Char('+')   ? Qt::ShiftModifier
                    : c == QLatin1Char('^') ? Qt::ControlModifier
                                            : Qt::AltModifier;
            continue;
        }
        Qt::Key key = Qt::Key_unknown;
        QString text;
        if (c == QLatin1Char('{')) {
            // "{}}" names the closing brace itself.
            const int close = keys.indexOf(QLatin1Char('}'), i + 2);
            // "{ENTER}" at 0 closes at 6 and names "ENTER"; the search starts two on so that "{}}"
            // finds the second brace and names "}". Without a closing brace the name is empty and
            // the rest of the string is dropped.
            const QString name = close < 0 ? QString() : keys.mid(i + 1, close - i - 1);
            // A single character in braces stands for itself, which is how "{+}" types a plus sign
            // instead of holding Shift.
            if (name.size() == 1) {
                text = name;
                key = Qt::Key(name.at(0).toUpper().unicode());
            } else {
                key = namedKey(name);
                if (key == Qt::Key_Return) text = QStringLiteral("\r");
                if (key == Qt::Key_Tab) text = QStringLiteral("\t");
                if (key == Qt::Key_Escape) text = QString(QChar(27));
                if (key == Qt::Key_Backspace) text = QString(QChar(8));
            }
            i = close < 0 ? keys.size() : close;
        } else if (c == QLatin1Char('~')) {
            key = Qt::Key_Return;
            text = QStringLiteral("\r");
        } else {
            key = Qt::Key(c.toUpper().unicode());
            text = c;
        }
        // Qt reports Shift with Tab as Key_Backtab, the key that moves the focus back.
        if (key == Qt::Key_Tab && held.testFlag(Qt::ShiftModifier)) key = Qt::Key_Backtab;
        // With Ctrl or Alt held no text is sent, so that "^c" acts as a shortcut and types no
        // letter.
        if (key != Qt::Key_unknown)
            strokes.push_back({key, held, held & (Qt::ControlModifier | Qt::AltModifier) ? QString() : text});
        held = {};
    }
    // The queued call holds its own copy of the strokes, as the local vector is gone by the time
    // the event loop runs it.
    if (wait)
        deliver(strokes);
    else
        QTimer::singleShot(0, qApp, [strokes] { deliver(strokes); });
}

} // namespace platform
