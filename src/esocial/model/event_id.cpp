/*
 * Builds 36-character event identifiers, drawing a random sequence number when the caller passes
 * 0. The source remembers the numbers drawn for the latest moment only, so events of one second
 * must share one source to get distinct numbers.
 */
#include "esocial/model/event_id.h"

#include <chrono>
#include <cstdio>

#include "esocial/model/inscription.h"

namespace esocial {

namespace {

constexpr std::size_t idLength = 36;
constexpr int largestRandomSequence = 99998;

}  // namespace

IdSequenceSource::IdSequenceSource()
    : generator_(static_cast<std::mt19937::result_type>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

int IdSequenceSource::next(const std::string& moment) {
    // Once all 99999 numbers are drawn the set is cleared, as the loop below could otherwise never
    // end.
    if (moment != moment_ || drawn_.size() > largestRandomSequence) {
        moment_ = moment;
        drawn_.clear();
    }
    int sequence = 0;
    do {
        sequence = static_cast<int>(generator_() % (largestRandomSequence + 1));
    } while (!drawn_.insert(sequence).second);
    return sequence;
}

std::string MakeId(std::string_view currentId, const DateTime& moment, std::string_view inscription,
                   int sequence, TEmpregador employer, IdSequenceSource& randomSequence) {
    // The length alone decides; the content of the current identifier is not examined.
    if (currentId.size() == idLength) return std::string(currentId);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", moment.date.year,
                  moment.date.month, moment.date.day, moment.hour, moment.minute, moment.second);
    if (sequence == 0) sequence = randomSequence.next(stamp);

    std::string id = "ID";
    id += inscription.size() == 8 || inscription.size() == 14 ? '1' : '2';
    const std::string number =
        inscriptionCharacters(usesRootNumber(employer) ? inscription.substr(0, 8) : inscription);
    // Padding and cutting give exactly 14 characters: "12345678" becomes "12345678000000".
    id += (number + "00000000000000").substr(0, 14);
    id += stamp;
    std::string sequenceText = std::to_string(sequence);
    // Sequence 7 becomes "00007", completing 2 + 1 + 14 + 14 + 5 characters.
    if (sequenceText.size() < 5) sequenceText.insert(0, 5 - sequenceText.size(), '0');
    return id + sequenceText.substr(0, 5);
}

}  // namespace esocial
