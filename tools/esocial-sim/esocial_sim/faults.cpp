/*
 * Holds one table that pairs each fault with its control name; both lookups and the list are read
 * from it, so they cannot disagree.
 */
#include "esocial_sim/faults.h"

#include <algorithm>
#include <utility>

namespace esocial_sim {

namespace {

const std::vector<std::pair<Fault, std::string_view>>& faultNames() {
    static const std::vector<std::pair<Fault, std::string_view>> names{
        {Fault::None, "nenhuma"},
        {Fault::Delay, "atraso"},
        {Fault::Timeout, "sem-resposta"},
        {Fault::HttpError, "erro-http"},
        {Fault::MalformedAnswer, "resposta-malformada"},
        {Fault::MissingResult, "sem-resultado"},
        {Fault::RefusedCertificate, "certificado-recusado"},
    };
    return names;
}

}  // namespace

// Each enumerator needs a row in faultNames(): the search result is read without a test for the
// end.
std::string_view faultName(Fault fault) {
    const auto& names = faultNames();
    return std::find_if(names.begin(), names.end(),
                        [&](const auto& entry) { return entry.first == fault; })
        ->second;
}

// The whole text must match, case included: "atraso" gives Fault::Delay, "Atraso" gives nullopt.
std::optional<Fault> faultFromName(std::string_view name) {
    for (const auto& [fault, text] : faultNames()) {
        if (text == name) return fault;
    }
    return std::nullopt;
}

const std::vector<Fault>& allFaults() {
    // Built on the first call, in the order of the table, and shared by later callers.
    static const std::vector<Fault> faults = [] {
        std::vector<Fault> list;
        for (const auto& entry : faultNames()) list.push_back(entry.first);
        return list;
    }();
    return faults;
}

}  // namespace esocial_sim
