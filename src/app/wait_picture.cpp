/*
 * Lays a bold framed label over the centre of a widget and forces it onto the screen before the
 * constructor returns, since the work that follows may block the event loop.
 */
#include "app/wait_picture.h"

#include <QApplication>

namespace app {

WaitPicture::WaitPicture(QWidget* over)
    : tela_aguarde_(new QLabel(QStringLiteral("Aguarde..."), over)) {
    tela_aguarde_->setObjectName(QStringLiteral("tela_aguarde"));
    tela_aguarde_->setAlignment(Qt::AlignCenter);
    tela_aguarde_->setFrameShape(QFrame::Box);
    tela_aguarde_->setAutoFillBackground(true);
    QFont font = tela_aguarde_->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    tela_aguarde_->setFont(font);
    const QSize size(240, 80);
    tela_aguarde_->resize(size);
    tela_aguarde_->move((over->width() - size.width()) / 2, (over->height() - size.height()) / 2);
    tela_aguarde_->show();
    tela_aguarde_->raise();
    tela_aguarde_->repaint();
    // Handles pending events once, but leaves clicks and keys queued so that none is acted on
    // here.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

WaitPicture::~WaitPicture() { delete tela_aguarde_; }

}  // namespace app
