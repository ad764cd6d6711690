// The file-type association in the real registry: what Associate writes under HKEY_CURRENT_USER, read back
// with RegQueryValueA and with the system's reg.exe, and what Unassociate removes and leaves.
#include "platform/FileAssociation.h"

#include "ProbeRunner.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <random>
#include <string>

namespace {

// The default value of a key under HKEY_CURRENT_USER; nullopt when the key is not there.
// The user's classes, where the registration goes.
const std::string Classes = "Software\\Classes\\";

std::optional<std::string> DefaultValue(std::string key) {
    key = Classes + key;
    HKEY handle = nullptr;
    if (RegOpenKeyA(HKEY_CURRENT_USER, key.c_str(), &handle) != ERROR_SUCCESS) return std::nullopt;
    RegCloseKey(handle);
    char value[1024];
    LONG size = sizeof value;
    if (RegQueryValueA(HKEY_CURRENT_USER, key.c_str(), value, &size) != ERROR_SUCCESS) return std::string();
    return std::string(value, size > 0 ? std::size_t(size) - 1 : 0);
}

void DeleteTree(std::string key) {
    key = Classes + key;
    RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
}

// A type and an extension no one else has, so that a real machine's own are never touched.
class Win32Registry : public ::testing::Test {
protected:
    Win32Registry() {
        const std::string n = std::to_string(std::random_device()());
        extension = "qmtest" + n;
        type = "Quillmark Test File " + n;
    }
    ~Win32Registry() override {
        DeleteTree(type);
        DeleteTree("." + extension);
    }

    std::string extension, type;
    const std::string program = "C:\\Program Files\\Quill Mark\\quillmark.exe";
    std::unique_ptr<qm::platform::FileAssociation> association = qm::platform::MakeSystemFileAssociation();
};

TEST_F(Win32Registry, AssociateWritesTheTypeAndUnassociateRemovesIt) {
    association->Associate(extension, program, type);
    association->Associate(extension, program, type); // a second time changes nothing
    EXPECT_EQ(DefaultValue("." + extension), type);
    EXPECT_EQ(DefaultValue(type), type);
    EXPECT_EQ(DefaultValue(type + "\\DefaultIcon"), program + ",0");
    EXPECT_EQ(DefaultValue(type + "\\shell\\open\\command"), program + " %1");

    // The system's own tool sees the same.
    char system[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryA(system, MAX_PATH), 0u);
    const std::string reg = std::string(system) + "\\reg.exe";
    const std::string listed = qm::test::RunCaptured(
        reg.c_str(), "reg.exe query \"HKCU\\Software\\Classes\\" + type + "\\shell\\open\\command\" /ve");
    EXPECT_NE(listed.find(program + " %1"), std::string::npos) << listed;

    association->Unassociate(extension, type);
    EXPECT_EQ(DefaultValue("." + extension), std::nullopt);
    EXPECT_EQ(DefaultValue(type), std::nullopt);
}

TEST_F(Win32Registry, AForeignSubkeySurvivesUnassociateWithItsParents) {
    association->Associate(extension, program, type);
    HKEY foreign = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, (Classes + type + "\\shell\\open\\ddeexec").c_str(), &foreign),
              ERROR_SUCCESS);
    RegSetValueA(foreign, nullptr, REG_SZ, "someone else's", 0);
    RegCloseKey(foreign);

    association->Unassociate(extension, type);
    EXPECT_EQ(DefaultValue("." + extension), std::nullopt);
    EXPECT_EQ(DefaultValue(type + "\\DefaultIcon"), std::nullopt);
    EXPECT_EQ(DefaultValue(type + "\\shell\\open\\command"), std::nullopt);
    EXPECT_EQ(DefaultValue(type + "\\shell\\open\\ddeexec"), "someone else's");
    EXPECT_EQ(DefaultValue(type), type);
}

TEST_F(Win32Registry, AnExtensionWithADotWritesNothing) {
    std::string shown;
    association->ShowMessage = [&](const std::string& text) { shown = text; };
    association->Associate("." + extension, program, type);
    EXPECT_EQ(shown, qm::platform::DotInExtensionMessage);
    EXPECT_EQ(DefaultValue(type), std::nullopt);
    EXPECT_EQ(DefaultValue(".." + extension), std::nullopt);
}

} // namespace
