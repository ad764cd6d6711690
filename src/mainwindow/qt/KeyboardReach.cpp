// Keys that reach every part of the window without the mouse: the script's context menu, the file panel,
// the Output panel, and Escape back to the script.
#include "mainwindow/qt/KeyboardReach.h"

#include "documents/qt/FileBrowserWidget.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "mainwindow/qt/BuildControls.h"
#include "mainwindow/qt/FindInFilesControls.h"
#include "mainwindow/qt/FindInFilesRun.h"
#include "mainwindow/qt/FormMain.h"
#include "tools/qt/ShellControlWidget.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QShortcut>

namespace qm {

namespace {

QAction* AddKeys(FormMain& form, const char* name, QList<QKeySequence> keys) {
    auto* action = new QAction(&form);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    form.addAction(action);
    return action;
}

void BackToTheScript(FormMain& form) {
    auto& box = form.EditorWidget()->RTB();
    if (box.isEnabled()) box.setFocus(Qt::ShortcutFocusReason);
}

// Where a menu opened from the keyboard stands: under the caret of the script box, in screen pixels.
QPoint ScriptMenuPoint(const FormMain& form) {
    const auto& box = form.EditorWidget()->RTB();
    const PixelPoint caret = box.CaretPos();
    // Below the caret's line, as a right click there would have it.
    return box.mapToGlobal(QPoint(caret.x, caret.y + box.LinePixels()));
}

} // namespace

void InstallKeyboardReach(FormMain& form) {
    auto& box = form.EditorWidget()->RTB();
    QAction* menu = AddKeys(form, "ScriptContextMenu",
                            {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)});
    QObject::connect(menu, &QAction::triggered, &form, [&form, &box] {
        if (QApplication::focusWidget() != &box) return;
        BuildControls& build = form.Build();
        if (build.PopupTextBoxMenu) build.PopupTextBoxMenu(ScriptMenuPoint(form));
    });

    FileBrowserWidget* files = form.FilePanel();
    QAction* toFiles = AddKeys(form, "FocusFilePanel", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)});
    QObject::connect(toFiles, &QAction::triggered, &form,
                     [files] { files->ListView()->setFocus(Qt::ShortcutFocusReason); });
    auto* filesBack = new QShortcut(QKeySequence(Qt::Key_Escape), files);
    filesBack->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(filesBack, &QShortcut::activated, &form, [&form] { BackToTheScript(form); });

    ShellControlWidget* output = form.Build().ShellPanel();
    QAction* toOutput = AddKeys(form, "FocusOutput", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U)});
    QObject::connect(toOutput, &QAction::triggered, &form, [output] {
        output->show();
        output->raise();
        output->OutPut()->setFocus(Qt::ShortcutFocusReason);
    });
    auto* outputBack = new QShortcut(QKeySequence(Qt::Key_Escape), output);
    outputBack->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(outputBack, &QShortcut::activated, &form, [&form, output] {
        // While a search in files fills the panel, Escape stops it first.
        if (FindInFilesRun& search = form.FindInFiles().Run(); search.Running()) {
            search.Stop();
            return;
        }
        output->hide();
        BackToTheScript(form);
    });
}

} // namespace qm
