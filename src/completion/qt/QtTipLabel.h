// The argument tip's label on a QLabel: one line in a single-line border, sized to its caption.
#pragma once

#include "completion/TipLabel.h"
#include "editor/qt/WidgetTwips.h"

#include <QLabel>

namespace qm {

class QtTipLabel : public QLabel, public TipLabel {
    Q_OBJECT
public:
    explicit QtTipLabel(QWidget* parent = nullptr);

    // "MS Sans Serif" 8.25 pt bold where it is installed, else the system's font at that size, bold.
    static QFont TipFont();

    std::string Caption() const override;
    void SetCaption(std::string_view caption) override;
    std::int32_t Width() const override { return TwipsOf(*this, WidgetEdge::Width); }
    std::int32_t Height() const override { return TwipsOf(*this, WidgetEdge::Height); }
};

} // namespace qm
