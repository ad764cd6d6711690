// The document store's name prompt and file dialogs, shown with Qt's standard dialogs.
#pragma once

#include "documents/DocumentDialogs.h"

#include <functional>

class QWidget;

namespace qm {

// Paths cross in the system's 8-bit encoding with its own separators, as the
// store compares and shows them.
class QtDocumentDialogs : public DocumentDialogs {
public:
    // The dialogs are modal over `parent`, which may be null.
    explicit QtDocumentDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    std::optional<std::string> Prompt(const std::string& message, const std::string& title,
                                      const std::string& defaultAnswer) override;
    std::string OpenFileName(const std::string& filter) override;
    std::string SaveFileName(const std::string& title, const std::string& filter,
                             const std::string& initialName) override;
    bool AskOverwriteChanged(const std::string& path) override;
    bool AskOverwriteReadOnly(const std::string& path) override;

    // The folder the open and save dialogs start in; none: Qt's choice.
    std::function<std::string()> startFolder;

private:
    QWidget* parent_;
};

} // namespace qm
