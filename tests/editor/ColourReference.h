// The colouring passes and the recolour span written out literally, one search per entry, as the yardstick
// for the engine.
#pragma once

#include "editor/ColourEngine.h"
#include "editor/HeadlessTextBox.h"
#include "editor/Vocabulary.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm::reference {

inline char Fold(char ch) {
    return (ch >= 'A' && ch <= 'Z') ? char(ch + ('a' - 'A')) : ch;
}
inline std::string Fold(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        ch = Fold(ch);
    return out;
}

// InStr(start, text, find) ignoring ASCII letter case, for text and find both
// already folded: the 1-based position of the first occurrence at or after
// start, 0 when there is none.
inline std::int32_t InStr(std::int32_t start, std::string_view text, std::string_view find) {
    if (start < 1 || std::size_t(start) > text.size() + 1) return 0;
    const std::size_t at = text.find(find, std::size_t(start) - 1);
    return at == std::string_view::npos ? 0 : std::int32_t(at) + 1;
}

// 1-based character of text, 0 beyond either end (the empty string of Mid).
inline unsigned char CharAt(std::string_view text, std::int32_t p) {
    return (p >= 1 && std::size_t(p) <= text.size()) ? static_cast<unsigned char>(text[std::size_t(p) - 1])
                                                     : 0;
}
inline bool IsWordChar(unsigned char c) {
    return c >= 65 && c <= 122;
}

inline void Paint(RichTextBox& box, std::int32_t base, std::int32_t p, std::int32_t n, Colour colour) {
    box.SetSelStart(base + p - 2);
    box.SetSelLength(n);
    box.SetSelColor(colour);
}

// The seven passes in order, each painting every match through the box.
inline void ColorText(RichTextBox& box, std::string_view chunk, std::int32_t base, const Vocabulary& v) {
    const std::string text = Fold(chunk); // searched; the tests of neighbours read chunk
    // 1. Reserved words, bounded by non-word characters on both sides.
    for (const std::string& entry : v.KeywordList) {
        if (entry.empty()) continue;
        const std::string k = Fold(entry);
        const auto len = std::int32_t(k.size());
        for (std::int32_t p = InStr(1, text, k); p > 0; p = InStr(p + len, text, k))
            if (!IsWordChar(CharAt(chunk, p + len)) && (p == 1 || !IsWordChar(CharAt(chunk, p - 1))))
                Paint(box, base, p, len, v.RGB_RESERVED);
    }
    // 2. Functions followed by "(".
    for (const std::string& entry : v.FunctionList) {
        if (entry.empty()) continue;
        const std::string f = Fold(entry);
        const auto len = std::int32_t(f.size());
        for (std::int32_t p = InStr(1, text, f); p > 0; p = InStr(p + len, text, f))
            if (CharAt(chunk, p + len) == '(') Paint(box, base, p, len, v.RGB_FUNCTIONS);
    }
    // 3. Operators.
    for (const std::string& entry : v.OperatorList) {
        if (entry.empty()) continue;
        const std::string o = Fold(entry);
        const auto len = std::int32_t(o.size());
        for (std::int32_t p = InStr(1, text, o); p > 0; p = InStr(p + len, text, o))
            Paint(box, base, p, len, v.RGB_OPERATORS);
    }
    // 4. Strings: quotes pair up in order; one left open paints through the CR
    // of the first CR LF after it and ends the pass.
    std::int32_t p = InStr(1, text, "\"");
    while (p != 0) {
        std::int32_t q = InStr(p + 1, text, "\"");
        if (q != 0) {
            Paint(box, base, p, q - p + 1, v.RGB_STRING);
            p = InStr(q + 1, text, "\"");
        } else {
            q = InStr(p + 1, text, "\r\n");
            if (q != 0) Paint(box, base, p, q - p + 1, v.RGB_STRING);
            break;
        }
    }
    // 5. Line comments up to the CR; the search goes on from the CR. With no CR
    // after the match the pass ends (a chunk always has one; a marker starting
    // with CR could be left without).
    if (!v.CommentList.empty() && !v.CommentList[0].empty()) {
        const std::string lc = Fold(v.CommentList[0]);
        for (p = InStr(1, text, lc); p > 0;) {
            const std::int32_t q = InStr(p + 1, text, "\r");
            if (q == 0) break;
            Paint(box, base, p, q - p, v.RGB_COMMENT);
            p = InStr(q, text, lc);
        }
    }
    // 6, 7. Block markers: two characters each.
    for (std::size_t k = 1; k <= 2 && k < v.CommentList.size(); ++k) {
        if (v.CommentList[k].empty()) continue;
        const std::string marker = Fold(v.CommentList[k]);
        for (p = InStr(1, text, marker); p > 0; p = InStr(p + 2, text, marker))
            Paint(box, base, p, 2, v.RGB_COMMENT);
    }
}

// The range of CheckSyntax: 1-based positions r..e (inclusive) of the text
// with a CR LF appended; e < r means nothing to do.
struct LiteralSpan {
    std::int32_t r = 1;
    std::int32_t e = 0;
};

// The same range as the engine states it: 0-based and half-open within the
// text, pastEnd when it runs into the appended CR.
inline ColourSpan ToSpan(const LiteralSpan& literal, std::int32_t textLength) {
    ColourSpan span;
    span.start = literal.r - 1;
    span.end = std::max(span.start, std::min(literal.e, textLength));
    span.pastEnd = literal.e > textLength;
    return span;
}

// Steps 2 to 4 of CheckSyntax on the whole text.
inline LiteralSpan Span(std::string_view text, std::int32_t lastCaret, std::int32_t caret) {
    const std::string s = std::string(text) + "\r\n";
    const auto T = std::int32_t(text.size());
    const std::int32_t c = caret;
    std::int32_t a, b;
    if (lastCaret < c) {
        a = lastCaret;
        b = c;
    } else {
        a = c;
        b = lastCaret;
    }
    LiteralSpan span;
    span.r = 1;
    if (a >= 2) {
        const std::string_view head = std::string_view(s).substr(0, std::size_t(a - 1));
        const std::size_t last = head.rfind("\r\n");
        if (last != std::string_view::npos) span.r = std::int32_t(last) + 1 + 2;
    }
    if (InStr(b + 1, s, "\r\n") > 0)
        span.e = InStr(c + 1, s, "\r\n") - 1;
    else
        span.e = T + 1;
    return span;
}

// The chunk CheckSyntax hands to ColorText for a span of text.
inline std::string Chunk(std::string_view text, const LiteralSpan& span) {
    const std::string s = std::string(text) + "\r\n";
    std::string chunk;
    if (span.e >= span.r) chunk = s.substr(std::size_t(span.r) - 1, std::size_t(span.e - span.r + 1));
    return chunk + "\r\n";
}

// Clear of CheckSyntax step 6.
inline void Clear(RichTextBox& box, const LiteralSpan& span, Colour normal) {
    const std::int32_t caret = box.SelStart();
    box.SetSelStart(span.r - 1);
    box.SetSelLength(span.e - span.r + 1);
    box.SetSelColor(normal);
    box.SetSelStart(caret);
    box.SetSelLength(0);
}

} // namespace qm::reference
