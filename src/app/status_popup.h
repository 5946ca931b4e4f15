#pragma once

#include <QFrame>
#include <QLabel>

namespace app {

class TMenuPrinc;

// ufrmStatus: the borderless pop-up centred on the main window that says which service call
// is running. It follows the component's status as the window relays it: hidden at rest, shown
// while a batch is sent or consulted.
class TfrmStatus : public QFrame {
    Q_OBJECT

  public:
    explicit TfrmStatus(TMenuPrinc& window);

    QLabel* lblTitulo;
    QLabel* lblStatus;

    // The component's status (0 at rest), on the window's thread.
    void statusChanged(int status);

  private:
    void centreOnWindow();

    QWidget& window_;
};

}  // namespace app
