#pragma once
// A home folder of the test's own, with its "Documents" folder, for as long
// as the object lives: where the program proposes the files it prints to,
// instead of the user's own documents.
//
//   DocumentsFolder documents;
//   EXPECT_EQ(dialogs.PrintProposals().last(), documents.file("Charge Slip C8201X " + today + ".pdf"));

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

class DocumentsFolder {
public:
    DocumentsFolder()
        : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")),
          hadConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        QDir(dir_.path()).mkpath(QStringLiteral("Documents"));
        qputenv("HOME", dir_.path().toLocal8Bit());
        // No user-dirs file there: the documents folder is ~/Documents.
        qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral(".config")).toLocal8Bit());
    }
    ~DocumentsFolder()
    {
        qputenv("HOME", home_);
        if (hadConfig_)
            qputenv("XDG_CONFIG_HOME", config_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    DocumentsFolder(const DocumentsFolder &) = delete;
    DocumentsFolder &operator=(const DocumentsFolder &) = delete;

    QString path() const { return dir_.filePath(QStringLiteral("Documents")); }
    QString file(const QString &name) const { return QDir(path()).filePath(name); }

private:
    QTemporaryDir dir_;
    QByteArray home_, config_;
    bool hadConfig_;
};
