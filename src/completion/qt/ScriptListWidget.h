// The list of usable names as a Qt widget: a row a name, with its kind, parameters and file.
#pragma once

#include "completion/ScriptList.h"
#include "completion/qt/QtPopupFrame.h"

#include <QAbstractListModel>
#include <QListView>

namespace qm {

class ScriptListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void SetItems(Candidates all, std::vector<std::int32_t> rows);
    const ScriptCandidate& At(int row) const {
        return (*all_)[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)])];
    }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    Candidates all_;
    std::vector<std::int32_t> rows_;
};

// A child of the editor control that never takes the focus: the keys stay in the script.
class ScriptListWidget : public QtPopupFrameOf<ScriptList> {
    Q_OBJECT
public:
    static constexpr int MaxRows = 12;

    explicit ScriptListWidget(QWidget* parent = nullptr);

    void SetItems(Candidates all, std::vector<std::int32_t> rows) override;
    std::int32_t Selected() const override;
    void SetSelected(std::int32_t row) override;
    std::int32_t PageRows() const override;
    void FitRows() override;

    QListView& View() { return *view_; }
    ScriptListModel& Model() { return model_; }

private:
    int RowHeight() const;

    QListView* view_;
    ScriptListModel model_;
};

} // namespace qm
