/*
 * Drives two file tasks on two tabs: writing the company's qualification file, and reading the
 * returned file into a grid that can be stored and printed. On the return side the steps form a
 * chain: choosing a file enables processing, processing fills grid_ and decides whether printing
 * is allowed, and printing stores the grid's rows and then builds the report from the session. The
 * work runs directly in the click handlers. Exceptions from the file and database calls end the
 * step with a message through the window's prompt.
 */
#include "app/tela_qualificacao.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVBoxLayout>
#include <exception>

#include "app/main_window.h"
#include "reports/qualification_report_pdf.h"
#include "screens/qualification_file.h"
#include "screens/qualification_table.h"

namespace app {

namespace {

// Returns the widget with its own type, so creating, naming and assigning a control fit in one
// expression.
template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// An empty list gives an empty layout, which the callers use when they need to add stretches or
// stretch factors themselves.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets) layout->addWidget(widget);
    return layout;
}

}  // namespace

// grid_ is created before the body runs because createReturnPage hands it to the table view.
TelaQualificacao::TelaQualificacao(TMenuPrinc& window)
    : titulo(new PanelTitleStrip("ARQUIVO DE QUALIFICAÇÃO")),
      window_(window),
      grid_(new QualificationGridModel(this)) {
    setObjectName("tela2");
    paginas = named(new QTabWidget, "paginas");
    paginas->addTab(createOutputPage(), "Arquivo de Saída (Empresa)");
    paginas->addTab(createReturnPage(), "Arquivo de Retorno (Dataprev)");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titulo);
    layout->addWidget(paginas, 1);

    // The default for a public hook: ImprimirClick calls showReport, so replacing it afterwards
    // sends the lines elsewhere without opening a dialog.
    showReport = [this](const auto& lines) { previewQualificationReport(this, lines); };
    connect(titulo, &PanelTitleStrip::closeClicked, &window_, &TMenuPrinc::closeScreens);
}

QWidget* TelaQualificacao::createOutputPage() {
    edtLocalizacao =
        named(new QLineEdit(QDir::toNativeSeparators(QDir::currentPath())), "edtLocalizacao");
    btnLocalizacao = named(new QToolButton, "btnLocalizacao");
    btnLocalizacao->setText("...");
    btnLocalizacao->setToolTip("Escolher a pasta");
    edtArquivo = named(new QLineEdit, "edtArquivo");
    // The limit also cuts text set by code. With a name of the form ESOCIAL_<company>.TXT, the
    // fixed parts take 12 characters and leave 28 for the company.
    edtArquivo->setMaxLength(40);
    edtArquivo->setReadOnly(true);
    progresso = named(new QProgressBar, "progresso");
    progresso->setValue(0);
    btnGerarArquivo = named(new QPushButton("&Gerar Arquivo"), "btnGerarArquivo");

    auto* page = new QWidget;
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow("Localização", row({edtLocalizacao, btnLocalizacao}));
    form->addRow("Arquivo Texto", edtArquivo);
    form->addRow(progresso);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    auto* buttons = row({});
    buttons->addStretch();
    buttons->addWidget(btnGerarArquivo);
    layout->addLayout(buttons);
    layout->addStretch();

    connect(btnLocalizacao, &QToolButton::clicked, this, [this] {
        const QString folder =
            QFileDialog::getExistingDirectory(this, "Localização", edtLocalizacao->text());
        // A cancelled dialog returns an empty string, and the folder already in the box stays.
        if (!folder.isEmpty()) edtLocalizacao->setText(QDir::toNativeSeparators(folder));
    });
    connect(btnGerarArquivo, &QPushButton::clicked, this, &TelaQualificacao::GerarArquivoClick);
    return page;
}

QWidget* TelaQualificacao::createReturnPage() {
    edtNomeArquivo = named(new QLineEdit, "edtNomeArquivo");
    edtNomeArquivo->setReadOnly(true);
    btnAbrirArquivo = named(new QToolButton, "btnAbrirArquivo");
    btnAbrirArquivo->setText("...");
    btnAbrirArquivo->setToolTip("Abrir Arquivo texto");
    btnProcessar = named(new QPushButton("&Processar Arquivo"), "btnProcessar");
    // Stays disabled until chooseReturnFile has set returnFile_, so processing never starts with
    // an empty path.
    btnProcessar->setEnabled(false);
    arq_processado = named(new QTableView, "arq_processado");
    // The view does not own its model; grid_ belongs to the panel, its parent.
    arq_processado->setModel(grid_);
    // Cells are selected singly rather than by row because a double click explains one cell, not
    // the whole line.
    arq_processado->setSelectionBehavior(QAbstractItemView::SelectItems);
    arq_processado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    arq_processado->verticalHeader()->setDefaultSectionSize(20);
    chkSomenteInconsistencias =
        named(new QCheckBox("Somente Inconsistências"), "chkSomenteInconsistencias");
    btnImprimir = named(new QPushButton("&Imprimir"), "btnImprimir");
    btnImprimir->setEnabled(false);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* file = row({});
    file->addWidget(new QLabel("Nome do Arquivo"));
    file->addWidget(edtNomeArquivo, 1);
    file->addWidget(btnAbrirArquivo);
    file->addWidget(btnProcessar);
    layout->addLayout(file);
    layout->addWidget(arq_processado, 1);
    auto* bottom = row({chkSomenteInconsistencias});
    bottom->addStretch();
    bottom->addWidget(btnImprimir);
    layout->addLayout(bottom);

    connect(btnAbrirArquivo, &QToolButton::clicked, this, &TelaQualificacao::AbrirArquivoClick);
    connect(btnProcessar, &QPushButton::clicked, this, &TelaQualificacao::ProcessarArquivoClick);
    connect(arq_processado, &QTableView::doubleClicked, this, &TelaQualificacao::explainCell);
    connect(btnImprimir, &QPushButton::clicked, this, &TelaQualificacao::ImprimirClick);
    return page;
}

// Sets the file name for the company and clears the progress left by an earlier file. The folder
// is kept as the user last set it.
void TelaQualificacao::showFor(const std::string& companyCode) {
    edtArquivo->setText(QString::fromStdString(screens::qualificationFileName(companyCode)));
    progresso->setValue(0);
}

// Joins the chosen folder and the name in capitals, then writes the file on the window's thread.
// The closing message is reached only when nothing was thrown.
void TelaQualificacao::GerarArquivoClick() {
    const QString file = QDir(edtLocalizacao->text()).filePath(edtArquivo->text().toUpper());
    screens::MainScreen& screen = window_.application().mainScreen();
    try {
        screens::writeQualificationFile(screen.session(), screen.companyCode(),
                                        screen.consolidationFlag(), file.toStdString(),
                                        [this](std::size_t done, std::size_t total) {
                                            // The maximum goes first because QProgressBar ignores
                                            // a value outside its range. With the default maximum
                                            // of 100, step 150 of 200 would be lost if the value
                                            // were set before the new maximum.
                                            progresso->setMaximum(static_cast<int>(total));
                                            progresso->setValue(static_cast<int>(done));
                                            // The writing occupies the window's thread, so pending
                                            // events are handled here to let the bar repaint
                                            // between steps.
                                            QApplication::processEvents();
                                        });
    } catch (const std::exception& error) {
        window_.prompt().message(error.what());
        return;
    }
    window_.prompt().message(std::string(screens::qualificationFileDone));
}

void TelaQualificacao::AbrirArquivoClick() {
    const QString file = QFileDialog::getOpenFileName(this, "Abrir Arquivo texto", {},
                                                      "Arquivo de Retorno (*.TXT *.txt)");
    if (!file.isEmpty()) chooseReturnFile(file);
}

// The capitals are for display alone. Reading uses returnFile_, since on a file system that tells
// case apart the path in capitals would name a different file. Rows from an earlier file stay in
// the grid until the new one is processed.
void TelaQualificacao::chooseReturnFile(const QString& file) {
    edtNomeArquivo->setText(QDir::toNativeSeparators(file).toUpper());
    returnFile_ = file;
    btnProcessar->setEnabled(true);
}

// Printing is disabled and the grid emptied before reading, so a file that fails to load leaves no
// rows of the previous one to be printed by mistake.
void TelaQualificacao::ProcessarArquivoClick() {
    btnImprimir->setEnabled(false);
    grid_->setRows({});
    screens::QualificationReturn processed;
    try {
        // The check box is read here and nowhere else: changing it later has no effect on the grid
        // until the file is processed again.
        processed = screens::readQualificationReturn(returnFile_.toStdString(),
                                                     chkSomenteInconsistencias->isChecked());
    } catch (const std::exception& error) {
        window_.prompt().message(error.what());
        return;
    }
    // The rows are shown before the messages, so the user can see the data that the warnings are
    // about.
    grid_->setRows(processed.rows);
    for (const std::string& warning : processed.warnings) window_.prompt().message(warning);
    window_.prompt().message(std::string(screens::qualificationReturnDone));
    // Printing is enabled last, after all messages, and only if the result itself says it can be
    // printed.
    btnImprimir->setEnabled(processed.canPrint());
}

// The column number and the cell's text together select the explanation. An empty one means the
// cell has nothing to explain, and no message appears.
void TelaQualificacao::explainCell(const QModelIndex& index) {
    const std::string explanation = screens::qualificationExplanation(
        static_cast<std::size_t>(index.column()), grid_->cell(index.row(), index.column()));
    if (!explanation.empty()) window_.prompt().message(explanation);
}

// The order matters: the rows are stored first, and the report lines are then read through the
// same session for the same company. Each click stores the grid again. If either step throws, no
// report is shown.
void TelaQualificacao::ImprimirClick() {
    screens::MainScreen& screen = window_.application().mainScreen();
    std::vector<screens::QualificationReportLine> lines;
    try {
        screens::storeQualification(screen.session(), screen.companyCode(), grid_->rows());
        lines = screens::qualificationReportLines(screen.session(), screen.companyCode());
    } catch (const std::exception& error) {
        window_.prompt().message(error.what());
        return;
    }
    showReport(lines);
}

// Blocks until the preview is closed, which is what lets the paint handler keep a reference to the
// caller's lines.
void previewQualificationReport(QWidget* parent,
                                const std::vector<screens::QualificationReportLine>& lines) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName("Esocial - Arquivo de Qualificação");
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle("Esocial - Arquivo de Qualificação");
    // The date is taken once: the preview can ask for painting several times, for example after a
    // change of page settings, and every pass then prints the same date.
    const QDate emission = QDate::currentDate();
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&lines, emission](QPrinter* device) {
                         reports::drawQualificationReport(*device, lines, emission);
                     });
    // The dialog offers no direct access to its inner view, so it is looked up among the children,
    // and the zoom is skipped if none is found.
    if (auto* view = preview.findChild<QPrintPreviewWidget*>()) view->fitToWidth();
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

}  // namespace app
