// The function-argument tip as a Qt widget: a frame holding the label ViewFunction, driven by
// CompleteFunction.
#pragma once

#include "completion/CompleteFunction.h"
#include "completion/qt/QtPopupFrame.h"
#include "completion/qt/QtTipLabel.h"

#include <memory>

namespace qm {

// Only shows what CompleteFunction decides; a child of the editor control,
// whose twips its places are in.
class CompleteFunctionWidget : public QtPopupFrame {
    Q_OBJECT
public:
    explicit CompleteFunctionWidget(QWidget* parent = nullptr);

    CompleteFunction& tip() { return *tip_; }
    QtTipLabel& ViewFunction() { return *label_; }

private:
    QtTipLabel* label_;
    std::unique_ptr<CompleteFunction> tip_;
};

} // namespace qm
