#include "mainwindow/ScriptExport.h"

#include "base/LineBreaks.h"
#include "editor/HeadlessClipboard.h"
#include "editor/HeadlessScrollBar.h"
#include "editor/HeadlessTextBox.h"
#include "editor/HeadlessTimer.h"
#include "editor/POLSyntax.h"
#include "mainwindow/HtmlExport.h"

namespace qm {

namespace {

// The editor control on headless children, loaded and coloured the way the main
// window shows a document it has just read.
struct ColouredBox {
    HeadlessTextBox rtb, textLines;
    HeadlessScrollBar vScroll;
    HeadlessTimer timer;
    HeadlessClipboard clipboard;
    POLSyntax editor{rtb, textLines, vScroll, timer, clipboard};

    ColouredBox(std::string_view boxText, const ExportSettings& s) {
        Vocabulary& v = editor.vocab();
        v.SetColours(s.colours);
        v.SetSTR_Funciones(s.functionNames);
        if (s.compilerColouring) editor.SetColouring(POLSyntax::ColouringMode::Compiler);
        // Plain text goes in as text, so a script that happens to begin like RTF is not read as RTF.
        // Set while the box is off: the refresh below colours it, once.
        editor.SetEnabled(false);
        rtb.SetText(boxText);
        editor.SetEnabled(true);
        editor.SetPosition(rtb.TextLength());
        editor.Refresh();
    }
};

} // namespace

ColouredText ColourScriptFile(std::string_view fileBytes, const ExportSettings& settings) {
    const LineBreak style = DetectLineBreak(fileBytes, LineBreak::CRLF);
    const std::string boxText = FileBytesToBoxText(fileBytes, style);
    ColouredBox box(boxText, settings);
    const std::vector<Colour>& boxColours = box.rtb.Colours();

    // The file's own bytes, each once and in order; the box holds them with a CR
    // put before every LF that had none (in an LF file), whose colour is dropped.
    ColouredText out;
    out.text = std::string(fileBytes);
    out.colours.reserve(out.text.size());
    std::size_t b = 0;
    for (std::size_t f = 0; f < out.text.size(); ++f, ++b) {
        if (style == LineBreak::LF && out.text[f] == '\n' && (f == 0 || out.text[f - 1] != '\r')) ++b;
        out.colours.push_back(boxColours[b]);
    }
    return out;
}

std::string ExportHtml(std::string_view fileBytes, const ExportSettings& settings, std::string_view title) {
    const ColouredText c = ColourScriptFile(fileBytes, settings);
    return WriteHtml(c.text, c.colours, title);
}

std::string ExportRtf(std::string_view fileBytes, const ExportSettings& settings) {
    const LineBreak style = DetectLineBreak(fileBytes, LineBreak::CRLF);
    ColouredBox box(FileBytesToBoxText(fileBytes, style), settings);
    return box.editor.GetRTFtext();
}

} // namespace qm
