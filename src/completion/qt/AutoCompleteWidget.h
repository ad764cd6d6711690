// The word-completion popup as a Qt widget: a frame holding the candidate list, driven by AutoComplete.
#pragma once

#include "completion/AutoComplete.h"
#include "completion/qt/QtCandidateList.h"
#include "completion/qt/QtPopupFrame.h"

#include <memory>

namespace qm {

// Only shows what AutoComplete decides; a child of the editor control, whose
// twips its places are in.
class AutoCompleteWidget : public QtPopupFrame {
    Q_OBJECT
public:
    explicit AutoCompleteWidget(QWidget* parent = nullptr);
    ~AutoCompleteWidget() override;

    AutoComplete& popup() { return *popup_; }
    QtCandidateList& List() { return *list_; }

private:
    QtCandidateList* list_;
    std::unique_ptr<AutoComplete> popup_;
};

} // namespace qm
