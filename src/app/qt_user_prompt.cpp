#include "app/qt_user_prompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace app {

QWidget* QtUserPrompt::dialogParent() const {
    return window_ ? window_.data() : QApplication::activeWindow();
}

void QtUserPrompt::message(const std::string& text) {
    QMessageBox::information(dialogParent(), "eSocial", QString::fromStdString(text));
}

std::optional<std::string> QtUserPrompt::input(const std::string& title, const std::string& label) {
    bool accepted = false;
    const QString text =
        QInputDialog::getText(dialogParent(), QString::fromStdString(title),
                              QString::fromStdString(label), QLineEdit::Normal, {}, &accepted);
    if (!accepted) return std::nullopt;
    return text.toStdString();
}

}  // namespace app
