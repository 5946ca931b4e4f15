/*
 * Drives an S-2240 import in three steps, choosing files, assembling their rows and importing
 * them, with one button for each. The import object holds the files, statuses and rows; the window
 * refills its two grids from it after choosing and after assembling. A step's button opens when
 * the import object says that step is possible, and a new choice closes both later steps, so rows
 * of an earlier choice cannot be imported by mistake.
 */
#include "app/carregar_xml.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace app {

namespace {

QString qtText(const std::string& text) { return QString::fromStdString(text); }

// The table starts with no rows and no parent; showFiles and showDetails set the row count, and
// the dialog's layout takes ownership.
QTableWidget* grid(const char* name, const QStringList& headings) {
    auto* table = new QTableWidget(0, static_cast<int>(headings.size()));
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headings);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->setVisible(false);
    return table;
}

QPushButton* button(const char* name, const char* caption) {
    auto* pushButton = new QPushButton(caption);
    pushButton->setObjectName(name);
    return pushButton;
}

}  // namespace

// The application is kept by reference and asked for its session when Importar is clicked, so it
// must outlive the dialog.
TCarregar_XML::TCarregar_XML(shell::Application& application, builders::UserPrompt& prompt,
                             QWidget* parent)
    : QDialog(parent), application_(application), import_(application.component(), prompt) {
    setObjectName("Carregar_XML");
    setWindowTitle("Importar XML - Evento: S-2240");
    setModal(true);
    resize(1000, 560);

    txts = grid("txts", {"Arquivos a serem importados", ""});
    // The file name takes the width but for the status column.
    txts->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    txts->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    txts->setColumnWidth(1, 60);
    txts->setMaximumHeight(140);
    QStringList headings;
    // showDetails puts cell n of a row under heading n, so the import's rows must keep the order
    // of its headings.
    for (const std::string& heading : screens::S2240Import::headings()) headings << qtText(heading);
    consulta = grid("consulta", headings);
    for (QTableWidget* table : {txts, consulta}) table->setVisible(false);

    carregar = button("carregar", "Carregar");
    montar = button("montar", "Montar...");
    importar = button("importar", "Importar");
    montar->setEnabled(false);
    importar->setEnabled(false);
    connect(carregar, &QPushButton::clicked, this, &TCarregar_XML::CarregarClick);
    connect(montar, &QPushButton::clicked, this, &TCarregar_XML::MontarClick);
    connect(importar, &QPushButton::clicked, this, &TCarregar_XML::ImportarClick);

    chooseFiles = [this] {
        return QFileDialog::getOpenFileNames(this, "Carregar", QString(), "Arquivo XML (*.xml)");
    };
    // The running step holds the interface thread, so pending events are processed here to let a
    // new status be painted before that step ends.
    import_.repaint = [this] {
        showFiles();
        QApplication::processEvents();
    };

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* pushButton : {carregar, montar, importar}) buttons->addWidget(pushButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txts);
    layout->addWidget(consulta, 1);
    layout->addLayout(buttons);
}

void TCarregar_XML::CarregarClick() {
    montar->setEnabled(false);
    importar->setEnabled(false);
    std::vector<std::string> paths;
    for (const QString& path : chooseFiles()) paths.push_back(path.toStdString());
    // A cancelled dialog gives an empty list, which is passed on like any other choice;
    // canAssemble then decides whether the grids are shown.
    import_.choose(std::move(paths));
    showFiles();
    showDetails();
    montar->setEnabled(import_.canAssemble());
    for (QTableWidget* table : {txts, consulta}) table->setVisible(import_.canAssemble());
}

void TCarregar_XML::MontarClick() {
    // Import stays closed while the rows are rebuilt, and also if assemble throws, because the
    // button is opened again after it returns.
    importar->setEnabled(false);
    import_.assemble();
    showFiles();
    showDetails();
    importar->setEnabled(import_.canImport());
}

void TCarregar_XML::ImportarClick() { import_.import(application_.mainScreen().session()); }

void TCarregar_XML::showFiles() {
    const auto& files = import_.files();
    txts->setRowCount(static_cast<int>(files.size()));
    for (std::size_t row = 0; row < files.size(); ++row) {
        const int at = static_cast<int>(row);
        txts->setItem(at, 0, new QTableWidgetItem(qtText(files[row].path)));
        txts->setItem(at, 1, new QTableWidgetItem(qtText(files[row].status)));
    }
    // With no files there is no row to select, so the import is not asked for one.
    if (!files.empty()) txts->selectRow(static_cast<int>(import_.selectedFile()));
}

void TCarregar_XML::showDetails() {
    const auto& rows = import_.rows();
    consulta->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            consulta->setItem(static_cast<int>(row), static_cast<int>(column),
                              new QTableWidgetItem(qtText(rows[row][column])));
        }
    }
    consulta->resizeColumnsToContents();
}

}  // namespace app
