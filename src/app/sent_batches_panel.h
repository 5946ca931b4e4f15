#pragma once

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <functional>

#include "app/panel_job.h"
#include "app/panel_title_strip.h"
#include "app/run_worker.h"
#include "app/table_model_adapter.h"
#include "screens/receipts.h"
#include "screens/sent_batches.h"

namespace shell {
class Application;
}

namespace app {

// The working panel tela3 as the browser of the sent batches ("Consultar Envios"): the browse
// filters con_filtro, the logged sends of the chosen event in consulta and the answer of a
// batch in resposta. Listing, sorting and deleting are quick and stay on the window's thread;
// the consultation of a batch and the receipt search call the service and go on the worker,
// over a copy of the grid that comes back to the panel as they go.
class SentBatchesPanel : public QWidget {
    Q_OBJECT

  public:
    SentBatchesPanel(shell::Application& application, RunWorker& worker, QWidget* parent = nullptr);

    // ListSentBatches (btnEnviosClick, and each change of a filter): the company's sends of the
    // event in con_eve from the day in con_dat on.
    void ListSentBatches();
    // ShowBatchResult (consultaDblClick, Enter on a row): the answer of the selected row's batch.
    void ShowBatchResult();
    // buscar_reciboClick: RecordReceipts over the listed batches.
    void buscar_reciboClick();
    // PopupMenu1Popup: "Excluir Protocolo" is offered for a selected send without a receipt.
    void PopupMenu1Popup();
    // exc_protocoloClick: deletes the selected batch's sends and lists again.
    void exc_protocoloClick();

    const screens::SentBatches& batches() const { return batches_; }
    // A consultation or the receipt search is under way.
    bool working() const { return job_.running(); }

    // What the receipts take from the other panels: the worker of unico_1200 and whether the
    // send bar's start box shows "SOMENTE o Funcionário...". Unset: neither.
    std::function<void(screens::ReceiptInputs&)> completeReceiptInputs;

    PanelTitleStrip* strip;
    QLabel* titulo;
    QWidget* con_filtro;
    QComboBox* con_eve;
    QDateEdit* con_dat;
    QComboBox* rejeitados;
    QPushButton* buscar_recibo;
    QLabel* progresso;
    QTableView* consulta;
    QPlainTextEdit* resposta;
    QMenu* PopupMenu1;
    QAction* exc_protocolo;

  signals:
    void closeRequested();
    // The receipt search is over: the rows it marked as sent leave the pending counters.
    void receiptsRecorded();

  private:
    QWidget* createFilters();
    void createGrid();
    screens::SentBatchFilter filter() const;
    screens::ReceiptInputs receiptInputs() const;
    // Shows the batches as they are now, the selected row included.
    void showBatches();
    void showSearch(const screens::SentBatches& consulting, std::size_t count);
    void setWorking(bool working);

    shell::Application& application_;
    RunWorker& worker_;
    PanelJob job_;
    screens::SentBatches batches_;
    TableModelAdapter model_;
};

}  // namespace app
