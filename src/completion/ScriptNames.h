// What the scripter's own names come to at the caret: the word there, the list of candidates, the call
// around the caret and its argument.
#pragma once

#include "completion/ScriptList.h"
#include "editor/RichTextBox.h"
#include "workspace/ScriptWorld.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct WordSpan {
    std::int32_t start = 0;
    std::string text;
};
// The word that ends at `pos` (may be empty: then start is pos).
WordSpan WordBefore(const RichTextBox& box, std::int32_t pos);
// The word `pos` stands in or just after.
WordSpan WordAround(const RichTextBox& box, std::int32_t pos);

// Every name usable at `offset` in the order the list shows them: locals and parameters, the
// script's and its includes' names, module and catalogue functions, then the language's
// keywords; each group by name, letter case aside, and each name once.
Candidates CandidatesAt(const std::shared_ptr<const ScriptWorld>& world, std::int32_t offset,
                        const std::vector<std::string>& catalogue,
                        const std::vector<std::string>& catalogueSyntax);
// The indices of those whose name starts with `prefix`, letter case aside.
std::vector<std::int32_t> Filtered(const CandidateSet& all, std::string_view prefix);

struct CallSite {
    bool found = false;
    std::string name;
    std::int32_t nameStart = 0;
    std::int32_t argument = 0; // 0-based
};
// The call whose brackets hold the end of `code` (comments and strings masked, MaskCode):
// its name, and the argument the end is in, counting the commas outside nested brackets.
// `base` is added to nameStart.
CallSite CallAtEnd(std::string_view code, std::int32_t base);
// CallAtEnd of the box's text before `pos`, read back a few lines.
CallSite CallAt(const RichTextBox& box, std::int32_t pos);

// Where argument `index` of a signature "Name(a, b := 1, c)" stands: start and length; 0
// length when it has no such argument.
std::pair<std::int32_t, std::int32_t> ArgumentSpan(std::string_view signature, std::int32_t index);

// The signature of a function the script can call: the catalogue's entry for the whole word
// first (letter case aside), else the declaration in its world. Empty when neither has one.
std::string SignatureOf(std::string_view name, const ScriptWorld* world,
                        const std::vector<std::string>& catalogue,
                        const std::vector<std::string>& catalogueSyntax);

} // namespace qm
