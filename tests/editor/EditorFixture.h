// An editor control on headless children, as the POLSyntax tests drive it.
#pragma once

#include "editor/HeadlessClipboard.h"
#include "editor/HeadlessScrollBar.h"
#include "editor/HeadlessTextBox.h"
#include "editor/HeadlessTimer.h"
#include "editor/POLSyntax.h"

#include <functional>
#include <string>
#include <string_view>

namespace qm::test {

// A headless box that lets a test look into (or break) the colouring while it runs.
class ProbeTextBox : public HeadlessTextBox {
public:
    std::function<void()> onSelColor;
    // Runs instead of SetText while set, so a test can make a load fail midway.
    std::function<void(std::string_view)> onSetText;
    mutable int textReads = 0;
    mutable int rtfWrites = 0;

    void SetText(std::string_view text) override {
        if (onSetText)
            onSetText(text);
        else
            HeadlessTextBox::SetText(text);
    }
    void SetTextPlain(std::string_view text) { HeadlessTextBox::SetText(text); }

    // Runs after each PaintRange while set, the run still selected (a test may throw from it).
    std::function<void()> onPaintRange;
    void PaintRange(std::int32_t start, std::int32_t length, Colour colour) override {
        HeadlessTextBox::PaintRange(start, length, colour);
        if (onPaintRange) onPaintRange();
    }

    void SetSelColor(Colour colour) override {
        if (onSelColor) onSelColor();
        HeadlessTextBox::SetSelColor(colour);
    }
    std::string Text() const override {
        ++textReads;
        return HeadlessTextBox::Text();
    }
    std::string TextRTF() const override {
        ++rtfWrites;
        return HeadlessTextBox::TextRTF();
    }
};

struct Editor {
    ProbeTextBox rtb;
    HeadlessTextBox lines;
    HeadlessScrollBar bar;
    HeadlessTimer timer;
    HeadlessClipboard clip;
    POLSyntax syn{rtb, lines, bar, timer, clip};

    // As the host loads a document: enable, replace, caret to the end, recolour.
    void Load(std::string_view text) {
        syn.SetEnabled(true);
        syn.SetRTFtext(text);
        syn.SetPosition(std::int32_t(text.size()));
        syn.Refresh();
    }
};

// n lines "x1".."xn" joined by CR LF, no break after the last.
inline std::string Lines(int n) {
    std::string out;
    for (int i = 1; i <= n; ++i) {
        if (i > 1) out += "\r\n";
        out += "x" + std::to_string(i);
    }
    return out;
}

} // namespace qm::test
