#pragma once

#include <QObject>
#include <functional>

#include "app/run_worker.h"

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

}  // namespace app
