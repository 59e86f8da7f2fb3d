// Runs every test headless with one application object, and with a settings
// store of the process's own: tests run side by side in processes of their
// own, and the user's settings are never touched by a test.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The fonts a test measures and prints with are the project's choice, not
// the machine's: a fontconfig file of tests/fonts over the fonts
// scripts/setup installs. RADIOLOGY_TEST_FONTS names the set (twins, the
// default: the office fonts' metric twins; nimbus; fallback) or a file of
// one's own (a path ending in .conf); "system" keeps the machine's own
// configuration. Programs a test starts inherit the choice.
void chooseFonts()
{
    const char *chosen = std::getenv("RADIOLOGY_TEST_FONTS");
    std::string set = chosen && *chosen ? chosen : "twins";
    if (set == "system") return;
    std::string file = set;
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".conf") != 0)
        file = std::string(RAD_SOURCE_DIR) + "/tests/fonts/" + set + ".conf";
    setenv("FONTCONFIG_FILE", file.c_str(), 1);
    setenv("RADIOLOGY_TEST_FONTS", set.c_str(), 1);
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    chooseFonts();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Programs a test starts inherit the folder, so they share the test's
    // settings.
    QTemporaryDir settings;
    if (!std::getenv("RADIOLOGY_SETTINGS_DIR") && settings.isValid())
        setenv("RADIOLOGY_SETTINGS_DIR", settings.path().toLocal8Bit().constData(), 1);
    return RUN_ALL_TESTS();
}
