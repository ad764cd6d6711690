// Script bytes as Qt characters, and back, one character per byte.
#include "editor/qt/ByteCodec.h"

#include "base/Cp1252.h"

#include <array>

namespace qm {

namespace {

// Converts between Windows-1252 bytes and QChars through tables filled once, on first use.
// DocumentText and AppendBytes carry bytes into a document's lines and back, with a lone CR or LF
// travelling as a private-use character. CanonicalText passes foreign text through both
// directions, so that what remains reads back unchanged, while PlainUnicode goes round the tables
// to keep CR and LF as themselves.
struct Tables {
    std::array<char16_t, 256> charOf{};
    // Byte of each code point below 0x100; 0 with known false where none.
    std::array<unsigned char, 256> byteOf{};
    std::array<bool, 256> known{};

    Tables() {
        for (int b = 0; b < 256; ++b)
            charOf[std::size_t(b)] = char16_t(Cp1252ToUnicode(static_cast<unsigned char>(b)));
        charOf['\r'] = LoneCR;
        charOf['\n'] = LoneLF;
        for (char32_t u = 0; u < 256; ++u) {
            const int b = UnicodeToCp1252(u);
            known[u] = b >= 0;
            // A code point with no byte stores '?', so byteOf can be read without asking known.
            byteOf[u] = static_cast<unsigned char>(b >= 0 ? b : '?');
        }
    }
};

const Tables& Table() {
    static const Tables t;
    return t;
}

} // namespace

QChar CharOfByte(unsigned char byte) {
    return QChar(Table().charOf[byte]);
}

unsigned char ByteOfChar(QChar ch) {
    const char16_t u = ch.unicode();
    if (u < 0x100) return Table().byteOf[u];
    // Windows-1252 has no private-use characters, so these two must be turned back before the
    // general lookup.
    if (u == LoneCR) return '\r';
    if (u == LoneLF) return '\n';
    const int b = UnicodeToCp1252(u);
    return static_cast<unsigned char>(b >= 0 ? b : '?');
}

QString DocumentText(std::string_view bytes) {
    const Tables& t = Table();
    // Sized for one character per byte and cut at the end, as each CR LF pair saves one:
    // "a\r\nb\r" is 5 bytes but 4 characters, the last of them LoneCR.
    QString out(qsizetype(bytes.size()), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    char16_t* const begin = to;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            *to++ = u'\n';
            ++i;
        } else {
            *to++ = t.charOf[b];
        }
    }
    out.truncate(qsizetype(to - begin));
    return out;
}

void AppendBytes(QStringView blockText, std::string& out) {
    const Tables& t = Table();
    const std::size_t at = out.size();
    // Each QChar yields exactly one byte, so one resize is enough; what out already held stays in
    // front.
    out.resize(at + std::size_t(blockText.size()));
    char* to = out.data() + at;
    for (QChar ch : blockText) {
        const char16_t u = ch.unicode();
        *to++ = char(u < 0x100 ? t.byteOf[u] : ByteOfChar(ch));
    }
}

QString PlainUnicode(std::string_view bytes) {
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (char b : bytes)
        out += QChar(char16_t(Cp1252ToUnicode(static_cast<unsigned char>(b))));
    return out;
}

QString CanonicalText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'\r') {
            // Unlike in DocumentText, a CR alone is a break here too: "a\r\nb\rc" becomes
            // "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            out += QChar(u'\n');
        } else if (ch == u'\n' || ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator) {
            out += QChar(u'\n');
        } else {
            // Going through the byte turns what Windows-1252 lacks into '?'; a character stored as
            // a surrogate pair gives two.
            out += CharOfByte(ByteOfChar(ch));
        }
    }
    return out;
}

} // namespace qm
