/*
 * Checks the dialogs behind the user prompt, both called directly and called from a job on another
 * thread. Each test first arms an answer for the dialog to come, because the call that opens it
 * does not return until it is closed. For a job, the worker's prompt carries the question to the
 * window's thread and the answer back, while the test waits for the finished signal. Texts must
 * appear as plain text and a PIN must be masked.
 */
#include "app/qt_user_prompt.h"

#include <gtest/gtest.h>

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>

#include "app/run_worker.h"
#include "app/token_pin_dialog.h"
#include "dialog_answers.h"
#include "window_fixture.h"

namespace {

TEST(QtUserPromptTest, AJobsQuestionsOpenAsDialogsOnTheWindowsThreadAndBringTheAnswerBack) {
    app_test::WindowFixture fixture;
    QWidget window;
    window.show();
    app::QtUserPrompt prompt(&window);
    app::RunWorker worker(fixture.application(), prompt);

    QString asked;
    QString told;
    // The answers are nested so that each one is armed only when the dialog before it has been
    // dealt with. This follows the order of the job's questions: an input, a second input, then a
    // message.
    app_test::answerNextDialog<QInputDialog>([&](QInputDialog& dialog) {
        asked = dialog.windowTitle() + " / " + dialog.labelText();
        dialog.setTextValue("1.2.202412.0000000000000000001");
        dialog.accept();
        app_test::answerNextDialog<QInputDialog>([&](QInputDialog& second) {
            second.reject();
            app_test::answerNextDialog<QMessageBox>([&](QMessageBox& box) {
                told = box.text();
                box.accept();
            });
        });
    });
    std::optional<std::string> answer;
    // Starts with a value, so that ending up empty proves that the cancelled dialog gave no
    // answer.
    std::optional<std::string> cancelled = "not asked";
    QSignalSpy finished(&worker, &app::RunWorker::finished);
    ASSERT_TRUE(worker.run([&](shell::Application&) {
        answer = worker.prompt().input("WebServices: Consulta Protocolo", "Protocolo");
        cancelled = worker.prompt().input("WebServices: Download Eventos", "Por ID");
        worker.prompt().message("Consulta concluída.");
    }));

    // Waiting runs this thread's event loop, in which the dialogs open. The job's results are read
    // only after it, when the job no longer writes to them.
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(asked, "WebServices: Consulta Protocolo / Protocolo");
    EXPECT_EQ(answer, "1.2.202412.0000000000000000001");
    EXPECT_EQ(cancelled, std::nullopt);
    EXPECT_EQ(told, "Consulta concluída.");
}

// A SOAP fault or an occurrence may carry markup; the clerk reads it as the service wrote it.
TEST(QtUserPromptTest, TextsAreShownAsPlainTextNeverAsRichText) {
    QWidget window;
    window.show();
    app::QtUserPrompt prompt(&window);

    const QString marked = "<b>x</b>";
    QString told;
    // Starts as the opposite of what is expected, so plain text can only have come from the box.
    Qt::TextFormat toldFormat = Qt::RichText;
    app_test::answerNextDialog<QMessageBox>([&](QMessageBox& box) {
        told = box.text();
        toldFormat = box.textFormat();
        box.accept();
    });
    prompt.message(marked.toStdString());
    EXPECT_EQ(told, marked);
    EXPECT_EQ(toldFormat, Qt::PlainText);

    QStringList plainLabels;
    QStringList otherLabels;
    app_test::answerNextDialog<QInputDialog>([&](QInputDialog& dialog) {
        // Sorts the dialog's labels by format, so that one label left on another format fails the
        // test and is named in its output.
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            (label->textFormat() == Qt::PlainText ? plainLabels : otherLabels)
                .append(label->text());
        }
        dialog.reject();
    });
    EXPECT_EQ(prompt.input("WebServices", marked.toStdString()), std::nullopt);
    EXPECT_EQ(plainLabels, QStringList{marked});
    EXPECT_TRUE(otherLabels.isEmpty()) << otherLabels.join(", ").toStdString();
}

TEST(QtUserPromptTest, ATokensPinIsAskedFromARunInAMaskedDialog) {
    app_test::WindowFixture fixture;
    QWidget window;
    window.show();
    app::QtUserPrompt prompt(&window);
    app::RunWorker worker(fixture.application(), prompt);
    // Built on the worker's prompt, so it can be called inside the job while its dialog opens on
    // the window's thread.
    const esocial::PinPrompt askPin = app::tokenPinDialog(worker.prompt());

    QString asked;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    app_test::answerNextDialog<QInputDialog>([&](QInputDialog& dialog) {
        asked = dialog.labelText();
        echo = dialog.textEchoMode();
        dialog.setTextValue("123456");
        dialog.accept();
        app_test::answerNextDialog<QInputDialog>([](QInputDialog& second) { second.reject(); });
    });
    std::string pin;
    bool cancelled = false;
    QSignalSpy finished(&worker, &app::RunWorker::finished);
    ASSERT_TRUE(worker.run([&](shell::Application&) {
        // The PIN is copied into a string within the same expression, because the view is valid
        // only as long as the temporary it looks into.
        pin = std::string(askPin("TOKEN EMPRESA")->view());
        cancelled = !askPin("TOKEN EMPRESA").has_value();
    }));

    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(asked, "PIN do token \"TOKEN EMPRESA\":");
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(pin, "123456");
    EXPECT_TRUE(cancelled);
}

}  // namespace
