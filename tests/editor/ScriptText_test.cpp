// What one script's text holds in memory as it is replaced: a long script's buffers go with it.
#include "editor/ScriptText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScriptText, AShortTextAfterALongOneLeavesNoneOfItsMemoryHeld) {
    std::string lines;
    while (lines.size() < (std::size_t(10) << 20))
        lines += "\tvar total := GetObjProperty(who, \"gold\") + 1;\r\n";
    qm::ScriptText text;
    text.Assign(lines);
    EXPECT_GE(text.HeldBytes(), 2 * lines.size()) << "the bytes and a colour for each";
    // The last script closed: the editor is given an empty text, or a short one.
    for (const std::string shortText : {"", "x := 1;\r\n"}) {
        text.Assign(lines);
        text.Assign(shortText);
        EXPECT_LT(text.HeldBytes(), std::size_t(64) << 10) << '"' << shortText << '"';
    }
    // A long script set again into the same text reads back whole.
    text.Assign(lines);
    EXPECT_EQ(text.Range(0, text.Size()), lines);
}

} // namespace
