// A compressed trie of names that ignores ASCII letter case, walked forwards or backwards through a text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

// The characters the names use get classes of their own (both cases of a letter
// share one), so a node's children fit a dense row. Chains of single children
// are stored as labels: a walk through a long name then compares bytes that lie
// together instead of visiting a node, and a cache line, per character, which
// keeps a catalogue of hundreds of names about as cheap to walk as a short one.
class FoldedTrie {
public:
    // Adds a non-empty name, reversed when asked, and returns its id; names that
    // fold alike share an id. Walk needs Compile after the last Insert.
    int Insert(std::string_view name, bool reversed);
    void Compile();
    bool Empty() const { return words_ == 0; }

    // Reads text[at], text[at + step], text[at + 2 step], ... (avail of them at
    // most) and calls onName(id, length) for each name they begin with, shortest first.
    template <class OnName>
    void Walk(const unsigned char* text, std::ptrdiff_t at, std::ptrdiff_t step, std::size_t avail,
              OnName&& onName) const;

private:
    struct Plain {
        std::vector<std::pair<unsigned char, std::int32_t>> next; // folded byte -> node
        std::int32_t word = -1;
    };
    struct Node {
        std::uint32_t label = 0;    // into labels_: the classes after the one that selected this node
        std::uint32_t labelLen = 0; // their number
        std::int32_t word = -1;
    };

    void CompileFrom(std::int32_t plainRoot, std::int32_t nodeRoot);

    std::vector<Plain> plain_{Plain{}};
    int words_ = 0;

    std::array<std::int16_t, 256> class_{}; // -1 for a byte no name uses
    std::size_t classes_ = 0;
    std::vector<Node> nodes_;
    std::vector<std::int32_t> rows_; // classes_ children per node, 0 for none (the root is nobody's child)
    std::vector<std::int16_t> labels_;
};

template <class OnName>
void FoldedTrie::Walk(const unsigned char* text, std::ptrdiff_t at, std::ptrdiff_t step, std::size_t avail,
                      OnName&& onName) const {
    if (rows_.empty()) return;
    std::int32_t node = 0;
    std::size_t used = 0;
    while (used < avail) {
        const int cls = class_[text[at]];
        if (cls < 0) return;
        node = rows_[std::size_t(node) * classes_ + std::size_t(cls)];
        if (node == 0) return;
        const Node& n = nodes_[std::size_t(node)];
        if (used + 1 + n.labelLen > avail) return;
        const std::int16_t* label = labels_.data() + n.label;
        for (std::uint32_t k = 0; k < n.labelLen; ++k) {
            at += step;
            if (class_[text[at]] != label[k]) return;
        }
        at += step;
        used += 1 + n.labelLen;
        if (n.word >= 0) onName(n.word, used);
    }
}

} // namespace qm
