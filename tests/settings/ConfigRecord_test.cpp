// The 428-byte settings record.
#include "settings/ConfigRecord.h"

#include <gtest/gtest.h>

using qm::ConfigRecord;

// Checks the fixed layout of the settings, reading them back, and lengths other than one full
// record. Text fills the first 400 bytes, five four-byte colours follow, and four two-byte options
// start at 420, numbers with the low byte first. Reading can start from a base record, which
// supplies what a short file lacks.
TEST(ConfigRecord, DefaultsSerializeToTheDocumentedBytes) {
    ConfigRecord r;
    r.LastDir = qm::FixedField("/opt/quillmark");
    const std::string bytes = qm::SerializeConfig(r);
    ASSERT_EQ(bytes.size(), 428u);
    EXPECT_EQ(bytes.substr(0, 300), std::string(300, ' '));
    EXPECT_EQ(bytes.substr(300, 100), qm::FixedField("/opt/quillmark"));
    // The explicit length keeps the NUL bytes, at the first of which the literal would otherwise
    // end.
    const std::string tail("\xFF\0\0\0"
                           "\0\0\xFF\0"
                           "\0\x80\x80\0"
                           "\xFF\0\xFF\0"
                           "\0\xC0\0\0"
                           "\0\0\0\0\0\0\0\0",
                           28);
    EXPECT_EQ(bytes.substr(400), tail);
}

TEST(ConfigRecord, RoundTripsAndCutsLongFields) {
    ConfigRecord r;
    r.ServerPath = qm::FixedField(std::string(120, 'x'));
    r.Colors = {-1, 0x123456, 0, 7, 0x7FFFFFFF};
    r.Options = {1, -1, 2, 32767};
    const ConfigRecord back = qm::ParseConfig(qm::SerializeConfig(r));
    EXPECT_EQ(back.ServerPath, std::string(100, 'x'));
    EXPECT_EQ(back.Colors, r.Colors);
    EXPECT_EQ(back.Options, r.Options);
}

TEST(ConfigRecord, ShortFileKeepsBaseValuesBeyondItsEnd) {
    ConfigRecord base;
    base.Options = {1, 1, 1, 1};
    // These 410 bytes hold colours 0 and 1 whole (400 to 407) but none of the options.
    const std::string bytes = qm::SerializeConfig(ConfigRecord{}).substr(0, 410);
    const ConfigRecord r = qm::ParseConfig(bytes, base);
    EXPECT_EQ(r.Colors[1], 0xFF0000); // read from the file
    EXPECT_EQ(r.Colors[3], 0xFF00FF); // beyond the end: from base (same default here)
    EXPECT_EQ(r.Options[0], 1);       // beyond the end: from base
}

TEST(ConfigRecord, RecordCountRoundsHalfToEven) {
    // Halves go to the even count: 642 / 428 is 1.5 and gives 2, and 1070 / 428 is 2.5 and also
    // gives 2, while 1071 is just past the half and gives 3.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0}, {-1, 0}, {214, 0}, {215, 1}, {428, 1}, {641, 1}, {642, 2}, {856, 2}, {1070, 2}, {1071, 3},
    };
    for (auto [len, n] : cases)
        EXPECT_EQ(qm::ConfigRecordCount(len), n) << len;
}
