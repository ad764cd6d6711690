// Looks a design font up in the font database before falling back.
#include "mainwindow/qt/DesignFont.h"

#include <QFontDatabase>

namespace qm {

QFont DesignFont(const char* family, double points, bool bold) {
    const QString name = QString::fromLatin1(family);
    QFont font =
        QFontDatabase::hasFamily(name) ? QFont(name) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace qm
