#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/commands/atomic_file.h"
#include "host/platform/autostart.h"

namespace drovix::autostart {
namespace {

namespace fs = std::filesystem;

class Autostart : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("drovix-autostart-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(Autostart, EntryIsWrittenWhereTheSessionLooksAndRemovedAgain) {
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    const fs::path entry = entryPath();
    EXPECT_EQ(entry, dir / "autostart" / "cn.quillmoor.drovix.desktop");

    ASSERT_TRUE(apply(true, entry, "/usr/bin/tazzle").ok());  // creates the missing autostart folder
    const std::string text = readWholeFile(entry).value();
    EXPECT_NE(text.find("[Desktop Entry]\nType=Application\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nExec=\"/usr/bin/tazzle\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nName=啵啵鲸\n"), std::string::npos) << text;

    ASSERT_TRUE(apply(false, entry, "/usr/bin/tazzle").ok());
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_TRUE(apply(false, entry, "/usr/bin/tazzle").ok()) << "removing what is not there";

    // A relative XDG_CONFIG_HOME is invalid and ignored; HOME/.config is used.
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    ::setenv("HOME", dir.c_str(), 1);
    EXPECT_EQ(entryPath(), dir / ".config" / "autostart" / "cn.quillmoor.drovix.desktop");
}

TEST_F(Autostart, ProgramPathsWithReservedCharactersStayOneArgument) {
    const struct {
        const char* program;
        const char* exec;
    } cases[] = {
        {"/opt/my apps/tazzle", "Exec=\"/opt/my apps/tazzle\""},
        {"/opt/100%/tazzle", "Exec=\"/opt/100%%/tazzle\""},
        {"/opt/$HOME/ta\"z`le", "Exec=\"/opt/\\\\$HOME/ta\\\\\"z\\\\`le\""},
        {"/opt/back\\slash/tazzle", "Exec=\"/opt/back\\\\\\\\slash/tazzle\""},
    };
    for (const auto& c : cases) EXPECT_NE(entryText(c.program).find(c.exec), std::string::npos) << entryText(c.program);
}

TEST_F(Autostart, FailuresNameTheEntryAndLeaveNothingHalfWritten) {
    std::ofstream(dir / "autostart") << "a file where the folder should be";
    const auto written = apply(true, dir / "autostart" / "cn.quillmoor.drovix.desktop", "/usr/bin/tazzle");
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().find((dir / "autostart").string()), std::string::npos) << written.error();

    fs::create_directories(dir / "busy" / "cn.quillmoor.drovix.desktop" / "inside");
    const auto removed = apply(false, dir / "busy" / "cn.quillmoor.drovix.desktop", "/usr/bin/tazzle");
    ASSERT_FALSE(removed.ok());
    EXPECT_NE(removed.error().find("cn.quillmoor.drovix.desktop"), std::string::npos) << removed.error();
}

}  // namespace
}  // namespace drovix::autostart
