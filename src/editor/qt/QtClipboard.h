// The system clipboard, text only, through Qt.
#pragma once

#include "editor/Clipboard.h"

#include <QClipboard>

namespace qm {

// Script bytes go out as their Windows-1252 characters; text coming in has
// every kind of line break turned into CR LF.
class QtClipboard : public Clipboard {
public:
    // The clipboard of Cut, Copy and Paste, or the selection X11 keeps beside
    // it: the text last selected, which a middle click pastes.
    explicit QtClipboard(QClipboard::Mode mode = QClipboard::Clipboard) : mode_(mode) {}

    // Whether the system keeps this clipboard: only X11 keeps a selection.
    bool Available() const;

    std::string GetText() const override;
    // The selection's text is made when another program asks for it: selecting a whole large script
    // costs a copy of its bytes.
    void SetText(std::string_view text) override;
    void Clear() override;

private:
    QClipboard::Mode mode_;
};

} // namespace qm
