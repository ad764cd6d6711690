// Reading "Functions.lst" and the two texts the editor takes from it.
#include "settings/Catalogue.h"

#include <gtest/gtest.h>

namespace {
using Lines = std::vector<std::string>;
}

TEST(Catalogue, LinesEndAtCrLfOrLoneCrAndEndWithOneEmptyElement) {
    const std::pair<std::string, Lines> cases[] = {
        {"", {""}},
        {"A(\r\n", {"A(", ""}},
        {"A(\r\nB(x as Integer)", {"A(", "B(x as Integer)", ""}},
        {"A(\rB(\r\n\r\nC", {"A(", "B(", "", "C", ""}},
        {"A(\nB(\r\n", {"A(\nB(", ""}}, // a lone LF does not end a line
    };
    for (const auto& [bytes, lines] : cases)
        EXPECT_EQ(qm::ReadCatalogueLines(bytes), lines) << bytes;
}

TEST(Catalogue, TextsPairNamesWithSignaturesInFileOrder) {
    const Lines lines = {"",        "MoveObjectTo(who as Character Reference,x as Integer)",
                         "",        "PlaySoundAt(sound as Integer)",
                         "NoArgs(", "Bare",
                         ""};
    const qm::CatalogueTexts t = qm::BuildCatalogueTexts(lines);
    EXPECT_EQ(t.names, "MoveObjectTo,PlaySoundAt,NoArgs,Bare");
    EXPECT_EQ(
        t.signatures,
        "MoveObjectTo(who as Character Reference,x as Integer);PlaySoundAt(sound as Integer);NoArgs(;Bare");
    const qm::CatalogueTexts none = qm::BuildCatalogueTexts({""});
    EXPECT_EQ(none.names, "");
    EXPECT_EQ(none.signatures, "");
}
