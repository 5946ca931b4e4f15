#pragma once

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "screens/pending_counter_labels.h"

namespace app {

// The event area pgcEventos: the three tabs with one radio button per event (one checked at a
// time over all tabs) and the pending counters beside them.
class EventTabs : public QTabWidget {
    Q_OBJECT

  public:
    enum Tab { Tables, Periodic, NonPeriodic };

    explicit EventTabs(QWidget* parent = nullptr);

    // The checked event as the screens name it ("S-2200", "S-2230-Férias"), if any.
    std::optional<std::string> checkedEvent() const;
    // The objectName of the checked radio button ("cbS2200"; "" when none is checked).
    QString checkedButtonName() const;
    void check(const std::string& event);

    void showCounters(const std::vector<screens::CounterLabel>& counters);
    QLabel* counterLabel(const std::string& name) const;

    // Places inputs of a tab below its buttons.
    void addBelowButtons(Tab tab, QWidget* inputs);

  signals:
    // cbS1000Click: any event radio button was checked.
    void eventChosen();

  private:
    QButtonGroup* group_;
    std::map<int, std::string> events_;  // by button id
    std::map<std::string, QLabel*> counters_;
    std::vector<QVBoxLayout*> pageLayouts_;
};

}  // namespace app
