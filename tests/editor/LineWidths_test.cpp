// Line widths kept in step with edits against every line summed afresh: edits that make and break CR LF
// pairs, keys summed into a line with no tab, and a line of hundreds of thousands of pixels typed on.
#include "editor/LineWidths.h"

#include "editor/ScriptText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace qm {
namespace {

// Advances of 64ths of a pixel, as a font's are, and all different; or all alike; or, as a font scaled by
// an odd factor may give, no whole number of 64ths.
enum class Kind { Proportional, Fixed, Odd };
LineLayout Layout(Kind kind) {
    LineLayout layout;
    for (int b = 0; b < 256; ++b)
        layout.advance[std::size_t(b)] = kind == Kind::Fixed          ? 7.828125
                                         : kind == Kind::Proportional ? 5 + (b % 7) * 1.265625
                                                                      : 5.1 + (b % 7) * 1.3;
    layout.tab = 4 * layout.advance[' '];
    layout.FindPitch();
    return layout;
}

// The literal reading: each line cut at CR LF, its advances summed from its start.
std::vector<double> WidthsOf(const std::string& text, const LineLayout& layout) {
    std::vector<double> widths{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            widths.push_back(0);
            ++i;
            continue;
        }
        widths.back() += layout.Advance(static_cast<unsigned char>(text[i]), widths.back());
    }
    return widths;
}

void ExpectAgrees(const LineWidths& widths, const std::string& text, const LineLayout& layout,
                  const std::string& what) {
    const std::vector<double> want = WidthsOf(text, layout);
    ASSERT_EQ(widths.Lines(), std::int32_t(want.size())) << what;
    // Never narrower than the line (but for the rounding of sums in another order), and wider by no more
    // than a float's rounding.
    for (std::size_t line = 0; line < want.size(); ++line) {
        ASSERT_GE(widths.Of(std::int32_t(line)), want[line] * (1 - 1e-12)) << what << ", line " << line;
        ASSERT_LE(widths.Of(std::int32_t(line)), want[line] * (1 + 2.5e-7)) << what << ", line " << line;
    }
    const double widest = *std::max_element(want.begin(), want.end());
    ASSERT_GE(widths.Widest(), widest * (1 - 1e-12)) << what;
    ASSERT_LE(widths.Widest(), widest * (1 + 2.5e-7)) << what;
}

bool Plain(std::string_view bytes) {
    return bytes.find_first_of("\t\r\n") == std::string_view::npos;
}

// An edit as the view makes it: a key within one line with no tab or break in what it takes or puts is
// summed into the line's width, any other edit measures the lines it made.
void Edit(ScriptText& text, LineWidths& widths, const LineLayout& layout, std::string& mirror,
          std::int32_t pos, std::int32_t removed, const std::string& added) {
    const std::string taken = text.Range(pos, removed);
    const std::int32_t line = text.LineOf(pos);
    const bool within = line == text.LineOf(pos + removed);
    const std::int32_t lines = text.Lines();
    double x = 0;
    for (std::size_t i = std::size_t(text.LineStart(line)); i < std::size_t(pos); ++i)
        x += layout.Advance(static_cast<unsigned char>(mirror[i]), x);
    double removedWidth = 0;
    for (char c : taken)
        removedWidth += layout.advance[static_cast<unsigned char>(c)];
    text.Edit(pos, removed, added, 0, EditKind::Command);
    mirror.replace(std::size_t(pos), std::size_t(removed), added);
    if (within && Plain(taken) && Plain(added) && text.Lines() == lines)
        widths.Typed(text, layout, line, pos, x, removedWidth, std::int32_t(added.size()));
    else
        widths.Edited(text, layout, pos, std::int32_t(added.size()));
}

TEST(LineWidths, EditsAtTheEdgesOfBreaksAgreeWithEveryLineMeasuredAgain) {
    const struct {
        const char* name;
        const char* before;
        std::int32_t pos, removed;
        const char* added;
    } cases[] = {
        {"LF after a lone CR", "ab\rcd", 3, 0, "\n"},
        {"CR before a lone LF", "ab\ncd", 2, 0, "\r"},
        {"text between CR and LF", "ab\r\ncd", 3, 0, "x"},
        {"the CR of a break removed", "ab\r\ncd", 2, 1, ""},
        {"the LF of a break removed", "ab\r\ncd", 3, 1, ""},
        {"a lone CR and LF brought together", "a\rx\nb", 2, 1, ""},
        {"a break replaced by a break", "a\r\n\r\nb", 1, 4, "\r\n"},
        {"a paste of lines", "ab", 1, 0, "1\r\n2\t\r\n3\r\n"},
        {"the widest line removed", "a\r\nwidest line\r\nc", 1, 15, ""},
        {"a tab typed before text", "ab\tcd", 0, 0, "x"},
        {"a tab taken", "ab\tcd", 2, 1, ""},
        {"the widest line shortened", "a\r\nwidest", 5, 4, ""},
        {"everything replaced", "a\r\nb", 0, 4, "\r\n\r\n"},
    };
    for (const Kind kind : {Kind::Proportional, Kind::Fixed, Kind::Odd}) {
        const LineLayout layout = Layout(kind);
        for (const auto& c : cases) {
            const std::string what = std::string(c.name) + ", layout " + std::to_string(int(kind));
            std::string mirror = c.before;
            ScriptText text;
            text.Assign(mirror);
            LineWidths widths;
            widths.Measure(text, layout);
            ExpectAgrees(widths, mirror, layout, what);
            Edit(text, widths, layout, mirror, c.pos, c.removed, c.added);
            ExpectAgrees(widths, mirror, layout, what);
        }
    }
}

TEST(LineWidths, RandomEditsAgreeWithEveryLineMeasuredAgain) {
    for (const Kind kind : {Kind::Proportional, Kind::Fixed, Kind::Odd}) {
        const LineLayout layout = Layout(kind);
        std::mt19937 rng(22);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const char alphabet[] = {'\r', '\n', 'a', 'W', '\t', 'i', ' ', 'm'};
        std::string mirror = "var x;\r\nif x\r\n\tprint(1);\r\nendif\r\n";
        ScriptText text;
        text.Assign(mirror);
        LineWidths widths;
        widths.Measure(text, layout);
        for (int round = 0; round < 3000; ++round) {
            const int size = int(mirror.size());
            const int pos =
                uniform(0, 9) == 0 ? uniform(0, size) : std::min(size, uniform(size / 2, size / 2 + 8));
            const int removed = uniform(0, 3) == 0 ? uniform(0, std::min(size - pos, 6)) : 0;
            std::string added(std::size_t(uniform(0, 4)), 'x');
            for (char& ch : added)
                ch = alphabet[(uniform(0, uniform(0, 4) == 0 ? 7 : 2) + (uniform(0, 1) ? 2 : 0)) % 8];
            Edit(text, widths, layout, mirror, pos, removed, added);
            ExpectAgrees(widths, mirror, layout,
                         "round " + std::to_string(round) + ", layout " + std::to_string(int(kind)));
        }
    }
}

// A line far wider than a float holds to the pixel, with a tab after the keys, keeps its exact width over
// many keys typed and taken back, and gives up the widest to another line that overtakes it.
TEST(LineWidths, ALineTooWideForAFloatKeepsItsWidthExactlyOverManyKeys) {
    for (const Kind kind : {Kind::Proportional, Kind::Fixed}) {
        const LineLayout layout = Layout(kind);
        std::string mirror = std::string(40000, 'W') + "\t" + std::string(40000, 'W') + "\r\nshort";
        ScriptText text;
        text.Assign(mirror);
        LineWidths widths;
        widths.Measure(text, layout);
        ASSERT_GT(widths.Of(0), 1 << 18); // where a float holds no 64ths of a pixel
        std::mt19937 rng(7);
        for (int key = 0; key < 1500; ++key) {
            const std::int32_t at = 39900 + key % 50;
            if (rng() % 3 == 0)
                Edit(text, widths, layout, mirror, at, 1, "");
            else
                Edit(text, widths, layout, mirror, at, 0, std::string(1, char('a' + key % 26)));
        }
        ExpectAgrees(widths, mirror, layout, kind == Kind::Fixed ? "fixed pitch" : "proportional");
        EXPECT_EQ(widths.Of(0), WidthsOf(mirror, layout)[0]);
        // The other line overtakes it, and goes.
        Edit(text, widths, layout, mirror, text.LineStart(1), 0, std::string(200000, 'i'));
        ExpectAgrees(widths, mirror, layout, "overtaken");
        Edit(text, widths, layout, mirror, text.LineStart(1), text.Size() - text.LineStart(1), "x");
        ExpectAgrees(widths, mirror, layout, "the wider line gone");
    }
}

} // namespace
} // namespace qm
