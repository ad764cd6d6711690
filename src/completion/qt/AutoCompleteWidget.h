// The word-completion popup as a Qt widget: a frame holding the candidate list, driven by AutoComplete.
#pragma once

#include "completion/AutoComplete.h"
#include "completion/PopupFrame.h"
#include "completion/qt/QtCandidateList.h"
#include "editor/qt/WidgetTwips.h"

#include <QWidget>

#include <memory>

namespace qm {

// Only shows what AutoComplete decides; a child of the editor control, whose
// twips its places are in.
class AutoCompleteWidget : public QWidget, public PopupFrame {
    Q_OBJECT
public:
    explicit AutoCompleteWidget(QWidget* parent = nullptr);
    ~AutoCompleteWidget() override;

    AutoComplete& popup() { return *popup_; }
    QtCandidateList& List() { return *list_; }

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
    QtCandidateList* list_;
    std::unique_ptr<AutoComplete> popup_;
};

} // namespace qm
