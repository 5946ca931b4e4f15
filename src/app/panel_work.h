#pragma once

#include <QMetaObject>
#include <QObject>
#include <QWidget>
#include <exception>
#include <functional>
#include <utility>

#include "app/run_worker.h"
#include "shell/application.h"

namespace app {

// A panel whose buttons use the component is disabled while a job of the worker owns it.
void disableWhileWorking(QWidget& panel, RunWorker& worker);

// Runs a call of a panel on the worker, so the window keeps painting while a service answers:
// its result is shown by the panel on the window's thread, its failure told to the clerk.
// Nothing runs while another job does (the panel is disabled then).
template <typename Call, typename Show>
void callOnWorker(RunWorker& worker, QObject& panel, Call call, Show show) {
    worker.run([&worker, &panel, call = std::move(call),
                show = std::move(show)](shell::Application& application) {
        try {
            auto result = call(application);
            QMetaObject::invokeMethod(
                &panel, [show, result = std::move(result)] { show(result); }, Qt::QueuedConnection);
        } catch (const std::exception& error) {
            worker.prompt().message(error.what());
        }
    });
}

}  // namespace app
