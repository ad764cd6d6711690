// The system clipboard, text only, through Qt.
#pragma once

#include "editor/Clipboard.h"

namespace qm {

// Script bytes go out as their Windows-1252 characters; text coming in has
// every kind of line break turned into CR LF.
class QtClipboard : public Clipboard {
public:
    std::string GetText() const override;
    void SetText(std::string_view text) override;
    void Clear() override;
};

} // namespace qm
