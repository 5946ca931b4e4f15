/*
 * Runs one job at a time on a std::thread and reports its end on the thread that owns the
 * RunWorker. run refuses while busy_ is set; the ending job posts a queued call that joins the
 * thread, clears busy_ and emits finished or failed. In the other direction, the job's questions
 * pass through WindowPrompt, which holds the job until the window's thread has answered.
 */
#include "app/run_worker.h"

#include <QThread>
#include <exception>
#include <optional>

namespace app {

// Forwards the job's questions to the window's prompt on the window's thread: dialogs may only
// be opened there, and the job needs the answer before it goes on.
class RunWorker::WindowPrompt : public builders::UserPrompt {
  public:
    WindowPrompt(QObject& windowSide, builders::UserPrompt& target)
        : windowSide_(windowSide), target_(target) {}

    void message(const std::string& text) override {
        onWindowThread([&] { target_.message(text); });
    }

    std::optional<std::string> input(const std::string& title, const std::string& label) override {
        std::optional<std::string> answer;
        onWindowThread([&] { answer = target_.input(title, label); });
        return answer;
    }

    std::optional<std::string> secret(const std::string& title, const std::string& label) override {
        std::optional<std::string> answer;
        onWindowThread([&] { answer = target_.secret(title, label); });
        return answer;
    }

  private:
    template <typename Call>
    void onWindowThread(Call call) {
        // A blocking queued call to the caller's own thread would deadlock, so that case calls
        // directly. Otherwise the caller sleeps until call has run, which is why the lambdas above
        // may capture their locals by reference.
        if (QThread::currentThread() == windowSide_.thread()) {
            call();
        } else {
            QMetaObject::invokeMethod(&windowSide_, call, Qt::BlockingQueuedConnection);
        }
    }

    QObject& windowSide_;
    builders::UserPrompt& target_;
};

RunWorker::RunWorker(shell::Application& application, builders::UserPrompt& windowPrompt,
                     QObject* parent)
    : QObject(parent),
      application_(application),
      prompt_(std::make_unique<WindowPrompt>(*this, windowPrompt)) {}

RunWorker::~RunWorker() { wait(); }

bool RunWorker::run(Job job) {
    if (busy_) return false;
    // Assigning to a joinable std::thread terminates the program, so an earlier thread must be
    // joined first.
    wait();
    // Set before started is emitted, so a slot that calls run again is refused.
    busy_ = true;
    stopRequested_ = false;
    emit started();
    thread_ = std::thread([this, job = std::move(job)] {
        QString error;
        bool threw = false;
        try {
            job(application_);
        } catch (const std::exception& exception) {
            threw = true;
            error = QString::fromStdString(exception.what());
        }
        // Reported on the window's thread, after the job has let go of the session.
        QMetaObject::invokeMethod(
            this,
            [this, threw, error] {
                jobEnded();
                if (threw) {
                    emit failed(error);
                } else {
                    emit finished();
                }
            },
            Qt::QueuedConnection);
    });
    return true;
}

void RunWorker::wait() {
    if (thread_.joinable()) thread_.join();
}

void RunWorker::jobEnded() {
    // Posting this call was the thread's last step, so the join is short. busy_ is cleared before
    // finished or failed goes out, so a slot on either can start the next job.
    wait();
    busy_ = false;
}

builders::UserPrompt& RunWorker::prompt() { return *prompt_; }

void RunWorker::reportProgress(std::size_t position, std::size_t count, const QString& what) {
    emit progress(position, count, what);
}

}  // namespace app
