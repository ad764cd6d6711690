// The list's rows drawn by a delegate: the name in bold, its parameters, and its kind and file in grey at
// the right; only the rows in view are drawn, so five thousand names cost no more than ten.
#include "completion/qt/ScriptListWidget.h"

#include "editor/qt/ByteCodec.h"

#include <QFontDatabase>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace qm {

namespace {

// Shows the usable names as a popup list and keeps track of the selected row. The model holds the
// shared candidates and, apart from them, the indices of those to show, so a row number is a
// position in that second list. The view asks the model for text by role, turned from bytes on
// each request, and the delegate paints name, detail and kind from it. FitRows takes its height
// from the rows held, so it belongs after SetItems.
QString FromBytes(const std::string& bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes)
        out += CharOfByte(static_cast<unsigned char>(c));
    return out;
}

enum Roles { DetailRole = Qt::UserRole + 1, KindRole };

class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QString name = o.text;
        // The name is kept aside and cleared here, so that the style draws just the background and
        // selection; otherwise the name would appear twice, plain under bold.
        o.text.clear();
        o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        const bool selected = o.state & QStyle::State_Selected;
        const QPalette::ColorRole textRole = selected ? QPalette::HighlightedText : QPalette::Text;
        QRect r = o.rect.adjusted(4, 0, -4, 0);
        painter->save();
        QFont bold = o.font;
        bold.setBold(true);
        const QString kind = index.data(KindRole).toString();
        const int kindWidth = QFontMetrics(o.font).horizontalAdvance(kind) + 8;
        painter->setPen(o.palette.color(QPalette::Active, textRole));
        painter->setFont(bold);
        const QRect nameRect = painter->boundingRect(r, Qt::AlignVCenter | Qt::AlignLeft, name);
        painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, name);
        painter->setFont(o.font);
        // The detail gets what lies between name and kind. With the right edge at 300, a kind
        // width of 60 and the name ending at 100, it starts at 102 and is 140 wide. A name that
        // runs into the kind would make the width negative, hence the floor of 0.
        const QRect detailRect(nameRect.right() + 2, r.top(),
                               std::max(0, r.right() - kindWidth - nameRect.right()), r.height());
        const QString detail = QFontMetrics(o.font).elidedText(index.data(DetailRole).toString(),
                                                               Qt::ElideRight, detailRect.width());
        painter->drawText(detailRect, Qt::AlignVCenter | Qt::AlignLeft, detail);
        QColor grey = o.palette.color(QPalette::Active, textRole);
        // Grey is the row's own text colour made partly transparent, so it follows the palette and
        // the selection.
        grey.setAlphaF(selected ? 0.85 : 0.55);
        painter->setPen(grey);
        painter->drawText(r, Qt::AlignVCenter | Qt::AlignRight, kind);
        painter->restore();
    }
};

} // namespace

void ScriptListModel::SetItems(Candidates all, std::vector<std::int32_t> rows) {
    beginResetModel();
    // Both change within one reset: rows index into the candidates unchecked in At, so every index
    // must be valid for the list that comes with it.
    all_ = std::move(all);
    rows_ = std::move(rows);
    endResetModel();
}

int ScriptListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ScriptListModel::data(const QModelIndex& index, int role) const {
    // The row is checked before At, which would read past the end of the rows.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ScriptCandidate& c = At(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return FromBytes(c.name);
    case DetailRole:
        return FromBytes(DetailOf(c));
    case KindRole:
        return FromBytes(KindOf(c));
    case Qt::ToolTipRole:
        return FromBytes(c.name + DetailOf(c) + (c.path ? "\n" + *c.path : std::string()));
    default:
        return {};
    }
}

ScriptListWidget::ScriptListWidget(QWidget* parent) : QtPopupFrameOf(parent), view_(new QListView(this)) {
    setObjectName(QStringLiteral("ScriptList"));
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // Names in bold, the rest plain: not the window's bold font throughout.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(false);
    setFont(font);
    view_->setFont(font);
    view_->setModel(&model_);
    view_->setItemDelegate(new RowDelegate(view_));
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setUniformItemSizes(true);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row raised is a position in the shown rows, as Selected gives it, not an index into all
    // the candidates.
    connect(view_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        std::int32_t row = index.row();
        Activated.Raise(row);
    });
    hide();
}

void ScriptListWidget::SetItems(Candidates all, std::vector<std::int32_t> rows) {
    model_.SetItems(std::move(all), std::move(rows));
    // A model reset leaves the view without a current row, so the first one is selected anew, or
    // none when the list is empty.
    SetSelected(model_.rowCount() > 0 ? 0 : -1);
}

std::int32_t ScriptListWidget::Selected() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ScriptListWidget::SetSelected(std::int32_t row) {
    if (row < 0 || row >= model_.rowCount()) {
        view_->setCurrentIndex({});
        return;
    }
    const QModelIndex index = model_.index(row);
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
}

int ScriptListWidget::RowHeight() const {
    // An empty list has no row to measure and gives a negative hint; the font's height then stands
    // in.
    const int fromView = view_->sizeHintForRow(0);
    return fromView > 0 ? fromView : fontMetrics().height() + 4;
}

std::int32_t ScriptListWidget::PageRows() const {
    // Whole rows only: a viewport 200 high with rows of 18 gives 11. The result is at least 1, so
    // paging moves even in a tiny list.
    return std::max(1, view_->viewport()->height() / std::max(1, RowHeight()));
}

void ScriptListWidget::FitRows() {
    // Forty names make 12 rows and none still makes one, so the popup never shrinks to its bare
    // frame. With rows of 18 and a frame of 1, twelve rows are 218 high.
    const int rows = std::clamp(model_.rowCount(), 1, MaxRows);
    const int frame = 2 * view_->frameWidth();
    resize(fontMetrics().averageCharWidth() * 96, rows * RowHeight() + frame);
}

} // namespace qm
