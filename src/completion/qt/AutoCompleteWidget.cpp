// The word-completion popup as a Qt widget: a frame holding the candidate list, driven by AutoComplete.
#include "completion/qt/AutoCompleteWidget.h"

#include "base/Colour.h"
#include "editor/qt/DesignedPalette.h"
#include "editor/qt/POLSyntaxWidget.h"

namespace qm {

AutoCompleteWidget::AutoCompleteWidget(QWidget* parent)
    : QtPopupFrame(parent), list_(new QtCandidateList(this)) {
    setObjectName(QStringLiteral("AutoComplete"));
    list_->setObjectName(QStringLiteral("List"));
    // Blue, in the script's font: the names look like what they will become.
    list_->setFont(POLSyntaxWidget::ScriptFont());
    // On a white page whatever the desktop's palette, as the script itself.
    const Colour blue = 0xFF0000; // 0x00BBGGRR
    list_->setPalette(
        DesignedPalette(list_->palette(), DesignedPage, qRgb(RedOf(blue), GreenOf(blue), BlueOf(blue))));
    list_->move(0, 0);
    SetTwipsOf(*list_, WidgetEdge::Width, AutoComplete::DesignWidth);
    SetTwipsOf(*list_, WidgetEdge::Height, AutoComplete::ListHeight);
    popup_ = std::make_unique<AutoComplete>(*this, *list_);
    list_->CharacterTyped = [this](std::int16_t key) { popup_->ListKeyPress(key); };
    list_->FocusTaken = [this] { popup_->ListFocused(); };
}

AutoCompleteWidget::~AutoCompleteWidget() {
    list_->CharacterTyped = nullptr;
    list_->FocusTaken = nullptr;
}

} // namespace qm
