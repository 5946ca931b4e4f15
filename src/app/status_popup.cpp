/*
 * Shows a small frameless notice while the component sends or consults a batch. The window's
 * componentStatusChanged signal drives statusChanged(), which hides the notice at rest, or sets
 * the text, recentres it and shows it; any other status leaves it as it stands.
 */
#include "app/status_popup.h"

#include <QVBoxLayout>

#include "app/main_window.h"
#include "esocial/services/web_service.h"

namespace app {

TfrmStatus::TfrmStatus(TMenuPrinc& window)
    : QFrame(&window, Qt::Tool | Qt::FramelessWindowHint),
      lblTitulo(new QLabel("Status")),
      lblStatus(new QLabel),
      window_(window) {
    setObjectName("ufrmStatus");
    lblTitulo->setObjectName("lblTitulo");
    lblStatus->setObjectName("lblStatus");
    QFont bold = lblTitulo->font();
    bold.setBold(true);
    lblTitulo->setFont(bold);
    setFrameShape(QFrame::Box);
    // The clerk keeps typing in the window while the pop-up shows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(481, 53);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(lblTitulo);
    layout->addWidget(lblStatus);
    // Connects through the parameter because window_ is a plain QWidget&, which lacks this signal.
    connect(&window, &TMenuPrinc::componentStatusChanged, this, &TfrmStatus::statusChanged);
}

void TfrmStatus::statusChanged(int status) {
    using esocial::TStatusWebService;
    switch (static_cast<TStatusWebService>(status)) {
        case TStatusWebService::stIdle:
            hide();
            return;
        case TStatusWebService::stEnvLoteEventos:
            lblStatus->setText("Enviando lote do eSocial...");
            break;
        case TStatusWebService::stConsultaLote:
            lblStatus->setText("Consultando lote do eSocial...");
            break;
        default:
            return;
    }
    // Recentred before each show, since the window may have moved meanwhile.
    centreOnWindow();
    show();
    raise();
}

void TfrmStatus::centreOnWindow() {
    const QRect area = window_.frameGeometry();
    // Qt::Tool makes this a top-level window, so move() takes screen coordinates: centre (800,
    // 450) gives corner (560, 424).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

}  // namespace app
