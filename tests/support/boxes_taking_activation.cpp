#include "support/boxes_taking_activation.h"

#include "support/ui.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

int BoxesTakingActivation::MessageBox(const platform::Message &message)
{
    const int answer = ScriptedDialogs::MessageBox(message);
    QPointer<QWidget> owner = QApplication::activeWindow();
    {
        QDialog box(owner);
        box.setWindowTitle(message.title);
        box.show();
        box.activateWindow();
        ui::WaitFor([&] { return box.isActiveWindow(); });
    }
    // The box closed: the window that raised it is the active one again.
    if (auto *form = qobject_cast<platform::Form *>(owner.data()); form && form->isVisible())
        ui::Activate(*form);
    return answer;
}
