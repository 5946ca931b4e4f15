#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "payroll/payroll_session.h"
#include "screens/record_grid.h"

namespace screens {

// The items of the browser's event filter "Eventos:" (con_eve), in the order shown.
const std::vector<std::string_view>& sentBatchEvents();
bool isSentBatchEvent(std::string_view event);

// What the browser lists: the company's log rows of one event ("S-2200", "S-2230-Férias")
// sent on or after a day (con_dat).
struct SentBatchFilter {
    std::string companyCode;
    std::string event;
    std::tm since{};  // only the date counts
};

// The record grid as the browser of the protocol log: one row per log row, ordered by
// record, date and time — key, description, protocol, "dd/mm/yyyy hh:nn:ss", receipt and
// status. Each row also keeps, in cells the grid does not show, what tells its log row apart.
class SentBatches : public RecordGrid {
  public:
    static constexpr std::string_view browserTitle = "Consulta Envios";
    // PR_COD_I (the detail of a record, or a block's first key), PR_COD_F (a block's last key)
    // and PR_SEQ of the log row.
    enum HiddenColumn : std::size_t { FirstCode = columnCount, LastCode, Sequence };
    static constexpr std::size_t cellCount = Sequence + 1;

    explicit SentBatches(std::string event);

    const std::string& event() const { return event_; }
    // S-1200 and S-1210 log one row per block of workers.
    bool isBlockEvent() const;

    // One log row, as read: the cells are named by their columns.
    struct LoggedRow {
        std::string code, workerName, protocol, day, time, receipt, status, block, firstCode,
            lastCode, sequence;
    };
    void add(const LoggedRow& logged);

    // "Buscar Recibo de Entrega" is enabled when the first row holds a record.
    bool canFetchReceipts() const;
    // "Excluir Protocolo" is enabled for a selected row with a key and without a receipt.
    bool canDeleteSelected() const;

  private:
    std::string event_;
};

// ListSentBatches: the log rows of the filter, the first row selected. Throws
// std::invalid_argument for an event the filter does not offer.
SentBatches ListSentBatches(payroll::PayrollSession& session, const SentBatchFilter& filter);

// The company's log rows of the event with that protocol (one, or one per worker of an S-2240
// batch), found by their protocol.
SentBatches ListProtocolBatches(payroll::PayrollSession& session, const std::string& companyCode,
                                const std::string& event, const std::string& protocol);

// "Excluir Protocolo": deletes, in one transaction, every log row of the event and the
// selected row's protocol (an S-2240 batch logs one row per worker), and closes the protocol's
// batch in the outbox, so that its records may be sent again. A row logged without a
// protocol (a batch the service did not take) is deleted alone. Does nothing when the row may
// not be deleted; then lists again.
SentBatches deleteSelectedBatch(payroll::PayrollSession& session, const SentBatches& batches,
                                const SentBatchFilter& filter);

}  // namespace screens
