/*
 * Supplies the labels that count pending rows per event, and turns a count into a label's text and
 * visibility in one step so that the two agree.
 */
#include "screens/pending_counter_labels.h"

#include <cstdio>

namespace screens {

std::vector<CounterLabel> pendingCounterLabels() {
    return {
        {"sta_1010", "S-1010"}, {"sta_1030", "S-1030"}, {"sta_1050", "S-1050"},
        {"sta_1060", "S-1060"}, {"sta_1070", "S-1070"}, {"sta_2190", "S-2190"},
        {"sta_2200", "S-2200"}, {"sta_2205", "S-2205"}, {"sta_2206", "S-2206"},
        {"sta_2210", "S-2210"}, {"sta_2230", "S-2230"}, {"sta_2230_ferias", "S-2230 férias"},
        {"sta_2240", "S-2240"}, {"sta_2250", "S-2250"}, {"sta_2221", "S-2221"},
        {"sta_2298", "S-2298"}, {"sta_2299", "S-2299"}, {"sta_2500", "S-2500"},
        {"sta_2501", "S-2501"},
    };
}

std::string counterText(long long count) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%03lld", count);
    return "[" + std::string(digits) + "]";
}

void showCount(CounterLabel& label, long long count) {
    label.text = counterText(count);
    // Zero formats to exactly "[000]", so a count of 0 hides the label again, while 7 gives
    // "[007]" and shows it.
    label.visible = label.text != "[000]";
}

}  // namespace screens
