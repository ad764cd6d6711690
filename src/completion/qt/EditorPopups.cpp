// The editor control's two completion popups, built as its children and plugged into it.
#include "completion/qt/EditorPopups.h"

#include "editor/qt/POLSyntaxWidget.h"

namespace qm {

EditorPopups::EditorPopups(POLSyntaxWidget& editor)
    : editor_(&editor), autoComplete_(new AutoCompleteWidget(&editor)),
      completeFunction_(new CompleteFunctionWidget(&editor)) {
    editor.syntax().SetPopups(&autoComplete_->popup(), &completeFunction_->tip());
}

EditorPopups::~EditorPopups() {
    if (editor_) editor_->syntax().SetPopups(nullptr, nullptr);
    delete autoComplete_.data();
    delete completeFunction_.data();
}

} // namespace qm
