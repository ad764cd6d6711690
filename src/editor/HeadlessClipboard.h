// A clipboard held in memory, for tests and for use without a desktop.
#pragma once

#include "editor/Clipboard.h"

namespace qm {

class HeadlessClipboard : public Clipboard {
public:
    std::string GetText() const override { return text_; }
    void SetText(std::string_view text) override { text_ = text; }
    void Clear() override {
        text_.clear();
        ++clears_;
    }

    int Clears() const { return clears_; }

private:
    std::string text_;
    int clears_ = 0;
};

} // namespace qm
