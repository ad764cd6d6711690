// The real program, copied to a folder of its own as an installation puts it, and where it writes its files.
#include "../../platform/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace qm {
namespace {

namespace fs = std::filesystem;

// A copy of the program in `folder`/bin with the shipped catalogue beside it,
// `marker` (when given) beside them, its import command run with the user's
// configuration folder `folder`/config.
struct Installed {
    test::TempDir folder;
    std::string bin = folder / "bin";
    std::string shipped = "Shipped(a as Integer)\r\n";

    explicit Installed(const char* marker) {
        fs::create_directories(bin);
        fs::copy_file(QM_APP_PATH, bin + "/quillmark");
        test::WriteBytes(bin + "/Functions.lst", shipped);
        if (marker) test::WriteBytes(bin + "/" + marker, "");
    }
    int Import() {
        const std::string command = "cd '" + folder.path().string() + "' && env HOME='" + (folder / "home") +
                                    "' XDG_CONFIG_HOME='" + (folder / "config") +
                                    "' QT_QPA_PLATFORM=offscreen '" + bin + "/quillmark' --import-modules '" +
                                    QM_TEST_DATA_DIR + "/modules' >/dev/null 2>&1";
        return std::system(command.c_str());
    }
    std::string Own() const { return folder / "config/quillmark/Functions.lst"; }
};

TEST(InstalledProgram, NeverWritesIntoItsOwnFolderEvenWhenItMay) {
    // Root may write anywhere, and so may the user who installed into a folder of their own.
    Installed installed(nullptr);
    ASSERT_EQ(installed.Import(), 0);
    EXPECT_EQ(test::ReadBytes(installed.bin + "/Functions.lst"), installed.shipped)
        << "the shipped file changed";
    EXPECT_FALSE(fs::exists(installed.bin + "/Config.cfg"));
    const std::string own = test::ReadBytes(installed.Own());
    EXPECT_NE(own.find("Shipped(a as Integer)"), std::string::npos) << "the shipped catalogue is the start";
    EXPECT_GT(own.size(), installed.shipped.size());
}

TEST(InstalledProgram, ABuildTreeOrAPortableFolderKeepsItsFilesBesideTheProgram) {
    for (const char* marker : {"CMakeCache.txt", "Quillmark.portable"}) {
        Installed here(marker);
        ASSERT_EQ(here.Import(), 0) << marker;
        EXPECT_GT(test::ReadBytes(here.bin + "/Functions.lst").size(), here.shipped.size()) << marker;
        EXPECT_FALSE(fs::exists(here.Own())) << marker;
    }
}

} // namespace
} // namespace qm
