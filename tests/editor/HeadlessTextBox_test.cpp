// The rich text box contract run on the headless box, plus what only the headless box offers its tests.
#include "editor/HeadlessTextBox.h"

#include "RichTextBoxContract.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using contract::RichTextBoxContract;

INSTANTIATE_TEST_SUITE_P(
    Headless, RichTextBoxContract,
    testing::Values(contract::BoxMaker{"Headless", [] { return std::make_unique<HeadlessTextBox>(); }}),
    [](const testing::TestParamInfo<contract::BoxMaker>& info) { return std::string(info.param.name); });

TEST(HeadlessTextBox, PostedScrollsWaitForProcessPostedAndStayInRange) {
    HeadlessTextBox box;
    box.SetVScrollInfo({0, 100, 10, 5});
    box.PostVScroll(40);
    EXPECT_EQ(box.GetVScrollInfo().nPos, 5);
    box.PostVScroll(500);
    box.ProcessPosted();
    EXPECT_EQ(box.GetVScrollInfo().nPos, 100);
}

TEST(HeadlessTextBox, ADisabledBoxTakesNoFocus) {
    HeadlessTextBox box;
    box.SetEnabled(false);
    box.SetFocus();
    EXPECT_FALSE(box.HasFocus());
    box.SetEnabled(true);
    box.SetFocus();
    EXPECT_TRUE(box.HasFocus());
}

} // namespace
} // namespace qm
