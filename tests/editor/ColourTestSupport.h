// What the colouring tests share: whole-document colouring as the editor does it on opening a file, and a
// readable form of the colours.
#pragma once

#include "ColourReference.h"

#include "base/LineBreaks.h"
#include "editor/ColourEngine.h"
#include "editor/HeadlessTextBox.h"
#include "editor/Vocabulary.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace qm::testing {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// A script file's text as the store hands it to the editor: CR LF breaks
// whatever the file has (the golden scripts keep LF on disk).
inline std::string BoxTextOfFile(const std::string& path) {
    const std::string bytes = ReadFile(path);
    return FileBytesToBoxText(bytes, DetectLineBreak(bytes, LineBreak::CRLF));
}

inline bool WriteFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), std::streamsize(text.size()));
    return bool(out);
}

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

inline std::string Join(const std::vector<std::string>& items, std::string_view sep) {
    std::string out;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k) out += sep;
        out += items[k];
    }
    return out;
}

// CheckSyntax steps 2 to 7 with the caret where the box has it: the engine's
// span and passes, or with a null engine the literal ones.
inline void Recolour(HeadlessTextBox& box, std::int32_t lastCaret, const Vocabulary& v,
                     ColourEngine* engine) {
    if (engine) {
        const ColourSpan span = SpanToRecolour(box, lastCaret);
        const std::int32_t caret = box.SelStart();
        box.PaintRange(span.start, span.Length(), v.RGB_NORMAL);
        box.SetSelStart(caret);
        box.SetSelLength(0);
        engine->ColorText(box, span, box.TextRange(span.start, span.Length()), v);
    } else {
        const reference::LiteralSpan span = reference::Span(box.Text(), lastCaret, box.SelStart());
        reference::Clear(box, span, v.RGB_NORMAL);
        reference::ColorText(box, reference::Chunk(box.Text(), span), span.r, v);
    }
}

// A freshly opened document: the text loaded (caret at 0, recorded as the last
// caret), the caret put at the end and the whole range recoloured. A null
// engine colours with the literal reference.
inline void OpenDocument(HeadlessTextBox& box, std::string_view text, const Vocabulary& v,
                         ColourEngine* engine) {
    box.SetText(text);
    box.SetSelStart(box.TextLength());
    Recolour(box, 0, v, engine);
}

// One line per text line, each run of one class written as {X}text: N normal,
// R reserved word, F function, O operator, S string, C comment. The CR LF
// itself is not shown.
inline std::string Styled(const HeadlessTextBox& box, const Vocabulary& v) {
    const std::map<Colour, char> letter = {{v.RGB_NORMAL, 'N'},    {v.RGB_RESERVED, 'R'},
                                           {v.RGB_FUNCTIONS, 'F'}, {v.RGB_OPERATORS, 'O'},
                                           {v.RGB_STRING, 'S'},    {v.RGB_COMMENT, 'C'}};
    const std::string text = box.Text();
    std::string out;
    char current = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += '\n';
            current = 0;
            ++i;
            continue;
        }
        const auto it = letter.find(box.ColorAt(std::int32_t(i)));
        const char cls = it == letter.end() ? '?' : it->second;
        if (cls != current) {
            out += '{';
            out += cls;
            out += '}';
            current = cls;
        }
        out += text[i];
    }
    return out;
}

// The default vocabulary with these functions.
inline Vocabulary DefaultVocabulary(const std::vector<std::string>& functions = {}) {
    Vocabulary v;
    v.SetDefaults();
    if (!functions.empty()) v.SetSTR_Funciones(Join(functions, ","));
    return v;
}

} // namespace qm::testing
