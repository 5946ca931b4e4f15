#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "esocial/esocial_component.h"
#include "esocial/esocial_exception.h"
#include "support/sample_events.h"
#include "support/shared_folder.h"
#include "support/test_certificates.h"
#include "support/tls_test_server.h"

using namespace esocial;
using test_support::TlsTestServer;

namespace {

namespace fs = std::filesystem;

const std::string sendAction =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0/"
    "ServicoEnviarLoteEventos/EnviarLoteEventos";
const std::string sendErrorStart =
    "WebService:  " + sendAction + "\r\n- Inativo ou Inoperante tente novamente.\r\n";

std::string sharedAnswer(const std::string& name) {
    std::ifstream file(test_support::sharedFolder() / "answers" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::string soapAnswer(const std::string& operation, const std::string& document) {
    return R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><)" +
           operation + R"(Response xmlns="http://www.esocial.gov.br/servicos/empregador">)"
           "\r\n<" + operation + "Result>" + document + "</" + operation + "Result></" +
           operation + "Response></s:Body></s:Envelope>";
}

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// A component pointed at a local TLS server through its service table, recording its status
// changes and log lines.
class WebServiceCallTest : public testing::Test {
protected:
    WebServiceCallTest()
        : folder_(fs::temp_directory_path() /
                  ("esocial-ws-" + std::to_string(std::random_device{}()))),
          component(folder_.string()) {
        fs::create_directories(folder_);
        auto& configuracoes = component.Configuracoes;
        configuracoes.Arquivos.PathSchemas =
            test_support::schemaFolder(TVersaoeSocial::veS01_02_00).string();
        configuracoes.Arquivos.PathSalvar = saveFolder().string();
        configuracoes.Arquivos.IniServicos = (folder_ / "eSocialServicos.ini").string();
        configuracoes.Arquivos.Salvar = false;
        configuracoes.Geral.Salvar = false;
        configuracoes.Geral.IdEmpregador = "12345678000190";
        configuracoes.Geral.IdTransmissor = "12345678000190";
        configuracoes.WebServices.ArquivoCA = certificates().caPem().string();
        configuracoes.WebServices.TimeOut = 3000;
        useCertificate(certificates().company());
        component.OnStatusChange = [this] { statuses.push_back(static_cast<int>(component.Status())); };
        component.OnGerarLog = [this](const std::string& line, bool& handled) {
            log.push_back(line);
            handled = handleErrors && line.starts_with("ERRO");
        };
    }
    ~WebServiceCallTest() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    static const test_support::TestCertificates& certificates() {
        return test_support::sharedTestCertificates();
    }
    void useCertificate(const test_support::TestIdentity& identity) {
        component.Configuracoes.Certificados.ArquivoPFX = identity.pfx.string();
        component.Configuracoes.Certificados.Senha = certificates().password();
    }
    fs::path saveFolder() const { return folder_ / "docs"; }

    // Every operation of restricted production at the server.
    void serviceTableFor(const std::string& baseUrl) {
        std::ofstream(component.Configuracoes.Arquivos.IniServicos)
            << "[eSocial_H]\nEnviarLoteEventos=" << baseUrl << "/envio\nConsultarLoteEventos="
            << baseUrl << "/consulta\nConsultarIdentificadoresEventos=" << baseUrl
            << "/identificadores\nDownloadEventos=" << baseUrl << "/download\n";
    }
    std::unique_ptr<TlsTestServer> serverAnswering(std::string body, int status = 200) {
        auto server = std::make_unique<TlsTestServer>(certificates(),
                                                      TlsTestServer::ClientCertificate::Required,
                                                      test_support::answerWith(std::move(body), status));
        serviceTableFor(server->url(""));
        return server;
    }
    void loadSampleEvent() {
        ASSERT_TRUE(component.Eventos().LoadFromText(test_support::sampleExclusionEvent()));
    }

    fs::path folder_;

public:
    TeSocialComponent component;
    std::vector<int> statuses;
    std::vector<std::string> log;
    bool handleErrors = false;
};

TEST_F(WebServiceCallTest, SendBatchPostsTheSignedBatchAndReadsTheProtocol) {
    loadSampleEvent();
    const auto server = serverAnswering(soapAnswer("EnviarLoteEventos", sharedAnswer("envio-201-recebido-2021.xml")));

    ASSERT_TRUE(component.SendBatch(2));

    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1U);
    const TEnvioLote& envio = component.WebServices().EnvioLote;
    EXPECT_EQ(requests[0].path, "/envio");
    EXPECT_EQ(requests[0].soapAction, "\"" + sendAction + "\"");
    EXPECT_EQ(requests[0].contentType, "text/xml");
    EXPECT_EQ(requests[0].clientCommonName, "EMPRESA TESTE LTDA:12345678000190");
    EXPECT_EQ(requests[0].body, envio.TextoEnvelope);
    EXPECT_EQ(envio.TextoEnvelope,
              R"(<soap:Envelope  xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"  )"
              R"(xmlns:v1="http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1">)"
              R"(<soap:Body><v1:EnviarLoteEventos><v1:loteEventos>)" +
                  envio.TextoPedido +
                  "</v1:loteEventos></v1:EnviarLoteEventos></soap:Body></soap:Envelope>");
    EXPECT_NE(envio.TextoPedido.find(R"(<envioLoteEventos grupo="2">)"), std::string::npos);
    EXPECT_NE(envio.TextoPedido.find(R"(<evento Id="ID1123456780000002024030514070900001"> <eSocial)"),
              std::string::npos);
    EXPECT_EQ(envio.RetEnvioLote().status.cdResposta, 201);
    EXPECT_EQ(envio.RetEnvioLote().dadosRecepcaoLote.protocoloEnvio, "1.1.202109.0000000000011111111");
    EXPECT_EQ(statuses, (std::vector<int>{1, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Inicio TEnvioLote",
                       "Versão Layout: v_S_01_02_00 \r\nAmbiente: 2 \r\nVersão Aplicativo: 0.1.105 "
                       "\r\nStatus Código: 201 \r\nStatus Descrição: Lote Recebido com Sucesso. "
                       "\r\nRecebimento: 16/09/2021 17:31:06 \r\n"}));
}

TEST_F(WebServiceCallTest, ConsultationIsDeclaredUtf8AndSavesTheTotalizers) {
    component.Configuracoes.Arquivos.Salvar = true;
    const auto server = serverAnswering(
        soapAnswer("ConsultarLoteEventos", sharedAnswer("consulta-201-s1200-tot-S5001.xml")));

    ASSERT_TRUE(component.ConsultBatch("1.2.201810.0000000000028967773"));

    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].body,
              R"(<?xml version="1.0" encoding="UTF-8"?><soap:Envelope  )"
              R"(xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"  )"
              R"(xmlns:v1="http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1">)"
              R"(<soap:Body><v1:ConsultarLoteEventos><v1:loteEventos><eSocial )"
              R"(xmlns="http://www.esocial.gov.br/schema/lote/eventos/envio/consulta/)"
              R"(retornoProcessamento/v1_0_0"><consultaLoteEventos><protocoloEnvio>)"
              R"(1.2.201810.0000000000028967773</protocoloEnvio></consultaLoteEventos></eSocial>)"
              R"(</v1:loteEventos></v1:ConsultarLoteEventos></soap:Body></soap:Envelope>)");
    EXPECT_EQ(requests[0].soapAction,
              "\"http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/consulta/"
              "retornoProcessamento/v1_1_0/ServicoConsultarLoteEventos/ConsultarLoteEventos\"");
    EXPECT_EQ(component.WebServices().ConsultaLote.RetConsultaLote().retornoEventos.size(), 1U);
    EXPECT_EQ(filesIn(saveFolder()),
              (std::set<std::string>{"ID1005099680001482018102512542400006-S5001.xml"}));
    EXPECT_EQ(statuses, (std::vector<int>{2, 0}));
}

TEST_F(WebServiceCallTest, IdentifierQueryAndDownloadSendSignedValidRequests) {
    const auto server = serverAnswering("<s:Envelope/>");

    ASSERT_TRUE(component.ConsultIdentifiersByEmployer("12345678000190", TTipoEvento::teS1200,
                                                       {2024, 12, 15}));
    ASSERT_TRUE(component.DownloadEvents("12345678000190", "  ", " 1.2.0000000000000000001 "));

    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 2U);
    const auto& identificadores = component.WebServices().ConsultaIdentEventos;
    EXPECT_TRUE(requests[0].body.starts_with(
        R"(<soap:Envelope  xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"  )"
        R"(xmlns:v1="http://www.esocial.gov.br/servicos/empregador/consulta/identificadores-eventos/v1_0_0">)"
        R"(<soap:Body><v1:ConsultarIdentificadoresEventosEmpregador><v1:consultaEventosEmpregador><eSocial )"));
    EXPECT_NE(identificadores.TextoPedido.find("<perApur>2024-12</perApur>"), std::string::npos);
    EXPECT_NE(identificadores.TextoPedido.find("<Signature"), std::string::npos);
    EXPECT_EQ(requests[0].soapAction,
              "\"http://www.esocial.gov.br/servicos/empregador/consulta/identificadores-eventos/"
              "v1_0_0/ServicoConsultarIdentificadoresEventos/ConsultarIdentificadoresEventosEmpregador\"");
    EXPECT_TRUE(requests[1].body.find(
        R"(<soap:Body><v1:SolicitarDownloadEventosPorNrRecibo><v1:solicitacao><eSocial )") !=
        std::string::npos);
    EXPECT_NE(component.WebServices().DownloadEventos.TextoPedido.find(
                  "<nrRec>1.2.0000000000000000001</nrRec>"),
              std::string::npos);
    // An answer without its result element is no error: the reader finds nothing.
    EXPECT_EQ(identificadores.TextoRetorno, "");
    EXPECT_EQ(identificadores.RetConsultaIdentEvt().status.cdResposta, 0);
    EXPECT_EQ(statuses, (std::vector<int>{3, 0, 4, 0}));
}

TEST_F(WebServiceCallTest, CopiesFollowTheSaveSettings) {
    component.Configuracoes.Geral.Salvar = true;
    const auto server = serverAnswering(soapAnswer("ConsultarLoteEventos", "<eSocial/>"));
    ASSERT_TRUE(component.ConsultBatch("1.2.3"));
    EXPECT_EQ(filesIn(saveFolder()), (std::set<std::string>{"1.2.3-ped-sit.xml", "1.2.3-sit.xml"}));
    std::ifstream answer(saveFolder() / "1.2.3-sit.xml");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(answer), {}),
              R"(<?xml version="1.0" encoding="UTF-8"?><eSocial/>)");

    component.Configuracoes.WebServices.Salvar = true;
    ASSERT_TRUE(component.ConsultBatch("4.5.6"));
    EXPECT_EQ(filesIn(saveFolder()),
              (std::set<std::string>{"1.2.3-ped-sit.xml", "1.2.3-sit.xml", "4.5.6-ped-sit.xml",
                                     "4.5.6-ped-sit-soap.xml", "4.5.6-sit.xml",
                                     "4.5.6-sit-soap.xml"}));
}

struct FailureCase {
    const char* name;
    int httpStatus;
    std::string body;
    bool serviceDown;  // the message starts with the send call's "Inativo ou Inoperante"
    std::string innerMessage;
};

class WebServiceFailureTest : public WebServiceCallTest,
                              public testing::WithParamInterface<FailureCase> {};

TEST_P(WebServiceFailureTest, SendCallWrapsTheErrorAndLeavesTheStatusAtRest) {
    loadSampleEvent();
    const auto server = serverAnswering(GetParam().body, GetParam().httpStatus);
    const std::string expected =
        (GetParam().serviceDown ? sendErrorStart : "") + GetParam().innerMessage;
    try {
        component.SendBatch(1);
        FAIL() << "no error";
    } catch (const EWebServiceException& error) {
        EXPECT_EQ(std::string(error.what()), expected);
    }
    EXPECT_EQ(log.back(), "ERRO: " + expected);
    EXPECT_EQ(server->requests().size(), 1U);  // an answer, even of error, is never tried again
    EXPECT_EQ(statuses, (std::vector<int>{1, 0}));
    EXPECT_FALSE(component.WebServices().EnvioLote.TextoEnvelope.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WebServiceFailureTest,
    testing::Values(
        FailureCase{"SoapFault", 500,
                    "<s:Envelope><s:Body><s:Fault><faultcode>s:Client</faultcode><faultstring "
                    "xml:lang=\"pt-BR\">ContractFilter mismatch</faultstring></s:Fault></s:Body>"
                    "</s:Envelope>",
                    true, "HTTP 500: ContractFilter mismatch"},
        FailureCase{"Unavailable", 503, "", true, "HTTP 503"},
        FailureCase{"RefusedCertificate", 403, "", false,
                    "O serviço recusou o certificado digital (HTTP 403). Verifique se o "
                    "certificado está dentro da validade e se é do empregador, do transmissor ou "
                    "de um procurador cadastrado."},
        FailureCase{"NotFound", 404, "", false, "HTTP 404"}),
    [](const auto& info) { return info.param.name; });

TEST_F(WebServiceCallTest, OtherCallsStartTheirErrorWithALineBreak) {
    serviceTableFor("https://127.0.0.1:1");
    try {
        component.ConsultBatch("1.2.3");
        FAIL() << "no error";
    } catch (const EWebServiceException& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("\r\nFalha na comunicação com https://127.0.0.1:1/consulta"))
            << error.what();
    }
    EXPECT_EQ(statuses, (std::vector<int>{2, 0}));
}

TEST_F(WebServiceCallTest, AHandledErrorLineMakesTheCallReturnFalse) {
    serviceTableFor("https://127.0.0.1:1");
    handleErrors = true;
    EXPECT_FALSE(component.ConsultBatch("1.2.3"));
    EXPECT_TRUE(log.back().starts_with("ERRO: \r\nFalha na comunicação")) << log.back();
}

TEST_F(WebServiceCallTest, AnOperationWithoutAddressFailsBeforeTheStatusChanges) {
    std::ofstream(component.Configuracoes.Arquivos.IniServicos) << "[eSocial_H]\n";
    try {
        component.ConsultBatch("1.2.3");
        FAIL() << "no error";
    } catch (const EWebServiceException& error) {
        EXPECT_STREQ(error.what(), "URL não definida para: TConsultaLote");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Inicio TConsultaLote",
                                             "ERRO: URL não definida para: TConsultaLote"}));
    EXPECT_TRUE(statuses.empty());
}

TEST_F(WebServiceCallTest, AnExpiredCertificateFailsBeforeAnythingIsPostedAndSaysOnlyThat) {
    loadSampleEvent();
    useCertificate(certificates().expired());
    const auto server = serverAnswering("<s:Envelope/>");
    const std::string start = "Data de Validade do Certificado já expirou: ";
    const std::function<bool()> calls[] = {[this] { return component.SendBatch(2); },
                                           [this] { return component.ConsultBatch("1.2.3"); }};
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const EWebServiceException& error) {
            const std::string message = error.what();
            EXPECT_TRUE(message.starts_with(start)) << message;
            EXPECT_EQ(message.size(), start.size() + 10);
        }
    }
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(WebServiceCallTest, ACallWithoutAnswerIsTriedAgainUpToTentativas) {
    loadSampleEvent();
    std::atomic<int> requests = 0;
    // The first two wait past the time-out; the third answers.
    const auto answerOnTheThird = [&requests](const test_support::ReceivedRequest&,
                                              httplib::Response& response) {
        if (++requests <= 2) std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        response.set_content(soapAnswer("ConsultarLoteEventos", "<eSocial/>"), "text/xml");
    };
    TlsTestServer server(certificates(), TlsTestServer::ClientCertificate::Required,
                         answerOnTheThird);
    serviceTableFor(server.url(""));
    component.Configuracoes.WebServices.TimeOut = 300;
    component.Configuracoes.WebServices.Tentativas = 3;

    EXPECT_TRUE(component.ConsultBatch("1.2.3"));
    EXPECT_EQ(requests, 3);
    ASSERT_GE(log.size(), 3U);
    EXPECT_TRUE(log[1].starts_with("Tentativa 1 de 3 sem resposta: Tempo limite de 300 ms"))
        << log[1];
    EXPECT_TRUE(log[2].starts_with("Tentativa 2 de 3 sem resposta: ")) << log[2];
    EXPECT_EQ(statuses, (std::vector<int>{2, 0}));

    requests = 0;
    component.Configuracoes.WebServices.Tentativas = 2;
    try {
        component.SendBatch(1);
        FAIL() << "no error";
    } catch (const EWebServiceException& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with(sendErrorStart + "Tempo limite de 300 ms"))
            << error.what();
    }
    EXPECT_EQ(requests, 2);
}

TEST_F(WebServiceCallTest, AnInvalidBatchIsRefusedOnlyWhenSchemaErrorsAreShown) {
    const auto server = serverAnswering(soapAnswer("EnviarLoteEventos", "<eSocial/>"));
    try {
        component.SendBatch(1);
        FAIL() << "no error";
    } catch (const EeSocialException& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Houve erro na validação do Lote: "))
            << error.what();
    }
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(statuses, (std::vector<int>{1, 0}));

    component.Configuracoes.Geral.ExibirErroSchema = false;
    EXPECT_TRUE(component.SendBatch(1));
    ASSERT_EQ(server->requests().size(), 1U);
    EXPECT_NE(server->requests()[0].body.find("<eventos></eventos>"), std::string::npos);
}

// An employer of alphanumeric CNPJ under layout S-1.3: its identifier, event document, event
// file and batch keep the letters, and the batch goes only under a batch schema that takes them.
class AlphanumericEmployerTest : public WebServiceCallTest {
protected:
    static constexpr const char* cnpj = "12ABC345000188";

    AlphanumericEmployerTest() {
        auto& configuracoes = component.Configuracoes;
        configuracoes.Geral.VersaoDF = TVersaoeSocial::veS01_03_00;
        configuracoes.Arquivos.PathSchemas = published().string();
        configuracoes.Arquivos.PatheSocial = (folder_ / "eventos").string();
        configuracoes.Geral.IdEmpregador = cnpj;
        configuracoes.Geral.IdTransmissor = cnpj;
        configuracoes.Geral.Salvar = true;  // the event files
    }

    static fs::path published() { return test_support::schemaFolder(TVersaoeSocial::veS01_03_00); }

    // The S-1.3 package with a batch schema whose inscription numbers take letters.
    fs::path schemasTakingLetters() const {
        const fs::path folder = folder_ / "esquemas" / "veS01_03_00";
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(published())) {
            fs::copy_file(entry.path(), folder / entry.path().filename());
        }
        const fs::path batchSchema = folder / "EnvioLoteEventos-v1_1_1.xsd";
        std::ifstream input(batchSchema, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(input), {}};
        input.close();
        const std::string digits = R"(\d{8,15})";
        for (auto at = text.find(digits); at != std::string::npos; at = text.find(digits)) {
            text.replace(at, digits.size(), "[A-Z0-9]{8,15}");
        }
        std::ofstream(batchSchema, std::ios::binary | std::ios::trunc) << text;
        return folder;
    }

    static std::string refusal(const std::string& subject, const std::string& schema) {
        return subject + " não foi enviado: o esquema de comunicação " + schema +
               " da pasta de esquemas (" + published().string() +
               ") aceita somente dígitos no número de inscrição, e o CNPJ alfanumérico 12ABC345 "
               "tem letras. Um CNPJ alfanumérico só pode ser enviado quando a pasta de esquemas "
               "tiver um esquema de comunicação que aceite letras.";
    }

    const TEvtExclusao& prepareExclusion() {
        auto& event = component.Eventos().NaoPeriodicos.S3000.Add();
        event.ideEvento.verProc = "1.0";
        event.ideEmpregador.nrInsc = cnpj;
        event.body().set("infoExclusao/tpEvento", "S-1010").set("infoExclusao/nrRecEvt",
                                                                "1.2.0000000000000000001");
        component.PrepareEvents();
        return event;
    }
};

TEST_F(AlphanumericEmployerTest, KeepsTheLettersFromTheIdentifierToTheBatch) {
    const auto server = serverAnswering(
        soapAnswer("EnviarLoteEventos", sharedAnswer("envio-201-recebido-2021.xml")));
    const TEvtExclusao& event = prepareExclusion();

    EXPECT_TRUE(std::regex_match(event.Id, std::regex(R"(ID112ABC3450{6}\d{19})"))) << event.Id;
    EXPECT_NE(event.TextoXML.find("<nrInsc>12ABC345</nrInsc>"), std::string::npos);
    const auto& saved = component.Eventos().Gerados;
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(fs::path(saved[0].nomeArquivo).filename().string(), event.Id.substr(2) + "-S-3000-0");
    EXPECT_TRUE(fs::exists(saved[0].nomeArquivo + ".xml"));

    // The published communication schema takes digits only: refused before sending, whatever
    // the schema-error switch says.
    for (bool exibirErroSchema : {true, false}) {
        component.Configuracoes.Geral.ExibirErroSchema = exibirErroSchema;
        try {
            component.SendBatch(2);
            ADD_FAILURE() << "sent";
        } catch (const EeSocialException& error) {
            EXPECT_EQ(std::string(error.what()), refusal("O lote", "EnvioLoteEventos-v1_1_1.xsd"));
        }
    }
    EXPECT_TRUE(server->requests().empty());

    component.Configuracoes.Geral.ExibirErroSchema = true;
    component.Configuracoes.Arquivos.PathSchemas = schemasTakingLetters().string();
    ASSERT_TRUE(component.SendBatch(2));
    ASSERT_EQ(server->requests().size(), 1U);
    const std::string& lote = component.WebServices().EnvioLote.TextoPedido;
    EXPECT_NE(lote.find("<ideEmpregador><tpInsc>1</tpInsc><nrInsc>12ABC345</nrInsc>"),
              std::string::npos);
    EXPECT_NE(lote.find("<ideTransmissor><tpInsc>1</tpInsc><nrInsc>12ABC345000188</nrInsc>"),
              std::string::npos);
    EXPECT_NE(lote.find("<evento Id=\"" + event.Id + "\"> <eSocial"), std::string::npos);
}

TEST_F(AlphanumericEmployerTest, QueriesUnderDigitOnlySchemasAreRefusedSayingWhy) {
    const auto server = serverAnswering("<s:Envelope/>");
    const struct {
        std::function<bool()> call;
        const char* schema;
    } calls[] = {
        {[this] {
             return component.ConsultIdentifiersByEmployer(cnpj, TTipoEvento::teS1200,
                                                           {2026, 7, 1});
         },
         "ConsultaIdentificadoresEventosEmpregador-v1_0_0.xsd"},
        {[this] { return component.DownloadEvents(cnpj, "", "1.2.0000000000000000001"); },
         "SolicitacaoDownloadEventosPorNrRecibo-v1_0_0.xsd"},
    };
    for (const auto& expected : calls) {
        try {
            expected.call();
            ADD_FAILURE() << "sent";
        } catch (const EeSocialException& error) {
            EXPECT_EQ(std::string(error.what()), refusal("O pedido", expected.schema));
        }
    }
    EXPECT_TRUE(server->requests().empty());
}

}  // namespace
