/*
 * Starts a local TLS server on a temporary folder and configures the component to reach it. The
 * constructor goes from folder to certificates to server, and only then writes the service
 * addresses, because they carry the port of the started server. Both sides use the same test
 * authority: the server for client certificates, the component for the server's own.
 */
#include "bench_service.h"

#include <fstream>
#include <random>
#include <string>

#include "support/representative_events.h"
#include "support/shared_folder.h"
#include "support/test_certificates.h"

namespace bench {

namespace fs = std::filesystem;

BenchService::BenchService()
    : folder_(fs::temp_directory_path() /
              ("esocial-bench-" + std::to_string(std::random_device{}()))),
      component_(folder_.string()) {
    fs::create_directories(folder_);
    const auto& certificates = test_support::sharedTestCertificates();
    static const test_support::TestIdentity server = certificates.issue(
        {"servidor", "localhost", "DNS:localhost,IP:127.0.0.1", "5E5E0003", -1, 365, "serverAuth"});
    esocial_sim::ServerOptions options;
    options.certificateFile = server.certificatePem;
    options.keyFile = server.keyPem;
    options.clientAuthorityFile = certificates.caPem();
    options.schemaRoot = test_support::sharedFolder() / "schemas";
    options.databaseFile = folder_ / "estado.db";
    server_ = std::make_unique<esocial_sim::Server>(options);
    server_->start();

    test_support::configureForVersion(component_, esocial::TVersaoeSocial::veS01_02_00);
    auto& configuracoes = component_.Configuracoes;
    configuracoes.Geral.IdEmpregador = test_support::representativeEmployer().headOffice;
    configuracoes.Geral.IdTransmissor = test_support::representativeEmployer().headOffice;
    configuracoes.Arquivos.IniServicos = (folder_ / "eSocialServicos.ini").string();
    configuracoes.WebServices.ArquivoCA = certificates.caPem().string();
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // constructor returns.
    std::ofstream(configuracoes.Arquivos.IniServicos)
        << "[eSocial_H]\nEnviarLoteEventos=https://127.0.0.1:" << server_->port()
        << "/servicos/empregador/enviarloteeventos/WsEnviarLoteEventos.svc\n"
        << "ConsultarLoteEventos=https://127.0.0.1:" << server_->port()
        << "/servicos/empregador/consultarloteeventos/WsConsultarLoteEventos.svc\n";
}

BenchService::~BenchService() {
    // The server goes first because its database file lies in the folder removed next.
    server_.reset();
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

}  // namespace bench
