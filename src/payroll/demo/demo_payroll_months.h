#pragma once

#include "payroll/demo/demo_random.h"
#include "payroll/demo/demo_workers.h"

namespace payroll {

class DemoTableWriters;

// The worker's payroll of the demo months: for employees FOLMOVIM with its FOLFOLHA_EVENTOS
// and FOLMOVPENSAO rows and FOLDECIM; for partners FOLPROLA; for the self-employed FOLAUTONOMO.
void writeDemoPayrollMonths(DemoTableWriters& writers, DemoRandom& random,
                            const DemoWorker& worker);

}  // namespace payroll
