// Check boxes set from code behave as the original toolkit's did.
#include "settings/qt/VbControls.h"

#include <stdexcept>

namespace qm {

int CheckValue(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    }
    return 0;
}

void SetCheckValue(QCheckBox* box, int value) {
    Qt::CheckState state;
    switch (value) {
    case 0:
        state = Qt::Unchecked;
        break;
    case 1:
        state = Qt::Checked;
        break;
    case 2:
        state = Qt::PartiallyChecked;
        break;
    default:
        throw std::invalid_argument("a check box value is 0, 1 or 2");
    }
    // Qt signals a state change only when the state differs, which is exactly
    // when the original runs the Click action.
    box->setCheckState(state);
}

QMetaObject::Connection OnCheckClick(QCheckBox* box, QObject* context, std::function<void()> action) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    return QObject::connect(box, &QCheckBox::checkStateChanged, context,
                            [action = std::move(action)] { action(); });
#else
    return QObject::connect(box, &QCheckBox::stateChanged, context,
                            [action = std::move(action)] { action(); });
#endif
}

} // namespace qm
