#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "app/main_window.h"
#include "app/panel_job.h"
#include "screens/service_queries.h"

namespace app {

// "Consultar Protocolo" (btnConsultar) and "Download Eventos" (Button1) of the main window: the
// input boxes, the call to the service on the worker and the answer in the message area.
class ServiceQueryActions : public QObject {
    Q_OBJECT

  public:
    // Takes the two buttons' clicks; the download's hint goes on the buttons that share it.
    explicit ServiceQueryActions(TMenuPrinc& window);

    void btnConsultarClick();
    void Button1Click();
    bool working() const { return job_.running(); }

  private:
    using Query = std::function<std::optional<screens::ServiceQueryResult>(
        esocial::TeSocialComponent&, builders::UserPrompt&)>;

    void ask(Query query);
    void show(const screens::ServiceQueryResult& shown);

    TMenuPrinc& window_;
    PanelJob job_;
};

}  // namespace app
