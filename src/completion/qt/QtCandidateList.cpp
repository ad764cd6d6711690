// The word-completion popup's list box on a QListView over the candidates themselves: shows them, hands
// character keys on.
#include "completion/qt/QtCandidateList.h"

#include "editor/qt/ByteCodec.h"

#include <QKeyEvent>

namespace qm {

void CandidateModel::SetItems(const std::vector<std::string>& items) {
    // Most key releases check the same word again: its rows are the ones shown.
    if (items == items_) return;
    beginResetModel();
    items_ = items;
    endResetModel();
}

int CandidateModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant CandidateModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || std::size_t(index.row()) >= items_.size()) return {};
    return PlainUnicode(items_[std::size_t(index.row())]);
}

QtCandidateList::QtCandidateList(QWidget* parent) : QListView(parent), model_(this) {
    setModel(&model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setFrameShape(QFrame::Box);
    // A double click on an entry puts it in, as Enter does.
    connect(this, &QListView::doubleClicked, this, [this] {
        if (CharacterTyped) CharacterTyped(13);
    });
}

void QtCandidateList::focusInEvent(QFocusEvent* e) {
    QListView::focusInEvent(e);
    if (FocusTaken) FocusTaken();
}

void QtCandidateList::SetItems(const std::vector<std::string>& items) {
    // Replaced whole and in the order given: the popup sorts, the list shows.
    model_.SetItems(items);
    SetListIndex(-1);
}

void QtCandidateList::SetListIndex(std::int32_t index) {
    if (index >= 0 && index < count()) {
        setCurrentIndex(model_.index(index));
    } else {
        selectionModel()->clear();
        setCurrentIndex(QModelIndex());
    }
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
        QListView::keyPressEvent(e);
    else
        e->accept();
}

} // namespace qm
