// Common-dialog filters turned into Qt's form.
#include "documents/DialogFilter.h"
#include "documents/FileManagment.h"

#include <gtest/gtest.h>

// Runs ToQtFilter over a table: pairs split by bars become entries joined by ";;", patterns are
// separated by spaces, and a pattern already in the description is not repeated.
TEST(DialogFilter, CommonDialogListsBecomeQtLists) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {qm::FileManagment::Filter, "POL eScript (*.src);;POL Includes (*.inc)"},
        {"Scripts|*.src;*.inc", "Scripts (*.src *.inc)"},
        {"All files (*.*)|*.*|", "All files (*.*)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::ToQtFilter(c.in), c.out) << c.in;
}
