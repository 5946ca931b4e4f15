#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QTableWidget>
#include <optional>
#include <string>
#include <vector>

#include "settings/certificate_tools.h"

namespace app {

// TfrSelecionarCertificado: the certificates of the store (or of the token) that carry a CNPJ,
// one per row; OK gives the chosen one.
class TfrSelecionarCertificado : public QDialog {
    Q_OBJECT

  public:
    TfrSelecionarCertificado(const std::vector<settings::CertificateChoice>& choices,
                             QWidget* parent = nullptr);

    // The certificate of the selected row, if one is selected.
    std::optional<settings::CertificateChoice> selectedChoice() const;

    QTableWidget* gridCertificados;
    QDialogButtonBox* botoes;

  private:
    std::vector<settings::CertificateChoice> choices_;
};

}  // namespace app
