/*
 * Lists the given certificates in a table and hands back the one whose row is selected. The dialog
 * keeps its own copy of the list, and a row's number is also its index in that copy, so the rows
 * must not be sorted or moved without changing selectedChoice.
 */
#include "app/certificate_picker.h"

#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {

// One grid column; the member pointer names the field of the choice that fills it, so a single
// loop can fill the whole grid.
struct Column {
    const char* caption;
    int width;
    std::string settings::CertificateChoice::*value;
};

constexpr Column columns[] = {
    {"Num.Série", 220, &settings::CertificateChoice::serialNumber},
    {"Razão Social", 250, &settings::CertificateChoice::companyName},
    {"CNPJ", 120, &settings::CertificateChoice::cnpj},
    {"Validade", 80, &settings::CertificateChoice::validUntil},
    {"Certificadora", 150, &settings::CertificateChoice::issuer},
};

}  // namespace

// The grid takes its row count from the parameter, not from choices_, because choices_ is declared
// after the grid and is not yet initialised at that point.
TfrSelecionarCertificado::TfrSelecionarCertificado(
    const std::vector<settings::CertificateChoice>& choices, QWidget* parent)
    : QDialog(parent),
      gridCertificados(new QTableWidget(static_cast<int>(choices.size()), std::size(columns))),
      botoes(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)),
      choices_(choices) {
    setObjectName("TfrSelecionarCertificado");
    setWindowTitle("Selecionar Certificado");
    gridCertificados->setObjectName("gridCertificados");
    gridCertificados->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridCertificados->setSelectionMode(QAbstractItemView::SingleSelection);
    gridCertificados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridCertificados->verticalHeader()->hide();
    int gridWidth = 0;
    for (int column = 0; column < static_cast<int>(std::size(columns)); ++column) {
        gridCertificados->setHorizontalHeaderItem(column,
                                                  new QTableWidgetItem(columns[column].caption));
        gridCertificados->setColumnWidth(column, columns[column].width);
        gridWidth += columns[column].width;
        for (int row = 0; row < gridCertificados->rowCount(); ++row) {
            const auto& choice = choices_[static_cast<std::size_t>(row)];
            gridCertificados->setItem(
                row, column,
                new QTableWidgetItem(QString::fromStdString(choice.*columns[column].value)));
        }
    }
    // The first row is selected at once, so OK gives a certificate without a click. An empty list
    // leaves nothing selected.
    if (!choices_.empty()) gridCertificados->selectRow(0);
    botoes->setObjectName("botoes");
    botoes->button(QDialogButtonBox::Cancel)->setText("Cancelar");
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(gridCertificados, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gridCertificados);
    layout->addWidget(botoes);
    // The widths add up to 220 + 250 + 120 + 80 + 150 = 820, so the dialog opens 860 wide.
    resize(gridWidth + 40, 300);
}

// The answer depends on the selection alone, not on how the dialog was closed, so a caller must
// check for acceptance first.
std::optional<settings::CertificateChoice> TfrSelecionarCertificado::selectedChoice() const {
    const auto selected = gridCertificados->selectionModel()->selectedRows();
    if (selected.isEmpty()) return std::nullopt;
    return choices_[static_cast<std::size_t>(selected.front().row())];
}

}  // namespace app
