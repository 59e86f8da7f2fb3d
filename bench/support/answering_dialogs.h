#pragma once
// Dialogs for a benchmark's windows: every message is kept and answered with
// its default button (a question asked again and again with its last), so
// that a benchmark can tell a command that completed from one that stopped
// at a message, rather than time the message.

#include "platform/dialogs/dialogs.h"

#include <QStringList>

namespace benchsupport {

class AnsweringDialogs : public platform::Dialogs {
public:
    int MessageBox(const platform::Message &message) override
    {
        said << message.text;
        if (said.size() > 10) return message.answers().back();
        return message.defaultAnswer();
    }
    std::optional<QString> InputBox(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> OpenFile(const platform::FileDialogRequest &) override { return std::nullopt; }
    std::optional<platform::SaveFileChoice> ChooseSaveFile(const platform::FileDialogRequest &) override
    {
        return std::nullopt;
    }
    std::optional<QColor> ChooseColor(const QColor &) override { return std::nullopt; }
    bool ChoosePrinter(QPrinter &) override { return false; }
    void ShowModal(platform::Form &) override {}
    void PopupMenu(platform::Form &, platform::Menu &) override {}
    QStringList said;
};

} // namespace benchsupport
