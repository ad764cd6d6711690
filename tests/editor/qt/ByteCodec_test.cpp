// Script bytes as document characters: the 1252 glyphs, lone CR and LF, and what typing or pasting may
// insert.
#include "editor/qt/ByteCodec.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(ByteCodec, EveryByteHasOneCharacterThatReadsBackAsIt) {
    for (int b = 0; b < 256; ++b) {
        const QChar ch = CharOfByte(static_cast<unsigned char>(b));
        EXPECT_EQ(ByteOfChar(ch), b) << "byte " << b;
        // None of them may be a character QTextDocument treats specially.
        EXPECT_NE(ch, QChar::ParagraphSeparator);
        EXPECT_NE(ch, QChar::LineSeparator);
        EXPECT_NE(ch, QChar::ObjectReplacementCharacter);
        EXPECT_NE(ch, QChar(u'\n'));
        EXPECT_NE(ch, QChar(u'\r'));
    }
}

TEST(ByteCodec, BytesShowTheirWindows1252Glyph) {
    EXPECT_EQ(CharOfByte(0x41), QChar(u'A'));
    EXPECT_EQ(CharOfByte(0x80), QChar(0x20AC)); // euro sign
    EXPECT_EQ(CharOfByte(0x93), QChar(0x201C)); // left double quotation mark
    EXPECT_EQ(CharOfByte(0x9F), QChar(0x0178));
    EXPECT_EQ(CharOfByte(0x81), QChar(0x0081)); // undefined in 1252: Latin-1
    EXPECT_EQ(CharOfByte(0x9D), QChar(0x009D));
    EXPECT_EQ(CharOfByte(0xA0), QChar(0x00A0)); // no-break space stays one
    EXPECT_EQ(CharOfByte(0x00), QChar(0x0000));
    EXPECT_EQ(CharOfByte(0x09), QChar(u'\t'));
    EXPECT_EQ(CharOfByte('\r'), QChar(LoneCR));
    EXPECT_EQ(CharOfByte('\n'), QChar(LoneLF));
    EXPECT_EQ(ByteOfChar(QChar(0x0142)), '?') << "a character no byte shows";
    EXPECT_EQ(ByteOfChar(QChar(0x0080)), '?') << "0x80 shows the euro, not U+0080";
}

TEST(ByteCodec, OnlyCrLfPairsBreakBlocks) {
    const std::string bytes = "a\r\nb\rc\nd\r\r\n\n";
    const QString doc = DocumentText(bytes);
    EXPECT_EQ(doc, QString::fromUtf16(u"a\nb") + QChar(LoneCR) + u'c' + QChar(LoneLF) + u'd' + QChar(LoneCR) +
                       u'\n' + QChar(LoneLF));
    std::string back;
    const QStringList lines = doc.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) back += "\r\n";
        AppendBytes(lines[i], back);
    }
    EXPECT_EQ(back, bytes);
}

TEST(ByteCodec, TypedAndPastedTextBecomesWhatTheBytesShow) {
    const QString pasted = QString::fromUtf16(u"x\r\ny\rz\nw") + QChar::ParagraphSeparator +
                           QString::fromUtf16(u"\u20ac\u0142\u00e9\t");
    EXPECT_EQ(CanonicalText(pasted), QString::fromUtf16(u"x\ny\nz\nw\n\u20ac?\u00e9\t"));
    // A lone CR copied out of the box pastes back as one.
    EXPECT_EQ(CanonicalText(QString(QChar(LoneCR))), QString(QChar(LoneCR)));
}

TEST(ByteCodec, PlainUnicodeIsTheBytesForOtherPrograms) {
    EXPECT_EQ(PlainUnicode("a\r\n\x80\r"), QString::fromUtf16(u"a\r\n\u20ac\r"));
}

} // namespace
} // namespace qm
