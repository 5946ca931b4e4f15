#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "builders/user_prompt.h"
#include "esocial/esocial_component.h"

namespace screens {

// The hint of "Download Eventos", set as well on the identifier buttons and on
// "Conferência S-1200": the conditions the service puts on its use.
inline constexpr std::string_view downloadEventsHint =
    "Critérios para a utilização:\n"
    "\n"
    "- As solicitações não poderão ser realizadas entre os dias 1º a 7 de cada mês\n"
    "- Cada empregador só poderá realizar uma solicitação por vez, ou seja, não será permitido "
    "paralelismo neste webservice\n"
    "- Cada empregador poderá realizar no máximo 10 solicitações por dia. Serão retornados "
    "somente os 50 primeiros eventos que atendam ao filtro informado em cada solicitação\n"
    "- O intervalo a ser pesquisado não poderá ser superior a 31 dias\n"
    "- Os retornos das consultas conterão somente os eventos que foram recebidos no eSocial até "
    "uma hora antes que a hora do pedido";

// What a query shows in the message area. Nothing is written to the database.
struct ServiceQueryResult {
    std::string memoResp;                // MemoResp: the answer document as the service returned it
    std::vector<std::string> memoDados;  // MemoDados: the summary lines
    // The consultation adds its lines to what MemoDados holds; the download replaces it.
    bool addsToDados = false;
    std::string shownTab;  // the tab of the message area brought to the front; empty: none
};

// "Consultar Protocolo": asks for a protocol and consults that batch. When the batch was
// processed (answer code 201 or 202), one summary line per event: its processing code, then
// " S-5001 " and the base receipt of each of its S-5001 totalizers. Nothing when the clerk
// cancels or the consultation does not succeed; a failing call throws as the component does.
std::optional<ServiceQueryResult> consultProtocol(esocial::TeSocialComponent& component,
                                                  builders::UserPrompt& prompt);

// "Download Eventos": asks for an event identifier, then for a receipt number, and downloads
// the event of the configured employer (IdEmpregador) by the identifier when one was typed,
// else by the receipt number. Nothing when the clerk cancels either question or the download
// does not succeed; a failing call throws as the component does.
std::optional<ServiceQueryResult> downloadEvents(esocial::TeSocialComponent& component,
                                                 builders::UserPrompt& prompt);

}  // namespace screens
