// Runs every test headless with one application object, and with a settings
// store of the process's own: tests run side by side in processes of their
// own, and the user's settings are never touched by a test.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Programs a test starts inherit the folder, so they share the test's
    // settings.
    QTemporaryDir settings;
    if (!std::getenv("RADIOLOGY_SETTINGS_DIR") && settings.isValid())
        setenv("RADIOLOGY_SETTINGS_DIR", settings.path().toLocal8Bit().constData(), 1);
    return RUN_ALL_TESTS();
}
