// The call tip's label: rich text made from the script's bytes, sized to its one line.
#include "completion/qt/CallTipWidget.h"

#include "editor/qt/ByteCodec.h"

#include <QFontDatabase>
#include <QToolTip>

namespace qm {

namespace {

QString Escaped(std::string_view bytes) {
    QString out;
    for (char c : bytes)
        out += CharOfByte(static_cast<unsigned char>(c));
    return out.toHtmlEscaped();
}

} // namespace

CallTipWidget::CallTipWidget(QWidget* parent) : QtPopupFrameOf(parent), label_(new QLabel(this)) {
    setObjectName(QStringLiteral("CallTip"));
    setFocusPolicy(Qt::NoFocus);
    label_->setTextFormat(Qt::RichText);
    label_->setWordWrap(false);
    label_->setFrameShape(QFrame::Box);
    label_->setMargin(3);
    label_->setAutoFillBackground(true);
    label_->setPalette(QToolTip::palette());
    // The window's own font is bold throughout; here only the current argument is.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(false);
    label_->setFont(font);
    hide();
}

void CallTipWidget::SetTip(std::string_view text, std::int32_t boldStart, std::int32_t boldLength) {
    const std::size_t start = std::min(text.size(), static_cast<std::size_t>(std::max(0, boldStart)));
    const std::size_t length =
        std::min(text.size() - start, static_cast<std::size_t>(std::max(0, boldLength)));
    QString html = Escaped(text.substr(0, start));
    if (length > 0)
        html += QStringLiteral("<b>") + Escaped(text.substr(start, length)) + QStringLiteral("</b>");
    html += Escaped(text.substr(start + length));
    label_->setText(QStringLiteral("<nobr>") + html + QStringLiteral("</nobr>"));
    label_->adjustSize();
    resize(label_->size());
}

} // namespace qm
