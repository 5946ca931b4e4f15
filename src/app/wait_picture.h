#pragma once

#include <QLabel>
#include <QWidget>

namespace app {

// tela_aguarde: the "Aguarde..." picture laid over a panel while a list loads. Shown for as long
// as the object lives, painted at once so that the clerk sees it before the query starts.
class WaitPicture {
  public:
    explicit WaitPicture(QWidget* over);
    ~WaitPicture();
    WaitPicture(const WaitPicture&) = delete;
    WaitPicture& operator=(const WaitPicture&) = delete;

    QLabel* picture() const { return tela_aguarde_; }

  private:
    QLabel* tela_aguarde_;
};

}  // namespace app
