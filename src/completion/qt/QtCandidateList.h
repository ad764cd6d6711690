// The word-completion popup's list box on a QListWidget: shows the candidates, hands character keys on.
#pragma once

#include "completion/CandidateList.h"

#include <QListWidget>

#include <functional>

namespace qm {

class QtCandidateList : public QListWidget, public CandidateList {
    Q_OBJECT
public:
    explicit QtCandidateList(QWidget* parent = nullptr);

    void SetItems(const std::vector<std::string>& items) override;
    std::int32_t ListIndex() const override { return currentRow(); }
    void SetListIndex(std::int32_t index) override;
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }

    // Called with the character code of every character key that reaches the
    // list (Enter 13, Escape 27 included), before the list's own handling.
    std::function<void(std::int16_t)> CharacterTyped;
    // Called when the list takes the keyboard focus, by a key or a click.
    std::function<void()> FocusTaken;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};

} // namespace qm
