/*
 * Tests that a press table tries its entries in order and reports whether one of them ran.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/Presses.h"

namespace orchard {
namespace {

TEST(PressTable, RunsTheFirstEntryWhoseStateHoldsAndReportsAPressNoOneTook) {
    bool open = false;
    std::string ran;
    // The conditions capture open by reference, so the table sees it change. While it is false the
    // first btnClose entry is passed over and the second, which has no condition, runs.
    const PressTable table{
        {"btnClose", [&] { return open; }, [&] { ran += "close;"; }},
        {"btnClose", {}, [&] { ran += "closed-already;"; }},
        {"btnStore", {}, [&] { ran += "store;"; }},
    };
    EXPECT_TRUE(table.Dispatch("btnClose"));
    open = true;
    EXPECT_TRUE(table.Dispatch("btnClose"));
    EXPECT_TRUE(table.Dispatch("btnStore"));
    EXPECT_FALSE(table.Dispatch("btnHelp"));
    EXPECT_FALSE(table.Dispatch(""));
    EXPECT_EQ(ran, "closed-already;close;store;");
}

}  // namespace
}  // namespace orchard
