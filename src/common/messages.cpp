#include "common/messages.h"

namespace common {

namespace {
MessageHandler &handlerSlot()
{
    static MessageHandler handler;
    return handler;
}
} // namespace

void SetMessageHandler(MessageHandler handler) { handlerSlot() = std::move(handler); }

int ShowMessage(const QString &text, int style, const QString &title)
{
    if (handlerSlot()) return handlerSlot()(text, style, title);
    return (style & 7) == MsgYesNo ? AnswerYes : AnswerOK;
}

} // namespace common
