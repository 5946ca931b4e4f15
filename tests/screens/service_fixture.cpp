#include "service_fixture.h"

#include <chrono>
#include <fstream>
#include <random>

#include "payroll/records.h"
#include "support/representative_events.h"
#include "support/shared_folder.h"
#include "support/test_certificates.h"

namespace test_support {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const TestIdentity& serverIdentity() {
    static const TestIdentity identity = sharedTestCertificates().issue(
        {"servidor-recibos", "localhost", "DNS:localhost,IP:127.0.0.1", "5E5E0012", -1, 365,
         "serverAuth"});
    return identity;
}

constexpr const char* servicePaths[][2] = {
    {"EnviarLoteEventos", "/servicos/empregador/enviarloteeventos/WsEnviarLoteEventos.svc"},
    {"ConsultarLoteEventos",
     "/servicos/empregador/consultarloteeventos/WsConsultarLoteEventos.svc"},
    {"ConsultarIdentificadoresEventos",
     "/servicos/empregador/dwlcirurgico/WsConsultarIdentificadoresEventos.svc"},
    {"DownloadEventos", "/servicos/empregador/dwlcirurgico/WsSolicitarDownloadEventos.svc"},
};

}  // namespace

ServiceFixture::ServiceFixture(Backend backend)
    : BuilderFixture(backend),
      folder_(fs::temp_directory_path() /
              ("esocial-recibos-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(folder_);
    esocial_sim::ServerOptions options;
    options.certificateFile = serverIdentity().certificatePem;
    options.keyFile = serverIdentity().keyPem;
    options.clientAuthorityFile = sharedTestCertificates().caPem();
    options.schemaRoot = sharedFolder() / "schemas";
    options.databaseFile = folder_ / "estado.db";
    options.processingDelay = 1h;
    server_ = std::make_unique<esocial_sim::Server>(options);
    server_->start();

    configureForVersion(component(), esocial::TVersaoeSocial::veS01_02_00);
    auto& configuracoes = component().Configuracoes;
    configuracoes.Geral.IdEmpregador = representativeEmployer().headOffice;
    configuracoes.Geral.IdTransmissor = representativeEmployer().headOffice;
    configuracoes.Arquivos.PathSalvar = (folder_ / "docs").string();
    configuracoes.Arquivos.IniServicos = (folder_ / "eSocialServicos.ini").string();
    configuracoes.WebServices.ArquivoCA = sharedTestCertificates().caPem().string();
    std::ofstream table(configuracoes.Arquivos.IniServicos);
    table << "[eSocial_H]\n";
    for (const auto& [operation, path] : servicePaths) {
        table << operation << "=https://127.0.0.1:" << server_->port() << path << "\n";
    }
    inputs.companyCode = "001";
}

ServiceFixture::~ServiceFixture() {
    server_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string ServiceFixture::send(esocial::TTipoEvento kind, int group,
                                 const std::vector<int>& workers) {
    for (const int worker : workers) addRepresentativeEvent(component(), kind, worker);
    return sendContainer(group);
}

std::string ServiceFixture::sendContainer(int group) {
    component().PrepareEvents();
    component().SendBatch(group);
    component().Eventos().Clear();
    return component().WebServices().EnvioLote.RetEnvioLote().dadosRecepcaoLote.protocoloEnvio;
}

void ServiceFixture::finishProcessing() { server_->setProcessingDelay(0ms); }

void ServiceFixture::log(screens::ProtocolRow row) { screens::insertProtocolRow(session(), row); }

screens::ProtocolRow ServiceFixture::loggedRow(const std::string& event, const std::string& code,
                                               const std::string& protocol,
                                               const std::string& detail) {
    screens::ProtocolRow row;
    row.companyCode = "001";
    row.event = event;
    row.code = code;
    row.sentAt.tm_year = 124;
    row.sentAt.tm_mon = 2;
    row.sentAt.tm_mday = 15;
    row.sentAt.tm_hour = 10;
    row.protocol = protocol;
    row.firstCode = detail;
    return row;
}

screens::SentBatchFilter ServiceFixture::filter(const std::string& event) const {
    screens::SentBatchFilter filter{"001", event, {}};
    filter.since.tm_year = 124;
    filter.since.tm_mon = 0;
    filter.since.tm_mday = 1;
    return filter;
}

screens::SentBatches ServiceFixture::list(const std::string& event) {
    return screens::ListSentBatches(session(), filter(event));
}

std::string ServiceFixture::cell(const std::string& sql) {
    const auto row = payroll::Query(session(), "SELECT " + sql).first();
    if (!row) return {};
    return row->text("VALOR");
}

}  // namespace test_support
