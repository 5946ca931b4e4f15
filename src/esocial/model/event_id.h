#pragma once

#include <random>
#include <string>
#include <string_view>

#include "esocial/model/date_time.h"
#include "esocial/model/versions.h"

namespace esocial {

// Draws the random sequence of identifiers whose sequence is 0: 0 to 99998, from a generator
// seeded once from a high-resolution clock when the source is created.
class IdSequenceSource {
public:
    IdSequenceSource();
    int next();

private:
    std::mt19937 generator_;
};

// The identifier rule of every event: "ID", the inscription kind digit ("1" for an 8- or
// 14-character number, else "2"), 14 characters of the number (the letters and digits of its
// first 8 characters for root-number employers, all its letters and digits otherwise — an
// alphanumeric CNPJ keeps its letters — right-padded with zeros),
// the moment as yyyymmddhhnnss and the sequence as 5 digits. An identifier that already has 36
// characters is kept.
std::string MakeId(std::string_view currentId, const DateTime& moment,
                   std::string_view inscription, int sequence, TEmpregador employer,
                   IdSequenceSource& randomSequence);

}  // namespace esocial
