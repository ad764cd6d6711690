// The word-completion popup's list box on a QListView over the candidates themselves: shows them, hands
// character keys on.
#pragma once

#include "completion/CandidateList.h"

#include <QAbstractListModel>
#include <QListView>

#include <functional>
#include <string>
#include <vector>

namespace qm {

// The candidates as bytes, each turned into text only when the view asks for
// the rows it shows: refilling the list with thousands of names costs a copy
// of the names, not an item each.
class CandidateModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    // Replaces the rows; the same rows again change nothing.
    void SetItems(const std::vector<std::string>& items);
    const std::vector<std::string>& Items() const { return items_; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<std::string> items_;
};

class QtCandidateList : public QListView, public CandidateList {
    Q_OBJECT
public:
    explicit QtCandidateList(QWidget* parent = nullptr);

    void SetItems(const std::vector<std::string>& items) override;
    std::int32_t ListIndex() const override { return currentIndex().isValid() ? currentIndex().row() : -1; }
    void SetListIndex(std::int32_t index) override;
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }

    // What the list shows: the number of entries, the text of entry i (in
    // Windows-1252, as the script box shows the same bytes) and where it is drawn.
    int count() const { return model_.rowCount(); }
    QString Text(int i) const { return model_.data(model_.index(i)).toString(); }
    QRect ItemRect(int i) const { return visualRect(model_.index(i)); }

    // Called with the character code of every character key that reaches the
    // list (Enter 13, Escape 27 included), before the list's own handling.
    std::function<void(std::int16_t)> CharacterTyped;
    // Called when the list takes the keyboard focus, by a key or a click.
    std::function<void()> FocusTaken;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    CandidateModel model_;
};

} // namespace qm
