// The editor control's two completion popups, built as its children and plugged into it.
#pragma once

#include "completion/qt/AutoCompleteWidget.h"
#include "completion/qt/CompleteFunctionWidget.h"

#include <QPointer>

namespace qm {

class POLSyntaxWidget;

// The editor cannot know the completion library; its owner builds the popups
// with this and keeps it for as long as they are to work. Destroying it
// unplugs and removes them; destroying the editor first takes them along.
class EditorPopups {
public:
    explicit EditorPopups(POLSyntaxWidget& editor);
    ~EditorPopups();
    EditorPopups(const EditorPopups&) = delete;
    EditorPopups& operator=(const EditorPopups&) = delete;

    AutoCompleteWidget& AutoComplete() const { return *autoComplete_; }
    CompleteFunctionWidget& CompleteFunction() const { return *completeFunction_; }

private:
    QPointer<POLSyntaxWidget> editor_;
    QPointer<AutoCompleteWidget> autoComplete_;
    QPointer<CompleteFunctionWidget> completeFunction_;
};

} // namespace qm
