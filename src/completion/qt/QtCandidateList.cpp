// The word-completion popup's list box on a QListWidget: shows the candidates, hands character keys on.
#include "completion/qt/QtCandidateList.h"

#include "editor/qt/ByteCodec.h"

#include <QKeyEvent>

namespace qm {

QtCandidateList::QtCandidateList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setFrameShape(QFrame::Box);
    // A double click on an entry puts it in, as Enter does.
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (CharacterTyped) CharacterTyped(13);
    });
}

void QtCandidateList::focusInEvent(QFocusEvent* e) {
    QListWidget::focusInEvent(e);
    if (FocusTaken) FocusTaken();
}

void QtCandidateList::SetItems(const std::vector<std::string>& items) {
    // Replaced whole and in the order given: the popup sorts, the list shows.
    setUpdatesEnabled(false);
    clear();
    for (const std::string& item : items)
        addItem(PlainUnicode(item)); // Windows-1252, as the script box shows the same bytes
    setCurrentRow(-1);
    setUpdatesEnabled(true);
}

void QtCandidateList::SetListIndex(std::int32_t index) {
    setCurrentRow(index >= 0 && index < count() ? index : -1);
}

void QtCandidateList::keyPressEvent(QKeyEvent* e) {
    std::int16_t code = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        code = 13;
    else if (e->key() == Qt::Key_Escape)
        code = 27;
    else if (!e->text().isEmpty() && e->key() != Qt::Key_Delete)
        code = ByteOfChar(e->text().front());
    if (code != 0 && CharacterTyped) CharacterTyped(code);
    // A key that took the popup away has done its work; the rest keep the
    // list's own behaviour (arrows move, letters search).
    if (isVisible() && isEnabled())
        QListWidget::keyPressEvent(e);
    else
        e->accept();
}

} // namespace qm
