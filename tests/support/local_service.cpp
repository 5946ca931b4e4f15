/*
 * Runs an eSocial simulator inside the test process and drives components against it over TLS.
 * LocalServer starts the server in a folder of its own and points a component's settings at it;
 * ServiceHistory queues closures that build events and send() turns them into batches;
 * LocalService adds a component and the steps prepare, send and consult. They all share the
 * server's processing delay: at one hour a batch stays waiting, at zero a consultation finds it
 * processed. processed() leaves the delay at zero, while ServiceHistory::send() puts the hour
 * back.
 */
#include "support/local_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "support/representative_events.h"
#include "support/shared_folder.h"
#include "support/test_certificates.h"

namespace test_support {

namespace {

namespace fs = std::filesystem;

// What the service said of an event it refused, for a failing expectation.
std::string refusalText(const esocial::TRetEventosCollectionItem& event) {
    // Starts with the event's own description and appends the occurrences as " | code text", so
    // one failing expectation shows the reasons together.
    std::string text = event.processamento.descResposta;
    for (const auto& occurrence : event.processamento.ocorrencias) {
        text += " | " + std::to_string(occurrence.codigo) + " " + occurrence.descricao;
    }
    return text;
}
using namespace std::chrono_literals;

// The operations of the service table and their paths.
const std::vector<std::pair<std::string, std::string>> servicePaths{
    {"EnviarLoteEventos", "/servicos/empregador/enviarloteeventos/WsEnviarLoteEventos.svc"},
    {"ConsultarLoteEventos",
     "/servicos/empregador/consultarloteeventos/WsConsultarLoteEventos.svc"},
    {"ConsultarIdentificadoresEventos",
     "/servicos/empregador/dwlcirurgico/WsConsultarIdentificadoresEventos.svc"},
    {"DownloadEventos", "/servicos/empregador/dwlcirurgico/WsSolicitarDownloadEventos.svc"},
};

const TestIdentity& serverIdentity() {
    static const TestIdentity identity = sharedTestCertificates().issue(
        {"servidor", "localhost", "DNS:localhost,IP:127.0.0.1", "5E5E0001", -1, 365, "serverAuth"});
    return identity;
}

}  // namespace

// The random number in the folder's name keeps test processes that run side by side from sharing a
// database.
LocalServer::LocalServer()
    : folder_(fs::temp_directory_path() /
              ("esocial-servico-" + std::to_string(std::random_device{}()))) {
    // Must exist before the server starts, because estado.db is placed inside it.
    fs::create_directories(folder_);
    esocial_sim::ServerOptions options;
    options.certificateFile = serverIdentity().certificatePem;
    options.keyFile = serverIdentity().keyPem;
    options.clientAuthorityFile = sharedTestCertificates().caPem();
    options.schemaRoot = sharedFolder() / "schemas";
    options.databaseFile = folder_ / "estado.db";
    options.processingDelay = 1h;
    server = std::make_unique<esocial_sim::Server>(options);
    server->start();
}

LocalServer::~LocalServer() {
    // The server goes first: its database lies in the folder, and a file still open can stop the
    // removal on some platforms.
    server.reset();
    std::error_code ignored;
    // With an error_code a failed removal is ignored; an exception leaving the destructor would
    // end the test process.
    fs::remove_all(folder_, ignored);
}

void LocalServer::connect(esocial::TeSocialComponent& component) const {
    // Also sets the company's certificate, so a caller that wants another one must set it after
    // connect().
    configureForVersion(component, esocial::TVersaoeSocial::veS01_02_00);
    auto& configuracoes = component.Configuracoes;
    configuracoes.Geral.IdEmpregador = representativeEmployer().headOffice;
    configuracoes.Geral.IdTransmissor = representativeEmployer().headOffice;
    configuracoes.Arquivos.PathSalvar = saveFolder().string();
    configuracoes.Arquivos.IniServicos = (folder_ / "eSocialServicos.ini").string();
    configuracoes.WebServices.ArquivoCA = sharedTestCertificates().caPem().string();
    configuracoes.WebServices.Ambiente = esocial::TAmbiente::taProducao;
    // The local service stands for both environments, as each batch's tpAmb says.
    std::ofstream table(configuracoes.Arquivos.IniServicos);
    for (const char* section : {"[eSocial_P]\n", "[eSocial_H]\n"}) {
        table << section;
        // The port is asked of the running server, which the constructor has started, so the table
        // fits this server alone and has to be written again for another.
        for (const auto& [operation, path] : servicePaths) {
            table << operation << "=https://127.0.0.1:" << server->port() << path << "\n";
        }
    }
}

// Keeps a reference to the server, which must outlive the history. Nothing is sent yet: the S-1000
// is merely queued, at the head of the tables, so that it precedes the rubrics added later.
ServiceHistory::ServiceHistory(const LocalServer& server)
    : server_(server), component_((server.folder() / "historico").string()) {
    server.connect(component_);
    component_.Configuracoes.Geral.Salvar = false;  // the tests count the copies they save
    tables_.emplace_back([this] { addEmployerValidFrom(component_, "2018-08"); });
}

ServiceHistory& ServiceHistory::rubric(const std::string& code) {
    // Queues a closure and not an event, because the container is emptied after each batch. The
    // closure holds this, so the history must not be copied or moved before send().
    tables_.emplace_back([this, code] { addRubricOf(component_, code, code, "2018-08"); });
    return *this;
}

ServiceHistory& ServiceHistory::representativeRubrics(std::optional<int> sentByTheTest) {
    const std::vector<std::string> codes = representativeRubricCodes();
    for (const std::string& code : codes) {
        // The index wraps as in fillTabRubrica(), so both choose the same rubric: with seven
        // codes, 8 gives 8 % 7 = 1 and "1010" is left out.
        if (sentByTheTest && code == codes.at(*sentByTheTest % codes.size())) continue;
        tables_.emplace_back(
            [this, code] { addRubricOf(component_, code, representativeRubricTable, "2018-08"); });
    }
    return *this;
}

ServiceHistory& ServiceHistory::admission(const std::string& cpf, const std::string& matricula,
                                          const esocial::Date& admitted, std::int64_t category) {
    // Copies the arguments, since the closure runs after this call has returned. Name, NIS and
    // birth date stay those of representative worker 0.
    admissions_.emplace_back([=, this] {
        RepresentativeWorker person = representativeWorker(0);
        person.cpf = cpf;
        person.matricula = matricula;
        addAdmissionOf(component_, person, admitted, category);
    });
    return *this;
}

ServiceHistory& ServiceHistory::representativeAdmission(int worker) {
    admissions_.emplace_back([this, worker] {
        addAdmissionOf(component_, representativeWorker(worker), {2024, 3, 1}, 101);
    });
    return *this;
}

// Returns void because ASSERT_TRUE needs it; a failed assertion leaves this function only, and
// send() still goes on to restore the delay. 120 additions go out as batches of 50, 50 and 20.
void ServiceHistory::sendInBatches(int group, std::vector<std::function<void()>>& additions,
                                   std::vector<Receipted>& accepted) {
    constexpr std::size_t eventsPerBatch = 50;
    for (std::size_t first = 0; first < additions.size(); first += eventsPerBatch) {
        for (std::size_t at = first; at < std::min(additions.size(), first + eventsPerBatch);
             ++at) {
            additions[at]();
        }
        component_.PrepareEvents();
        ASSERT_TRUE(component_.SendBatch(group));
        // Without this the next batch would carry these events again.
        component_.Eventos().Clear();
        const std::string protocol =
            component_.WebServices().EnvioLote.RetEnvioLote().dadosRecepcaoLote.protocoloEnvio;
        ASSERT_TRUE(component_.ConsultBatch(protocol));
        for (const auto& event :
             component_.WebServices().ConsultaLote.RetConsultaLote().retornoEventos) {
            // An expectation, not an assertion, so the remaining events are still examined; a
            // refused event is reported and still listed.
            EXPECT_EQ(event.processamento.cdResposta, 201)
                << "earlier event " << event.Id << ": " << refusalText(event);
            accepted.push_back({event.Id, event.recibo.nrRecibo});
        }
    }
    // A second send() then sends just what was queued since the first.
    additions.clear();
}

ServiceHistory& ServiceHistory::inRestrictedProduction() {
    // Applies to everything queued, before or after this call, since the events are built and sent
    // in send().
    component_.Configuracoes.WebServices.Ambiente = esocial::TAmbiente::taHomologacao;
    return *this;
}

std::vector<Receipted> ServiceHistory::send() {
    std::vector<Receipted> accepted;
    // Each batch is consulted right after it is sent, so processing must not wait.
    server_.server->setProcessingDelay(0ms);
    sendInBatches(1, tables_, accepted);
    sendInBatches(2, admissions_, accepted);
    server_.server->setProcessingDelay(1h);
    return accepted;
}

LocalService::LocalService() : component(folder().string()) {
    connect(component);
    // The temporary history sends through its own component, so the test's container and last
    // answers stay untouched.
    ServiceHistory(*this).send();
}

esocial::TeSocialEvento& LocalService::addEvent(esocial::TTipoEvento kind, int worker) {
    return addRepresentativeEvent(component, kind, worker);
}

SentBatch LocalService::sendBatch(int group) {
    component.PrepareEvents();
    SentBatch sent;
    // Read after PrepareEvents(), as the builders set no Id, and before Clear(), which empties the
    // container.
    for (const esocial::TeSocialEvento* event : component.Eventos().events()) {
        sent.ids.push_back(event->Id);
    }
    EXPECT_TRUE(component.SendBatch(group));
    component.Eventos().Clear();
    const esocial::TRetEnvioLote& answer = component.WebServices().EnvioLote.RetEnvioLote();
    EXPECT_EQ(answer.status.cdResposta, 201) << answer.status.descResposta;
    sent.protocol = lastProtocol();
    return sent;
}

std::string LocalService::lastProtocol() {
    return component.WebServices().EnvioLote.RetEnvioLote().dadosRecepcaoLote.protocoloEnvio;
}

// Ends the waiting for later batches too. The result refers to the component's own answer, so take
// what you need before consulting again.
const esocial::TRetConsultaLote& LocalService::processed(const std::string& protocol) {
    server->setProcessingDelay(0ms);
    EXPECT_TRUE(component.ConsultBatch(protocol));
    const esocial::TRetConsultaLote& answer =
        component.WebServices().ConsultaLote.RetConsultaLote();
    EXPECT_EQ(answer.status.cdResposta, 201) << answer.status.descResposta;
    return answer;
}

// Needs an empty container: an event already there would join the batch and break the expected
// count of one.
Receipted LocalService::accepted(esocial::TTipoEvento kind, int group) {
    addEvent(kind);
    const SentBatch sent = sendBatch(group);
    const esocial::TRetConsultaLote& answer = processed(sent.protocol);
    EXPECT_EQ(answer.retornoEventos.size(), 1U);
    // Keeps a failed expectation from turning into an access beyond the end of the list.
    if (answer.retornoEventos.empty()) return {};
    const esocial::TRetEventosCollectionItem& event = answer.retornoEventos[0];
    EXPECT_EQ(event.Id, sent.ids.at(0));
    EXPECT_EQ(event.processamento.cdResposta, 201) << refusalText(event);
    return {event.Id, event.recibo.nrRecibo};
}

}  // namespace test_support
