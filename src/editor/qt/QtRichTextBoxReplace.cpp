// Replacing many ranges of the script box at once, as Replace All does.
#include "editor/qt/QtRichTextBox.h"

#include <QTextCursor>

namespace qm {

void QtRichTextBox::ReplaceRanges(const std::vector<std::int32_t>& starts, std::int32_t length,
                                  std::string_view text) {
    if (starts.empty()) return;
    // An edit that touches a line break, or brings a lone CR and a lone LF
    // together, changes which characters are breaks: that is SetSelText's
    // business, so such a batch is set anew as one span.
    const bool breaksInText = text.find_first_of("\r\n") != std::string_view::npos;
    bool plain = !breaksInText;
    for (std::size_t i = 0; plain && i < starts.size(); ++i) {
        const std::int32_t from = starts[i];
        const std::int32_t to = from + length;
        if (from < 0 || to > TextLength() || (i > 0 && from < starts[i - 1] + length)) {
            plain = false;
            break;
        }
        // Neither CR nor LF in what goes, and no CR and LF that meet when it goes.
        if (TextRange(from, length).find_first_of("\r\n") != std::string::npos) plain = false;
        if (text.empty() && from > 0 && to < TextLength() && bytes_.At(from - 1) == '\r' &&
            bytes_.At(to) == '\n')
            plain = false;
    }
    if (!plain) {
        RichTextBox::ReplaceRanges(starts, length, text);
        return;
    }

    const QString with = DocumentText(text);
    ++editing_;
    QTextCursor c(document());
    c.beginEditBlock();
    // From the last, so that the places before each stay where they were.
    for (auto at = starts.rbegin(); at != starts.rend(); ++at) {
        cacheValid_ = false;
        c.setPosition(ToQt(*at));
        c.setPosition(ToQt(*at + length), QTextCursor::KeepAnchor);
        c.insertText(with);
    }
    c.endEditBlock();
    --editing_;
    cacheValid_ = false;
    const std::int32_t grown = (std::int32_t(text.size()) - length) * std::int32_t(starts.size() - 1);
    SetSelection({starts.back() + grown + std::int32_t(text.size()), 0});
    RaiseChange();
}

} // namespace qm
