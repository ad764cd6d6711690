// Candidates gathered from the world, the catalogue and the language; calls found on masked code.
#include "completion/ScriptNames.h"

#include "workspace/ConfigText.h"
#include "workspace/Declarations.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace qm {

namespace {

// How many lines back a call's name is looked for.
constexpr std::int32_t CallLines = 40;

// Lower case matters here: CandidatesAt uses each literal directly as a row's key, and keys are
// compared in lower case. The order doesn't matter, as the rows are sorted by key afterwards.
const char* const Keywords[] = {
    "and",        "array",      "break",       "byref",   "case",       "const",    "continue", "default",
    "dictionary", "do",         "downto",      "dowhile", "else",       "elseif",   "endcase",  "endenum",
    "endfor",     "endforeach", "endfunction", "endif",   "endprogram", "endwhile", "enum",     "error",
    "exit",       "exported",   "false",       "for",     "foreach",    "function", "goto",     "if",
    "in",         "include",    "is",          "not",     "or",         "program",  "repeat",   "return",
    "step",       "struct",     "then",        "to",      "true",       "uninit",   "until",    "unused",
    "use",        "var",        "while"};

// The scans below only count depth with Opens and Closes, so the kinds of bracket are not matched
// against each other: a ']' cancels a '(' as well as a '['.
bool Opens(char c) {
    return c == '(' || c == '[' || c == '{';
}
bool Closes(char c) {
    return c == ')' || c == ']' || c == '}';
}

// Keeps CallAtEnd from taking the bracket after a word such as "if" or "while" for the argument
// list of a call.
bool IsLanguageWord(std::string_view word) {
    for (const char* k : Keywords)
        if (SameName(word, k)) return true;
    return false;
}

std::string FileName(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A word of the scripter's names: letters, digits and '_' in any case.
bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

// Only the text from the line's start to `pos` is read, so a word does not run over a line break.
// With a line starting at 100 and `pos` 107 after "x := Fo", the scan stops at index 5 and gives
// start 105 and "Fo".
WordSpan WordBefore(const RichTextBox& box, std::int32_t pos) {
    const std::int32_t lineStart = box.LineStartOf(pos);
    const std::string line = box.TextRange(lineStart, pos - lineStart);
    std::size_t start = line.size();
    while (start > 0 && IsNameChar(line[start - 1]))
        --start;
    return {lineStart + static_cast<std::int32_t>(start), line.substr(start)};
}

WordSpan WordAround(const RichTextBox& box, std::int32_t pos) {
    const std::int32_t lineStart = box.LineStartOf(pos);
    const std::string line = box.TextRange(lineStart, box.LineEndOf(pos) - lineStart);
    // The clamp keeps the index inside the line's text even when `pos` lies past the line's end;
    // from there the word is grown both ways.
    std::size_t at =
        static_cast<std::size_t>(std::clamp(pos - lineStart, 0, static_cast<std::int32_t>(line.size())));
    std::size_t start = at, end = at;
    while (start > 0 && IsNameChar(line[start - 1]))
        --start;
    while (end < line.size() && IsNameChar(line[end]))
        ++end;
    return {lineStart + static_cast<std::int32_t>(start), line.substr(start, end - start)};
}

std::string DetailOf(const ScriptCandidate& c) {
    if (!c.declaration) return c.detail;
    const Declaration& d = *c.declaration;
    using Kind = Declaration::Kind;
    // Cutting off the name's length leaves the parameters, which relies on Signature() beginning
    // with the name as declared. Other kinds show their value, or nothing when they have none.
    if (d.kind == Kind::Function || d.kind == Kind::Program || d.kind == Kind::Module)
        return d.Signature().substr(d.name.size());
    return d.value.empty() ? std::string() : ":= " + d.value;
}

std::string KindOf(const ScriptCandidate& c) {
    return c.path ? std::string(c.kind) + " \xB7 " + FileName(*c.path) : std::string(c.kind);
}

namespace {

// Several lists of candidates, each in key order, merged into one in key order; of equal keys
// only the first list's is kept, and keys `taken` are left out.
template <typename Taken>
std::vector<ScriptCandidate> Merged(std::vector<std::vector<ScriptCandidate>>& lists, const Taken& taken) {
    std::vector<ScriptCandidate> out;
    std::size_t total = 0;
    for (const auto& l : lists)
        total += l.size();
    out.reserve(total);
    struct Head {
        std::size_t list, at;
    };
    // The standard heap puts the greatest on top, so ordering by "later" brings up the smallest
    // key. Equal keys come up in the order of their lists, and that is what lets the first list
    // win.
    auto later = [&](const Head& a, const Head& b) {
        const std::string_view ka = lists[a.list][a.at].key, kb = lists[b.list][b.at].key;
        return ka != kb ? ka > kb : a.list > b.list;
    };
    std::vector<Head> heap;
    for (std::size_t l = 0; l < lists.size(); ++l)
        if (!lists[l].empty()) heap.push_back({l, 0});
    std::make_heap(heap.begin(), heap.end(), later);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        Head h = heap.back();
        heap.pop_back();
        ScriptCandidate& c = lists[h.list][h.at];
        // Equal keys come out one after another, so comparing with the last row kept is enough to
        // drop duplicates. Lists {a, c} and {a, b} give a from the first list, then b, then c.
        // Moving the row out is harmless to the heap, which next looks at the following row of
        // that list.
        if (!c.name.empty() && (out.empty() || out.back().key != c.key) && !taken(c.key))
            out.push_back(std::move(c));
        if (++h.at < lists[h.list].size()) {
            heap.push_back(h);
            std::push_heap(heap.begin(), heap.end(), later);
        }
    }
    return out;
}

// The rows follow `file.order`, which has to run in key order because Merged does not sort. Each
// row points at the file's own declaration, so the file must outlive the rows; the world held by
// CandidateSet sees to that.
std::vector<ScriptCandidate> OfFile(const FileDeclarations& file, const std::string* path) {
    std::vector<ScriptCandidate> items;
    items.reserve(file.order.size());
    for (const std::uint32_t i : file.order) {
        const Declaration& d = file.declarations[i];
        if (d.kind == Declaration::Kind::Program) continue;
        items.push_back({d.name, file.keys[i], d.KindName(), &d, path, {}});
    }
    return items;
}

// A binary search: `sorted` must be in key order, as the results of Merged are.
bool In(const std::vector<ScriptCandidate>& sorted, std::string_view key) {
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                                     [](const ScriptCandidate& c, std::string_view k) { return c.key < k; });
    return it != sorted.end() && it->key == key;
}

// Stable, so rows with equal keys keep their earlier order and Merged then keeps the one that came
// first.
void ByKey(std::vector<ScriptCandidate>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const ScriptCandidate& a, const ScriptCandidate& b) { return a.key < b.key; });
}

} // namespace

Candidates CandidatesAt(const std::shared_ptr<const ScriptWorld>& world, std::int32_t offset,
                        const std::vector<std::string>& catalogue,
                        const std::vector<std::string>& catalogueSyntax) {
    auto all = std::make_shared<CandidateSet>();
    all->world = world;
    // The rows hold views of these lower-case copies. A deque leaves its elements where they are
    // when it grows at the end, so earlier views stay valid; in a vector, growth could leave them
    // dangling.
    auto own = [&](std::string_view name) -> std::string_view {
        return all->keys.emplace_back(LowerAscii(name));
    };

    // Locals and parameters: the nearest of a name wins.
    std::vector<ScriptCandidate> locals;
    std::unordered_set<std::string_view> localKeys;
    if (world)
        for (const Declaration* d : world->Script().LocalsAt(offset)) {
            const std::string_view key = own(d->name);
            locals.push_back({d->name, key, d->KindName(), d, nullptr, {}});
        }
    // After the reversal, the stable sort puts the last of several equal names from LocalsAt
    // first, and Merged keeps that one. "Nearest wins" therefore depends on LocalsAt giving the
    // nearest last.
    std::reverse(locals.begin(), locals.end());
    ByKey(locals);
    {
        // A merge of a single list, used only to drop the repeated names.
        std::vector<std::vector<ScriptCandidate>> one{std::move(locals)};
        locals = Merged(one, [](std::string_view) { return false; });
    }
    for (const ScriptCandidate& c : locals)
        localKeys.insert(c.key);

    std::vector<std::vector<ScriptCandidate>> declared, modules;
    if (world) {
        // The script goes in before its includes, so its own declaration wins over an included one
        // of the same name; among the files, the earlier in Files() wins.
        declared.push_back(OfFile(world->Script(), nullptr));
        for (const WorldFile& file : world->Files())
            (file.module ? modules : declared).push_back(OfFile(*file.declarations, &file.path));
    }
    std::vector<ScriptCandidate> scripts =
        Merged(declared, [&](std::string_view k) { return localKeys.count(k) != 0; });

    std::vector<ScriptCandidate> fromCatalogue;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        std::string name = catalogue[i];
        // For a name of spaces only, the first erase already empties it; the second then erases
        // from 0 (npos + 1 wraps round), and the entry is skipped.
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        if (name.empty()) continue;
        // The two catalogue lists run in parallel by index. An entry without a syntax line, or
        // whose syntax has no bracket, still gets a row, just without parameters; "Foo(a, b)"
        // gives "(a, b)".
        std::string detail = i < catalogueSyntax.size() ? catalogueSyntax[i] : std::string();
        const std::size_t open = detail.find('(');
        detail = open == std::string::npos ? std::string() : detail.substr(open);
        const std::string_view key = own(name);
        fromCatalogue.push_back({std::move(name), key, "function", nullptr, nullptr, std::move(detail)});
    }
    ByKey(fromCatalogue);
    // The catalogue goes in last, so a function declared in a module file wins over a catalogue
    // entry of the same name and keeps its declaration and path.
    modules.push_back(std::move(fromCatalogue));
    std::vector<ScriptCandidate> functions =
        Merged(modules, [&](std::string_view k) { return localKeys.count(k) != 0 || In(scripts, k); });

    std::vector<std::vector<ScriptCandidate>> words(1);
    for (const char* k : Keywords)
        words[0].push_back({k, k, "keyword", nullptr, nullptr, {}});
    ByKey(words[0]);
    std::vector<ScriptCandidate> keywords = Merged(words, [&](std::string_view k) {
        return localKeys.count(k) != 0 || In(scripts, k) || In(functions, k);
    });

    all->items.reserve(locals.size() + scripts.size() + functions.size() + keywords.size());
    // The groups are moved only now because the filters above still search `scripts` and
    // `functions`. Each group is sorted by itself, so the whole list is not in key order and can't
    // be searched with In.
    std::vector<ScriptCandidate>* const groups[] = {&locals, &scripts, &functions, &keywords};
    for (std::vector<ScriptCandidate>* group : groups)
        all->items.insert(all->items.end(), std::make_move_iterator(group->begin()),
                          std::make_move_iterator(group->end()));
    return all;
}

std::vector<std::int32_t> Filtered(const CandidateSet& all, std::string_view prefix) {
    const std::string lower = LowerAscii(prefix);
    std::vector<std::int32_t> rows;
    // A key shorter than the prefix does not match, and an empty prefix matches every row. The
    // rows keep the order of `all`, so the groups stay apart in the filtered list too.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].key.compare(0, lower.size(), lower) == 0) rows.push_back(static_cast<std::int32_t>(i));
    return rows;
}

CallSite CallAtEnd(std::string_view code, std::int32_t base) {
    std::int32_t depth = 0;
    std::int32_t commas = 0;
    // Reads backwards from the end, with `depth` counting the closed brackets being passed over.
    // In "Foo(a, Bar(b, c), d" the comma before d counts, the one inside Bar(...) does not, the
    // one after a does, and the open bracket of Foo ends the scan with argument 2.
    for (std::size_t i = code.size(); i-- > 0;) {
        const char c = code[i];
        if (Closes(c)) {
            ++depth;
        } else if (Opens(c)) {
            if (depth > 0) {
                --depth;
                continue;
            }
            std::size_t end = i;
            while (end > 0 && (code[end - 1] == ' ' || code[end - 1] == '\t'))
                --end;
            std::size_t start = end;
            while (start > 0 && IsNameChar(code[start - 1]))
                --start;
            const std::string_view name = code.substr(start, end - start);
            // A number or a keyword before the bracket is no call, so the scan goes on outwards.
            // The commas counted so far separated things inside that bracket and are dropped:
            // "Foo(1, [2, 3" gives argument 1 of Foo, not 2.
            if (c == '(' && !name.empty() && !(name[0] >= '0' && name[0] <= '9') && !IsLanguageWord(name))
                return {true, std::string(name), base + static_cast<std::int32_t>(start), commas};
            // A bracket of an expression or an array: the call, if any, is further out.
            commas = 0;
        } else if (depth == 0 && c == ',') {
            ++commas;
        } else if (depth == 0 && c == ';') {
            // A semicolon outside nested brackets ends the previous statement, so a bracket left
            // open before it is not taken for the call.
            break;
        }
    }
    return {};
}

CallSite CallAt(const RichTextBox& box, std::int32_t pos) {
    const std::int32_t line = box.LineIndexOf(pos);
    const std::int32_t from = box.PositionOfLine(std::max(0, line - CallLines));
    // The positions come out right only if MaskCode keeps every character in its place, since
    // `from` is simply added to an index in the masked text. A call whose name stands further back
    // than CallLines is not found.
    return CallAtEnd(MaskCode(box.TextRange(from, pos - from)), from);
}

std::pair<std::int32_t, std::int32_t> ArgumentSpan(std::string_view signature, std::int32_t index) {
    const std::size_t open = signature.find('(');
    if (open == std::string_view::npos || index < 0) return {0, 0};
    // Commas and brackets are looked for in the masked copy, so one inside a string default does
    // not split an argument. The offsets are then used on `signature` itself, which needs both to
    // be the same length.
    const std::string code = MaskCode(signature);
    std::int32_t depth = 0, argument = 0;
    std::size_t start = open + 1;
    for (std::size_t i = open + 1; i < code.size(); ++i) {
        const char c = code[i];
        const bool ends = (depth == 0 && (c == ',' || c == ')'));
        if (ends) {
            // For "Name(a, b := 1, c)" and index 1, the argument starts after the comma at 6 and
            // ends at the comma at 14; trimming the space gives start 8 and length 6. "Name()"
            // with index 0 gives length 0.
            if (argument == index) {
                while (start < i && signature[start] == ' ')
                    ++start;
                std::size_t end = i;
                while (end > start && signature[end - 1] == ' ')
                    --end;
                return {static_cast<std::int32_t>(start), static_cast<std::int32_t>(end - start)};
            }
            if (c == ')') break;
            ++argument;
            start = i + 1;
        } else if (Opens(c)) {
            ++depth;
        } else if (Closes(c)) {
            --depth;
        }
    }
    return {0, 0};
}

std::string SignatureOf(std::string_view name, const ScriptWorld* world,
                        const std::vector<std::string>& catalogue,
                        const std::vector<std::string>& catalogueSyntax) {
    if (name.empty()) return {};
    for (std::size_t i = 0; i < catalogue.size() && i < catalogueSyntax.size(); ++i) {
        std::string_view entry = catalogue[i];
        // An entry of spaces only is removed whole, since the minimum turns npos into its size;
        // the substr after it then takes 0 characters.
        entry.remove_prefix(std::min(entry.size(), entry.find_first_not_of(' ')));
        entry = entry.substr(0, entry.find_last_not_of(' ') + 1);
        if (SameName(entry, name)) return catalogueSyntax[i];
    }
    if (!world) return {};
    const ScriptWorld::Found f = world->Find(name);
    if (!f.declaration) return {};
    using Kind = Declaration::Kind;
    const Kind k = f.declaration->kind;
    // Find may come up with something that can't be called, such as a constant, which has no
    // argument list to show. A program does get its signature here, although OfFile leaves it out
    // of the list.
    if (k != Kind::Function && k != Kind::Module && k != Kind::Program) return {};
    return f.declaration->Signature();
}

} // namespace qm
