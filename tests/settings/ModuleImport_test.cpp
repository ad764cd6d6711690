// Catalogue entries from POL's module files, and the --import-modules command line.
#include "settings/ModuleImport.h"

#include "../platform/TempDir.h"
#include "settings/Catalogue.h"
#include "settings/ImportCommand.h"
#include "settings/SettingsDisk.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;
// Turns the declarations in module files into catalogue entries and merges them into a list, first
// on texts and vectors, then on real files in a temporary folder. Parsing keeps repeated names;
// the merge is the step that drops them. The command line is parsed apart from the import, so its
// rules are checked without touching a disk.
const std::string Modules = std::string(QM_TEST_DATA_DIR) + "/modules";

TEST(ModuleImport, EveryDeclarationBecomesAnEntryWithItsArgumentsAsWritten) {
    const std::string text = qm::test::ReadBytes(Modules + "/sample.em");
    EXPECT_EQ(qm::ModuleDeclarations(text),
              (Lines{
                  "CreateItemAtLocation(x,y,z,objtype,amount := 1,realm := _DEFAULT_REALM)",
                  "SplitWords(str,delimiter := \" \",max_split := -1)",
                  "ListSorted(list,separator,order)", // defaults with "," or "(" cut
                  "Empty(",
                  "Spread(who,flags := array{})",
                  "SplitWords(again)",
              }));
}

TEST(ModuleImport, NamesAlreadyInTheListAreNotAddedTwice) {
    // Names are compared up to the "(" and without regard to case, so the arguments of an entry
    // already there survive.
    Lines lines = {"CREATEITEMATLOCATION(mine", "", "Other(", ""};
    const std::size_t added = qm::MergeCatalogueEntries(
        lines, {"CreateItemAtLocation(x)", "New(a)", "new(b)", "Other(x)", "Last("});
    // "New(a)" and "Last(" are added. "new(b)" is refused because of the "New(a)" taken just
    // before it, so the merge must also look at its own additions.
    EXPECT_EQ(added, 2u);
    // New entries go in front of the final empty line, which keeps the last line ended when the
    // list is saved.
    EXPECT_EQ(lines, (Lines{"CREATEITEMATLOCATION(mine", "", "Other(", "New(a)", "Last(", ""}));
}

TEST(ModuleImport, CommandLineMergesIntoTheCatalogueSortedAndKeepsItsEntries) {
    qm::test::TempDir dir;
    const std::string list = dir / "Functions.lst";
    qm::test::WriteBytes(list, "zzMine(a as Integer)\r\nprint(mine\r\n");
    qm::PlatformSettingsDisk disk;
    const qm::ImportResult r = qm::ImportModulesIntoFile(Modules, list, list, disk);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.modules, 2u);
    // The sample file gives 6 of the 8 declarations. Five are added: its second SplitWords is a
    // repeat, and neither entry of the other module is new.
    EXPECT_EQ(r.declarations, 8u);
    EXPECT_EQ(r.added, 5u);
    EXPECT_EQ(qm::test::ReadBytes(list),
              "CreateItemAtLocation(x,y,z,objtype,amount := 1,realm := _DEFAULT_REALM)\r\n"
              "Empty(\r\n"
              "ListSorted(list,separator,order)\r\n"
              "print(mine\r\n"
              "SplitWords(str,delimiter := \" \",max_split := -1)\r\n"
              "Spread(who,flags := array{})\r\n"
              "zzMine(a as Integer)\r\n");
}

TEST(ModuleImport, FailuresNameTheirFolderAndChangeNothing) {
    qm::test::TempDir dir;
    const std::string list = dir / "Functions.lst";
    qm::test::WriteBytes(list, "Kept(\r\n");
    qm::PlatformSettingsDisk disk;
    qm::ImportResult r = qm::ImportModulesIntoFile(dir.path().string(), list, list, disk);
    EXPECT_EQ(r.error, "No module files (*.em) in " + dir.path().string());
    r = qm::ImportModulesIntoFile(dir / "missing", list, list, disk);
    // Only the folder's name is checked, since the rest of the message may come from the system.
    EXPECT_NE(r.error.find(dir / "missing"), std::string::npos) << r.error;
    EXPECT_EQ(qm::test::ReadBytes(list), "Kept(\r\n");
}

TEST(ModuleImport, CommandLineParse) {
    EXPECT_FALSE(qm::ParseImportCommand({"--export-html", "a.src"}).matches);
    EXPECT_FALSE(qm::ParseImportCommand({"script.src"}).matches);
    // The list's path may be left out, but one folder is required and a third operand leaves the
    // request empty.
    const qm::ImportParse two =
        qm::ParseImportCommand({"--import-modules", "/pol/scripts/modules", "out.lst"});
    ASSERT_TRUE(two.request);
    EXPECT_EQ(two.request->folder, "/pol/scripts/modules");
    EXPECT_EQ(two.request->list, "out.lst");
    const qm::ImportParse one = qm::ParseImportCommand({"--import-modules", "m"});
    ASSERT_TRUE(one.request);
    EXPECT_FALSE(one.request->list);
    EXPECT_FALSE(qm::ParseImportCommand({"--import-modules"}).request);
    EXPECT_FALSE(qm::ParseImportCommand({"--import-modules", "a", "b", "c"}).request);
}

} // namespace
