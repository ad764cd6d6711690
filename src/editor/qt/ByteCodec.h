// Script bytes as Qt characters, and back, one character per byte.
#pragma once

#include <QChar>
#include <QString>

#include <string>
#include <string_view>

namespace qm {

// A CR LF pair is one '\n' of a text with line breaks. A CR or LF on its own
// is an ordinary character of its line; a reader of that text would break the
// line at it, so it is kept as one of these private-use characters instead.
inline constexpr char16_t LoneCR = 0xE00D;
inline constexpr char16_t LoneLF = 0xE00A;

// The Windows-1252 glyph of a byte (Latin-1 for the undefined and control
// bytes); CR and LF give their lone forms.
QChar CharOfByte(unsigned char byte);
// The byte a character of a line stands for; '?' for one no byte shows.
unsigned char ByteOfChar(QChar ch);

// The text of a byte string with its line breaks: each CR LF pair becomes '\n'.
QString DocumentText(std::string_view bytes);
// Appends the bytes of one line's text (no line break in it) to out.
void AppendBytes(QStringView blockText, std::string& out);

// The bytes as ordinary text for other programs (the clipboard): Windows-1252
// glyphs, CR and LF as themselves.
QString PlainUnicode(std::string_view bytes);

// What typed or pasted text inserts: every kind of line break becomes one
// '\n', every other character the glyph of its byte, so that the box is given
// nothing that Text() would read back differently.
QString CanonicalText(const QString& text);

} // namespace qm
