// The argument tip's label on a QLabel: one line in a single-line border, sized to its caption.
#include "completion/qt/QtTipLabel.h"

#include "base/Colour.h"
#include "editor/qt/ByteCodec.h"

#include <QFontDatabase>

namespace qm {

namespace {
QColor QtColour(Colour c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}
} // namespace

QFont QtTipLabel::TipFont() {
    QFont font = QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"))
                     ? QFont(QStringLiteral("MS Sans Serif"))
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

QtTipLabel::QtTipLabel(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("ViewFunction"));
    setFont(TipFont());
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette pal = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, QtColour(0x00C0FFFF));     // light yellow
        pal.setColor(group, QPalette::WindowText, QtColour(0x00808080)); // grey
    }
    setPalette(pal);
}

std::string QtTipLabel::Caption() const {
    std::string out;
    for (QChar c : text())
        out += char(ByteOfChar(c));
    return out;
}

void QtTipLabel::SetCaption(std::string_view caption) {
    QString shown;
    shown.reserve(qsizetype(caption.size()));
    for (char c : caption)
        shown += CharOfByte(static_cast<unsigned char>(c));
    setText(shown);
    // Sized at once, as an auto-sizing label is: the tip's size is read right after.
    adjustSize();
}

} // namespace qm
