#pragma once

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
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
    // The caption of the checked radio button ("" when none is checked).
    QString checkedCaption() const;
    void check(const std::string& event);

    void showCounters(const std::vector<screens::CounterLabel>& counters);
    QLabel* counterLabel(const std::string& name) const;

    // The tab's page, for the inputs it carries below its buttons.
    QWidget* page(Tab tab) const { return widget(tab); }

  signals:
    // cbS1000Click: any event radio button was checked.
    void eventChosen();

  private:
    QButtonGroup* group_;
    std::map<int, std::string> events_;  // by button id
    std::map<std::string, QLabel*> counters_;
};

}  // namespace app
