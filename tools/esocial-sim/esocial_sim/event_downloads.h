#pragma once

#include <libxml/tree.h>

#include <string>

#include "esocial_sim/brasilia_time.h"
#include "esocial_sim/operations.h"
#include "esocial_sim/state_store.h"

namespace esocial_sim {

inline constexpr std::size_t maxDownloadsPerAnswer = 50;

// The real services refuse downloads on the first seven days of a month (Brasília time); the
// service does so only when told to, so that tests do not depend on the calendar.
bool downloadsRefusedOn(Clock::time_point now, bool earlyMonthRule);

// The answer to a checked download request: one arquivo per requested identifier or receipt,
// with the event as sent and its signed receipt, or 404 when the employer has no such event.
// Like the identifier queries (identifier_queries.h), a request cannot tell its environment, so
// it looks in both: an Id sent to both gives the event received first; a receipt names one
// event of one environment.
std::string downloadRequestAnswer(Operation download, const xmlNode* payload, StateStore& store);

// The refusal of a download asked for on the first days of the month.
std::string earlyMonthRefusal();

}  // namespace esocial_sim
