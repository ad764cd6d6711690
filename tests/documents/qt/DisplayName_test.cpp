// File names shown from their bytes: UTF-8 where it is, every other byte still visible and distinct.
#include "documents/qt/DisplayName.h"
#include "documents/qt/LocalText.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(DisplayName, ShowsUtf8AndKeepsEveryOtherByteVisible) {
    const struct {
        std::string bytes;
        const char* shown; // UTF-8
    } cases[] = {
        {"plain.src", "plain.src"},
        {"caf\xc3\xa9.src", "caf\xc3\xa9.src"},           // UTF-8 as it is
        {"caf\xe9.src", "caf\xc3\xa9.src"},               // Windows-1252 from a copied folder
        {"\x80\x9f.inc", "\xe2\x82\xac\xc5\xb8.inc"},     // the 1252 letters of 0x80..0x9f
        {"\xc3(", "\xc3\x83("},                           // a sequence cut short
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac"}, // an encoded surrogate is no UTF-8
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(qm::DisplayName(c.bytes), QString::fromUtf8(c.shown));
        EXPECT_FALSE(qm::DisplayName(c.bytes).contains(QChar::ReplacementCharacter));
    }
    // Names that are valid come back through Qt's encoding unchanged.
    EXPECT_EQ(qm::ToLocalPath(qm::DisplayName("/s/caf\xc3\xa9.src")), "/s/caf\xc3\xa9.src");
}

} // namespace
