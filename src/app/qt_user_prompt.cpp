#include "app/qt_user_prompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

namespace app {

QWidget* QtUserPrompt::dialogParent() const {
    return window_ ? window_.data() : QApplication::activeWindow();
}

// The texts come from the screens and, through them, from the service (SOAP faults, occurrence
// descriptions) and the payroll: they are shown as they are, never read as rich text.
void QtUserPrompt::message(const std::string& text) {
    QMessageBox box(QMessageBox::Information, "eSocial", QString::fromStdString(text),
                    QMessageBox::Ok, dialogParent());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<std::string> QtUserPrompt::input(const std::string& title, const std::string& label) {
    return askText(title, label, QLineEdit::Normal);
}

std::optional<std::string> QtUserPrompt::secret(const std::string& title,
                                                const std::string& label) {
    return askText(title, label, QLineEdit::Password);
}

std::optional<std::string> QtUserPrompt::askText(const std::string& title, const std::string& label,
                                                 QLineEdit::EchoMode echoMode) {
    // Made as QInputDialog::getText makes it: the window may close while the dialog is open.
    QPointer<QInputDialog> dialog(new QInputDialog(dialogParent()));
    dialog->setWindowTitle(QString::fromStdString(title));
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextEchoMode(echoMode);
    dialog->setLabelText(QString::fromStdString(label));
    for (QLabel* shown : dialog->findChildren<QLabel*>()) shown->setTextFormat(Qt::PlainText);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    std::optional<std::string> answer;
    if (dialog && accepted) answer = dialog->textValue().toStdString();
    delete dialog;
    return answer;
}

}  // namespace app
