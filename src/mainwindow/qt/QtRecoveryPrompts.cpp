// Restore / Discard / Decide later with QMessageBox, the time in the user's own format.
#include "mainwindow/qt/QtRecoveryPrompts.h"

#include "documents/qt/DisplayName.h"

#include <QDateTime>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace qm {

namespace {

// Qt counts in milliseconds since 1970, so the division drops the finer part: 1700000000123456789
// becomes 1700000000123. The result is shown in local time.
QString TimeText(std::int64_t nanoseconds) {
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(nanoseconds / 1000000);
    return QLocale().toString(when, QLocale::LongFormat);
}

} // namespace

// Both public questions end here and differ only in their texts. The call blocks until the box is
// closed, then compares the clicked button with the three created above.
RecoveryPrompts::Choice QtRecoveryPrompts::Ask(const QString& text, const QString& details) {
    QMessageBox box(QMessageBox::Warning, caption_, text, QMessageBox::NoButton, parent_);
    box.setInformativeText(details);
    QPushButton* restore = box.addButton(QStringLiteral("Restore"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(QStringLiteral("Decide Later"), QMessageBox::RejectRole);
    box.setDefaultButton(restore);
    // Escape or closing the window counts as Decide Later, so dismissing the box never discards
    // anything.
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == restore) return Choice::Restore;
    if (box.clickedButton() == discard) return Choice::Discard;
    return Choice::Later;
}

RecoveryPrompts::Choice QtRecoveryPrompts::AskRestoreBackup(const std::string& path,
                                                            const std::string& backup, std::int64_t when) {
    // The two-argument arg() fills both markers in one pass. Chained calls would scan the inserted
    // path again, and a file name holding "%2" would take the time in its place.
    return Ask(
        QStringLiteral("A save of %1 was cut off, and its earlier text was kept.").arg(DisplayName(path)),
        QStringLiteral("The copy %1, from %2, may hold the only whole text of the file. Restore it as an "
                       "unsaved change, or discard it?")
            .arg(DisplayName(backup), TimeText(when)));
}

RecoveryPrompts::Choice QtRecoveryPrompts::AskRestoreUnsaved(const std::string& what, std::int64_t when) {
    return Ask(
        QStringLiteral("Unsaved changes to %1 were kept when Quillmark last ended.").arg(DisplayName(what)),
        QStringLiteral("They are as they were at %1. Restore them as unsaved changes over the file, or "
                       "discard them?")
            .arg(TimeText(when)));
}

} // namespace qm
