// The function-argument tip: finds the known function name before the caret and shows its signature as a
// one-line tip under the caret.
#pragma once

#include "completion/PopupFrame.h"
#include "completion/TipLabel.h"
#include "editor/ArgumentTip.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Works its window and its label only through their interfaces, which must
// outlive it. The window's size is always the label's.
class CompleteFunction : public ArgumentTip {
public:
    // The caption the tip starts with, and takes its first size from: 52 hyphens.
    static const char* const InitialCaption;

    CompleteFunction(PopupFrame& frame, TipLabel& viewFunction);

    TipCheck CheckWord(const RichTextBox& Text, const std::vector<std::string>& ListOfWord,
                       const std::vector<std::string>& InfoWords) override;
    std::array<std::int32_t, 2> LoadPosition(const RichTextBox& obj) override;
    static bool IsLetter(std::string_view c);

    bool Visible() const override { return frame_.Visible(); }
    void SetVisible(bool on) override { frame_.SetVisible(on); }
    void SetLeft(std::int32_t twips) override { frame_.SetLeft(twips); }
    void SetTop(std::int32_t twips) override { frame_.SetTop(twips); }

    std::string Caption() const { return label_.Caption(); }

    // The name found by the last CheckWord that got as far as finding one.
    std::int32_t WordStart = 0;
    std::int32_t WordLength = 0;

private:
    void FitToLabel();

    PopupFrame& frame_;
    TipLabel& label_;
};

} // namespace qm
