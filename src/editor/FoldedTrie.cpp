// Folded trie: built a node per character, then compressed so that single-child chains become labels.
#include "editor/FoldedTrie.h"

#include "editor/MultiMatcher.h"

#include <algorithm>

namespace qm {

// Ids count up from 0 in order of first insertion. plain_ is kept after Compile, so names can be
// added later and compiled again.
int FoldedTrie::Insert(std::string_view name, bool reversed) {
    std::int32_t node = 0;
    for (std::size_t k = 0; k < name.size(); ++k) {
        const unsigned char c =
            FoldAscii(static_cast<unsigned char>(reversed ? name[name.size() - 1 - k] : name[k]));
        auto& next = plain_[std::size_t(node)].next;
        const auto it = std::find_if(next.begin(), next.end(), [c](const auto& e) { return e.first == c; });
        if (it != next.end()) {
            node = it->second;
        } else {
            const auto child = std::int32_t(plain_.size());
            next.emplace_back(c, child); // before the emplace below can move the nodes
            plain_.emplace_back();
            node = child;
        }
    }
    std::int32_t& id = plain_[std::size_t(node)].word;
    if (id < 0) id = words_++;
    // Walk returns at once while rows_ is empty, so a compiled form that lacks the new name is not
    // used.
    rows_.clear();
    return id;
}

void FoldedTrie::Compile() {
    class_.fill(-1);
    classes_ = 0;
    nodes_.assign(1, Node{});
    labels_.clear();
    rows_.clear();
    if (words_ == 0) return;
    for (const Plain& p : plain_)
        for (const auto& [c, child] : p.next)
            if (class_[c] < 0) class_[c] = std::int16_t(classes_++);
    // Gives the other letter case the class of its folded byte. For "if" and "in" the classes are
    // i 0, f 1, n 2, so rows_ holds three children per node.
    for (int b = 0; b < 256; ++b)
        class_[std::size_t(b)] = class_[FoldAscii(static_cast<unsigned char>(b))];
    rows_.assign(classes_, 0);
    CompileFrom(0, 0);
}

// "end" alone becomes one node selected by e with the label n, d. With "endif" added, that label
// still stops at d, where a name ends, and f becomes the label of a second node selected by i.
void FoldedTrie::CompileFrom(std::int32_t plainRoot, std::int32_t nodeRoot) {
    // Iterative, so that a catalogue of very long names cannot exhaust the stack.
    std::vector<std::pair<std::int32_t, std::int32_t>> todo{{plainRoot, nodeRoot}};
    while (!todo.empty()) {
        const auto [plain, node] = todo.back();
        todo.pop_back();
        for (const auto& [c, first] : plain_[std::size_t(plain)].next) {
            Node child;
            // An offset, as labels_ may move while it grows.
            child.label = std::uint32_t(labels_.size());
            // Follow the chain while it neither ends a name nor branches.
            std::int32_t to = first;
            while (plain_[std::size_t(to)].word < 0 && plain_[std::size_t(to)].next.size() == 1) {
                labels_.push_back(class_[plain_[std::size_t(to)].next[0].first]);
                ++child.labelLen;
                to = plain_[std::size_t(to)].next[0].second;
            }
            child.word = plain_[std::size_t(to)].word;
            const auto index = std::int32_t(nodes_.size());
            nodes_.push_back(child);
            // The new node's row is appended along with it, which keeps the row of node k at k
            // times classes_.
            rows_.resize(rows_.size() + classes_, 0);
            rows_[std::size_t(node) * classes_ + std::size_t(class_[c])] = index;
            todo.emplace_back(to, index);
        }
    }
}

} // namespace qm
