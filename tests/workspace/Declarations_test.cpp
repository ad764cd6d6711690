// The declarations read from script text: a table of snippets and what each declares, comments and strings
// that only look like declarations among them.
#include "workspace/Declarations.h"

#include <gtest/gtest.h>

namespace {

using Kind = qm::Declaration::Kind;

// "kind name signature-or-value @line:column", one a declaration.
std::vector<std::string> Describe(const qm::FileDeclarations& found) {
    // One string for each declaration, in the order they were found, so comparing whole lists also
    // catches a wrong order or an extra entry.
    std::vector<std::string> out;
    for (const qm::Declaration& d : found.declarations) {
        // Signature gives the bare name for constants, globals and enum members, and name plus
        // parameter list for functions and programs, so defaults such as color := 0x3B2 appear
        // here and not through value.
        std::string s = std::string(d.KindName()) + " " + d.Signature();
        if (!d.value.empty()) s += " = " + d.value;
        if (d.exported) s += " exported";
        // Both numbers count from 1, and the column is that of the name, not of the keyword: in
        // "function AP_GetVital" the name starts at column 10.
        s += " @" + std::to_string(d.line) + ":" + std::to_string(d.column);
        out.push_back(s);
    }
    return out;
}

// Each row is compared as a whole, so a look-alike taken for a declaration fails just as a missed
// one does. Signatures come out with even spacing: "Hook( a := "x, y" )" is expected as "Hook(a :=
// "x, y")", and the comma inside the string must not split the parameter.
TEST(Declarations, ReadsEachKindAndSkipsLookAlikes) {
    const struct {
        const char* text;
        std::vector<std::string> declared;
    } cases[] = {
        {"function AP_GetVital(who, vital_name)\r\n  return 1;\r\nendfunction\r\n",
         {"function AP_GetVital(who, vital_name) @1:10"}},
        {"function Send(byref who, unused text, color := 0x3B2, font := array{1, 2})\nendfunction",
         {"function Send(byref who, unused text, color := 0x3B2, font := array{1, 2}) @1:10"}},
        {"exported function Hook( a := \"x, y\" )\nendfunction",
         {"function Hook(a := \"x, y\") exported @1:19"}},
        {"program textcmd_go(who, text)\nendprogram", {"program textcmd_go(who, text) @1:9"}},
        {"CONST MAX_GUMPS := 15; // the most\nconst NAME:=\"a;b\";",
         {"constant MAX_GUMPS = 15 @1:7", "constant NAME = \"a;b\" @2:7"}},
        {"enum Colours\n  RED, GREEN := 5,\n  BLUE\nendenum",
         {"enum member RED @2:3", "enum member GREEN = 5 @2:8", "enum member BLUE @3:3"}},
        // The last member's value ends at endenum: what follows is not swallowed into it.
        {"enum Layers\n  HAND1 := 0x1,\n  TRADE := 0x1E // last\nendenum\nPrint(a, b);\nvar after;",
         {"enum member HAND1 = 0x1 @2:3", "enum member TRADE = 0x1E @3:3", "global after @6:5"}},
        {"var gCount := 0, gNames := {\"a\", \"b\"}, gLast;",
         {"global gCount = 0 @1:5", "global gNames = {\"a\", \"b\"} @1:18", "global gLast @1:40"}},
        // What comments and strings hold declares nothing.
        {"// function Commented(a)\n/* const HIDDEN := 1;\nvar hidden; */\nvar s := \"function InString()\";",
         {"global s = \"function InString()\" @4:5"}},
        {"Print(\"const X := 1;\"); var after;", {"global after @1:29"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(qm::ReadDeclarations(c.text)), c.declared) << c.text;

    // A module declares its functions as bare lines.
    EXPECT_EQ(
        Describe(qm::ReadDeclarations("// uo.em\nCreateItemAtLocation(x, y, z, objtype, amount := 1, realm "
                                      ":= _DEFAULT_REALM);\nconst CRMULTI_IGNORE_ALL := 0x1;\n",
                                      true)),
        (std::vector<std::string>{
            "module function CreateItemAtLocation(x, y, z, objtype, amount := 1, realm := "
            "_DEFAULT_REALM) @2:1",
            "constant CRMULTI_IGNORE_ALL = 0x1 @3:7"}));
}

// The caret is an offset into the text. What counts as local depends on the function or program
// around that offset and on how far down its body the offset lies.
TEST(Declarations, LocalsAreTheParametersAndTheVarsAboveTheCaret) {
    const std::string text = "var g;\n"
                             "function F(who, byref amount := 1)\n"
                             "  var first := 1;\n"
                             "  // var commented;\n"
                             "  foreach item in (list)\n"
                             "  endforeach\n"
                             "  var later;\n"
                             "endfunction\n"
                             "program P()\n"
                             "  var inProgram;\n"
                             "endprogram\n";
    const qm::FileDeclarations found = qm::ReadDeclarations(text);
    auto names = [&](std::int32_t offset) {
        std::vector<std::string> out;
        // LocalsAt hands out pointers to declarations; only the names are copied here, which keeps
        // the expected lists short.
        for (const qm::Declaration* d : found.LocalsAt(offset))
            out.push_back(d->name);
        return out;
    };
    // Gives the offset of the first match, so a marker has to occur in the text and its first
    // occurrence has to be the one meant. A marker that is missing would turn into -1.
    const auto at = [&](const char* marker) { return static_cast<std::int32_t>(text.find(marker)); };
    // Parameters come first, then the variables in text order; item and later stand below this
    // offset and are left out.
    EXPECT_EQ(names(at("// var")), (std::vector<std::string>{"who", "amount", "first"}));
    // The foreach variable still counts after its loop has ended, while the commented var never
    // does. The global g is not listed as a local.
    EXPECT_EQ(names(at("endfunction")),
              (std::vector<std::string>{"who", "amount", "first", "item", "later"}));
    // Offset 0 lies outside both bodies, so there are no locals at all.
    EXPECT_EQ(names(at("var g")), std::vector<std::string>{});
    // A program body is a scope of its own: nothing from F reaches into it.
    EXPECT_EQ(names(at("endprogram")), (std::vector<std::string>{"inProgram"}));
    // One scope for F and one for P; the check must stop the test here because the next line
    // indexes into the list.
    ASSERT_EQ(found.scopes.size(), 2u);
    EXPECT_TRUE(found.scopes[0].parameters[1].kind == Kind::Parameter);
}

TEST(Declarations, ReferencesOutsideCommentsAndStrings) {
    // Five lines with three real references. The third line is a comment and the fourth holds an
    // include inside a string with escaped quotes, so a reader that ended the string at the first
    // inner quote would go wrong there.
    const qm::FileDeclarations found = qm::ReadDeclarations("use uo;\r\n"
                                                            "include \":gumps:gumps\";\r\n"
                                                            "// include \"commented\";\r\n"
                                                            "var s := \"include \\\"str\\\";\";\r\n"
                                                            "  Include \"util/bank\" ;\r\n");
    ASSERT_EQ(found.references.size(), 3u);
    EXPECT_TRUE(found.references[0].ref.isUse);
    EXPECT_EQ(found.references[0].ref.name, "uo");
    // The quotes are gone from the name but the colons stay, since they are what marks a name as
    // package and file.
    EXPECT_EQ(found.references[1].ref.name, ":gumps:gumps");
    EXPECT_EQ(found.references[2].ref.name, "util/bank");
    // Indentation, a capital letter and a blank before the semicolon do not hide the line, and
    // each "\r\n" counts as one line end.
    EXPECT_EQ(found.references[2].line, 5);
}

} // namespace
