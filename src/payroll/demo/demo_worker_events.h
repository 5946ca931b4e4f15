#pragma once

#include <vector>

#include "payroll/demo/demo_random.h"
#include "payroll/demo/demo_workers.h"

namespace payroll {

class DemoTableWriters;

// Decides which workers are dismissed, reinstated, take leave, have accidents, go on vacation,
// get notices, sue, take toxicological exams or have changes captured, so that every kind of
// event has rows even in a small payroll.
void planDemoWorkerEvents(DemoRandom& random, std::vector<DemoWorker>& workers);

// Writes the event rows of each worker's plan. Of the rows of one kind the first of every five
// stays pending (status flag 0) and the others count as sent (1); notices also use status 4.
class DemoEventWriter {
  public:
    DemoEventWriter(DemoTableWriters& writers, DemoRandom& random)
        : writers_(writers), random_(random) {}

    void write(const DemoWorker& worker);

  private:
    class StatusCycle {
      public:
        int next() { return position_++ % 5 == 0 ? 0 : 1; }

      private:
        int position_ = 0;
    };

    void writeMovements(const DemoWorker& worker);
    void writeVacation(const DemoWorker& worker);
    void writeNotice(const DemoWorker& worker);
    void writeTermination(const DemoWorker& worker);
    void writeReinstatement(const DemoWorker& worker);
    void writeAccident(const DemoWorker& worker);
    void writeToxicologicalExam(const DemoWorker& worker);
    void writeLawsuit(const DemoWorker& worker);
    void writeRegistrationChanges(const DemoWorker& worker);
    void writeContractChanges(const DemoWorker& worker);

    DemoTableWriters& writers_;
    DemoRandom& random_;
    StatusCycle leaves_;
    StatusCycle otherMovements_;
    StatusCycle vacations_;
    int notices_ = 0;
    StatusCycle terminations_;
    StatusCycle reinstatements_;
    StatusCycle accidents_;
    StatusCycle exams_;
    StatusCycle lawsuits_;
    StatusCycle registrationChanges_;
    StatusCycle contractChanges_;
};

}  // namespace payroll
