// The word lists, colours and switches the colouring engine reads.
#include "editor/Vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>

using qm::Vocabulary;

namespace {
using List = std::vector<std::string>;
}

// Checks that each list setter of Vocabulary keeps the joined string and the entries cut from it
// in step, and that the rest of the state follows. SetDefaults passes its four lists through those
// same setters, so trimming, cutting and signalling apply to the defaults too. Changing a word
// list moves the generation number, while the syntax list and the switches leave it alone. Colours
// are checked both as single variables and as one ordered set.
TEST(Vocabulary, DefaultsAtStart) {
    Vocabulary v;
    v.SetDefaults();
    EXPECT_EQ(v.KeywordList.size(), 41u);
    EXPECT_EQ(v.KeywordList.front(), "default");
    EXPECT_EQ(v.KeywordList.back(), "next");
    EXPECT_EQ(v.OperatorList.size(), 23u);
    // Cutting a list does not remove repeated entries, so the duplicate counts towards the 23.
    EXPECT_EQ(std::count(v.OperatorList.begin(), v.OperatorList.end(), "!"), 2);
    EXPECT_EQ(v.CommentList, (List{"//", "/*", "*/"}));
    // Leading space trimmed away: an empty entry, "(", TAB and CR.
    EXPECT_EQ(v.DelimiterList, (List{"", "(", "\t", "\r"}));
    EXPECT_TRUE(v.FunctionList.empty());
    EXPECT_TRUE(v.SyntaxList.empty());
    EXPECT_EQ(v.RGB_COMMENT, qm::RGB(0, 192, 0));
    EXPECT_EQ(v.RGB_STRING, qm::RGB(255, 0, 255));
    EXPECT_EQ(v.RGB_RESERVED, qm::RGB(0, 0, 255));
    EXPECT_EQ(v.RGB_FUNCTIONS, qm::RGB(0, 128, 128));
    EXPECT_EQ(v.RGB_OPERATORS, qm::RGB(255, 0, 0));
    EXPECT_EQ(v.RGB_NORMAL, 0u);
    EXPECT_EQ(v.EnabledAutoComplete(), 0);
    EXPECT_EQ(v.EnabledShowFunc(), 0);
}

TEST(Vocabulary, ListsAreTrimmedOnlyOfSpacesAndCutWhole) {
    // Pointers to members let one loop run every list through its own setter, getter and entry
    // vector. kept is the joined string after trimming, and entries is what the cut makes of it.
    struct Case {
        void (Vocabulary::*set)(std::string_view);
        const std::string& (Vocabulary::*get)() const;
        List Vocabulary::*list;
        std::string in, kept;
        List entries;
    };
    const Case cases[] = {
        {&Vocabulary::SetSTR_PalabrasClaves,
         &Vocabulary::STR_PalabrasClaves,
         &Vocabulary::KeywordList,
         "  if,else  ",
         "if,else",
         {"if", "else"}},
        // Entries themselves are not trimmed: the space stays at the front of the second.
        {&Vocabulary::SetSTR_Funciones,
         &Vocabulary::STR_Funciones,
         &Vocabulary::FunctionList,
         "Print, Move",
         "Print, Move",
         {"Print", " Move"}},
        {&Vocabulary::SetSTR_Funciones,
         &Vocabulary::STR_Funciones,
         &Vocabulary::FunctionList,
         "a,,b",
         "a,,b",
         {"a", "", "b"}},
        // Only code 32 is trimmed; a tab stays.
        {&Vocabulary::SetSTR_Commentarios,
         &Vocabulary::STR_Commentarios,
         &Vocabulary::CommentList,
         "\t//, ",
         "\t//,",
         {"\t//", ""}},
        {&Vocabulary::SetSTR_Operadores, &Vocabulary::STR_Operadores, &Vocabulary::OperatorList, "", "", {}},
        {&Vocabulary::SetSTR_Operadores,
         &Vocabulary::STR_Operadores,
         &Vocabulary::OperatorList,
         "   ",
         "",
         {}},
        {&Vocabulary::SetSTR_Operadores,
         &Vocabulary::STR_Operadores,
         &Vocabulary::OperatorList,
         "+ -  *",
         "+ -  *",
         {"+", "-", "", "*"}},
    };
    for (const Case& c : cases) {
        Vocabulary v;
        // The defaults fill the operator list first, so the cases with empty or blank input show
        // that a setter clears old entries and does not leave one empty entry behind.
        v.SetDefaults();
        (v.*c.set)(c.in);
        EXPECT_EQ((v.*c.get)(), c.kept) << "input [" << c.in << "]";
        EXPECT_EQ(v.*c.list, c.entries) << "input [" << c.in << "]";
    }
}

TEST(Vocabulary, SyntaxListIsCutAtSemicolonsWithoutTrimming) {
    Vocabulary v;
    v.SetSTR_FunctionsSyntax(" Print(text) ;Move(x, y) ");
    // One semicolon gives two entries, and the commas inside the brackets do not cut.
    EXPECT_EQ(v.SyntaxList, (List{" Print(text) ", "Move(x, y) "}));
    v.SetSTR_FunctionsSyntax("");
    EXPECT_TRUE(v.SyntaxList.empty());
}

TEST(Vocabulary, SettersSignalTheirNames) {
    Vocabulary v;
    List names;
    // Hooked up before SetDefaults, because the signals of the start-up lists are part of what is
    // checked.
    v.PropertyChanged = [&](const std::string& n) { names.push_back(n); };
    v.SetDefaults(); // the start-up lists go through their setters; the switches do not signal
    // The names are compared letter by letter and in order. Three begin with SRT and the last with
    // STR, so listeners have to match exactly these spellings.
    EXPECT_EQ(names, (List{"SRT_PalabrasClaves", "SRT_Operadores", "SRT_Commentarios", "STR_Delimitadores"}));
    names.clear();
    v.SetSTR_Funciones("A");
    v.SetSTR_FunctionsSyntax("A()");
    v.SetEnabledAutoComplete(1);
    v.SetEnabledShowFunc(1);
    // Three names for four calls: setting the syntax list signals nothing.
    EXPECT_EQ(names, (List{"SRT_Funciones", "EnabledAutoComplete", "EnabledShowFunc"}));
}

TEST(Vocabulary, OnlyTheValueOneSwitchesAFeatureOn) {
    Vocabulary v;
    // Values other than 1 are stored and read back unchanged, yet count as off; that includes -1,
    // so a plain test for non-zero would be wrong.
    for (std::int16_t value : {std::int16_t(0), std::int16_t(2), std::int16_t(-1), std::int16_t(3)}) {
        v.SetEnabledShowFunc(value);
        v.SetEnabledAutoComplete(value);
        EXPECT_FALSE(v.ShowFuncOn()) << value;
        EXPECT_FALSE(v.AutoCompleteOn()) << value;
        EXPECT_EQ(v.EnabledShowFunc(), value);
    }
    v.SetEnabledShowFunc(1);
    v.SetEnabledAutoComplete(1);
    EXPECT_TRUE(v.ShowFuncOn());
    EXPECT_TRUE(v.AutoCompleteOn());
}

TEST(Vocabulary, ListChangesBumpTheGeneration) {
    Vocabulary v;
    const auto g0 = v.Generation();
    v.SetSTR_Funciones("Print");
    // Only a difference is expected, not a step of one, so nothing here depends on how the number
    // grows.
    const auto g1 = v.Generation();
    EXPECT_NE(g0, g1);
    v.SetEnabledShowFunc(1);
    v.SetSTR_FunctionsSyntax("Print()");
    EXPECT_EQ(v.Generation(), g1); // neither changes what is coloured
}

TEST(VocabularyColours, EachClassReachesItsOwnColourVariable) {
    qm::Vocabulary v;
    EXPECT_EQ(v.Colours(), qm::DefaultColours);
    // The set is ordered operators, reserved words, functions, strings, comments. Five different
    // values make any swapped pair show.
    v.SetColours(qm::ColourSet{{1, 2, 3, 4, 5}});
    EXPECT_EQ(v.RGB_OPERATORS, 1u);
    EXPECT_EQ(v.RGB_RESERVED, 2u);
    EXPECT_EQ(v.RGB_FUNCTIONS, 3u);
    EXPECT_EQ(v.RGB_STRING, 4u);
    EXPECT_EQ(v.RGB_COMMENT, 5u);
    v.SetDefaults();
    EXPECT_EQ(v.Colours(), qm::DefaultColours);
    // Red sits in the low byte, so RGB(255, 0, 0) is 0x0000FF and not 0xFF0000.
    EXPECT_EQ(v.RGB_OPERATORS, 0x0000FFu); // red, as the settings file stores it
}
