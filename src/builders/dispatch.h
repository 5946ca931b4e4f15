#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "builders/builder.h"
#include "builders/user_prompt.h"

namespace builders {

// One option of the event chooser: its radio button, the event as the lists name it, and its
// builder; none where the event can be chosen (or is shown disabled) but nothing is built.
struct DispatchRow {
    std::string_view button;  // "cbS2230_ferias"
    std::string_view event;   // "S-2230 férias"
    Builder builder;
};

// The options in the order the chooser is tested.
std::span<const DispatchRow> dispatchTable();

// The row of an event ("S-1010", "S-2230 férias") or of its button ("cbS1010"); throws
// std::out_of_range for anything else.
const DispatchRow& dispatchRow(std::string_view eventOrButton);

// Clears the container, then runs the builder of the chosen option. A refused build is told to
// the person and leaves the container empty. So is a value the builder cannot convert
// (ConversionError), named with its record ("Registro 000123, coluna FP_NAS: ..."); in a block of
// workers (S-1200, S-1210) only the worker holding it is left out: the block is built again
// worker by worker. Any other error is passed on to the run. Returns how many records were left
// out (a refused record, or the workers a block builder left out).
std::size_t MontarEventos(const DispatchRow& chosen, BuildContext& context,
                          payroll::PayrollSession& session, esocial::TEventos& eventos,
                          UserPrompt& prompt);

}  // namespace builders
