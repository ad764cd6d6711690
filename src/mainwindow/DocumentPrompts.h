// The questions and messages of the document commands, so that tests can answer them.
#pragma once

#include <string>

namespace qm {

class DocumentPrompts {
public:
    enum class Answer { Save, Discard, Cancel };

    virtual ~DocumentPrompts() = default;

    // Asked before a document with unsaved edits is closed; `name` is its tab caption.
    virtual Answer AskSaveChanges(const std::string& name) = 0;
    // The shown document's file was changed by another program while it holds
    // edits of its own; true to reload it and drop them.
    virtual bool AskReloadChanged(const std::string& path) = 0;
    // A command ended without doing its work; `text` says which file and why.
    virtual void ShowError(const std::string& text) = 0;
    // Where to write an export: a full path, or "" when nothing was chosen. The
    // filter is in the common-dialog form "Description|pattern|".
    virtual std::string ExportFileName(const std::string& title, const std::string& filter,
                                       const std::string& initialName) = 0;
};

} // namespace qm
