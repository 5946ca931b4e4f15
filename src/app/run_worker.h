#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "builders/user_prompt.h"

namespace shell {
class Application;
}

namespace app {

// Runs the long work of a screen (a run, the receipt recording, a web-service call) away from
// the window's thread, one job at a time, so the window keeps painting. While a job runs, the
// component and the database session belong to it: the window must not touch them until
// finished or failed arrives.
class RunWorker : public QObject {
    Q_OBJECT

  public:
    using Job = std::function<void(shell::Application&)>;

    // The prompt is the window's; the job reaches it through prompt(), on the window's thread.
    RunWorker(shell::Application& application, builders::UserPrompt& windowPrompt,
              QObject* parent = nullptr);
    ~RunWorker() override;

    // Starts the job; false, and nothing started, while another one runs.
    bool run(Job job);
    bool busy() const { return busy_; }
    // Waits for the job in flight, if any.
    void wait();

    // What a job hands its screen as the person in front of it: each call is carried to the
    // window's thread and waits there for the answer.
    builders::UserPrompt& prompt();

    // "Parar": asks the job to end at its next stopping point. Cleared when a job starts.
    void requestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }

    // Called by the job: where it stands, for the window to show.
    void reportProgress(std::size_t position, std::size_t count, const QString& what);

  signals:
    void started();
    void progress(qulonglong position, qulonglong count, const QString& what);
    // The job returned.
    void finished();
    // The job threw; the message is the exception's.
    void failed(const QString& message);

  private:
    class WindowPrompt;

    void jobEnded();

    shell::Application& application_;
    std::unique_ptr<WindowPrompt> prompt_;
    std::thread thread_;
    std::atomic<bool> busy_ = false;
    std::atomic<bool> stopRequested_ = false;
};

}  // namespace app
