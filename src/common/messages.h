#pragma once
// Message boxes asked for by the shared procedures. The logic layer shows no
// window itself: the program installs the real message box at start-up and
// tests install a recorder. Without a handler every box answers its default
// button.

#include <QString>

#include <functional>

namespace common {

inline const QString ProgramTitle = QStringLiteral("Ruzivodaru Rozadev Azariz");

// Buttons, icons and answers as the message box takes and gives them.
enum MsgStyle : int {
    MsgOKOnly = 0,
    MsgOKCancel = 1,
    MsgYesNo = 4,
    MsgCritical = 16,
    MsgQuestion = 32,
    MsgExclamation = 48,
    MsgInformation = 64,
};
enum MsgAnswer : int { AnswerOK = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// text, style (buttons + icon), title ("" for the program's default title).
using MessageHandler = std::function<int(const QString &text, int style, const QString &title)>;

void SetMessageHandler(MessageHandler handler);
int ShowMessage(const QString &text, int style = MsgOKOnly, const QString &title = {});

} // namespace common
