#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/panel_title_strip.h"
#include "app/run_worker.h"
#include "app/table_model_adapter.h"
#include "builders/dispatch.h"
#include "screens/block_plan.h"
#include "screens/event_choice.h"
#include "screens/pending_list.h"
#include "screens/send_run.h"

namespace app {

// What a run of the listed event needs besides its list: the event's builder, what the window
// gives the builders and how the run goes.
struct RunRequest {
    const builders::DispatchRow* builder = nullptr;
    builders::BuildContext context;
    screens::RunSettings settings;
};

// The working panel tela3 of the events: the title strip, the place of the browse filters, the
// record grid consulta, the block grid consulta2 of the events sent in blocks, the response
// text and the send bar with the run's progress and "Parar". The run goes on the worker: the
// grids shown are copies the run hands over at each record or block and at its end.
class EventsPanel : public QWidget {
    Q_OBJECT

  public:
    EventsPanel(RunWorker& worker, QWidget* parent = nullptr);

    // Fills the panel with an event's pending list, ready for "Gerar Agora"/"Enviar Agora".
    void showPendingList(screens::PendingList records, screens::RunMode mode, RunRequest request);

    const screens::RecordGrid& records() const { return *records_; }
    const screens::BlockGrid& blocks() const { return plan_.grid; }
    bool running() const { return running_; }

    PanelTitleStrip* strip;
    QLabel* titulo;
    QSplitter* divisor;
    QTableView* consulta;
    QTableView* consulta2;
    QPlainTextEdit* resposta;
    QWidget* con_filtro2;
    QComboBox* apartir;
    QLineEdit* unico;
    QPushButton* enviar_agora;
    QLabel* progresso;
    QProgressBar* barra;
    QPushButton* parar;

  signals:
    void closeRequested();
    // The run starts: the message area is cleared.
    void runStarted();
    // The run is over, stopped or failed: what it leaves in the message area.
    void runEnded(const screens::MessageArea& memos);

  private:
    struct Run;

    QWidget* createSendBar();
    // Runs the job on the worker and then, on the window's thread, what follows it.
    void startJob(RunWorker::Job job, std::function<void()> done);
    void enviar_agoraClick();
    // Enter or a double click on a row: the result of the batch the record was last sent in.
    void consultaDblClick(int row);
    void apartirClick(int item);
    void showRunState(const Run& run);
    // The run's last state, before its closing message: every record it did, the bar full.
    void showRunEnded(const Run& run);
    void endRun(Run& run);
    void setRunning(bool running);
    void selectShownRows();

    RunWorker& worker_;
    std::optional<screens::PendingList> records_;
    screens::BlockPlan plan_;
    screens::SendBar bar_;
    RunRequest request_;
    std::function<void()> jobDone_;
    bool inBlocks_ = false;
    bool running_ = false;
    TableModelAdapter recordModel_;
    TableModelAdapter blockModel_;
};

}  // namespace app
