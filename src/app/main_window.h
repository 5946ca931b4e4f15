#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <set>
#include <string>
#include <vector>

#include "app/event_tabs.h"
#include "app/events_panel.h"
#include "app/exclusion_panel.h"
#include "app/mp936_panel.h"
#include "app/pending_employees_panel.h"
#include "app/period_inputs_panel.h"
#include "app/run_worker.h"
#include "app/s1200_conference_panel.h"
#include "app/sent_batches_panel.h"
#include "app/tela_config.h"
#include "app/tela_identificadores.h"
#include "app/tela_qualificacao.h"
#include "builders/user_prompt.h"
#include "shell/application.h"

class QGridLayout;

namespace app {

class ServiceQueryActions;

// The main window: the event tabs with their counters, the message area, the company box and
// the action panel; every working panel is laid over it with openScreen. It binds the widgets
// to the application's main screen; the work itself belongs to the screens.
class TMenuPrinc : public QMainWindow {
    Q_OBJECT

  public:
    // The prompt shows the screens' messages and questions as dialogs; the start arguments are
    // the eight the payroll system passes.
    TMenuPrinc(shell::Application& application, builders::UserPrompt& prompt,
               std::vector<std::string> startArguments, QWidget* parent = nullptr);
    ~TMenuPrinc() override;

    shell::Application& application() { return application_; }
    RunWorker& runWorker() { return *runWorker_; }
    builders::UserPrompt& prompt() { return prompt_; }

    // FormActivate: the start-up on the first activation that reaches it. A port that is not a
    // whole number shows its message and leaves the start-up for the next activation; a failed
    // connection shows its message and asks the program to end (programEndRequested).
    void FormActivate();
    bool started() const { return started_; }

    // Lays a working panel over the window and disables the main controls; the panel is taken
    // into the window the first time.
    void openScreen(QWidget* panel);
    // Hides every working panel and enables the main controls again.
    void closeScreens();
    QWidget* openPanel() const;

    void RefreshCompanyAndCounters();
    // The company box and the counters as the main screen holds them; the environment in the
    // status bar, and in the title when it is not production.
    void showCompanyAndCounters();

    // Adds the text as new lines at the end of a memo of the message area.
    static void appendLines(QPlainTextEdit* memo, const QString& text);

    // pgcEventos and the inputs on its tabs
    EventTabs* pgcEventos;
    PeriodInputsPanel* periodInputs;
    Mp936Panel* mp936Inputs;
    QCheckBox* chkCadastroInicial;
    QToolButton* btnPendentes;
    // pgWebservice and its memos
    QTabWidget* pgWebservice;
    QPlainTextEdit* MemoResp;
    QPlainTextEdit* memoLog;
    QPlainTextEdit* MemoXmlEnvio;
    QPlainTextEdit* MemoXmlRetorno;
    QPlainTextEdit* MemoDados;
    // The strip with "L" and the company box
    QToolButton* btnLimpar;
    QComboBox* todas_as_empresas;
    // Panel1 and its groups
    QWidget* Panel1;
    QGroupBox* grpAcoes;
    QPushButton* btnGerar;
    QPushButton* btnGerarEnviar;
    QPushButton* btnQualificacao;
    QGroupBox* grpConsultas;
    QPushButton* btnEnvios;
    QPushButton* btnConsultar;
    QPushButton* btnIdEmpregador;
    QPushButton* btnIdTabela;
    QPushButton* btnIdTrabalhador;
    QGroupBox* grpDownload;
    QPushButton* Button1;
    QPushButton* Button3;
    QGroupBox* grpConfiguracoes;
    QPushButton* Button2;
    // The working panel of the events
    EventsPanel* tela3;
    // The sent-batch browser, the settings and the identifier queries
    SentBatchesPanel* tela3_envios;
    TelaConfig* tela_config;
    TelaIdentificadores* tela_identificadores;
    // The qualification file, its return and report ("Qualificação (txt)")
    TelaQualificacao* tela2;
    // The S-1200 conference ("Conferência S-1200") and the pending employees ("C")
    S1200ConferencePanel* tela_s1200;
    PendingEmployeesPanel* tela4;
    // The S-3000 exclusion screen
    ExclusionPanel* tela5;
    // "Consultar Protocolo" and "Download Eventos"
    ServiceQueryActions* serviceQueries;

  signals:
    // The start-up could not connect: the program is to end with this status.
    void programEndRequested(int exitCode);
    // The component's status changed (0 at rest), delivered on the window's thread.
    void componentStatusChanged(int status);

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QWidget* createEventArea();
    QWidget* createMessageArea();
    QWidget* createActionPanel();
    void connectComponent();
    void setMainControlsEnabled(bool enabled);
    void cbS1000Click();
    void syncSendGroup();
    void btnGerarClick(screens::RunMode mode);
    void listPendingRecords(const std::string& event, screens::RunMode mode,
                            const builders::PeriodInputs& period);
    void showRunMemos(const screens::MessageArea& memos);
    void todas_as_empresasClick(int item);
    void LimparClick();
    void createPanels();
    void btnEnviosClick();
    void completeReceiptInputs(screens::ReceiptInputs& inputs) const;

    shell::Application& application_;
    builders::UserPrompt& prompt_;
    std::vector<std::string> startArguments_;
    RunWorker* runWorker_;
    bool started_ = false;
    bool activating_ = false;  // while a message of the start-up is open
    bool skipNextActivation_ = false;
    bool startTried_ = false;  // the start-up ran once, at the first show or activation
    QGridLayout* workingArea_ = nullptr;
    std::set<QWidget*> panels_;
};

}  // namespace app
