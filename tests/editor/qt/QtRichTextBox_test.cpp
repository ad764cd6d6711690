// The rich text box contract run on the Qt box, and what only a window shows: painting, scrolling, keys,
// mouse, undo.
#include "base/Twips.h"
#include "editor/qt/QtRichTextBox.h"
#include "editor/qt/QtScriptView.h"

#include "editor/HeadlessTextBox.h"
#include "editor/qt/QtClipboard.h"
#include "platform/Platform.h"

#include "../RichTextBoxContract.h"
#include "BoxDifferential.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <climits>

#include <random>
#include <string>
#include <vector>

namespace qm {
namespace {

using contract::RichTextBoxContract;

// The contract suite runs once for each maker, first on a QtRichTextBox and then on a
// QtScriptView. The lambda at the end turns the maker's name into the test's suffix, so it must be
// unique and hold nothing but letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Qt, RichTextBoxContract,
    testing::Values(contract::BoxMaker{"Qt", [] { return std::make_unique<QtRichTextBox>(); }},
                    contract::BoxMaker{"View", [] { return std::make_unique<QtScriptView>(); }}),
    [](const testing::TestParamInfo<contract::BoxMaker>& info) { return std::string(info.param.name); });

// Pure channels, so that a test on red, green and blue tells the two colours apart on screen, even
// beside antialiased edges.
constexpr Colour Red = RGB(255, 0, 0);
constexpr Colour Blue = RGB(0, 0, 255);

std::string NumberedLines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        if (i > 1) s += "\r\n";
        s += "line " + std::to_string(i);
    }
    return s;
}

// The number of the line at the top of the box.
int TopLine(const QtRichTextBox& box) {
    return box.cursorForPosition(QPoint(4, 4)).blockNumber();
}

// Handling one event may post another, as a scroll asks for a repaint, so the queue is run several
// times before a test looks at the result.
void Settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The foreground colours the layout of a block will draw with.
std::vector<QColor> Foregrounds(const QTextBlock& block) {
    // These are the layout's extra formats, which the painter uses, not the colours the model
    // holds. Ranges come in the layout's order and neighbours of one colour are not merged here,
    // so comparing with a one-element vector also checks that the text shown is a single run.
    std::vector<QColor> out;
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        out.push_back(r.format.foreground().color());
    return out;
}

// Callers pass a loose match rather than an exact colour, because the edges of letters are blended
// with the background. A lambda given here must capture nothing, or it would not convert to the
// function pointer.
int PixelsLike(const QImage& img, bool (*match)(QColor)) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += match(img.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// A shown box of fixed size, made anew for each test, with a counter of its Change events. Members
// are destroyed in reverse order, so the connections go first, before the counter their handler
// writes to and before the box.
class QtBox : public testing::Test {
protected:
    // Paint counts and screen grabs mean nothing until the window is exposed. If the wait fails,
    // the ASSERT ends SetUp and the test body is not run.
    void SetUp() override {
        box.resize(400, 300);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        connections.push_back(box.Change.Connect([this] { ++changes; }));
    }
    // Colours by way of the selection, as a program using the box would. The start goes first
    // because setting it collapses the selection. The range stays selected afterwards, so a test
    // that goes on to type or look at the screen sets SelStart again.
    void Paint(std::int32_t start, std::int32_t length, Colour c) {
        box.SetSelStart(start);
        box.SetSelLength(length);
        box.SetSelColor(c);
    }

    QtRichTextBox box;
    int changes = 0;
    std::vector<qm::Connection> connections;
};

// ---- against the headless box ----

TEST(QtRichTextBox, AgreesWithTheHeadlessBoxOnRandomScriptsAndEdits) {
    ExpectAgreesWithTheHeadlessBox<QtRichTextBox>();
}

// ---- painting ----

TEST_F(QtBox, WithPaintingOffNothingIsRedrawnAndSwitchingItOnRedrawsOnce) {
    // Painting the new text has to be over before the count is taken, or those paints would be
    // counted against the part with painting off.
    box.SetText(NumberedLines(50));
    Settle();
    const int before = box.Paints();

    box.SetRedraw(false);
    Paint(0, 6, Red);
    box.SetSelStart(3);
    box.SetSelText("x");
    box.Refresh();
    Settle();
    EXPECT_EQ(box.Paints(), before);

    box.SetRedraw(true);
    box.Refresh();
    Settle();
    EXPECT_EQ(box.Paints(), before + 1) << "switching on and Refresh give one paint together";
    // Colours set while painting was off are held by the model and reach the layout with the first
    // paint after it.
    EXPECT_EQ(Foregrounds(box.document()->firstBlock()).front(), QColor(255, 0, 0));
}

TEST_F(QtBox, ColoursReachTheScreen) {
    // Large letters have strokes several pixels wide, which leaves enough solid pixels to count;
    // at the usual size blending could hide the pure colour.
    QFont big = box.font();
    big.setPixelSize(40);
    box.SetTextFont(big);
    box.SetText("XXXXXX\r\nXXXXXX");
    Settle();
    auto red = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; };
    // With no red before the colouring, the red counted further down must come from Paint.
    EXPECT_EQ(PixelsLike(box.viewport()->grab().toImage(), red), 0);

    Paint(0, 6, Red);
    // The second row starts at 8: six letters, then CR and LF.
    Paint(8, 6, Blue);
    box.SetSelStart(0); // a selection would be drawn in the highlight colours
    Settle();
    const QImage img = box.viewport()->grab().toImage();
    EXPECT_GT(PixelsLike(img, red), 100);
    EXPECT_GT(PixelsLike(img, blue), 100);
}

TEST_F(QtBox, OnlyTheBlocksOnScreenGetTheirFormats) {
    box.SetText(NumberedLines(3000));
    // One call colours the whole text, far more than the window's 300 pixels can show, so the
    // model knows the colour of block 2500 long before its layout does.
    Paint(0, box.TextLength(), Red);
    box.SetSelStart(0); // else the caret, at the end of the selection, is scrolled into view
    Settle();
    const QTextDocument* doc = box.document();
    EXPECT_EQ(Foregrounds(doc->findBlockByNumber(0)), std::vector<QColor>{QColor(255, 0, 0)});
    EXPECT_TRUE(Foregrounds(doc->findBlockByNumber(2500)).empty()) << "a block far below is left for later";

    box.verticalScrollBar()->setValue(2495);
    Settle();
    EXPECT_EQ(Foregrounds(doc->findBlockByNumber(2500)), std::vector<QColor>{QColor(255, 0, 0)});
}

TEST_F(QtBox, ALongLineCarriesFormatsForThePartInViewOnly) {
    // One line of 200 000 characters, its first half red, its second blue.
    box.SetText(std::string(200000, 'w'));
    Paint(0, 100000, Red);
    Paint(100000, 100000, Blue);
    box.SetSelStart(0);
    Settle();
    const QTextBlock line = box.document()->firstBlock();
    // Gives the lowest start and the highest end of the formatted ranges. With no ranges it gives
    // INT_MAX and 0, so a line without formats fails the check that the cover begins at 0.
    const auto covered = [&] {
        int from = INT_MAX, to = 0;
        for (const QTextLayout::FormatRange& r : line.layout()->formats()) {
            from = std::min(from, r.start);
            to = std::max(to, r.start + r.length);
        }
        return std::pair(from, to);
    };
    EXPECT_EQ(covered().first, 0);
    EXPECT_LT(covered().second, 20000) << "the far end of the line is left for later";
    // The colour changes at 100000, well past the part in view, so a single red run is expected
    // and no trace of the blue half.
    EXPECT_EQ(Foregrounds(line), std::vector<QColor>{QColor(255, 0, 0)});

    // Scrolled to the end, that part shows its own colour.
    box.horizontalScrollBar()->setValue(box.horizontalScrollBar()->maximum());
    Settle();
    EXPECT_EQ(covered().second, 200000);
    // Without this lower bound a line formatted from end to end would pass too; the part first
    // shown has to be dropped once it is out of view.
    EXPECT_GT(covered().first, 180000);
    EXPECT_EQ(Foregrounds(line), std::vector<QColor>{QColor(0, 0, 255)});
    const QImage img = box.viewport()->grab().toImage();
    EXPECT_GT(PixelsLike(img, [](QColor c) { return c.blue() > 200 && c.red() < 80; }), 100);
}

TEST_F(QtBox, ALongLineShowsTheModelsColoursAfterEachEdit) {
    // Typed, recoloured, and deleted within a line of 200 000 characters: the
    // formats the line is drawn with follow the colours the model holds.
    box.SetText(std::string(200000, 'w'));
    // Red holds 0 to 50 and blue the rest, so both runs and the border between them are near the
    // start of the line, where the view is.
    Paint(0, 50, Red);
    Paint(50, 199950, Blue);
    box.SetSelStart(10);
    Settle();
    const QTextBlock line = box.document()->firstBlock();
    // Compares every formatted range with the model, character by character. The text is one line
    // starting at 0, so layout positions are also box positions. A line without formats counts as
    // a failure, since the loop would otherwise pass with nothing compared. Text outside the
    // ranges is not looked at.
    const auto shownAsModel = [&] {
        const QList<QTextLayout::FormatRange> ranges = line.layout()->formats();
        if (ranges.isEmpty()) return testing::AssertionFailure() << "no formats";
        for (const QTextLayout::FormatRange& r : ranges) {
            const QColor c = r.format.foreground().color();
            const Colour want = RGB(c.red(), c.green(), c.blue());
            if (box.ColorRange(r.start, r.length) != std::vector<Colour>(std::size_t(r.length), want))
                return testing::AssertionFailure()
                       << "the run at " << r.start << " of " << r.length << " differs";
        }
        return testing::AssertionSuccess();
    };
    ASSERT_TRUE(shownAsModel());

    QTest::keyClicks(&box, "xy"); // the red run grows by the two letters, the blue one moves on
    Settle();
    // The letters went in at 10, inside the red run, and took its colour. Red now reaches 52, and
    // blue starts there instead of at 50.
    EXPECT_EQ(box.ColorRange(10, 2), std::vector<Colour>(2, Red));
    EXPECT_TRUE(shownAsModel());
    Paint(10, 2, Blue); // as a colouring after the key would
    // Collapses the selection Paint left on the two letters and puts the caret behind them, so
    // that each Backspace below takes one letter.
    box.SetSelStart(12);
    Settle();
    // The blue pair splits the red run: red 0 to 10, blue 10 to 12, red 12 to 52, blue from 52 on.
    EXPECT_EQ(Foregrounds(line), (std::vector<QColor>{QColor(255, 0, 0), QColor(0, 0, 255), QColor(255, 0, 0),
                                                      QColor(0, 0, 255)}));
    EXPECT_TRUE(shownAsModel());
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    Settle();
    EXPECT_TRUE(shownAsModel());
    // With the two blue letters gone, the red pieces meet at 10 and must show as one run of 50
    // again, not as two neighbours of the same colour.
    EXPECT_EQ(Foregrounds(line), (std::vector<QColor>{QColor(255, 0, 0), QColor(0, 0, 255)}));
}

TEST_F(QtBox, TypingAtTheEndOfALongLineKeepsTheCaretInView) {
    box.SetText(std::string(200000, 'w'));
    Paint(0, 200000, Blue);
    box.SetSelStart(box.TextLength());
    Settle();
    // Bursts of different lengths, each checked after it is painted, as the line grows by 3, 5 and
    // 2 characters and the view has to follow to the right every time.
    for (const char* keys : {"abc", "defgh", "ij"}) {
        QTest::keyClicks(&box, keys);
        Settle();
        const QRect caret = box.cursorRect();
        EXPECT_TRUE(box.viewport()->rect().contains(caret))
            << "after " << keys << " the caret is at " << caret.x();
    }
}

TEST_F(QtBox, PaintRangeLeavesTheCaretAndTheViewAlone) {
    box.SetText(NumberedLines(3000));
    // From the middle of the text both painted places, the first line and the last, are far
    // outside the window, so a scroll towards either would show in TopLine.
    box.SetSelStart(box.TextLength() / 2);
    Settle();
    const std::int32_t caret = box.SelStart();
    const int top = TopLine(box);
    box.SetRedraw(false);
    box.PaintRange(0, 6, Red);
    box.PaintRange(box.TextLength() - 9, 9, Blue);
    box.SetRedraw(true);
    Settle();
    EXPECT_EQ(box.SelStart(), caret);
    EXPECT_EQ(box.SelLength(), 0);
    EXPECT_EQ(TopLine(box), top) << "painting far off scrolls nothing";
    EXPECT_EQ(box.ColorRange(0, 6), std::vector<Colour>(6, Red));
    EXPECT_EQ(box.ColorRange(box.TextLength() - 9, 9), std::vector<Colour>(9, Blue));
}

TEST_F(QtBox, FormatsSetForPaintingDoNotLeakIntoTheNextEdit) {
    // Qt reports a layout's format change with the next edit unless it is
    // flushed; the model would then take the painted line for edited text.
    box.SetText("aaaa\r\nbbbb\r\ncccc");
    // With two characters for each break, the lines start at 0, 6 and 12, and the text ends at 16.
    // The middle line is left unpainted, so its colour stays 0.
    Paint(0, 4, Red);
    Paint(12, 4, Blue);
    Settle(); // painted: the layouts now hold formats
    box.SetSelStart(16);
    Settle();
    QTest::keyClicks(&box, "zz");
    EXPECT_EQ(box.Text(), "aaaa\r\nbbbb\r\ncccczz");
    EXPECT_EQ(box.ColorRange(0, 4), std::vector<Colour>(4, Red));
    EXPECT_EQ(box.ColorRange(6, 4), std::vector<Colour>(4, 0));
    EXPECT_EQ(box.ColorRange(12, 6), std::vector<Colour>(6, Blue)) << "typed text takes the colour before it";
}

// ---- undo and Change ----

TEST_F(QtBox, ColouringIsNoUndoStepAndNoChange) {
    box.SetText("alpha beta\r\ngamma");
    box.SetSelStart(5);
    box.SetSelText("!");
    const int steps = box.document()->availableUndoSteps();
    const bool modified = box.document()->isModified();
    // The edits above raised Change as well; from here on the counter shows what colouring alone
    // does.
    changes = 0;

    Paint(0, 5, Red);
    // The "!" has pushed "gamma" one place on: "alpha! beta" is 11 characters and the break 2, so
    // it starts at 13.
    Paint(13, 5, Blue);
    box.Refresh();
    Settle();
    EXPECT_EQ(box.document()->availableUndoSteps(), steps);
    EXPECT_EQ(box.document()->isModified(), modified);
    EXPECT_EQ(changes, 0);

    box.undo(); // takes the "!" out again, and only that
    EXPECT_EQ(box.Text(), "alpha beta\r\ngamma");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.ColorRange(0, 5), std::vector<Colour>(5, Red));
    // The colour was set at 13 but moves with its text: once the undo takes out the "!", "gamma"
    // and its blue start at 12.
    EXPECT_EQ(box.ColorRange(12, 5), std::vector<Colour>(5, Blue));
    box.redo();
    EXPECT_EQ(box.Text(), "alpha! beta\r\ngamma");
    EXPECT_EQ(changes, 2);
    // The model holds one colour for each character, and the redo must add one for the "!" again:
    // 11 + 2 + 5 = 18.
    EXPECT_EQ(box.ColorRange(0, box.TextLength()).size(), 18u);
}

TEST_F(QtBox, UndoHistorySurvivesASwitchOfDocuments) {
    box.SetText("first");
    box.SetSelStart(5);
    box.SetSelText(" edit");
    // The detached document carries its text and undo history along, and the shared pointer keeps
    // it alive while the box goes on with other text.
    std::shared_ptr<LiveDocument> first = box.DetachDocument();
    box.SetText("second");
    box.SetSelStart(0);
    box.SetSelText(">");
    std::shared_ptr<LiveDocument> second = box.DetachDocument();

    box.AttachDocument(first);
    box.undo();
    EXPECT_EQ(box.Text(), "first");
    box.redo();
    EXPECT_EQ(box.Text(), "first edit");
    // Taken out again before the second goes in, so each document is handed back with its own
    // state.
    first = box.DetachDocument();
    box.AttachDocument(second);
    box.undo();
    EXPECT_EQ(box.Text(), "second");
}

// Each document's undo puts back the colours its own edits removed, however
// the documents were switched in between.
TEST_F(QtBox, UndoAfterASwitchPutsBackTheColoursOfItsOwnDocument) {
    // Leaves "abfgh" in the box. The colour of "cde" is then in none of the text left, so an undo
    // has to bring it back from what was kept with the edit. Both documents use the same text and
    // positions and differ in colour alone, which makes a mix-up visible.
    const auto deleteMiddle = [&](Colour colour) {
        box.SetText("abcdefgh");
        Paint(2, 3, colour);
        box.SetSelStart(2);
        box.SetSelLength(3);
        box.SetSelText("");
    };
    deleteMiddle(Red);
    std::shared_ptr<LiveDocument> first = box.DetachDocument();
    deleteMiddle(Blue);
    std::shared_ptr<LiveDocument> second = box.DetachDocument();

    box.AttachDocument(first);
    box.Undo();
    EXPECT_EQ(box.Text(), "abcdefgh");
    EXPECT_EQ(box.ColorRange(2, 3), std::vector<Colour>(3, Red));
    first = box.DetachDocument();
    box.AttachDocument(second);
    box.Undo();
    EXPECT_EQ(box.Text(), "abcdefgh");
    EXPECT_EQ(box.ColorRange(2, 3), std::vector<Colour>(3, Blue));
}

// ---- keys ----

TEST_F(QtBox, TypingRaisesKeyDownKeyPressChangeAndKeyUpInTurn) {
    std::vector<std::string> events;
    auto connection12 = box.KeyDown.Connect([&](std::int16_t& code, std::int16_t& shift) {
        events.push_back("down " + std::to_string(code) + " " + std::to_string(shift));
    });
    auto connection13 = box.KeyPress.Connect(
        [&](std::int16_t& ascii) { events.push_back("press " + std::to_string(ascii)); });
    auto connection14 = box.KeyUp.Connect([&](std::int16_t& code, std::int16_t& shift) {
        events.push_back("up " + std::to_string(code) + " " + std::to_string(shift));
    });
    auto connection15 = box.Change.Connect(
        [&] { events.push_back("change " + box.Text() + " at " + std::to_string(box.SelStart())); });
    // Connected first, the handlers also hear the Change this text may raise, so the list is
    // cleared before the keys are sent.
    box.SetText("ab");
    events.clear();
    box.SetSelStart(2);
    Settle();

    QTest::keyClick(&box, '(', Qt::ShiftModifier); // Shift+9 on a US keyboard
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Backspace);
    // Key-down and key-up carry the code of the key, key-press the character: Shift+9 gives 57 and
    // then 40. Change comes after the key-press and before the key-up, and its handler already
    // sees the new text and caret. Return adds CR and LF, moving the caret from 3 to 5, and one
    // Backspace takes both out.
    const std::vector<std::string> want = {
        "down 16 1", // Shift itself: held in its own key-down, released in its key-up
        "down 57 1", "press 40",  "change ab( at 3", "up 57 1",
        "up 16 0",   "down 13 0", "press 13",        "change ab(\r\n at 5",
        "up 13 0",   "down 8 0",  "press 8",         "change ab( at 3",
        "up 8 0",
    };
    EXPECT_EQ(events, want);
    EXPECT_EQ(box.ColorRange(0, box.TextLength()).size(), 3u);
}

TEST_F(QtBox, KeyHandlersCanCancelOrChangeTheKey) {
    // Handlers get the values by reference, and 0 drops the key. In "qxab" the q is stopped at
    // key-down, whose code is the capital letter even without Shift, the x is stopped at
    // key-press, the a is typed as "A", and the b passes unchanged.
    auto connection16 = box.KeyDown.Connect([](std::int16_t& code, std::int16_t&) {
        if (code == 'Q') code = 0;
    });
    auto connection17 = box.KeyPress.Connect([](std::int16_t& ascii) {
        if (ascii == 'x')
            ascii = 0;
        else if (ascii == 'a')
            ascii = 'A';
    });
    box.SetText("");
    QTest::keyClicks(&box, "qxab");
    EXPECT_EQ(box.Text(), "Ab");
}

TEST_F(QtBox, AltWithAKeyTypesNothingAndRaisesNoKeyPressButAltGrTypes) {
    int presses = 0;
    auto counting = box.KeyPress.Connect([&](std::int16_t&) { ++presses; });
    box.SetText("");
    QTest::keyClick(&box, Qt::Key_X, Qt::AltModifier);
    QTest::keyClick(&box, Qt::Key_7, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(box.Text(), "");
    EXPECT_EQ(presses, 0);
    // AltGr+Q on a German keyboard: X11 reports a shift level, Windows Ctrl+Alt.
    for (const Qt::KeyboardModifiers altGr :
         {Qt::KeyboardModifiers(Qt::GroupSwitchModifier), Qt::ControlModifier | Qt::AltModifier}) {
        // Built by hand so that the event carries both the character "@" and the modifiers.
        // Ctrl+Alt together must not be taken for a plain Alt shortcut, which types nothing.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_At, altGr, QStringLiteral("@"));
        QCoreApplication::sendEvent(&box, &press);
    }
    EXPECT_EQ(box.Text(), "@@");
    EXPECT_EQ(presses, 2);
}

TEST_F(QtBox, BackspaceJoiningALoneCrAndALoneLfMakesALineBreak) {
    qm::HeadlessTextBox ref;
    // Both boxes start from the same state, with the "b" between the lone CR and the lone LF
    // selected. The Qt box then deletes it by key and the headless one by code, and the results
    // must agree.
    for (RichTextBox* b : {static_cast<RichTextBox*>(&box), static_cast<RichTextBox*>(&ref)}) {
        b->SetText("a\rb\nc");
        b->SetSelStart(2);
        b->SetSelLength(1);
    }
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Backspace);
    ref.SetSelText("");
    EXPECT_EQ(box.Text(), "a\r\nc");
    EXPECT_EQ(box.LineCount(), ref.LineCount());
    EXPECT_EQ(box.LineCount(), 2);
    EXPECT_EQ(box.SelStart(), ref.SelStart());
    // In "a\r\nc" the break takes positions 1 and 2, so the second line starts at 3, and position
    // 4, the end of the text, belongs to it.
    EXPECT_EQ(box.LineStartOf(4), 3);
    // One undo takes the deletion back, lone characters and all.
    box.Undo();
    EXPECT_EQ(box.Text(), "a\rb\nc");
    // A lone CR or a lone LF does not end a line, so the restored text counts as one.
    EXPECT_EQ(box.LineCount(), 1);
}

TEST_F(QtBox, ADisabledBoxTakesNoKeysAndNoFocus) {
    int downs = 0;
    auto connection18 = box.KeyDown.Connect([&](std::int16_t&, std::int16_t&) { ++downs; });
    box.SetText("abc");
    box.SetEnabled(false);
    box.SetFocus();
    EXPECT_FALSE(box.hasFocus());
    QTest::keyClicks(&box, "xyz");
    EXPECT_EQ(box.Text(), "abc");
    EXPECT_EQ(downs, 0);

    box.SetEnabled(true);
    // A widget has the focus only while its window is active, so the window must be active before
    // SetFocus can be checked.
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.SetFocus();
    EXPECT_TRUE(box.hasFocus());
}

// ---- mouse and places ----

TEST_F(QtBox, MouseMoveCarriesButtonsShiftAndTwips) {
    std::vector<std::vector<float>> moves;
    auto connection19 =
        box.MouseMove.Connect([&](std::int16_t& button, std::int16_t& shift, float& x, float& y) {
            moves.push_back({float(button), float(shift), x, y});
        });
    const QPoint at(10, 20);
    // A move has no button of its own, so that argument is NoButton and the held one is in the
    // button state. The event goes to the viewport, which is the widget that gets the mouse in a
    // scroll area.
    QMouseEvent move(QEvent::MouseMove, at, box.viewport()->mapToGlobal(at), Qt::NoButton, Qt::RightButton,
                     Qt::ShiftModifier);
    QApplication::sendEvent(box.viewport(), &move);
    ASSERT_EQ(moves.size(), 1u);
    // Handlers get places measured from the box's own corner, so the viewport's offset inside the
    // frame is added before the change to twips.
    const QPoint inBox = box.viewport()->mapTo(&box, at);
    // There are 1440 twips to an inch, which makes 15 to a pixel at 96 dots per inch.
    const float perPixelX = 1440.0f / float(box.logicalDpiX());
    const float perPixelY = 1440.0f / float(box.logicalDpiY());
    EXPECT_EQ(moves[0][0], 2.0f);
    EXPECT_EQ(moves[0][1], 1.0f);
    EXPECT_FLOAT_EQ(moves[0][2], float(inBox.x()) * perPixelX);
    EXPECT_FLOAT_EQ(moves[0][3], float(inBox.y()) * perPixelY);
    if (box.logicalDpiX() == 96) {
        EXPECT_FLOAT_EQ(moves[0][2], float(inBox.x()) * 15.0f);
    }

    const QPoint hover(30, 40); // no button held: still reported
    QMouseEvent hoverMove(QEvent::MouseMove, hover, box.viewport()->mapToGlobal(hover), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &hoverMove);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1][0], 0.0f);
}

TEST(QtRichTextBox, PlacesAndSizesAreInTwips) {
    QWidget host;
    host.resize(800, 600);
    // The host owns the box and deletes it. As a child its place is measured from the host's
    // corner, not from the screen's.
    auto* box = new QtRichTextBox(&host);
    host.show();
    box->SetLeft(630);
    box->SetTop(150);
    box->SetWidth(5775);
    box->SetHeight(1500);
    if (box->logicalDpiX() == 96 && box->logicalDpiY() == 96) {
        // At 15 twips to a pixel: 630 / 15 = 42, 150 / 15 = 10, 5775 / 15 = 385 and 1500 / 15 =
        // 100. These divide evenly, so the values read back are exactly those set.
        EXPECT_EQ(box->geometry(), QRect(42, 10, 385, 100));
        EXPECT_EQ(box->Left(), 630);
        EXPECT_EQ(box->Top(), 150);
        EXPECT_EQ(box->Width(), 5775);
        EXPECT_EQ(box->Height(), 1500);
    } else {
        EXPECT_EQ(box->x(), TwipsToPixels(630, box->logicalDpiX()));
        EXPECT_EQ(box->height(), TwipsToPixels(1500, box->logicalDpiY()));
    }
    box->SetVisible(false);
    EXPECT_FALSE(box->Visible());
    EXPECT_FALSE(box->isVisible());
    box->SetVisible(true);
    EXPECT_TRUE(box->Visible());
    EXPECT_TRUE(box->isVisible());
}

// ---- scrolling ----

TEST_F(QtBox, PostVScrollWaitsForTheEventLoop) {
    box.SetText(NumberedLines(200));
    Settle();
    const int line = box.LinePixels();
    ASSERT_GT(line, 0);
    box.PostVScroll(50 * line);
    // The post has not been handled yet, so both the position and the view are still at the top;
    // the scroll happens in the Settle that follows.
    EXPECT_EQ(box.GetVScrollInfo().nPos, 0);
    EXPECT_EQ(TopLine(box), 0);
    Settle();
    EXPECT_EQ(box.GetVScrollInfo().nPos, 50 * line) << "the unit is pixels";
    EXPECT_EQ(TopLine(box), 50);
    // A position inside a line goes to the nearest line top.
    box.PostVScroll(20 * line + line / 3);
    Settle();
    EXPECT_EQ(TopLine(box), 20);
}

TEST_F(QtBox, ScrollInfoIsTheScrollBarInWin32Terms) {
    box.SetText(NumberedLines(200));
    Settle();
    const ScrollInfo info = box.GetVScrollInfo();
    const QScrollBar* bar = box.verticalScrollBar();
    EXPECT_EQ(info.nMin, 0);
    EXPECT_GT(info.nPage, 0u);
    const int line = box.LinePixels();
    // nMax is the last pixel, inclusive, so the furthest position is nMax + 1 - nPage. With 16
    // pixels to a line, nMax 3199 and nPage 160 give (3200 - 160) / 16 = 190 as the last top line.
    EXPECT_EQ((info.nMax + 1 - std::int32_t(info.nPage)) / line, bar->maximum()) << "the last top line";
    EXPECT_EQ(std::int32_t(info.nPage), bar->pageStep() * line);

    // A whole number of lines, so that it reads back unchanged; a position inside a line would be
    // moved to a line top.
    box.SetVScrollInfo({info.nMin, info.nMax, info.nPage, 30 * line});
    EXPECT_EQ(box.GetVScrollInfo(), (ScrollInfo{info.nMin, info.nMax, info.nPage, 30 * line}));
    EXPECT_EQ(TopLine(box), 30);

    box.HideVScrollBar();
    Settle();
    EXPECT_EQ(box.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(box.GetVScrollInfo().nPos, 30 * line) << "the position stays readable without the bar";
}

// ---- the selection between program and widget ----

TEST_F(QtBox, ASelectionSetByCodeReachesTheWidgetAndTheUserMovesOnFromIt) {
    box.SetText("abc\r\ndefg");
    box.SetSelStart(5);
    box.SetSelLength(2);
    // The box counts CR and LF as two places, Qt's document counts a block end as one. Past the
    // first break Qt is therefore one behind: 5 to 7 in the box is 4 to 6 in the widget.
    EXPECT_EQ(box.textCursor().selectionStart(), 4) << "the widget's cursor is the selection at once";
    EXPECT_EQ(box.textCursor().selectionEnd(), 6);
    EXPECT_EQ(box.SelText(), "de");

    QTest::keyClick(&box, Qt::Key_End);
    // The way back adds the break's second character again: the widget's caret at 8 reads as 9.
    // Shift+Home then selects back to the line's start at 5, four characters.
    EXPECT_EQ(box.SelStart(), 9);
    EXPECT_EQ(box.SelLength(), 0);
    QTest::keyClick(&box, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(box.SelStart(), 5);
    EXPECT_EQ(box.SelLength(), 4);
}

TEST_F(QtBox, ACaretInsideABreakShowsAtTheLineEnd) {
    box.SetText("ab\r\ncd");
    box.SetSelStart(3);
    Settle();
    // Position 3 lies between CR and LF, where the widget has no place for a caret, so it shows
    // the nearest one before the break.
    EXPECT_EQ(box.textCursor().position(), 2);
    EXPECT_EQ(box.SelStart(), 3) << "read back as set";
    QTest::keyClicks(&box, "X"); // typing goes where the user sees the caret
    EXPECT_EQ(box.Text(), "abX\r\ncd");
    // The typed letter went in at 2, so this 3 is the place after the "X" and no longer the one
    // inside the break.
    EXPECT_EQ(box.SelStart(), 3);
}

// ---- caret ----

TEST_F(QtBox, CaretPosIsWhereTheCaretIsDrawnInTheBoxsPixels) {
    box.SetText("abc\r\ndef");
    box.SetSelStart(0);
    const PixelPoint start = box.CaretPos();
    // The text area sits inside the frame; the point is in the box's own coordinates.
    EXPECT_EQ(start.x, box.cursorRect().x() + box.viewport()->x());
    EXPECT_EQ(start.y, box.cursorRect().y() + box.viewport()->y());
    box.SetSelStart(3);
    const PixelPoint endOfLine = box.CaretPos();
    EXPECT_EQ(endOfLine.y, start.y);
    EXPECT_EQ(endOfLine.x - start.x, box.fontMetrics().horizontalAdvance(QStringLiteral("abc")));
    // Three letters, two for the break and two more letters make 7.
    box.SetSelStart(7); // after "de"
    const PixelPoint second = box.CaretPos();
    EXPECT_EQ(second.y - start.y, box.fontMetrics().lineSpacing());
    EXPECT_EQ(second.x, start.x + box.fontMetrics().horizontalAdvance(QStringLiteral("de")));
}

// ---- clipboard ----

TEST_F(QtBox, PasteEntersWhatTheBytesShowAndCopyGivesTheBytesAsText) {
    box.SetText("");
    QApplication::clipboard()->setText(QString::fromUtf16(u"x\r\ny\nz\u20ac\u0142"));
    box.paste();
    // The lone LF becomes CR LF. The euro sign has a byte in Windows-1252, 0x80, while U+0142 has
    // none and becomes "?". That gives 1 + 2 + 1 + 2 + 1 + 1 + 1 = 9 characters, each with a
    // colour in the model.
    EXPECT_EQ(box.Text(), "x\r\ny\r\nz\x80?");
    EXPECT_EQ(box.ColorRange(0, box.TextLength()).size(), 9u);

    // Copied text carries the system's line breaks (a lone CR stays one).
    const QString lineBreak =
        platform::ClipboardLineBreak() == LineBreak::LF ? QStringLiteral("\n") : QStringLiteral("\r\n");
    // Bytes 0x93 and 0x94 are the curly quotes of Windows-1252 and must leave as U+201C and
    // U+201D, not as control characters.
    box.SetText("a\rb\r\n\x93q\x94");
    box.selectAll();
    box.copy();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUtf16(u"a\rb") + lineBreak + QString::fromUtf16(u"\u201cq\u201d"));

    // The editor's own clipboard commands do the same, and take either break back.
    QtClipboard clipboard;
    clipboard.SetText("one\r\ntwo\r\n");
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("one") + lineBreak + QStringLiteral("two") + lineBreak);
    EXPECT_EQ(clipboard.GetText(), "one\r\ntwo\r\n");
    QApplication::clipboard()->setText(QStringLiteral("x\ny\r\nz"));
    EXPECT_EQ(clipboard.GetText(), "x\r\ny\r\nz");
}

} // namespace
} // namespace qm
