// Finds every occurrence of many patterns in one pass over a text, ignoring ASCII letter case.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Only A-Z and a-z are folded: bytes above 127 belong to whatever code page the
// script was written in, so they compare exactly.
constexpr unsigned char FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}
std::string FoldAscii(std::string_view text);

// An Aho-Corasick automaton compiled to a dense table over byte classes: every
// byte that occurs in some pattern gets a class of its own (both cases of a
// letter share one), all others share class 0, so the table stays small enough
// to live in cache. It reports every occurrence of every pattern, overlapping
// ones included, in order of their end. A text is searched by running the
// automaton from each byte that leads away from the root: the caller finds
// those bytes its own way, typically many at a time.
class MultiMatcher {
public:
    // Adds a non-empty pattern and returns its id (0, 1, ... in order of adding).
    int Add(std::string_view pattern);
    // Compiles what has been added; Run needs it, Add afterwards needs it again.
    void Build();
    bool Empty() const { return lengths_.empty(); }
    std::size_t PatternCount() const { return lengths_.size(); }
    std::int32_t Length(int id) const { return lengths_[std::size_t(id)]; }

    // Whether byte leads away from the root: only there can an occurrence begin.
    bool Starts(unsigned char byte) const { return starts_[byte]; }
    // Runs from the root at text[at] (at < text.size()) until the automaton is back at the root
    // or the text ends, and returns the index where it stopped. Calls
    // onMatch(id, end) for each occurrence, end being the index one past its
    // last byte; occurrences ending at the same byte come in no defined order.
    template <class OnMatch> std::size_t Run(std::string_view text, std::size_t at, OnMatch&& onMatch) const;

private:
    struct Node {
        std::vector<std::pair<unsigned char, std::int32_t>> next; // folded byte -> node
        std::int32_t fail = 0;
        std::vector<std::int32_t> ids;
    };

    std::vector<Node> trie_;
    std::vector<std::int32_t> lengths_;

    // Compiled form. A table entry is (state << 1) | 1 when the state it leads to
    // ends some pattern, so the scan tests one bit instead of loading a list.
    std::array<std::uint8_t, 256> class_{};
    std::array<bool, 256> starts_{}; // bytes that leave the root
    std::uint32_t classes_ = 1;
    std::vector<std::uint32_t> delta_;
    std::vector<std::uint32_t> outBegin_; // per state, into outIds_; one extra at the end
    std::vector<std::int32_t> outIds_;
};

template <class OnMatch>
std::size_t MultiMatcher::Run(std::string_view text, std::size_t at, OnMatch&& onMatch) const {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const std::uint32_t* delta = delta_.data();
    std::uint32_t state = 0;
    std::size_t i = at;
    do {
        const std::uint32_t t = delta[state * classes_ + class_[p[i]]];
        state = t >> 1;
        ++i;
        if (t & 1u) {
            for (std::uint32_t k = outBegin_[state]; k < outBegin_[state + 1]; ++k)
                onMatch(outIds_[k], i);
        }
    } while (state != 0 && i < n);
    return i;
}

} // namespace qm
