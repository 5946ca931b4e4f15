#pragma once

#include <optional>
#include <string>
#include <vector>

#include "esocial/esocial_component.h"
#include "screens/service_queries.h"

namespace screens {

// The three identifier queries: the Ids and receipts of the events the service took, by the
// employer's period, by a table's key and interval, or by a worker's CPF and interval.
enum class IdentifierQueryKind { Employer, Table, Worker };

struct IdentifierQuery {
    IdentifierQueryKind kind = IdentifierQueryKind::Employer;
    // The employer's CNPJ or CPF.
    std::string inscription;
    // By employer and by table.
    esocial::TTipoEvento event = esocial::TTipoEvento::teS1200;
    // By employer: its year and month.
    esocial::Date period;
    // By table: the start of the table's key; empty: every key.
    std::string tableKey;
    // By worker.
    std::string cpf;
    // By table and by worker: when the service received the events.
    esocial::DateTime start;
    esocial::DateTime end;
};

// The events a query can ask about: the periodic ones by employer, the initial and table ones
// by table; none by worker (all of the worker's).
std::vector<esocial::TTipoEvento> identifierQueryEvents(IdentifierQueryKind kind);

// Asks the service and shows its answer document in MemoResp and, in MemoDados, its code,
// message, how many events the query found and the moment of the last one returned, then the
// Id and receipt of each returned event. Nothing when the query does not succeed; a failing
// call throws as the component does.
std::optional<ServiceQueryResult> consultIdentifiers(esocial::TeSocialComponent& component,
                                                     const IdentifierQuery& query);

}  // namespace screens
