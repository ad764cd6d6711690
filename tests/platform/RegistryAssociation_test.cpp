// The Windows registration, run against a key store with the registry's rules.
#include "platform/RegistryAssociation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <vector>

namespace {

using qm::platform::RegistryAssociation;

// HKEY_CLASSES_ROOT in memory: key names compare without case, a key is created
// with its parents, and a key that has subkeys, or does not exist, is not deleted.
class MemoryRegistry : public qm::platform::RegistryKeys {
public:
    // An empty optional is a key that exists without a default value, which differs from a key
    // holding an empty text.
    std::map<std::string, std::optional<std::string>> keys; // folded path -> default value
    std::vector<unsigned> notices;
    std::vector<unsigned> lengths;

    static std::string Fold(std::string s) {
        // The unsigned char parameter matters: std::tolower is undefined for negative values,
        // which a plain char may hold.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    }
    void Create(const std::string& path) {
        // For `eScript File\shell\open` this adds "escript file", then "escript file\shell", and
        // the full path after the loop. try_emplace leaves keys that already exist, and their
        // values, untouched.
        for (std::size_t cut = path.find('\\'); cut != std::string::npos; cut = path.find('\\', cut + 1))
            keys.try_emplace(Fold(path.substr(0, cut)));
        keys.try_emplace(Fold(path));
    }
    // Keys whose writing is refused, as the machine's classes refuse a standard user.
    std::vector<std::string> refused;
    std::string SetDefaultValue(const std::string& key, const std::string& subkey, const std::string& text,
                                unsigned length) override {
        // A refused key returns before anything is created or recorded. The comparison is with
        // `key` alone, case included, and not with the subkey. An empty result means success.
        if (std::find(refused.begin(), refused.end(), key) != refused.end())
            return key + ": Access is denied";
        Create(key);
        const std::string target = subkey.empty() ? key : key + "\\" + subkey;
        Create(target);
        keys[Fold(target)] = text;
        lengths.push_back(length);
        return "";
    }
    void DeleteKey(const std::string& key) override {
        const std::string k = Fold(key);
        auto it = keys.find(k);
        if (it == keys.end()) return;
        auto next = std::next(it);
        // rfind with position 0 is a prefix test. The backslash is part of the prefix, so a key
        // whose name merely begins with the same letters is not taken for a subkey.
        if (next != keys.end() && next->first.rfind(k + "\\", 0) == 0) return; // has subkeys
        keys.erase(it);
    }
    void AssociationsChanged(unsigned flags) override { notices.push_back(flags); }
};

using Keys = std::map<std::string, std::optional<std::string>>;

const std::string Program = "C:\\Program Files\\Quill Mark\\quillmark.exe";

// The paths are folded, but the values keep their case. The two keys without a value were never
// written themselves; they exist only as parents of the command key.
Keys Registered() {
    return {
        {".src", "eScript File"},
        {"escript file", "eScript File"},
        {"escript file\\defaulticon", "C:\\Program Files\\Quill Mark\\quillmark.exe,0"},
        {"escript file\\shell", std::nullopt},
        {"escript file\\shell\\open", std::nullopt},
        // Blanks and all, without quotation marks.
        {"escript file\\shell\\open\\command", "C:\\Program Files\\Quill Mark\\quillmark.exe %1"},
    };
}

TEST(RegistryAssociation, AssociateWritesTheFourDefaultValuesOnceHoweverOftenCalled) {
    MemoryRegistry registry;
    RegistryAssociation association(registry);
    association.Associate("src", Program, "eScript File");
    EXPECT_EQ(registry.keys, Registered());
    // One entry for each write, in the order of the calls, so this also fixes the number of writes
    // at four.
    EXPECT_EQ(registry.lengths, (std::vector<unsigned>{0, 0, 260, 260}));
    // The change is announced once for the whole association, not once for each value.
    EXPECT_EQ(registry.notices, std::vector<unsigned>{0});
    association.Associate("src", Program, "eScript File");
    EXPECT_EQ(registry.keys, Registered());
}

TEST(RegistryAssociation, UnassociateRemovesItAllAndNothingWhenNothingIsThere) {
    MemoryRegistry registry;
    RegistryAssociation association(registry);
    association.Associate("src", Program, "eScript File");
    association.Unassociate("src", "eScript File");
    // The store does not delete a key that still has subkeys, so an empty result also shows that
    // the deepest keys were removed first.
    EXPECT_TRUE(registry.keys.empty());
    association.Unassociate("inc", "Include File");
    EXPECT_TRUE(registry.keys.empty());
    // The first entry comes from Associate and the other two from Unassociate, which sends its
    // notice even when there was nothing to remove.
    EXPECT_EQ(registry.notices, (std::vector<unsigned>{0, 0x2000, 0x2000}));
}

TEST(RegistryAssociation, AForeignSubkeyKeepsItsParents) {
    MemoryRegistry registry;
    RegistryAssociation association(registry);
    association.Associate("src", Program, "eScript File");
    // Puts another program's key below shell\open. The parents of that key can then no longer be
    // deleted, while .src, defaulticon and command still go. "escript file" also keeps its value,
    // because deleting it is refused as a whole.
    registry.SetDefaultValue("eScript File\\shell\\open", "ddeexec", "someone else's", 0);
    association.Unassociate("src", "eScript File");
    EXPECT_EQ(registry.keys, (Keys{{"escript file", "eScript File"},
                                   {"escript file\\shell", std::nullopt},
                                   {"escript file\\shell\\open", std::nullopt},
                                   {"escript file\\shell\\open\\ddeexec", "someone else's"}}));
}

TEST(RegistryAssociation, AnExtensionWithADotIsRefusedWithTheMessage) {
    MemoryRegistry registry;
    RegistryAssociation association(registry);
    std::vector<std::string> shown;
    association.ShowMessage = [&](const std::string& text) { shown.push_back(text); };
    association.Associate(".src", Program, "eScript File");
    association.Associate("src", Program, "eScript File");
    association.Unassociate(".src", "eScript File");
    // The full set is still there, so the last call, with the dot, removed nothing. The two
    // messages come from the first and third calls; the one without a dot went through silently.
    EXPECT_EQ(registry.keys, Registered());
    EXPECT_EQ(shown, std::vector<std::string>(2, "Extension has . in it. Remove and try again."));
}

TEST(RegistryAssociation, AWriteThatIsRefusedIsReportedOnceWithItsKeyAndReason) {
    MemoryRegistry registry;
    // Only the extension's key is refused; a write to "eScript File" would have succeeded.
    registry.refused = {".src"};
    RegistryAssociation association(registry);
    std::vector<std::string> shown;
    association.ShowMessage = [&](const std::string& text) { shown.push_back(text); };
    association.Associate("src", Program, "eScript File");
    // The store's own text, ".src: Access is denied", is appended after the program's path, so the
    // key and the reason both reach the user.
    EXPECT_EQ(shown, std::vector<std::string>{"Cannot associate .src files with " + Program +
                                              ": .src: Access is denied"});
    // A failed association must not be announced as a change.
    EXPECT_TRUE(registry.notices.empty());
}

TEST(RegistryAssociation, IconTextIsTheExecutableItself) {
    EXPECT_EQ(RegistryAssociation::IconText("C:\\quillmark.exe"), "C:\\quillmark.exe,0");
    // The extension is rewritten as a lower-case ".exe", while the rest of the path keeps its
    // case.
    EXPECT_EQ(RegistryAssociation::IconText("D:\\Tools\\QM.EXE"), "D:\\Tools\\QM.exe,0");
}

} // namespace
