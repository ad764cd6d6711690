// The script box's mouse as the names need it: a press closes the list, Ctrl+click asks for a definition,
// resting shows a declaration.
#include "completion/qt/ScriptAssistSession.h"

#include "editor/qt/ByteCodec.h"
#include "editor/qt/POLSyntaxWidget.h"

#include <QMouseEvent>
#include <QToolTip>

namespace qm {

// Ties the script box's mouse and focus events to the completion of the scripter's own names. The
// constructor builds the list and the call tip as children of the editor, then the updater and the
// assist that works over them, and installs this object as event filter on the box and its
// viewport. Presses, releases and moves arrive in eventFilter; a move with no button held starts
// the timer that ends in ShowHover.
ScriptAssistSession::ScriptAssistSession(POLSyntaxWidget& editor, ArgumentTip& catalogueTip,
                                         Workspace& workspace)
    : editor_(&editor), list_(new ScriptListWidget(&editor)), tip_(new CallTipWidget(&editor)),
      updater_(std::make_unique<WorldUpdater>(editor.syntax(), workspace)) {
    assist_ = std::make_unique<ScriptAssist>(editor.syntax(), *list_, *tip_, catalogueTip);
    assist_->World = [this] { return updater_->Fresh(); };
    assist_->LatestWorld = [this] { return updater_->Latest(); };
    hover_.setSingleShot(true);
    hover_.setInterval(HoverMs);
    connect(&hover_, &QTimer::timeout, this, &ScriptAssistSession::ShowHover);
    QtScriptView& box = editor.RTB();
    box.viewport()->setMouseTracking(true);
    box.viewport()->installEventFilter(this);
    box.installEventFilter(this);
}

ScriptAssistSession::~ScriptAssistSession() {
    // The assist goes first: it was built over the list and the tip, and its callbacks reach into
    // the updater, whose own destructor waits for a reading still running.
    assist_.reset();
    updater_.reset();
    if (editor_) {
        editor_->RTB().viewport()->removeEventFilter(this);
        editor_->RTB().removeEventFilter(this);
    }
    delete list_.data();
    delete tip_.data();
}

bool ScriptAssistSession::eventFilter(QObject* watched, QEvent* event) {
    if (!editor_) return false;
    QtScriptView& box = editor_->RTB();
    switch (event->type()) {
    case QEvent::FocusOut:
        if (watched == &box) assist_->CloseList();
        break;
    case QEvent::MouseButtonPress:
        hover_.stop();
        if (watched == box.viewport()) assist_->MouseDown();
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release that leaves text selected ended a drag and asks for nothing. Returning true
        // below keeps the release from the box; a spot without a position lets it through.
        if (watched == box.viewport() && mouse->button() == Qt::LeftButton &&
            (mouse->modifiers() & Qt::ControlModifier) && box.SelLength() == 0) {
            // Mouse positions count from the viewport, so its offset is added: with the viewport
            // at (1, 1), a click at (10, 20) is looked up at (11, 21).
            const QPoint at = mouse->position().toPoint() + box.viewport()->pos();
            std::int32_t pos = box.PositionAt({at.x(), at.y()});
            if (pos >= 0) {
                assist_->DefinitionAsked.Raise(pos);
                return true;
            }
        }
        break;
    }
    case QEvent::MouseMove:
        if (watched == box.viewport()) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() == Qt::NoButton) {
                hoverAt_ = mouse->position().toPoint();
                // Starting a running timer restarts it, so the text comes HoverMs after the last
                // move, not the first.
                hover_.start();
            }
        }
        break;
    case QEvent::Leave:
        hover_.stop();
        break;
    default:
        break;
    }
    return false;
}

void ScriptAssistSession::ShowHover() {
    if (!editor_) return;
    QtScriptView& box = editor_->RTB();
    const QPoint at = hoverAt_ + box.viewport()->pos();
    const std::string text = assist_->HoverText(box.PositionAt({at.x(), at.y()}));
    if (text.empty()) {
        QToolTip::hideText();
        return;
    }
    QString shown;
    for (char c : text)
        shown += c == '\n' ? QChar(u'\n') : CharOfByte(static_cast<unsigned char>(c));
    QToolTip::showText(box.viewport()->mapToGlobal(hoverAt_), shown, box.viewport());
}

} // namespace qm
