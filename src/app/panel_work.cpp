/*
 * Connects a panel's enabled state to the worker's signals, with the panel as context so the
 * connections end with it.
 */
#include "app/panel_work.h"

namespace app {

void disableWhileWorking(QWidget& panel, RunWorker& worker) {
    QObject::connect(&worker, &RunWorker::started, &panel, [&panel] { panel.setEnabled(false); });
    QObject::connect(&worker, &RunWorker::finished, &panel, [&panel] { panel.setEnabled(true); });
    QObject::connect(&worker, &RunWorker::failed, &panel, [&panel] { panel.setEnabled(true); });
}

}  // namespace app
