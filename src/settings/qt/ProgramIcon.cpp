/*
 * Loads the association's SVG into one pixmap and scales that to four square icon sizes; a failed
 * load gives a null icon.
 */
#include "settings/qt/ProgramIcon.h"

#include "platform/FileAssociation.h"

#include <QPixmap>

namespace qm {

QIcon ProgramIcon() {
    const std::string& svg = platform::ProgramIconSvg();
    QPixmap picture;
    if (!picture.loadFromData(reinterpret_cast<const uchar*>(svg.data()), uint(svg.size()), "SVG")) return {};
    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addPixmap(picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return icon;
}

} // namespace qm
