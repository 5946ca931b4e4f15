#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/panel_title_strip.h"
#include "app/qualification_grid_model.h"
#include "screens/qualification_report.h"

namespace app {

class TMenuPrinc;

// tela2, "ARQUIVO DE QUALIFICAÇÃO": the registration-check file of the company's workers
// ("Arquivo de Saída (Empresa)") and the file the check returns ("Arquivo de Retorno
// (Dataprev)"), with its grid, the stored results and the inconsistency report. The files and
// the database are quick and stay on the window's thread.
class TelaQualificacao : public QWidget {
    Q_OBJECT

  public:
    explicit TelaQualificacao(TMenuPrinc& window);

    // "Qualificação (txt)": the file name starts as ESOCIAL_<company>.TXT.
    void showFor(const std::string& companyCode);

    void GerarArquivoClick();
    // The open button: a file chosen in the dialog goes to chooseReturnFile.
    void AbrirArquivoClick();
    void chooseReturnFile(const QString& file);
    void ProcessarArquivoClick();
    // arq_processadoDblClick: the explanation of the cell, if it has one.
    void explainCell(const QModelIndex& index);
    void ImprimirClick();

    // Shows the report's lines; the print preview unless replaced.
    std::function<void(const std::vector<screens::QualificationReportLine>&)> showReport;

    PanelTitleStrip* titulo;
    QTabWidget* paginas;
    // "Arquivo de Saída (Empresa)"
    QLineEdit* edtLocalizacao;
    QToolButton* btnLocalizacao;
    QLineEdit* edtArquivo;
    QProgressBar* progresso;
    QPushButton* btnGerarArquivo;
    // "Arquivo de Retorno (Dataprev)"
    QLineEdit* edtNomeArquivo;
    QToolButton* btnAbrirArquivo;
    QPushButton* btnProcessar;
    QTableView* arq_processado;
    QCheckBox* chkSomenteInconsistencias;
    QPushButton* btnImprimir;

  private:
    QWidget* createOutputPage();
    QWidget* createReturnPage();

    TMenuPrinc& window_;
    QualificationGridModel* grid_;
    QString returnFile_;  // as chosen; the box shows it in capitals
};

// The report in a print preview, maximised and zoomed to the page's width, from which it may be
// printed.
void previewQualificationReport(QWidget* parent,
                                const std::vector<screens::QualificationReportLine>& lines);

}  // namespace app
