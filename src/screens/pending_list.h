#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "payroll/payroll_session.h"
#include "screens/last_protocols.h"
#include "screens/record_grid.h"

namespace screens {

// A database date ("yyyy-mm-dd") as the lists show it, "dd/mm/yyyy"; other texts as they are.
std::string shownDate(std::string_view date);

// An amount as the remuneration lists show it: "#,##0.00" with "." for thousands and "," for
// decimals, padded on the left with blanks to 9 characters (a longer result is kept whole).
std::string FormatAmount9(std::string_view amount);

// What a pending list depends on besides the event: the company, its consolidation flag ("S"
// lists every company where the event allows it) and, for the period events, the competence
// as typed ("MM/YYYY"), its kind ("Mensal", "1ª Parc 13º + Mensal" or "Anual (13º)") and the
// one worker the remuneration list may be limited to.
struct PendingListInputs {
    std::string companyCode;
    std::string consolidationFlag = "N";
    std::string competence;
    std::string competenceKind = "Mensal";
    std::string workerCode;
    // The S-2206 list of an MP 936 reduction lists the workers of a filter group instead of the
    // contract changes; the row text carries the agreement date as typed (dd/mm/yyyy).
    struct Mp936 {
        std::string agreementDate;           // mp936_dat
        std::string filterGroup;             // mp936_fil
        std::string status = "0 = Incluir";  // mp936_sta: "0 = Incluir", "1 = Enviado", "3 = Todos"
    };
    std::optional<Mp936> mp936;  // set while an MP 936 item is chosen
};

// The record grid filled with an event's pending records: one row per record, with the last
// protocol logged for it.
class PendingList : public RecordGrid {
  public:
    // An empty grid under the event's title; the protocol rows are looked up under
    // protocolEvent ("S-2230-Férias" for the vacations, else the title's first 6 characters).
    PendingList(std::string title, std::string protocolEvent, std::string companyCode);

    const std::string& protocolEvent() const { return protocolEvent_; }

    // Adds the record, or merges it into the row that already holds its key (changes of one
    // worker on one date add their field labels to one row), and shows its last protocol. The
    // protocol log of the list's company and event is read once, at the first record added.
    void AddPendingRow(payroll::PayrollSession& session, const std::string& key,
                       const std::string& text);

  private:
    std::string protocolEvent_;
    std::string companyCode_;
    std::optional<LastProtocols> lastProtocols_;
};

// The pending records of an event ("S-2200", "S-2230 férias" or "S-2230-Férias", ...), each
// passed through AddPendingRow in the order read; the protocol log is read once for the whole
// list. Throws std::invalid_argument for an event
// without a pending list.
PendingList listPending(payroll::PayrollSession& session, std::string_view event,
                        const PendingListInputs& inputs);

}  // namespace screens
