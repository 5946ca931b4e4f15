#pragma once

#include <random>
#include <string>
#include <string_view>
#include <unordered_set>

#include "esocial/model/date_time.h"
#include "esocial/model/versions.h"

namespace esocial {

// Draws the random sequence of identifiers whose sequence is 0: 0 to 99998, from a generator
// seeded once from a high-resolution clock when the source is created. Events built in the same
// second share the rest of their identifier, so a number is not drawn twice for one moment: a
// batch with two equal identifiers is refused.
class IdSequenceSource {
  public:
    IdSequenceSource();
    // The moment is the identifier's "yyyymmddhhnnss".
    int next(const std::string& moment);

  private:
    std::mt19937 generator_;
    std::string moment_;
    std::unordered_set<int> drawn_;  // for moment_
};

// The identifier rule of every event: "ID", the inscription kind digit ("1" for an 8- or
// 14-character number, else "2"), 14 characters of the number (the letters and digits of its
// first 8 characters for root-number employers, all its letters and digits otherwise — an
// alphanumeric CNPJ keeps its letters — right-padded with zeros),
// the moment as yyyymmddhhnnss and the sequence as 5 digits. An identifier that already has 36
// characters is kept.
std::string MakeId(std::string_view currentId, const DateTime& moment, std::string_view inscription,
                   int sequence, TEmpregador employer, IdSequenceSource& randomSequence);

}  // namespace esocial
