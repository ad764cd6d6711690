// What a Qt box answers for itself in the box contract: enabled, visible, its tag, its place and size in
// twips.
#pragma once

#include "editor/RichTextBox.h"
#include "editor/qt/WidgetTwips.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <type_traits>

#include <string>

namespace qm {

// A rich text box made of the Qt widget class Widget (QWidget, QAbstractScrollArea):
// the members that only pass on to the widget itself, written once for every box.
template <class Widget> class WidgetBox : public Widget, public RichTextBox {
public:
    explicit WidgetBox(QWidget* parent) : Widget(parent) {}

    // The box's own switch, as Visible is its own: the main window disabled
    // around it while the search window works on the script leaves the box
    // enabled, so that what the search changes is coloured.
    bool Enabled() const override { return !this->testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool on) override { this->setEnabled(on); }
    bool Visible() const override { return !this->isHidden(); }
    void SetVisible(bool on) override { this->setVisible(on); }
    std::string Tag() const override { return tag_; }
    void SetTag(std::string tag) override { tag_ = std::move(tag); }
    std::int32_t Top() const override { return TwipsOf(*this, WidgetEdge::Top); }
    void SetTop(std::int32_t twips) override { SetTwipsOf(*this, WidgetEdge::Top, twips); }
    std::int32_t Left() const override { return TwipsOf(*this, WidgetEdge::Left); }
    void SetLeft(std::int32_t twips) override { SetTwipsOf(*this, WidgetEdge::Left, twips); }
    std::int32_t Width() const override { return TwipsOf(*this, WidgetEdge::Width); }
    void SetWidth(std::int32_t twips) override { SetTwipsOf(*this, WidgetEdge::Width, twips); }
    std::int32_t Height() const override { return TwipsOf(*this, WidgetEdge::Height); }
    void SetHeight(std::int32_t twips) override { SetTwipsOf(*this, WidgetEdge::Height, twips); }

    // A box on a scroll area that scrolls by whole lines (its vertical bar
    // counts top lines, its page the lines shown) answers the lines in view
    // from its bar; a box of another kind answers for itself.
    std::int32_t FirstVisibleLine() const override {
        if constexpr (std::is_base_of_v<QAbstractScrollArea, Widget>)
            return this->verticalScrollBar()->value();
        else
            return 0;
    }
    void SetFirstVisibleLine(std::int32_t line) override {
        if constexpr (std::is_base_of_v<QAbstractScrollArea, Widget>)
            this->verticalScrollBar()->setValue(line);
    }
    std::int32_t VisibleLines() const override {
        if constexpr (std::is_base_of_v<QAbstractScrollArea, Widget>)
            return std::max(1, this->verticalScrollBar()->pageStep());
        else
            return 0;
    }

private:
    std::string tag_;
};

} // namespace qm
