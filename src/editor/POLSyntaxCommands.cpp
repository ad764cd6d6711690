// The editor control's editing commands, find and replace, and its text properties.
#include "editor/POLSyntax.h"

#include <algorithm>

namespace qm {

void POLSyntax::Copy() {
    const std::string selected = rtb_.SelText();
    if (selected.empty()) return;
    clipboard_.Clear();
    clipboard_.SetText(selected);
}

void POLSyntax::Cut() {
    Copy();
    Delete();
}

void POLSyntax::Paste() {
    const std::string text = clipboard_.GetText();
    if (!text.empty()) rtb_.SetSelText(text);
}

void POLSyntax::Delete() {
    // An empty selection set to "" changes no text, so it must not report a
    // change: the document would be marked edited and closing it would ask.
    if (rtb_.SelLength() > 0) rtb_.SetSelText("");
}

void POLSyntax::SelectAll() {
    rtb_.SetSelStart(0);
    rtb_.SetSelLength(rtb_.TextLength());
}

void POLSyntax::SetPosition(std::int32_t cursor) {
    rtb_.SetSelStart(cursor);
}

std::string POLSyntax::Text() const {
    return rtb_.Text();
}

void POLSyntax::SetText(std::string_view text) {
    rtb_.SetText(text);
}

std::string POLSyntax::SelText() const {
    return rtb_.SelText();
}

void POLSyntax::SetSelText(std::string_view text) {
    rtb_.SetSelText(text);
}

std::string POLSyntax::GetRTFtext() const {
    return rtb_.TextRTF();
}

void POLSyntax::SetRTFtext(std::string_view rtf) {
    rtb_.SetTextRTF(rtf);
}

std::shared_ptr<LiveDocument> POLSyntax::DetachDocument() {
    std::shared_ptr<LiveDocument> document = rtb_.DetachDocument();
    std::erase_if(parked_, [](const Parked& p) { return p.document.expired(); });
    Parked parked{document, nullptr, textLines_.Tag(), std::nullopt};
    // The gutter's numbers go with the document, so coming back builds none.
    parked.gutter = textLines_.DetachDocument();
    textLines_.SetTag("");
    if (colouringMode_ == ColouringMode::Compiler) {
        parked.compiler = std::move(compiler_);
        compiler_ = CompilerColouring();
    }
    parked_.push_back(std::move(parked));
    return document;
}

void POLSyntax::AttachDocument(const std::shared_ptr<LiveDocument>& document) {
    const auto parked = std::find_if(parked_.begin(), parked_.end(),
                                     [&](const Parked& p) { return p.document.lock() == document; });
    bool wasCompiler = false;
    std::shared_ptr<LiveDocument> gutter;
    std::string gutterTag;
    if (parked != parked_.end()) {
        wasCompiler = parked->compiler.has_value();
        if (wasCompiler) compiler_ = std::move(*parked->compiler);
        gutter = std::move(parked->gutter);
        gutterTag = std::move(parked->gutterTag);
        parked_.erase(parked);
    }
    if (!wasCompiler) compiler_.Reset();
    const bool compiler = colouringMode_ == ColouringMode::Compiler;
    // The document comes back coloured, with the line states it left with:
    // in that mode the Change its coming back raises has nothing to read.
    attachingColoured_ = compiler && wasCompiler;
    rtb_.AttachDocument(document);
    attachingColoured_ = false;
    if (gutter) RestoreGutter(gutter, gutterTag);
    // A document coloured in the other mode than the one chosen now is coloured again.
    if (wasCompiler != compiler) RecolourWhole();
}

bool POLSyntax::IsLetter(std::string_view c) {
    if (c.empty()) return false;
    const unsigned char first = static_cast<unsigned char>(c.front());
    return (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
}

} // namespace qm
