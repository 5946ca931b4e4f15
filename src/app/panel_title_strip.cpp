/*
 * Builds a highlighted strip with a bold title and a close button, whose click is only passed on
 * as closeClicked, so the owner decides what closing means.
 */
#include "app/panel_title_strip.h"

#include <QHBoxLayout>

namespace app {

PanelTitleStrip::PanelTitleStrip(const QString& title, QWidget* parent)
    : QWidget(parent), titulo(new QLabel(title)), fechar(new QToolButton) {
    titulo->setObjectName("titulo");
    // The screens' titles are shown as they are, never as rich text.
    titulo->setTextFormat(Qt::PlainText);
    QFont bold = titulo->font();
    bold.setBold(true);
    titulo->setFont(bold);
    fechar->setObjectName("fechar");
    fechar->setText("X");
    fechar->setToolTip("Fechar (Esc)");
    fechar->setAutoRaise(true);
    // The Highlight background role is painted only because auto-fill is on.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Highlight);
    titulo->setForegroundRole(QPalette::HighlightedText);
    fechar->setForegroundRole(QPalette::HighlightedText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 2, 2);
    // The stretch gives the title all spare width, which keeps the button at the right edge.
    layout->addWidget(titulo, 1);
    layout->addWidget(fechar);
    connect(fechar, &QToolButton::clicked, this, &PanelTitleStrip::closeClicked);
}

}  // namespace app
