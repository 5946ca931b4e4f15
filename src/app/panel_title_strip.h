#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>

namespace app {

// The title strip at the top of every working panel: the title label titulo and the "X" that
// closes the panel.
class PanelTitleStrip : public QWidget {
    Q_OBJECT

  public:
    explicit PanelTitleStrip(const QString& title = {}, QWidget* parent = nullptr);

    QLabel* titulo;
    QToolButton* fechar;

  signals:
    void closeClicked();
};

}  // namespace app
