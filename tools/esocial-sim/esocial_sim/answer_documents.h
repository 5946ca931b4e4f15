#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace esocial_sim {

// The answer documents of the four services, as the real ones write them (inner eSocial
// element with its own default namespace, no declaration); each validates against its official
// schema.

inline constexpr std::string_view receptionAppVersion = "1.0.0-sim";
inline constexpr std::string_view processingAppVersion = "1.0.0-sim";

struct Party {
    std::string type;
    std::string number;
};

struct Occurrence {
    int code = 0;
    std::string description;
    std::string location;
    int type = 1;  // 1 error, 2 warning
};

// A result code of the batch or the request, with its description and occurrences.
struct Status {
    int code = 0;
    std::string description;
    std::vector<Occurrence> occurrences;
};

// One occurrence per line of a validator's report.
std::vector<Occurrence> reportOccurrences(int code, const std::string& report);

struct BatchReception {
    Party employer;
    Party transmitter;
    std::string receivedAt;
    std::string protocol;
};

// retornoEnvioLoteEventos: received (201, with reception data) or refused (status only).
std::string sendAnswer(const BatchReception& reception);
std::string sendRefusal(const Status& status);

// What retornoEvento reports about one event.
struct EventOutcome {
    std::string id;
    Party employer;
    int environment = 2;
    std::string receivedAt;
    std::string protocol;
    Status status;
    std::string processedAt;
    std::string receipt;  // empty when refused
    std::string hash;
};

// The retornoEvento document of one event, not yet signed.
std::string eventReturnDocument(const EventOutcome& outcome);

struct Totalizer {
    std::string type;      // "S5001"
    std::string document;  // signed
};

struct EventResult {
    std::string id;
    bool duplicate = false;
    std::string returnDocument;  // retornoEvento, signed when the event was accepted
    std::vector<Totalizer> totalizers;
};

// retornoProcessamentoLoteEventos: waiting (101 with the estimated seconds), processed (201 with
// one evento per event) or a refused consultation (status only).
std::string processingWaitingAnswer(const BatchReception& reception, int secondsLeft);
std::string processingAnswer(const BatchReception& reception,
                             const std::vector<EventResult>& results);
std::string processingRefusal(const Status& status);

struct EventIdentifier {
    std::string id;
    std::string receipt;
    std::string receivedAt;
};

// retornoConsultaIdentificadoresEvts: the page of identifiers with the total found.
std::string identifiersAnswer(const Status& status, long long total,
                              const std::vector<EventIdentifier>& page);
std::string identifiersRefusal(const Status& status);

struct DownloadedFile {
    Status status;
    std::string id;              // with the event document, when found
    std::string eventDocument;
    std::string receipt;         // with the receipt document, when found
    std::string receiptDocument;
};

// download (retorno): one arquivo per requested event, or a refused request.
std::string downloadAnswer(const Status& status, const std::vector<DownloadedFile>& files);
std::string downloadRefusal(const Status& status);

}  // namespace esocial_sim
