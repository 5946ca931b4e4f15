#pragma once

#include <libxml/tree.h>

#include <filesystem>
#include <string>

#include "esocial/security/schema_validator.h"
#include "esocial_sim/brasilia_time.h"
#include "esocial_sim/state_store.h"

namespace esocial_sim {

inline constexpr std::size_t maxEventsPerBatch = 50;

// Receives a batch (envioLoteEventos): checks its version, size and schema, hands out a
// protocol and keeps the batch for processing. Returns retornoEnvioLoteEventos: 201 with the
// protocol, or 401 (filled incorrectly), 402 (schema), 403 (version) or 405 (empty).
std::string receiveBatch(const xmlNode* payload, StateStore& store,
                         esocial::SchemaValidator& validator,
                         const std::filesystem::path& batchSchema, Clock::time_point now);

}  // namespace esocial_sim
