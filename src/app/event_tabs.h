#pragma once

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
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
    // Disables, with the hint, the choices of events the configured layout lacks, and hides
    // their counters; the others are enabled as the window delivers them.
    void limitToLayout(const std::function<bool(std::string_view event)>& layoutHas,
                       const QString& hint);
    QLabel* counterLabel(const std::string& name) const;

    // Places inputs of a tab below its buttons.
    void addBelowButtons(Tab tab, QWidget* inputs);

  signals:
    // cbS1000Click: any event radio button was checked.
    void eventChosen();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // A tab's page: its buttons (with their counters) in columns of at least rowsPerColumn, as
    // many columns side by side as the tab's width holds, up to maximumColumns.
    struct Page {
        QScrollArea* scroll;
        QGridLayout* grid;
        std::vector<QWidget*> cells;
        int columns;  // as placed now; 0 before the first placing
    };
    static constexpr int rowsPerColumn = 12;
    static constexpr int maximumColumns = 2;

    static int columnsThatFit(const Page& page, int room);
    static int widthOf(const Page& page, int columns);
    static int rowsFor(const Page& page, int columns);
    static void placeCells(Page& page, int columns);

    QButtonGroup* group_;
    std::map<int, std::string> events_;    // by button id
    std::set<std::string> outsideLayout_;  // events of the choices the layout lacks
    std::map<std::string, QLabel*> counters_;
    std::vector<QVBoxLayout*> pageLayouts_;
    std::vector<Page> pages_;  // by Tab
};

}  // namespace app
