// The document commands' questions and messages as Qt message boxes and a save dialog.
#pragma once

#include "mainwindow/DocumentPrompts.h"

#include <QString>

class QWidget;

namespace qm {

// Modal over `parent`, which may be null, with `caption` as their title. Names
// and paths cross in the system's 8-bit encoding, as the document store holds them.
class QtDocumentPrompts : public DocumentPrompts {
public:
    QtDocumentPrompts(QWidget* parent, QString caption) : parent_(parent), caption_(std::move(caption)) {}

    Answer AskSaveChanges(const std::string& name) override;
    bool AskReloadChanged(const std::string& path) override;
    void ShowError(const std::string& text) override;
    std::string ExportFileName(const std::string& title, const std::string& filter,
                               const std::string& initialName) override;

private:
    QWidget* parent_;
    QString caption_;
};

} // namespace qm
