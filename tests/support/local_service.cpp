#include "support/local_service.h"

#include <gtest/gtest.h>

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

LocalServer::LocalServer()
    : folder_(fs::temp_directory_path() /
              ("esocial-servico-" + std::to_string(std::random_device{}()))) {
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
    server.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

void LocalServer::connect(esocial::TeSocialComponent& component) const {
    configureForVersion(component, esocial::TVersaoeSocial::veS01_02_00);
    auto& configuracoes = component.Configuracoes;
    configuracoes.Geral.IdEmpregador = representativeEmployer().headOffice;
    configuracoes.Geral.IdTransmissor = representativeEmployer().headOffice;
    configuracoes.Arquivos.PathSalvar = saveFolder().string();
    configuracoes.Arquivos.IniServicos = (folder_ / "eSocialServicos.ini").string();
    configuracoes.WebServices.ArquivoCA = sharedTestCertificates().caPem().string();
    std::ofstream table(configuracoes.Arquivos.IniServicos);
    table << "[eSocial_H]\n";
    for (const auto& [operation, path] : servicePaths) {
        table << operation << "=https://127.0.0.1:" << server->port() << path << "\n";
    }
}

LocalService::LocalService() : component(folder().string()) { connect(component); }

esocial::TeSocialEvento& LocalService::addEvent(esocial::TTipoEvento kind, int worker) {
    return addRepresentativeEvent(component, kind, worker);
}

SentBatch LocalService::sendBatch(int group) {
    component.PrepareEvents();
    SentBatch sent;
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

const esocial::TRetConsultaLote& LocalService::processed(const std::string& protocol) {
    server->setProcessingDelay(0ms);
    EXPECT_TRUE(component.ConsultBatch(protocol));
    const esocial::TRetConsultaLote& answer =
        component.WebServices().ConsultaLote.RetConsultaLote();
    EXPECT_EQ(answer.status.cdResposta, 201) << answer.status.descResposta;
    return answer;
}

Receipted LocalService::accepted(esocial::TTipoEvento kind, int group) {
    addEvent(kind);
    const SentBatch sent = sendBatch(group);
    const esocial::TRetConsultaLote& answer = processed(sent.protocol);
    EXPECT_EQ(answer.retornoEventos.size(), 1U);
    if (answer.retornoEventos.empty()) return {};
    const esocial::TRetEventosCollectionItem& event = answer.retornoEventos[0];
    EXPECT_EQ(event.Id, sent.ids.at(0));
    EXPECT_EQ(event.processamento.cdResposta, 201) << event.processamento.descResposta;
    return {event.Id, event.recibo.nrRecibo};
}

}  // namespace test_support
