#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include "app/panel_title_strip.h"
#include "app/table_model_adapter.h"
#include "screens/s1200_conference.h"

namespace app {

class TMenuPrinc;

// tela_s1200, "CONFERÊNCIA S-1200": the competence conf_comp and its kind conf_tipo, "Procurar"
// and the grid grade_s1200 of the workers' bases with their S-1200 protocols and receipts,
// which "Salvar CSV..." writes to a file. It only reads.
class S1200ConferencePanel : public QWidget {
    Q_OBJECT

  public:
    explicit S1200ConferencePanel(TMenuPrinc& window);

    // "Procurar": the conference of the competence and kind typed, of the worker in the periodic
    // tab's unico_1200 too; the wait picture shows while it is read.
    void ProcurarClick();
    const screens::TextTable& grid() const { return grid_; }

    PanelTitleStrip* titulo;
    QLineEdit* conf_comp;
    QComboBox* conf_tipo;
    QPushButton* btnProcurar;
    QTableView* grade_s1200;
    QPushButton* btnSalvarCsv;

  private:
    void leaveCompetence();
    void showGrid();

    TMenuPrinc& window_;
    screens::TextTable grid_ = screens::emptyConference();
    TableModelAdapter model_;
};

}  // namespace app
