#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace screens {

// A counter label beside an event's radio button on the event tabs.
struct CounterLabel {
    std::string_view name;   // "sta_2200"
    std::string_view event;  // the event whose pending rows it counts
    std::string text = "[000]";
    bool visible = false;
};

// The nineteen counter labels of the event tabs, reset, in the order they are computed.
std::vector<CounterLabel> pendingCounterLabels();

// "[" + the count with at least three digits + "]": 5 gives "[005]", 1234 "[1234]".
std::string counterText(long long count);

// Sets a label's text; it is shown only while the text differs from "[000]".
void showCount(CounterLabel& label, long long count);

}  // namespace screens
