#pragma once

#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <functional>

#include "builders/user_prompt.h"
#include "screens/s2240_import.h"
#include "shell/application.h"

namespace app {

// TCarregar_XML, "Importar XML - Evento: S-2240": S-2240 documents written elsewhere read into
// the details grid (consulta) per worker, agent and equipment, and imported into the role
// tables; the S-2240 window opens it modally.
class TCarregar_XML : public QDialog {
    Q_OBJECT

  public:
    TCarregar_XML(shell::Application& application, builders::UserPrompt& prompt,
                  QWidget* parent = nullptr);

    // The files "Carregar" offers; the file dialog unless replaced.
    std::function<QStringList()> chooseFiles;

    QTableWidget* txts;
    QTableWidget* consulta;
    QPushButton* carregar;
    QPushButton* montar;
    QPushButton* importar;

  private:
    void CarregarClick();
    void MontarClick();
    void ImportarClick();
    void showFiles();
    void showDetails();

    shell::Application& application_;
    screens::S2240Import import_;
};

}  // namespace app
