// Runs every test headless with one application object, and with a settings
// store of the process's own: tests run side by side in processes of their
// own, and the user's settings are never touched by a test.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The fonts a test measures and prints with are the project's choice, not
// the machine's: a fontconfig file of tests/fonts over the fonts
// scripts/setup installs. RADIOLOGY_TEST_FONTS names the set (twins, the
// default: the office fonts' metric twins; nimbus; fallback) or a file of
// one's own (a path ending in .conf); "system" keeps the machine's own
// configuration. Programs a test starts inherit the choice.
void chooseFonts()
{
    // C strings only: a template this file instantiated could bind this
    // archive member, and its main(), into a program that has its own.
    const char *chosen = std::getenv("RADIOLOGY_TEST_FONTS");
    const char *set = chosen && *chosen ? chosen : "twins";
    if (std::strcmp(set, "system") == 0) return;
    char file[4096];
    const size_t n = std::strlen(set);
    if (n >= 5 && std::strcmp(set + n - 5, ".conf") == 0)
        std::snprintf(file, sizeof file, "%s", set);
    else
        std::snprintf(file, sizeof file, "%s/tests/fonts/%s.conf", RAD_SOURCE_DIR, set);
    setenv("FONTCONFIG_FILE", file, 1);
    if (set != chosen) setenv("RADIOLOGY_TEST_FONTS", set, 1);
}

// The headless screen is the workstation screen the windows are drawn for
// (1024 x 768), not the platform's smaller default: a window laid out for
// the design size is then checked at that size instead of squeezed.
void chooseScreen()
{
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::strcmp(platform, "offscreen") != 0) return;
    static char withScreen[4200];
    std::snprintf(withScreen, sizeof withScreen, "offscreen:configfile=%s/tests/support/design_screen.json",
                  RAD_SOURCE_DIR);
    setenv("QT_QPA_PLATFORM", withScreen, 1);
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    chooseScreen();
    chooseFonts();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Programs a test starts inherit the folder, so they share the test's
    // settings (and make no folder of their own, which one the test kills
    // would leave behind).
    std::unique_ptr<QTemporaryDir> settings;
    if (!std::getenv("RADIOLOGY_SETTINGS_DIR")) {
        settings = std::make_unique<QTemporaryDir>();
        if (settings->isValid())
            setenv("RADIOLOGY_SETTINGS_DIR", settings->path().toLocal8Bit().constData(), 1);
    }
    return RUN_ALL_TESTS();
}
