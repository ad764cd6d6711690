// The system clipboard, text only, through Qt.
#include "editor/qt/QtClipboard.h"

#include "base/LineBreaks.h"
#include "editor/qt/ByteCodec.h"
#include "platform/Platform.h"

#include <QClipboard>
#include <QGuiApplication>

namespace qm {

std::string QtClipboard::GetText() const {
    const QString text = CanonicalText(QGuiApplication::clipboard()->text());
    std::string out;
    out.reserve(std::size_t(text.size()));
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(QChar(u'\n'), from);
        AppendBytes(text.mid(from, at < 0 ? -1 : at - from), out);
        if (at < 0) return out;
        out += "\r\n";
        from = at + 1;
    }
}

void QtClipboard::SetText(std::string_view text) {
    // Other programs get the system's own line breaks; GetText reads any.
    QGuiApplication::clipboard()->setText(
        PlainUnicode(BoxTextToFileBytes(text, platform::ClipboardLineBreak())));
}

void QtClipboard::Clear() {
    QGuiApplication::clipboard()->clear();
}

} // namespace qm
