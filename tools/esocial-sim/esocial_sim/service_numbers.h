#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace esocial_sim {

// The numbers the service hands out. The environment digit follows tpAmb (1 production,
// 2 restricted production), as on the real services.

// "1.2.202504.0000000000174654747": agent, environment, reception month, 19-digit sequence.
std::string protocolNumber(int environment, std::string_view yearMonth, std::int64_t sequence);

// "1.2.0000000000268136822": agent, environment, 19-digit sequence.
std::string receiptNumber(int environment, std::int64_t sequence);

// Base64 of the SHA-256 of a text: the hash of an accepted event in its receipt.
std::string sha256Base64(std::string_view text);

}  // namespace esocial_sim
