// The tip of a call as a Qt widget: the declaration on one line in the colours of a tool tip, the current
// argument in bold.
#pragma once

#include "completion/CallTip.h"
#include "completion/qt/QtPopupFrame.h"

#include <QLabel>

namespace qm {

class CallTipWidget : public QtPopupFrameOf<CallTip> {
    Q_OBJECT
public:
    explicit CallTipWidget(QWidget* parent = nullptr);

    void SetTip(std::string_view text, std::int32_t boldStart, std::int32_t boldLength) override;
    QLabel& Label() { return *label_; }

private:
    QLabel* label_;
};

} // namespace qm
