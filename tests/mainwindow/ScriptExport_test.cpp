// Colouring a script file for export exactly as the editor colours a newly opened document.
#include "mainwindow/ScriptExport.h"

#include "editor/HeadlessClipboard.h"
#include "editor/HeadlessScrollBar.h"
#include "editor/HeadlessTextBox.h"
#include "editor/HeadlessTimer.h"
#include "editor/POLSyntax.h"

#include <gtest/gtest.h>

namespace {

constexpr qm::Colour Reserved = 0xFF0000, Function = 0x808000, Str = 0xFF00FF, Comment = 0x00C000;

// The colours the editor shows after opening text: enable, load, caret to the end, refresh.
std::vector<qm::Colour> EditorColours(const std::string& boxText, const std::string& functions) {
    qm::HeadlessTextBox rtb, lines;
    qm::HeadlessScrollBar bar;
    qm::HeadlessTimer timer;
    qm::HeadlessClipboard clip;
    qm::POLSyntax editor(rtb, lines, bar, timer, clip);
    editor.vocab().SetSTR_Funciones(functions);
    editor.SetEnabled(true);
    editor.SetRTFtext(boxText);
    editor.SetPosition(std::int32_t(editor.GetRTFtext().size()));
    editor.Refresh();
    return rtb.Colours();
}

} // namespace

TEST(ScriptExport, ColoursLikeTheEditorAndKeepsTheFilesLineBreaks) {
    const std::string crlf = "use uo;\r\nif Print(\"x\") // done\r\n  return;\r\nendif";
    qm::ExportSettings s;
    s.functionNames = "Print,Move";
    const std::vector<qm::Colour> expected = EditorColours(crlf, s.functionNames);

    const qm::ColouredText asCrLf = qm::ColourScriptFile(crlf, s);
    EXPECT_EQ(asCrLf.text, crlf);
    EXPECT_EQ(asCrLf.colours, expected);

    std::string lf = crlf;
    for (std::size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at))
        lf.erase(at, 1);
    const qm::ColouredText asLf = qm::ColourScriptFile(lf, s);
    EXPECT_EQ(asLf.text, lf);
    ASSERT_EQ(asLf.colours.size(), lf.size());
    // Same colours, less the CR of each break.
    std::vector<qm::Colour> withoutCr;
    for (std::size_t i = 0; i < crlf.size(); ++i)
        if (crlf[i] != '\r') withoutCr.push_back(expected[i]);
    EXPECT_EQ(asLf.colours, withoutCr);

    EXPECT_EQ(asLf.colours[lf.find("use")], Reserved);
    EXPECT_EQ(asLf.colours[lf.find("Print")], Function);
    EXPECT_EQ(asLf.colours[lf.find("\"x")], Str);
    EXPECT_EQ(asLf.colours[lf.find("done")], Comment);
}

TEST(ScriptExport, TakesTheColoursOfTheSettings) {
    qm::ExportSettings s;
    s.colours = qm::ColourSet{{1, 2, 3, 4, 5}};
    const qm::ColouredText c = qm::ColourScriptFile("if x;\n", s);
    EXPECT_EQ(c.colours[0], 2u); // reserved
    EXPECT_EQ(c.colours[4], 1u); // operator ";"
}

TEST(ScriptExport, ATextThatLooksLikeRtfStaysText) {
    const std::string text = "{\\rtf1 not really}";
    const qm::ColouredText c = qm::ColourScriptFile(text, {});
    EXPECT_EQ(c.text, text);
}

TEST(ScriptExport, RtfIsTheEditorsRichText) {
    const std::string rtf = qm::ExportRtf("if a\nendif\n", {});
    const qm::ColouredText back = qm::ReadRtf(rtf);
    EXPECT_EQ(back.text, "if a\r\nendif\r\n");
    EXPECT_EQ(back.colours[0], Reserved);
    EXPECT_EQ(back.colours[3], 0u);
}

TEST(ScriptExport, KeepsEveryByteOfAFileWithMixedLineBreaks) {
    // The first break decides how the file is opened; the breaks of the other
    // style, and lone CRs, are still the file's bytes and are exported as such.
    const std::string cases[] = {
        "if a\nif b\r\nif c\n",
        "if a\r\nif b\nif c\r\n",
        "\nif\r\r\n\r\n\n",
        "if a\rif b\n\r\n",
    };
    for (const std::string& file : cases) {
        const qm::ColouredText c = qm::ColourScriptFile(file, {});
        EXPECT_EQ(c.text, file);
        ASSERT_EQ(c.colours.size(), file.size());
        for (std::size_t at = file.find("if"); at != std::string::npos; at = file.find("if", at + 1))
            EXPECT_EQ(c.colours[at], Reserved) << "at " << at;
    }
}
