// Line breaks between a script file's bytes and the editor box, which holds CR LF.
#pragma once

#include <string>
#include <string_view>

namespace qm {

enum class LineBreak { LF, CRLF };

// The style of the first line break (a LF, with or without a CR before it); a file
// with no LF at all gets `fallback`. A lone CR is not a line break.
LineBreak DetectLineBreak(std::string_view bytes, LineBreak fallback);

// For LF files every LF that has no CR before it becomes CR LF; CR LF files are
// already what the box holds and pass unchanged, so a lone LF in them survives.
std::string FileBytesToBoxText(std::string_view bytes, LineBreak style);
// The same done to `bytes` themselves: a file of megabytes read is not held twice.
void FileBytesToBoxTextInPlace(std::string& bytes, LineBreak style);

// The inverse for LF files: each CR LF becomes LF; lone CRs and lone LFs stay.
// CR LF files are written as they are.
//
// BoxTextToFileBytes(FileBytesToBoxText(b, s), s) == b for every b, except an LF
// file that also holds CR LF pairs: it comes back with LF throughout.
std::string BoxTextToFileBytes(std::string_view text, LineBreak style);

} // namespace qm
