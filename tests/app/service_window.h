#pragma once

#include <vector>

#include "app/main_window.h"
#include "screens/pending_list.h"
#include "support/local_service.h"
#include "window_fixture.h"

namespace app_test {

// The main window of company "001", started on a payroll with two pending rubrics (S-1010),
// its component pointed at the local eSocial service in this process. The service's own
// component sends on the side.
class ServiceWindow : public test_support::LocalService {
  public:
    ServiceWindow();

    app::TMenuPrinc& window() { return fixture.window(); }
    // Sends the pending rubrics as the send run does, each in a batch of its own, and lets the
    // service process them; returns the run's list.
    screens::PendingList sendPendingRubrics();
    // Lets the window work until the worker's job is over; false when it took too long.
    bool waitForWorker();

    WindowFixture fixture;
};

}  // namespace app_test
