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

// A panel's own work on the worker. The worker's signals reach every panel; this one hands the
// end of the work to the panel that started it, on the window's thread.
class PanelJob : public QObject {
    Q_OBJECT

  public:
    explicit PanelJob(RunWorker& worker, QObject* parent = nullptr);

    // Starts the job unless the worker is busy. Once the job is over, then runs on the window's
    // thread; a job that threw has its message shown first.
    bool start(RunWorker::Job job, std::function<void()> then = {});
    bool running() const { return running_; }

  signals:
    void runningChanged(bool running);

  private:
    void end();

    RunWorker& worker_;
    std::function<void()> then_;
    bool running_ = false;
};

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
