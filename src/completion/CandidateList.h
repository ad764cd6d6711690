// The list box of the word-completion popup: shows the candidates and keeps the user's selection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

class CandidateList {
public:
    virtual ~CandidateList() = default;

    // Shows exactly these entries, in this order; nothing is selected.
    virtual void SetItems(const std::vector<std::string>& items) = 0;
    // The selected entry's index, -1 for none.
    virtual std::int32_t ListIndex() const = 0;
    virtual void SetListIndex(std::int32_t index) = 0;
    virtual void SetFocus() = 0;
};

} // namespace qm
