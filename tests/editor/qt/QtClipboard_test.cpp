// The editor's own clipboard commands: the bytes as the system's text, with the system's line breaks.
#include "editor/qt/QtClipboard.h"

#include "base/LineBreaks.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QClipboard>

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(QtClipboard, CarriesTheSystemsLineBreaksAndTakesEitherBreakBack) {
    const QString lineBreak =
        platform::ClipboardLineBreak() == LineBreak::LF ? QStringLiteral("\n") : QStringLiteral("\r\n");
    QtClipboard clipboard;
    clipboard.SetText("one\r\ntwo\r\n");
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("one") + lineBreak + QStringLiteral("two") + lineBreak);
    EXPECT_EQ(clipboard.GetText(), "one\r\ntwo\r\n");
    QApplication::clipboard()->setText(QStringLiteral("x\ny\r\nz"));
    EXPECT_EQ(clipboard.GetText(), "x\r\ny\r\nz");
}

// X11 keeps a selection beside the clipboard, with the same line breaks; other systems keep none.
TEST(QtClipboard, TheSelectionIsThereWhereTheSystemKeepsOne) {
    QtClipboard selection(QClipboard::Selection);
    EXPECT_TRUE(QtClipboard().Available());
    EXPECT_EQ(selection.Available(), QApplication::clipboard()->supportsSelection());
    if (!selection.Available()) return;
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    selection.SetText("one\r\ntwo\x93");
    const QString lineBreak =
        platform::ClipboardLineBreak() == LineBreak::LF ? QStringLiteral("\n") : QStringLiteral("\r\n");
    EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Selection),
              QStringLiteral("one") + lineBreak + QString::fromUtf16(u"two\u201c"));
    EXPECT_EQ(selection.GetText(), "one\r\ntwo\x93");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept")) << "the clipboard is another";
}

} // namespace
} // namespace qm
