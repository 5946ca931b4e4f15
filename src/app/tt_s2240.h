#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <memory>

#include "app/run_worker.h"
#include "app/table_model_adapter.h"
#include "builders/user_prompt.h"
#include "screens/s2240_window.h"

namespace shell {
class Application;
}

namespace app {

// TT_con_detalhes, "Resultado": one row of the return grid, read-only.
class TT_con_detalhes : public QDialog {
    Q_OBJECT

  public:
    TT_con_detalhes(const screens::ResultDetail& detail, QWidget* parent = nullptr);
};

// TT_S2240, the S-2240 window: the pending workers in blocks, the run of the blocks on the run
// worker with its progress and "Parar", the receipts, a worker's protocol, the result detail and
// "Excluir Protocolo". Opened modally by the main window for the S-2240 choice.
class TT_S2240 : public QDialog {
    Q_OBJECT

  public:
    TT_S2240(shell::Application& application, builders::UserPrompt& prompt, const QString& caption,
             screens::RunMode mode, int sendGroup, QWidget* parent = nullptr);
    ~TT_S2240() override;

    screens::S2240Window& screen() { return screen_; }
    RunWorker& worker() { return *worker_; }

    QTabWidget* paginas;
    QLineEdit* cod1;
    QLineEdit* cod2;
    QLineEdit* fun1;
    QLineEdit* fun2;
    QComboBox* ordem;
    QTableView* consulta2;
    QTableView* consulta = nullptr;  // resized before it exists when the dialog is sized
    QTextEdit* resposta;
    QComboBox* status;
    QTableWidget* retorno;
    QPushButton* enviar_agora;
    QPushButton* buscar_recibo;
    QPushButton* importar_xml;
    QPushButton* parar;
    QProgressBar* progresso;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The screen's messages go to the window, or to the run worker while a job runs.
    class ForwardingPrompt : public builders::UserPrompt {
      public:
        explicit ForwardingPrompt(builders::UserPrompt& target) : target(&target) {}
        void message(const std::string& text) override { target->message(text); }
        builders::UserPrompt* target;
    };

    void loadLists();
    // The columns as wide as their texts; "NOME" takes the grid's width but for the others'.
    void fitColumns();
    void readFilters();
    void showScreen();
    void runJob(const std::function<void()>& job);
    void EnviarAgoraClick();
    void BuscarReciboClick();
    void ImportarXmlClick();
    void consultaDblClick(const QModelIndex& index);
    void retornoDblClick(int row);
    void consultaMenu(const QPoint& at);

    shell::Application& application_;
    builders::UserPrompt& prompt_;
    ForwardingPrompt forwarding_;
    screens::S2240Window screen_;
    std::unique_ptr<RunWorker> worker_;
    TableModelAdapter* records_;
    TableModelAdapter* blocks_;
    bool loaded_ = false;
};

}  // namespace app
