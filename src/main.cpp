#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Ruzivodaru Rozadev Azariz"));
    label.show();
    return app.exec();
}
