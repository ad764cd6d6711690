// The system clipboard, text only, through Qt.
#include "editor/qt/QtClipboard.h"

#include "base/LineBreaks.h"
#include "editor/qt/ByteCodec.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QMimeData>

namespace qm {

namespace {

// Other programs get the system's own line breaks; GetText reads any.
QString SystemText(std::string_view bytes) {
    return PlainUnicode(BoxTextToFileBytes(bytes, platform::ClipboardLineBreak()));
}

// Plain text made from the bytes when it is asked for.
class BytesAsText final : public QMimeData {
public:
    // Keeps its own copy, since the caller's view may be gone by the time another program asks for
    // the text.
    explicit BytesAsText(std::string_view bytes) : bytes_(bytes) {}
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& mimeType) const override { return mimeType == QLatin1String("text/plain"); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (mimeType != QLatin1String("text/plain")) return {};
        const QString text = SystemText(bytes_);
        // A request for raw bytes gets UTF-8; any other type gets the QString itself.
        if (type.id() == QMetaType::QByteArray) return text.toUtf8();
        return text;
    }

private:
    std::string bytes_;
};

} // namespace

bool QtClipboard::Available() const {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // The ordinary clipboard counts as present without asking Qt; the other two modes depend on
    // what the platform supports.
    return mode_ == QClipboard::Clipboard ||
           (mode_ == QClipboard::Selection && clipboard->supportsSelection()) ||
           (mode_ == QClipboard::FindBuffer && clipboard->supportsFindBuffer());
}

// Cuts the text at each LF and joins the converted pieces with CR LF: "a\nb" has its LF at 1, so
// "a", CR LF and "b" go out. A final LF still gives its CR LF.
std::string QtClipboard::GetText() const {
    const QString text = CanonicalText(QGuiApplication::clipboard()->text(mode_));
    std::string out;
    out.reserve(std::size_t(text.size()));
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(QChar(u'\n'), from);
        // With no LF left, the length -1 makes mid take all the rest.
        AppendBytes(text.mid(from, at < 0 ? -1 : at - from), out);
        if (at < 0) return out;
        out += "\r\n";
        from = at + 1;
    }
}

void QtClipboard::SetText(std::string_view text) {
    // Qt takes ownership of the new object, so nothing here deletes it. The other modes convert
    // the text at once.
    if (mode_ == QClipboard::Selection)
        QGuiApplication::clipboard()->setMimeData(new BytesAsText(text), mode_);
    else
        QGuiApplication::clipboard()->setText(SystemText(text), mode_);
}

void QtClipboard::Clear() {
    QGuiApplication::clipboard()->clear(mode_);
}

} // namespace qm
