/*
 * A count becomes a bracketed label text padded to three digits, and the label is visible when the
 * count is not zero. The tests check that rule and the state of a fresh set of labels.
 */
#include "screens/pending_counter_labels.h"

#include <gtest/gtest.h>

namespace {

// Three digits are a minimum, not a limit: 5 gives [005], while 1234 is shown whole.
TEST(CounterLabel, ShowsAtLeastThreeDigitsAndHidesZero) {
    const struct {
        long long count;
        const char* text;
        bool visible;
    } cases[] = {{0, "[000]", false}, {5, "[005]", true}, {42, "[042]", true},
                 {999, "[999]", true}, {1234, "[1234]", true}};
    for (const auto& expected : cases) {
        screens::CounterLabel label{"sta_2200", "S-2200"};
        screens::showCount(label, expected.count);
        EXPECT_EQ(label.text, expected.text);
        EXPECT_EQ(label.visible, expected.visible) << expected.count;
    }
}

TEST(CounterLabel, NineteenLabelsStartAtZeroAndHidden) {
    const auto labels = screens::pendingCounterLabels();
    ASSERT_EQ(labels.size(), 19u);
    for (const auto& label : labels) {
        EXPECT_EQ(label.text, "[000]");
        EXPECT_FALSE(label.visible);
    }
}

}  // namespace
