#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace esocial_sim {

// The ways the service can be told to misbehave, for the client's fault tests.
enum class Fault {
    None,
    Delay,              // answers, after the configured delay
    Timeout,            // never answers
    HttpError,          // HTTP 500 with a WCF SOAP fault
    MalformedAnswer,    // an answer cut short, not well formed
    MissingResult,      // ...Response without its ...Result element
    RefusedCertificate, // HTTP 403, as for an expired client certificate
};

// Names on the command line and the control path: "nenhuma", "atraso", "sem-resposta",
// "erro-http", "resposta-malformada", "sem-resultado", "certificado-recusado".
std::string_view faultName(Fault fault);
std::optional<Fault> faultFromName(std::string_view name);
const std::vector<Fault>& allFaults();

}  // namespace esocial_sim
