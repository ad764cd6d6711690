// Feeds arbitrary word lists, texts and carets to the colouring engine and checks it against the literal
// steps of the tests: the span to recolour (also past the end of a text that has shrunk), and every colour
// painted.
#include "../tests/editor/ColourReference.h"

#include "editor/ColourEngine.h"
#include "editor/HeadlessTextBox.h"
#include "editor/Vocabulary.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The input is up to six parts split at NUL bytes: keywords, functions, operators
// and comment markers (comma lists, as the settings hold them; a missing part
// keeps the default list), the text, and bytes that place the carets and the
// colours the text had before.
std::vector<std::string_view> Parts(std::string_view input) {
    std::vector<std::string_view> parts;
    while (parts.size() < 5) {
        const std::size_t nul = input.find('\0');
        if (nul == std::string_view::npos) break;
        parts.push_back(input.substr(0, nul));
        input.remove_prefix(nul + 1);
    }
    parts.push_back(input);
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> parts =
        Parts(std::string_view(reinterpret_cast<const char*>(data), size));
    qm::Vocabulary v;
    v.SetDefaults();
    if (parts.size() > 1) v.SetSTR_PalabrasClaves(parts[0]);
    if (parts.size() > 2) v.SetSTR_Funciones(parts[1]);
    if (parts.size() > 3) v.SetSTR_Operadores(parts[2]);
    if (parts.size() > 4) v.SetSTR_Commentarios(parts[3]);
    const std::string_view text = parts.size() > 4 ? parts[4] : parts.back();
    const std::string_view places = parts.size() > 5 ? parts[5] : std::string_view();
    const auto byte = [&](std::size_t k) { return k < places.size() ? std::uint8_t(places[k]) : 0u; };
    const auto T = std::int32_t(text.size());
    // The last caret may lie past the end: the text can have shrunk since.
    const std::int32_t lastCaret = std::int32_t(byte(0) * 257u + byte(1)) % (T + 4);
    const std::int32_t caret = places.size() > 2 ? std::int32_t(byte(2) * 257u + byte(3)) % (T + 1) : T;

    qm::HeadlessTextBox fast, literal;
    fast.SetText(text);
    literal.SetText(text);
    // Colours left from before, so that what the passes leave alone shows.
    for (std::size_t k = 5; k + 2 < places.size() && k < 17; k += 3) {
        const std::int32_t start = T ? std::int32_t(byte(k)) % T : 0;
        for (qm::HeadlessTextBox* box : {&fast, &literal}) {
            box->SetSelStart(start);
            box->SetSelLength(std::int32_t(byte(k + 1)));
            box->SetSelColor(qm::Colour(0x100 + byte(k + 2)));
        }
    }
    fast.SetSelStart(caret);
    literal.SetSelStart(caret);

    const qm::ColourSpan span = qm::SpanToRecolour(fast, lastCaret);
    const qm::reference::LiteralSpan want = qm::reference::Span(text, lastCaret, caret);
    const qm::ColourSpan wantSpan = qm::reference::ToSpan(want, T);
    if (span.start != wantSpan.start || span.end != wantSpan.end || span.pastEnd != wantSpan.pastEnd)
        Fail("the span to recolour differs from the literal steps");

    // The passes on the span's lines, against the literal passes on CheckSyntax's chunk.
    qm::ColourEngine engine;
    engine.ColorText(fast, span, fast.TextRange(span.start, span.Length()), v);
    qm::reference::ColorText(literal, qm::reference::Chunk(text, want), want.r, v);
    if (fast.Colours() != literal.Colours()) Fail("the engine colours differently from the literal passes");
    return 0;
}
