// The undo history's byte limit: changes that each keep a large part of a long row fill it long
// before its count, and then the oldest go while the newest stay, in order.
#include "editor/history.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace recpad {
namespace {

// A change that replaced `half` bytes of a row with as many others: 2 * half bytes kept.
Change largeChange(std::size_t half, int n) {
    Change change;
    change.record = n;
    describeChange(change, std::string(half, 'a'), std::string(half, char('b' + n % 2)));
    return change;
}

TEST(History, BeyondItsBytesTheOldestChangesGoAndTheNewestStay) {
    constexpr std::size_t half = std::size_t{1} << 19;  // each change keeps 1 MiB
    constexpr int added = 100;
    const std::size_t fit = History::mostBytes / (2 * half + sizeof(Change));
    ASSERT_LT(fit, std::size_t(added));
    History history;
    std::vector<RowState> tokens;
    for (int n = 1; n <= added; ++n) {
        tokens.push_back(history.add(largeChange(half, n)));
        EXPECT_EQ(history.tellDropped(), history.undoable() < std::size_t(n) && n == int(fit) + 1)
            << "change " << n << ": told once, when the first one went";
    }
    EXPECT_EQ(history.undoable(), fit);
    EXPECT_EQ(history.redoable(), 0u);
    // The ones held are the newest, undone newest first.
    for (std::size_t i = 0; i < fit; ++i) {
        ASSERT_EQ(history.nextUndo().token, tokens[tokens.size() - 1 - i]);
        EXPECT_EQ(history.nextUndo().record, added - int(i));
        history.stepBack();
    }
    EXPECT_EQ(history.undoable(), 0u);
    EXPECT_EQ(history.redoable(), fit);
}

// Whatever it costs, the newest change is kept: a change larger than the limit is undoable.
// A new change drops what was left to redo.
TEST(History, TheNewestChangeStaysAndANewOneDropsTheRedoList) {
    History history;
    history.add(largeChange(16, 1));
    history.add(largeChange(16, 2));
    history.stepBack();
    ASSERT_EQ(history.redoable(), 1u);
    const RowState newest = history.add(largeChange(History::mostBytes / 2 + 1, 3));
    EXPECT_EQ(history.undoable(), 1u);
    EXPECT_EQ(history.redoable(), 0u);
    EXPECT_EQ(history.nextUndo().token, newest);
    EXPECT_TRUE(history.tellDropped());
}

}  // namespace
}  // namespace recpad
