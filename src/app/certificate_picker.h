#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QTableWidget>
#include <optional>
#include <string>
#include <vector>

#include "settings/certificate_tools.h"

namespace app {

// TfrSelecionarCertificado: the certificates of the store that carry a CNPJ, one per row; OK
// gives the serial number of the chosen one.
class TfrSelecionarCertificado : public QDialog {
    Q_OBJECT

  public:
    TfrSelecionarCertificado(const std::vector<settings::CertificateChoice>& choices,
                             QWidget* parent = nullptr);

    // The serial number of the selected row, if one is selected.
    std::optional<std::string> selectedSerialNumber() const;

    QTableWidget* gridCertificados;
    QDialogButtonBox* botoes;

  private:
    std::vector<settings::CertificateChoice> choices_;
};

}  // namespace app
