/*
 * Ties work on the shared worker to the panel that asked for it. start() records the callback and
 * sets running_, and the worker's finished or failed signal leads to end(), which clears both.
 * Each PanelJob hears the signals of every job, so running_ is what tells its own from the
 * others'.
 */
#include "app/panel_job.h"

#include <utility>

namespace app {

PanelJob::PanelJob(RunWorker& worker, QObject* parent) : QObject(parent), worker_(worker) {
    connect(&worker_, &RunWorker::finished, this, [this] {
        if (running_) end();
    });
    connect(&worker_, &RunWorker::failed, this, [this](const QString& message) {
        if (!running_) return;
        worker_.prompt().message(message.toStdString());
        end();
    });
}

// A refused start changes no state, emits nothing and never calls then.
bool PanelJob::start(RunWorker::Job job, std::function<void()> then) {
    // The worker reports the end on this thread, so it cannot arrive before running_ is set.
    if (running_ || !worker_.run(std::move(job))) return false;
    then_ = std::move(then);
    running_ = true;
    emit runningChanged(true);
    return true;
}

void PanelJob::end() {
    running_ = false;
    // The callback is taken out of then_ before it runs, and it already sees running() as false;
    // runningChanged(false) follows once it returns.
    const std::function<void()> then = std::exchange(then_, nullptr);
    if (then) then();
    emit runningChanged(false);
}

void disableWhileWorking(QWidget& panel, RunWorker& worker) {
    QObject::connect(&worker, &RunWorker::started, &panel, [&panel] { panel.setEnabled(false); });
    QObject::connect(&worker, &RunWorker::finished, &panel, [&panel] { panel.setEnabled(true); });
    QObject::connect(&worker, &RunWorker::failed, &panel, [&panel] { panel.setEnabled(true); });
}

}  // namespace app
