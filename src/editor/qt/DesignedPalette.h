// The colours the script box, its gutter and the word list were designed on, kept whatever the desktop's
// palette.
#pragma once

#include <QPalette>

namespace qm {

// The script's colours (black text, blue reserved words, ...) are chosen for a
// white page: a dark desktop palette must not put them on a dark one.
inline constexpr QRgb DesignedPage = 0xFFFFFF;
inline constexpr QRgb DesignedText = 0x000000;
// The gutter's face, the light grey of a Windows 3-D face.
inline constexpr QRgb DesignedFace = 0xF0F0F0;
// Selected text, as a Windows text box shows it on its white page.
inline constexpr QRgb DesignedHighlight = 0x0078D7;
inline constexpr QRgb DesignedHighlightedText = 0xFFFFFF;

// `palette` with the page and the text (and the selection) in the designed
// colours in every group, the disabled one too: a box the host disables while
// a popup has the keys must not grey out.
inline QPalette DesignedPalette(QPalette palette, QRgb page, QRgb text) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, QColor(page));
        palette.setColor(group, QPalette::Window, QColor(page));
        palette.setColor(group, QPalette::Text, QColor(text));
        palette.setColor(group, QPalette::WindowText, QColor(text));
        palette.setColor(group, QPalette::Highlight, QColor(DesignedHighlight));
        palette.setColor(group, QPalette::HighlightedText, QColor(DesignedHighlightedText));
    }
    return palette;
}

} // namespace qm
