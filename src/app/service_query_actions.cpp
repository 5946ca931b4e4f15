/*
 * Connects two buttons of the main window to service queries that run on the worker. Both clicks
 * go through ask and differ only in the query function they pass; ask runs it as job_ and hands
 * any result to show, which fills the two memos and brings the named tab forward. One job serves
 * both buttons, so both are disabled while either query runs.
 */
#include "app/service_query_actions.h"

#include <QStringList>
#include <memory>
#include <utility>

namespace app {

ServiceQueryActions::ServiceQueryActions(TMenuPrinc& window)
    : QObject(&window), window_(window), job_(window.runWorker(), this) {
    const QString hint =
        QString::fromUtf8(screens::downloadEventsHint.data(),
                          static_cast<qsizetype>(screens::downloadEventsHint.size()));
    for (QPushButton* sharing : {window.Button1, window.btnIdEmpregador, window.btnIdTabela,
                                 window.btnIdTrabalhador, window.Button3}) {
        sharing->setToolTip(hint);
    }
    connect(window.btnConsultar, &QPushButton::clicked, this,
            &ServiceQueryActions::btnConsultarClick);
    connect(window.Button1, &QPushButton::clicked, this, &ServiceQueryActions::Button1Click);
    connect(&job_, &PanelJob::runningChanged, this, [this](bool running) {
        window_.btnConsultar->setEnabled(!running);
        window_.Button1->setEnabled(!running);
    });
}

void ServiceQueryActions::btnConsultarClick() { ask(screens::consultProtocol); }

void ServiceQueryActions::Button1Click() { ask(screens::downloadEvents); }

// The result travels in a shared optional: the job fills it on the worker, and the second callback
// reads it from there.
void ServiceQueryActions::ask(Query query) {
    // The input boxes are asked from the worker too: the prompt carries them to this thread.
    auto shown = std::make_shared<std::optional<screens::ServiceQueryResult>>();
    RunWorker& worker = window_.runWorker();
    job_.start(
        [query = std::move(query), shown, &worker](shell::Application& application) {
            *shown = query(application.component(), worker.prompt());
        },
        [this, shown] {
            // A query without a result leaves the memos and the current tab as they were.
            if (*shown) show(**shown);
        });
}

void ServiceQueryActions::show(const screens::ServiceQueryResult& shown) {
    window_.MemoResp->setPlainText(QString::fromStdString(shown.memoResp));
    // Written whole: an empty memo's first block would swallow an empty first line added to it.
    QStringList dados;
    // Old text is kept only if the result adds to it and there is some; otherwise the new lines
    // replace it. With "a" in the memo, adding "b" and "c" gives three lines.
    if (shown.addsToDados && !window_.MemoDados->document()->isEmpty()) {
        dados << window_.MemoDados->toPlainText();
    }
    for (const std::string& line : shown.memoDados) dados << QString::fromStdString(line);
    window_.MemoDados->setPlainText(dados.join('\n'));
    QTabWidget* tabs = window_.pgWebservice;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        // The tab is found by its visible caption, so a renamed tab must be renamed in the results
        // too; without a match the current tab stays.
        if (tabs->tabText(tab).toStdString() == shown.shownTab) tabs->setCurrentIndex(tab);
    }
}

}  // namespace app
