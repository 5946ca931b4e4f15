#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "builders/user_prompt.h"

namespace app {

// The screens' messages and questions as dialogs over the window. Dialogs open on the window's
// thread only: a job on the run's thread reaches this prompt through RunWorker::prompt().
class QtUserPrompt : public builders::UserPrompt {
  public:
    // Without a window the dialogs open over whichever window is active.
    explicit QtUserPrompt(QWidget* window = nullptr) : window_(window) {}
    void setWindow(QWidget* window) { window_ = window; }

    void message(const std::string& text) override;
    std::optional<std::string> input(const std::string& title, const std::string& label) override;
    std::optional<std::string> secret(const std::string& title, const std::string& label) override;

  private:
    QWidget* dialogParent() const;
    std::optional<std::string> askText(const std::string& title, const std::string& label,
                                       QLineEdit::EchoMode echoMode);

    QPointer<QWidget> window_;
};

}  // namespace app
