// Aho-Corasick construction: trie, failure links, then the dense transition table.
#include "editor/MultiMatcher.h"

#include <algorithm>

namespace qm {

std::string FoldAscii(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        ch = char(FoldAscii(static_cast<unsigned char>(ch)));
    return out;
}

int MultiMatcher::Add(std::string_view pattern) {
    // Node 0 is the root, made with the first pattern.
    if (trie_.empty()) trie_.emplace_back();
    std::int32_t node = 0;
    for (const char ch : pattern) {
        const unsigned char c = FoldAscii(static_cast<unsigned char>(ch));
        auto& next = trie_[std::size_t(node)].next;
        const auto it = std::find_if(next.begin(), next.end(), [c](const auto& e) { return e.first == c; });
        if (it != next.end()) {
            node = it->second;
        } else {
            // The edge is stored before the trie grows, because growing may move the nodes and
            // leave next dangling.
            const auto child = std::int32_t(trie_.size());
            next.emplace_back(c, child);
            trie_.emplace_back();
            node = child;
        }
    }
    const int id = int(lengths_.size());
    // Patterns equal after folding end at the same node, and each id is reported.
    trie_[std::size_t(node)].ids.push_back(id);
    lengths_.push_back(std::int32_t(pattern.size()));
    delta_.clear();
    return id;
}

void MultiMatcher::Build() {
    delta_.clear();
    outBegin_.clear();
    outIds_.clear();
    class_.fill(0);
    starts_.fill(false);
    classes_ = 1;
    // Without patterns no byte starts a match and the table stays empty, so Run has nothing to
    // index.
    if (lengths_.empty()) return;

    std::array<std::uint8_t, 256> folded{}; // class of a folded byte, 0 for none
    // Edges hold folded bytes, never A-Z, so at most 230 classes follow class 0 and the number
    // fits a byte.
    for (const Node& node : trie_)
        for (const auto& [c, child] : node.next)
            if (folded[c] == 0) folded[c] = std::uint8_t(classes_++);
    for (int b = 0; b < 256; ++b)
        class_[std::size_t(b)] = folded[FoldAscii(static_cast<unsigned char>(b))];

    // Breadth first, so a node's failure target is finished before the node.
    const std::size_t states = trie_.size();
    std::vector<std::int32_t> order;
    order.reserve(states);
    order.push_back(0);
    std::vector<std::uint32_t> goTo(states * classes_, 0);
    for (std::size_t head = 0; head < order.size(); ++head) {
        const std::int32_t s = order[head];
        Node& node = trie_[std::size_t(s)];
        std::uint32_t* row = &goTo[std::size_t(s) * classes_];
        const std::uint32_t* failRow = &goTo[std::size_t(node.fail) * classes_];
        // Starting from the failure state's finished row fills in every byte this node has no edge
        // for; its own edges then overwrite their entries.
        if (s != 0) std::copy(failRow, failRow + classes_, row);
        for (const auto& [c, child] : node.next) {
            // With "she" and "he", the node for "sh" fails to "h", and "she" then fails to "he".
            trie_[std::size_t(child)].fail = s == 0 ? 0 : std::int32_t(failRow[folded[c]]);
            row[folded[c]] = std::uint32_t(child);
            order.push_back(child);
        }
    }

    // Each state reports its own patterns and those of its failure chain.
    std::vector<std::vector<std::int32_t>> out(states);
    // In breadth-first order the failure state's list is already complete, so one append covers
    // the whole chain: "she" also reports "he".
    for (const std::int32_t s : order) {
        const Node& node = trie_[std::size_t(s)];
        out[std::size_t(s)] = node.ids;
        if (s != 0) {
            const auto& inherited = out[std::size_t(node.fail)];
            out[std::size_t(s)].insert(out[std::size_t(s)].end(), inherited.begin(), inherited.end());
        }
    }
    outBegin_.reserve(states + 1);
    for (std::size_t s = 0; s < states; ++s) {
        outBegin_.push_back(std::uint32_t(outIds_.size()));
        outIds_.insert(outIds_.end(), out[s].begin(), out[s].end());
    }
    // Closes the last state's range, since Run reads the entry after the state's own.
    outBegin_.push_back(std::uint32_t(outIds_.size()));

    delta_.resize(goTo.size());
    for (std::size_t k = 0; k < goTo.size(); ++k) {
        const std::uint32_t to = goTo[k];
        // State 3 with a pattern ending there is stored as 7, state 2 without one as 4.
        delta_[k] = (to << 1) | (out[to].empty() ? 0u : 1u);
    }
    // The root's row comes first, so the class alone indexes it; class 0 stays at the root and
    // never starts a match.
    for (int b = 0; b < 256; ++b)
        starts_[std::size_t(b)] = goTo[class_[std::size_t(b)]] != 0;
}

} // namespace qm
