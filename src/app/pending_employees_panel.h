#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <vector>

#include "app/panel_title_strip.h"
#include "screens/pending_employees.h"

namespace app {

class TMenuPrinc;

// tela4, "FUNCIONÁRIOS ATIVOS E NÃO ENVIADOS": the active workers without an admission receipt,
// one line each in func_pendentes under the captions, the progress status2 of the search,
// "Procurar" and "Salvar CSV...". It sends and writes nothing to the payroll.
class PendingEmployeesPanel : public QWidget {
    Q_OBJECT

  public:
    explicit PendingEmployeesPanel(TMenuPrinc& window);

    // As the "C" button opens the panel: the list emptied and the progress at 0; a search
    // still under way stops.
    void clear();
    // BitBtn1Click, "Procurar": the search, giving the window a turn at each worker so that the
    // progress moves and "X" stops it; "Fim da Busca." at its end.
    void BitBtn1Click();
    bool searching() const { return searching_; }
    const std::vector<screens::PendingEmployee>& pending() const { return pending_; }

    PanelTitleStrip* titulo;
    QLabel* lblCod;
    QLabel* lblNome;
    QLabel* lblFuncao;
    QLabel* lblBarra;
    QPlainTextEdit* func_pendentes;
    QProgressBar* status2;
    QPushButton* BitBtn1;
    QPushButton* btnSalvarCsv;

  private:
    QWidget* createCaptions();

    TMenuPrinc& window_;
    std::vector<screens::PendingEmployee> pending_;
    // Each search and each opening of the panel has its number: a search left behind by a new
    // one lists nothing more.
    unsigned search_ = 0;
    bool searching_ = false;
};

}  // namespace app
