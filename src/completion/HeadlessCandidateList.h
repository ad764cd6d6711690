// A candidate list without a window: keeps the entries, the selection and whether it has the focus.
#pragma once

#include "completion/CandidateList.h"

namespace qm {

class HeadlessCandidateList : public CandidateList {
public:
    void SetItems(const std::vector<std::string>& items) override {
        items_ = items;
        index_ = -1;
    }
    std::int32_t ListIndex() const override { return index_; }
    // As a list box: an index outside the entries selects nothing.
    void SetListIndex(std::int32_t index) override {
        index_ = index >= 0 && std::size_t(index) < items_.size() ? index : -1;
    }
    void SetFocus() override { focused_ = true; }

    const std::vector<std::string>& Items() const { return items_; }
    bool HasFocus() const { return focused_; }

private:
    std::vector<std::string> items_;
    std::int32_t index_ = -1;
    bool focused_ = false;
};

} // namespace qm
