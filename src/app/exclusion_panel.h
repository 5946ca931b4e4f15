#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/panel_job.h"
#include "app/panel_title_strip.h"
#include "app/table_model_adapter.h"
#include "app/wait_picture.h"
#include "screens/exclusion_screen.h"

namespace app {

class TMenuPrinc;

// The working panel tela5, "S-3000 - EXCLUSÃO DE EVENTO": the event to exclude (exc_evento,
// exc_desc) and the day (exc_data) list its sends with a receipt in consulta3; a click on a row
// fills the selection line (exc_item1, exc_cod, exc_status, the worker box exc_func and its
// receipt exc_item2); exc_enviar_agora builds and writes or sends one S-3000 per worker chosen,
// on the worker, like the main run. The group "Exclusão Interativa" excludes by a CPF (avu_cod)
// and a receipt typed (avu_rec) with bt_excluir.
class ExclusionPanel : public QWidget {
    Q_OBJECT

  public:
    explicit ExclusionPanel(TMenuPrinc& window);

    // Opening for the run mode: "Desde:" today, no event chosen, everything else empty.
    void open(screens::RunMode mode);

    const screens::ExclusionScreen& screen() const { return *screen_; }
    bool working() const { return job_.running(); }

    PanelTitleStrip* strip;
    QComboBox* exc_evento;
    QLabel* exc_desc;
    QDateEdit* exc_data;
    QTableView* consulta3;
    QLineEdit* exc_item1;
    QLineEdit* exc_cod;
    QLineEdit* exc_status;
    QComboBox* exc_func;
    QLineEdit* exc_item2;
    QPushButton* exc_enviar_agora;
    QGroupBox* exclusaoInterativa;
    QLineEdit* avu_cod;
    QLineEdit* avu_rec;
    QPushButton* bt_excluir;

  signals:
    void closeRequested();
    // A run begins (the message area is cleared) and ends (its memos are shown).
    void runStarted();
    void runEnded(const screens::MessageArea& memos);

  private:
    // The screen of the run mode, its grid shown by consulta3.
    void createScreen(screens::RunMode mode);
    QWidget* createChoice();
    QWidget* createSelectionLine();
    QGroupBox* createInteractiveGroup();
    void createGrid();
    void loadList(const std::function<void()>& load);
    void showList();
    void showSelection();
    void avu_codExit();
    // Runs the exclusions of the selection line, or the interactive one, on the worker.
    void startExclusion(bool interactive);
    void setWorking(bool working);

    TMenuPrinc& window_;
    PanelJob job_;
    std::unique_ptr<screens::ExclusionScreen> screen_;
    screens::RunMode mode_ = screens::RunMode::Generate;
    TableModelAdapter model_;
    std::optional<WaitPicture> tela_aguarde_;
};

}  // namespace app
