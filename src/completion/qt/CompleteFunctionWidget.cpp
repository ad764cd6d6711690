// The function-argument tip as a Qt widget: a frame holding the label ViewFunction, driven by
// CompleteFunction.
#include "completion/qt/CompleteFunctionWidget.h"

namespace qm {

CompleteFunctionWidget::CompleteFunctionWidget(QWidget* parent)
    : QtPopupFrame(parent), label_(new QtTipLabel(this)) {
    setObjectName(QStringLiteral("CompleteFunction"));
    label_->move(0, 0);
    // The tip only shows: the keys stay in the script box.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    tip_ = std::make_unique<CompleteFunction>(*this, *label_);
}

} // namespace qm
