#pragma once

namespace bench {

// The time spent in the payroll statements (payroll::Query::records and first, fetching
// included) since the last reset. Linking query_clock into a benchmark routes every call from
// the product libraries through the clock (the linker's --wrap, see bench/CMakeLists.txt), so
// the product code carries no timing of its own.
class QueryClock {
  public:
    static void reset();
    static double seconds();
};

}  // namespace bench
