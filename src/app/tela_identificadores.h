#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include "app/panel_title_strip.h"
#include "screens/identifier_queries.h"

namespace app {

class TMenuPrinc;

// tela_identificadores, "IDENTIFICADORES DE EVENTOS": the inputs of the three identifier
// queries, one tab each, asked on the worker; the answer goes to MemoResp and its summary to
// MemoDados and to the panel's own memo, which stays in sight while the panel is open.
class TelaIdentificadores : public QWidget {
    Q_OBJECT

  public:
    explicit TelaIdentificadores(TMenuPrinc& window);

    // Brings the query of the button that opened the panel to the front; the employer's
    // inscription starts as the configured one.
    void showQuery(screens::IdentifierQueryKind kind);
    // The query the inputs describe.
    screens::IdentifierQuery query() const;

    PanelTitleStrip* titulo;
    QLineEdit* edtInscricao;
    QTabWidget* pgConsultas;
    QComboBox* cbEventoEmpregador;
    QDateEdit* edtPeriodo;
    QComboBox* cbEventoTabela;
    QLineEdit* edtChave;
    QLineEdit* edtCpf;
    QDateTimeEdit* edtInicio;
    QDateTimeEdit* edtFim;
    QPushButton* btnConsultar;
    QPlainTextEdit* memoIdentificadores;

  private:
    QWidget* createEmployerTab();
    QWidget* createTableTab();
    QWidget* createWorkerTab();
    void showIntervalFor(int tab);
    void ConsultarClick();
    void showAnswer(const std::optional<screens::ServiceQueryResult>& answer);

    TMenuPrinc& window_;
};

}  // namespace app
