// Qt labels and scroll bar that mirror the tab strip's state and hand clicks back to it.
#include "documents/qt/MultiTabWidget.h"

#include "documents/qt/LocalText.h"

#include "base/Twips.h"
#include "documents/qt/DisplayName.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

#include <functional>
#include <utility>

namespace qm {

namespace {

// Design places in twips, laid out at 96 dots per inch like the rest of the window.
int Px(int twips) {
    return TwipsToPixels(twips, 96.0);
}

constexpr int LabelLeft0 = 120, LabelStep = 2040, LabelTop = 120, LabelWidth = 2055, LabelHeight = 255;
constexpr int BarLeft = 120, BarTop = 360, BarWidth = 12255, BarHeight = 135;
// The main window gives the strip 12375 x 495 twips.
constexpr int StripWidth = 12375, StripHeight = 495;
constexpr Colour SystemColourFlag = 0x80000000;

// A label that reports a click when the button is released over it, and a double
// click on the second press. The release that ends a double click is no click,
// so a double click is exactly one click followed by one double click. A middle
// click closes, as in every tabbed program: it is reported as a click and a
// double click, the path a double click takes.
class ClickableLabel : public QLabel {
public:
    ClickableLabel(QWidget* parent, std::function<void()> click, std::function<void()> doubleClick)
        : QLabel(parent), click_(std::move(click)), doubleClick_(std::move(doubleClick)) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            pressed_ = true;
            // A label disabled by a double click's handler never sees that
            // double click's release; a new press starts afresh.
            endsDoubleClick_ = false;
        }
        QLabel::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::MiddleButton && rect().contains(e->position().toPoint())) {
            click_();
            doubleClick_();
            return;
        }
        if (e->button() == Qt::LeftButton) {
            const bool click = pressed_ && !endsDoubleClick_ && rect().contains(e->position().toPoint());
            pressed_ = false;
            endsDoubleClick_ = false;
            if (click) click_();
        }
        QLabel::mouseReleaseEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            endsDoubleClick_ = true;
            doubleClick_();
        }
    }

private:
    std::function<void()> click_;
    std::function<void()> doubleClick_;
    bool pressed_ = false;
    bool endsDoubleClick_ = false;
};

} // namespace

MultiTabWidget::MultiTabWidget(QWidget* parent) : QWidget(parent) {
    for (int i = 0; i < MultiTab::LabelCount; ++i) {
        auto* label = new ClickableLabel(
            this, [this, i] { model_.ClickLabel(i); }, [this, i] { model_.DoubleClickLabel(i); });
        label->setGeometry(Px(LabelLeft0 + i * LabelStep), Px(LabelTop), Px(LabelWidth), Px(LabelHeight));
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
        label->setAlignment(Qt::AlignCenter);
        // The interface's own font, not the window's: the captions are file names to read.
        QFont font = QApplication::font(label);
        font.setResolveMask(QFont::AllPropertiesResolved);
        label->setFont(font);
        label->setAutoFillBackground(true);
        labels_[static_cast<std::size_t>(i)] = label;
    }
    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->setGeometry(Px(BarLeft), Px(BarTop), Px(BarWidth), Px(BarHeight));
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(1);
    // Tracking is on, so dragging reports every page on the way, as the bar's scroll event does.
    // Sync() blocks the bar's signals, so only the user's moves come here.
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int page) { model_.ScrollTo(page); });

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    modelChanged_ = model_.StateChanged.Connect([this] { Sync(); });
    Sync();
}

QLabel* MultiTabWidget::Label(int i) const {
    model_.Tabs(i); // the model's range check
    return labels_[static_cast<std::size_t>(i)];
}

QColor MultiTabWidget::PaintColour(Colour colour) const {
    if (colour & SystemColourFlag)
        return palette().color(QPalette::Button); // the only system colour the strip uses: button face
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

QSize MultiTabWidget::sizeHint() const {
    return {Px(StripWidth), Px(StripHeight)};
}

QSize MultiTabWidget::minimumSizeHint() const {
    return sizeHint();
}

void MultiTabWidget::Sync() {
    for (int i = 0; i < MultiTab::LabelCount; ++i) {
        const TabLabel& state = model_.Tabs(i);
        QLabel* label = labels_[static_cast<std::size_t>(i)];
        label->setText(DisplayName(state.Caption));
        label->setToolTip(DisplayName(state.ToolTip));
        label->setEnabled(state.Enabled);
        QPalette colours = label->palette();
        colours.setColor(QPalette::Window, PaintColour(state.BackColour));
        label->setPalette(colours);
    }
    {
        const QSignalBlocker quiet(scrollBar_);
        scrollBar_->setRange(model_.ScrollMin(), model_.ScrollMax());
        scrollBar_->setValue(model_.ScrollValue());
    }
}

} // namespace qm
