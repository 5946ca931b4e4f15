/*
 * Turns the chosen option into a filled event container, or into messages about the records left
 * out. MontarEventos empties the container and runs the row's builder, which reports trouble by
 * throwing: an incomplete build keeps its events, a refused one loses them all, and a value that
 * cannot be converted in a block of several workers leads to a second build, one worker at a time.
 * That second build borrows the caller's context, narrowing its block to one row for each run and
 * putting the full block back before it ends.
 */
#include "builders/dispatch.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "builders/conversions.h"
#include "builders/employer_tables/employer_tables.h"
#include "builders/exclusion/exclusion.h"
#include "builders/health/health.h"
#include "builders/lawsuits/lawsuits.h"
#include "builders/periodic/periodic.h"
#include "builders/periodic/s1200.h"
#include "builders/periodic/s1210.h"
#include "builders/workers/workers.h"

namespace builders {

namespace {

// A null builder marks an option that can be looked up but builds nothing. The array has static
// storage, so the span and the row references handed out below stay valid for the whole run.
constexpr std::array dispatchRows{
    DispatchRow{"cbS1000", "S-1000", MontarS1000},
    DispatchRow{"cbS1005", "S-1005", MontarS1005},
    DispatchRow{"cbS1010", "S-1010", MontarS1010},
    DispatchRow{"cbS1020", "S-1020", MontarS1020},
    DispatchRow{"cbS1030", "S-1030", MontarS1030},
    DispatchRow{"cbS1035", "S-1035", nullptr},
    DispatchRow{"cbS1040", "S-1040", nullptr},
    DispatchRow{"cbS1050", "S-1050", nullptr},
    DispatchRow{"cbS1060", "S-1060", nullptr},
    DispatchRow{"cbS1070", "S-1070", MontarS1070},
    DispatchRow{"cbS1080", "S-1080", nullptr},
    DispatchRow{"cbS1200", "S-1200", MontarS1200},
    DispatchRow{"cbS1202", "S-1202", nullptr},
    DispatchRow{"cbS1207", "S-1207", nullptr},
    DispatchRow{"cbS1210", "S-1210", MontarS1210},
    DispatchRow{"cbS1250", "S-1250", nullptr},
    DispatchRow{"cbS1260", "S-1260", nullptr},
    DispatchRow{"cbS1270", "S-1270", nullptr},
    DispatchRow{"cbS1280", "S-1280", MontarS1280},
    DispatchRow{"cbS1295", "S-1295", MontarS1295},
    DispatchRow{"cbS1298", "S-1298", MontarS1298},
    DispatchRow{"cbS1299", "S-1299", MontarS1299},
    DispatchRow{"cbS1300", "S-1300", nullptr},
    DispatchRow{"cbS2190", "S-2190", nullptr},
    DispatchRow{"cbS2200", "S-2200", MontarS2200},
    DispatchRow{"cbS2205", "S-2205", MontarS2205},
    DispatchRow{"cbS2206", "S-2206", MontarS2206},
    DispatchRow{"cbS2210", "S-2210", MontarS2210},
    DispatchRow{"cbS2220", "S-2220", nullptr},
    DispatchRow{"cbS2221", "S-2221", MontarS2221},
    DispatchRow{"cbS2230", "S-2230", MontarS2230},
    DispatchRow{"cbS2230_ferias", "S-2230 férias", MontarS2230Ferias},
    DispatchRow{"cbS2240", "S-2240", MontarS2240},
    DispatchRow{"cbS2245", "S-2245", nullptr},
    DispatchRow{"cbS2250", "S-2250", nullptr},
    DispatchRow{"cbs2260", "S-2260", nullptr},
    DispatchRow{"cbS2298", "S-2298", MontarS2298},
    DispatchRow{"cbS2299", "S-2299", MontarS2299},
    DispatchRow{"cbS2300", "S-2300", nullptr},
    DispatchRow{"cbS2306", "S-2306", nullptr},
    DispatchRow{"cbS2399", "S-2399", nullptr},
    DispatchRow{"cbS2400", "S-2400", nullptr},
    DispatchRow{"cbS2500", "S-2500", MontarS2500},
    DispatchRow{"cbS2501", "S-2501", MontarS2501},
    DispatchRow{"cbS3000", "S-3000", MontarS3000},
};

// How the clerk's messages name a record of the grid, or a worker of a block.
std::string recordName(const BuildContext& context) {
    if (!trimmed(context.recordKey).empty()) return "Registro " + trimmed(context.recordKey);
    return "Empresa " + context.companyCode;
}

std::string workerName(const std::pair<std::string, std::string>& row) {
    return "Registro " + trimmed(row.first);
}

// How many events each collection of the container holds, to undo what one worker added.
std::vector<std::size_t> containerMark(esocial::TEventos& eventos) {
    // One count per collection, in the order the nested loops visit them; backToMark relies on
    // that same order to match counts with collections.
    std::vector<std::size_t> counts;
    for (esocial::TEventGroup* group : eventos.groups()) {
        for (esocial::TeSocialCollectionBase* collection : group->collections()) {
            counts.push_back(collection->Count());
        }
    }
    return counts;
}

// Trims each collection from its end down to its marked count: one marked at 2 that now holds 5
// loses its last 3. The mark must come from the same container, as a walk longer than the mark
// makes at() throw.
void backToMark(esocial::TEventos& eventos, const std::vector<std::size_t>& mark) {
    std::size_t at = 0;
    for (esocial::TEventGroup* group : eventos.groups()) {
        for (esocial::TeSocialCollectionBase* collection : group->collections()) {
            while (collection->Count() > mark.at(at)) collection->removeLast();
            ++at;
        }
    }
}

// A block whose build met a value it could not convert is built again worker by worker, so that
// only the worker whose row holds the value is left out, named, and the others go. When every
// worker fails as the block did, the fault is not one worker's (a period input, say): the block
// is refused once.
std::size_t buildWorkerByWorker(Builder builder, BuildContext& context,
                                payroll::PayrollSession& session, esocial::TEventos& eventos,
                                UserPrompt& prompt, const ConversionError& blockError) {
    // Drops what the failed block build had already added, or those workers' events would appear
    // twice.
    eventos.Clear();
    // The copy is needed because the block in the context is overwritten with one row at a time
    // below.
    const auto rows = context.block.rows;
    // Messages are held back until the end, since they are dropped when the block turns out to be
    // refused as a whole.
    std::vector<std::string> messages;
    std::size_t failedAsTheBlock = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        context.block.rows = {rows[i]};
        // Taken anew for each worker, so undoing this one keeps the events of those before it.
        const auto mark = containerMark(eventos);
        try {
            builder(context, session, eventos);
        } catch (const BuildIncomplete& incomplete) {
            // No rollback here: the events of an incomplete build stay, and its messages are added
            // to the count of records left out.
            messages.insert(messages.end(), incomplete.messages().begin(),
                            incomplete.messages().end());
        } catch (const BuildRefused& refusal) {
            backToMark(eventos, mark);
            messages.push_back(refusal.what());
        } catch (const ConversionError& error) {
            backToMark(eventos, mark);
            messages.push_back(error.forRecord(workerName(rows[i])));
            // The same error text as the whole block gave points to a shared cause. With 3
            // workers, 3 matches refuse the block once; 2 matches leave the individual messages
            // standing.
            if (std::string_view(error.what()) == blockError.what()) ++failedAsTheBlock;
        } catch (...) {
            // An error of another kind goes on to the caller, whose context must get its full
            // block back first.
            context.block.rows = rows;
            throw;
        }
    }
    context.block.rows = rows;
    if (failedAsTheBlock == rows.size()) {
        eventos.Clear();
        prompt.message(blockError.forRecord("Bloco " + std::to_string(context.block.number)));
        return rows.size();
    }
    for (const std::string& message : messages) prompt.message(message);
    return messages.size();
}

}  // namespace

std::span<const DispatchRow> dispatchTable() { return dispatchRows; }

const DispatchRow& dispatchRow(std::string_view eventOrButton) {
    const auto found = std::find_if(dispatchRows.begin(), dispatchRows.end(), [&](const auto& row) {
        return row.event == eventOrButton || row.button == eventOrButton;
    });
    if (found == dispatchRows.end()) {
        throw std::out_of_range("evento desconhecido: " + std::string(eventOrButton));
    }
    return *found;
}

std::size_t MontarEventos(const DispatchRow& chosen, BuildContext& context,
                          payroll::PayrollSession& session, esocial::TEventos& eventos,
                          UserPrompt& prompt) {
    eventos.Clear();
    // The container is already empty here, so an option without a builder cannot leave events of
    // the previous choice behind.
    if (chosen.builder == nullptr) return 0;
    try {
        chosen.builder(context, session, eventos);
    } catch (const BuildIncomplete& incomplete) {
        for (const std::string& message : incomplete.messages()) prompt.message(message);
        return incomplete.messages().size();
    } catch (const BuildRefused& refusal) {
        // Events of earlier rows of the same record go too: a record is built whole or not at all.
        eventos.Clear();
        prompt.message(refusal.what());
        return 1;
    } catch (const ConversionError& error) {
        // Splitting helps only when there is more than one worker; a block of one, or a record
        // outside a block, is refused at once.
        if (context.block.rows.size() > 1) {
            return buildWorkerByWorker(chosen.builder, context, session, eventos, prompt, error);
        }
        eventos.Clear();
        prompt.message(error.forRecord(context.block.rows.empty()
                                           ? recordName(context)
                                           : workerName(context.block.rows.front())));
        return 1;
    }
    return 0;
}

}  // namespace builders
