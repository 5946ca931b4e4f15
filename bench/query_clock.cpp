#include "query_clock.h"

#include <chrono>
#include <optional>
#include <vector>

#include "payroll/records.h"

namespace {

std::chrono::steady_clock::duration spent{};

// Adds the time of one statement, however it ends.
class Timing {
  public:
    Timing() : start_(std::chrono::steady_clock::now()) {}
    ~Timing() { spent += std::chrono::steady_clock::now() - start_; }
    Timing(const Timing&) = delete;
    Timing& operator=(const Timing&) = delete;

  private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

// The linker's names for Query::records() and Query::first(): a member function takes its object
// as the first argument after the result, as these free functions do.
extern "C" {
std::vector<payroll::Record> __real__ZN7payroll5Query7recordsEv(payroll::Query* query);
std::optional<payroll::Record> __real__ZN7payroll5Query5firstEv(payroll::Query* query);

std::vector<payroll::Record> __wrap__ZN7payroll5Query7recordsEv(payroll::Query* query) {
    Timing timing;
    return __real__ZN7payroll5Query7recordsEv(query);
}

std::optional<payroll::Record> __wrap__ZN7payroll5Query5firstEv(payroll::Query* query) {
    Timing timing;
    return __real__ZN7payroll5Query5firstEv(query);
}
}

namespace bench {

void QueryClock::reset() { spent = {}; }

double QueryClock::seconds() { return std::chrono::duration<double>(spent).count(); }

}  // namespace bench
