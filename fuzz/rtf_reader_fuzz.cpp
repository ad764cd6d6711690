// Feeds arbitrary bytes to the RTF reader, and checks that what it read survives a write and a second read.
#include "editor/Rtf.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr qm::Colour kDefault = qm::RGB(10, 20, 30);
    const qm::ColouredText first = qm::ReadRtf(input, kDefault);
    if (first.text.size() != first.colours.size()) {
        std::fprintf(stderr, "text and colours differ in length\n");
        std::abort();
    }
    const qm::ColouredText second = qm::ReadRtf(qm::WriteRtf(first.text, first.colours), kDefault);
    if (second.text != first.text || second.colours != first.colours) {
        std::fprintf(stderr, "round trip changed the text or its colours\n");
        std::abort();
    }
    return 0;
}
