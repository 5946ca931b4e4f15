#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

namespace app_test {

// Answers the next modal dialog of the given class as soon as it is open, from the window's
// event loop, as a person would.
template <typename Dialog>
void answerNextDialog(std::function<void(Dialog&)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        answer(*dialog);
    });
    timer->start();
}

}  // namespace app_test
