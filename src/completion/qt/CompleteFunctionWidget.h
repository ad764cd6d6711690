// The function-argument tip as a Qt widget: a frame holding the label ViewFunction, driven by
// CompleteFunction.
#pragma once

#include "completion/CompleteFunction.h"
#include "completion/PopupFrame.h"
#include "completion/qt/QtTipLabel.h"
#include "editor/qt/WidgetTwips.h"

#include <QWidget>

#include <memory>

namespace qm {

// Only shows what CompleteFunction decides; a child of the editor control,
// whose twips its places are in.
class CompleteFunctionWidget : public QWidget, public PopupFrame {
    Q_OBJECT
public:
    explicit CompleteFunctionWidget(QWidget* parent = nullptr);

    CompleteFunction& tip() { return *tip_; }
    QtTipLabel& ViewFunction() { return *label_; }

    bool Visible() const override { return !isHidden(); }
    void SetVisible(bool on) override;
    std::int32_t Left() const override { return TwipsOf(*this, WidgetEdge::Left); }
    void SetLeft(std::int32_t twips) override { SetTwipsOf(*this, WidgetEdge::Left, twips); }
    std::int32_t Top() const override { return TwipsOf(*this, WidgetEdge::Top); }
    void SetTop(std::int32_t twips) override { SetTwipsOf(*this, WidgetEdge::Top, twips); }
    std::int32_t Width() const override { return TwipsOf(*this, WidgetEdge::Width); }
    void SetWidth(std::int32_t twips) override { SetTwipsOf(*this, WidgetEdge::Width, twips); }
    std::int32_t Height() const override { return TwipsOf(*this, WidgetEdge::Height); }
    void SetHeight(std::int32_t twips) override { SetTwipsOf(*this, WidgetEdge::Height, twips); }
    double TwipsPerPixelX() const override;
    double TwipsPerPixelY() const override;

private:
    QtTipLabel* label_;
    std::unique_ptr<CompleteFunction> tip_;
};

} // namespace qm
