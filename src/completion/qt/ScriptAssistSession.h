// The scripter's own names at work in the editor control: the list, the call tip, the world kept current,
// Ctrl+click and the hover text.
#pragma once

#include "completion/ScriptAssist.h"
#include "completion/qt/CallTipWidget.h"
#include "completion/qt/ScriptListWidget.h"
#include "completion/qt/WorldUpdater.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace qm {

class POLSyntaxWidget;

// Built after the editor's own popups, over `catalogueTip` (theirs); destroyed before them.
class ScriptAssistSession : public QObject {
    Q_OBJECT
public:
    // How long the mouse rests on a name before its declaration shows.
    static constexpr int HoverMs = 500;

    ScriptAssistSession(POLSyntaxWidget& editor, ArgumentTip& catalogueTip, Workspace& workspace);
    ~ScriptAssistSession() override;

    ScriptAssist& Assist() { return *assist_; }
    WorldUpdater& Updater() { return *updater_; }
    ScriptListWidget& List() { return *list_; }
    CallTipWidget& Tip() { return *tip_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowHover();

    QPointer<POLSyntaxWidget> editor_;
    QPointer<ScriptListWidget> list_;
    QPointer<CallTipWidget> tip_;
    std::unique_ptr<WorldUpdater> updater_;
    std::unique_ptr<ScriptAssist> assist_;
    QTimer hover_;
    QPoint hoverAt_;
};

} // namespace qm
