/*
 * Checks that a job runs on a thread of its own while its questions are answered on the window's
 * thread. The prompt below notes the thread of each call, and the tests wait on the worker's
 * signals before reading what the job left behind. They also cover that one job runs at a time and
 * that the worker can be used again after a failure.
 */
#include "app/run_worker.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThread>
#include <stdexcept>

#include "window_fixture.h"

namespace {

// Answers on the thread it is called on, and notes which one that was.
class ThreadNotingPrompt : public builders::UserPrompt {
  public:
    void message(const std::string& text) override {
        threads.push_back(QThread::currentThread());
        messages.push_back(text);
    }
    std::optional<std::string> input(const std::string&, const std::string&) override {
        threads.push_back(QThread::currentThread());
        return "resposta";
    }
    std::vector<QThread*> threads;
    std::vector<std::string> messages;
};

class RunWorkerTest : public testing::Test {
  protected:
    app_test::WindowFixture fixture;
    ThreadNotingPrompt prompt;
    // Declared last because it refers to the two members above. It is built after them and
    // destroyed before them.
    app::RunWorker worker{fixture.application(), prompt};
};

TEST_F(RunWorkerTest, RunsTheJobAwayFromTheWindowAndAsksOnTheWindowsThread) {
    QSignalSpy finished(&worker, &app::RunWorker::finished);
    QSignalSpy progress(&worker, &app::RunWorker::progress);
    QThread* jobThread = nullptr;
    std::optional<std::string> answer;
    ASSERT_TRUE(worker.run([&](shell::Application&) {
        jobThread = QThread::currentThread();
        worker.reportProgress(1, 2, "lote 1");
        answer = worker.prompt().input("Protocolo", "Informe o protocolo");
        worker.prompt().message("pronto");
    }));
    // The job cannot have ended yet: its question needs this thread's event loop, which runs only
    // in the wait below.
    EXPECT_TRUE(worker.busy());
    EXPECT_FALSE(worker.run([](shell::Application&) {})) << "one job at a time";

    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(worker.busy());
    EXPECT_NE(jobThread, QThread::currentThread());
    EXPECT_EQ(answer, "resposta");
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"pronto"});
    // Two entries, one for the input and one for the message, both on the thread of the test.
    EXPECT_EQ(prompt.threads, std::vector<QThread*>(2, QThread::currentThread()));
    ASSERT_EQ(progress.count(), 1);
    EXPECT_EQ(progress[0][0].toULongLong(), 1u);
    EXPECT_EQ(progress[0][2].toString(), "lote 1");
}

TEST_F(RunWorkerTest, AJobThatThrowsFailsWithItsMessageAndFreesTheWorker) {
    QSignalSpy failed(&worker, &app::RunWorker::failed);
    // A stop asked for before the run must not reach the new job, which checks this itself.
    worker.requestStop();
    ASSERT_TRUE(worker.run([&](shell::Application&) {
        EXPECT_FALSE(worker.stopRequested()) << "a new job starts without the last stop";
        throw std::runtime_error("Falha no envio");
    }));
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_EQ(failed[0][0].toString(), "Falha no envio");
    EXPECT_FALSE(worker.busy());
    EXPECT_TRUE(worker.run([](shell::Application&) {}));
    // Keeps the test from ending while the second job may still be running.
    worker.wait();
}

}  // namespace
