// The questions about work an earlier run left behind, as Qt message boxes.
#pragma once

#include "mainwindow/RecoveryPrompts.h"

#include <QString>

class QWidget;

namespace qm {

// Modal over `parent`, which may be null, with `caption` as their title.
class QtRecoveryPrompts : public RecoveryPrompts {
public:
    QtRecoveryPrompts(QWidget* parent, QString caption) : parent_(parent), caption_(std::move(caption)) {}

    Choice AskRestoreBackup(const std::string& path, const std::string& backup, std::int64_t when) override;
    Choice AskRestoreUnsaved(const std::string& what, std::int64_t when) override;

private:
    Choice Ask(const QString& text, const QString& details);

    QWidget* parent_;
    QString caption_;
};

} // namespace qm
