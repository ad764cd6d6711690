// The tip of a call as a Qt widget: the declaration on one line in the colours of a tool tip, the current
// argument in bold.
#pragma once

#include "completion/CallTip.h"
#include "completion/qt/QtPopupFrame.h"

#include <QLabel>

namespace qm {

class CallTipWidget : public QtPopupFrame, public CallTip {
    Q_OBJECT
public:
    explicit CallTipWidget(QWidget* parent = nullptr);

    void SetTip(std::string_view text, std::int32_t boldStart, std::int32_t boldLength) override;
    QLabel& Label() { return *label_; }

    bool Visible() const override { return QtPopupFrame::Visible(); }
    void SetVisible(bool on) override { QtPopupFrame::SetVisible(on); }
    std::int32_t Left() const override { return QtPopupFrame::Left(); }
    void SetLeft(std::int32_t twips) override { QtPopupFrame::SetLeft(twips); }
    std::int32_t Top() const override { return QtPopupFrame::Top(); }
    void SetTop(std::int32_t twips) override { QtPopupFrame::SetTop(twips); }
    std::int32_t Width() const override { return QtPopupFrame::Width(); }
    void SetWidth(std::int32_t twips) override { QtPopupFrame::SetWidth(twips); }
    std::int32_t Height() const override { return QtPopupFrame::Height(); }
    void SetHeight(std::int32_t twips) override { QtPopupFrame::SetHeight(twips); }
    double TwipsPerPixelX() const override { return QtPopupFrame::TwipsPerPixelX(); }
    double TwipsPerPixelY() const override { return QtPopupFrame::TwipsPerPixelY(); }

private:
    QLabel* label_;
};

} // namespace qm
