// A tip label without a window, measured as a fixed-pitch font with a one-pixel border would be.
#pragma once

#include "completion/TipLabel.h"

namespace qm {

class HeadlessTipLabel : public TipLabel {
public:
    // Twips of one character, of the line, and of the border around both.
    static constexpr std::int32_t CharWidth = 90;
    static constexpr std::int32_t LineHeight = 195;
    static constexpr std::int32_t Border = 15;

    std::string Caption() const override { return caption_; }
    void SetCaption(std::string_view caption) override { caption_.assign(caption); }
    std::int32_t Width() const override { return std::int32_t(caption_.size()) * CharWidth + 2 * Border; }
    std::int32_t Height() const override { return LineHeight + 2 * Border; }

private:
    std::string caption_;
};

} // namespace qm
