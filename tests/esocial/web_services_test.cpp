/*
 * Drives the component's web service calls from end to end against a local TLS server. The fixture
 * writes a service table that points each operation at that server, and the component's callbacks
 * record status changes and log lines. A test then makes a call and compares what the server
 * received, what was parsed from the answer, which files were saved, and which error came out.
 * Later groups cover failures, repeated attempts, expired certificates, and employers whose number
 * contains letters.
 */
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
#include "support/answer_texts.h"
#include "support/sample_events.h"
#include "support/shared_folder.h"
#include "support/test_certificates.h"
#include "support/tls_test_server.h"

using namespace esocial;
using test_support::TlsTestServer;

namespace {

namespace fs = std::filesystem;

// The bare action address, as error messages show it; the SOAPAction header carries the same text
// between double quotes.
const std::string sendAction =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0/"
    "ServicoEnviarLoteEventos/EnviarLoteEventos";
// Built from sendAction, so it must stay below it: constants of one file are initialised in the
// order they are written.
const std::string sendErrorStart =
    "WebService:  " + sendAction + "\r\n- Inativo ou Inoperante tente novamente.\r\n";

// For "ConsultarLoteEventos" this nests ConsultarLoteEventosResponse and
// ConsultarLoteEventosResult around the document. The document goes in unchanged, so the caller
// decides whether the result holds elements or escaped text.
std::string soapAnswer(const std::string& operation, const std::string& document) {
    return R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><)" +
           operation + R"(Response xmlns="http://www.esocial.gov.br/servicos/empregador">)"
           "\r\n<" + operation + "Result>" + document + "</" + operation + "Result></" +
           operation + "Response></s:Body></s:Envelope>";
}

// An accepted event whose result text holds characters the markup must escape.
std::string acceptedEventWithEscapes() {
    std::string answer = test_support::capturedAnswer("consulta-201-um-evento-recibo.xml");
    const std::string plain = "<descResposta>Sucesso.</descResposta>";
    // If the captured answer lost this phrase, find would return npos and replace would throw, so
    // the test cannot go on with an unaltered sample.
    answer.replace(answer.find(plain), plain.size(),
                   "<descResposta>Sucesso &amp; &lt;aviso&gt;.</descResposta>");
    return answer;
}

// A file that cannot be opened reads as empty text, so a comparison with expected content fails
// instead of crashing.
std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Subfolders are listed along with files, and a folder that was never created gives an empty set.
// The sorted set makes comparisons independent of the order in which the directory is read.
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
    // The random folder name keeps runs apart. The component gets settings under which both kinds
    // of saving are off, so each test turns on just the copies it studies.
    WebServiceCallTest()
        : folder_(fs::temp_directory_path() /
                  ("esocial-ws-" + std::to_string(std::random_device{}()))),
          component(folder_.string()) {
        // The folder has to exist before a test writes the service table into it; a stream does
        // not create missing folders.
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
        // Milliseconds. The test of repeated attempts lowers this to keep its deliberate waits
        // short.
        configuracoes.WebServices.TimeOut = 3000;
        useCertificate(certificates().company());
        // Statuses are stored as numbers in the order they were entered. Tests expect the number
        // of the operation followed by 0, the resting state: 1 for sending, 2 for consulting, 3
        // for identifiers, 4 for downloads.
        component.OnStatusChange = [this] { statuses.push_back(static_cast<int>(component.Status())); };
        component.OnGerarLog = [this](const std::string& line, bool& handled) {
            log.push_back(line);
            // With handleErrors on, only lines that start with ERRO are marked as handled, which
            // turns a thrown error into a false return value. Other lines are recorded and left
            // unhandled.
            handled = handleErrors && line.starts_with("ERRO");
        };
    }
    ~WebServiceCallTest() override {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    static const test_support::TestCertificates& certificates() {
        return test_support::sharedTestCertificates();
    }
    // Called by the constructor for the valid company certificate; a test may call it again to
    // switch to another one before making its call.
    void useCertificate(const test_support::TestIdentity& identity) {
        component.Configuracoes.Certificados.ArquivoPFX = identity.pfx.string();
        component.Configuracoes.Certificados.Senha = certificates().password();
    }
    fs::path saveFolder() const { return folder_ / "docs"; }

    // Every operation of restricted production at the server.
    void serviceTableFor(const std::string& baseUrl) {
        // Opening the stream truncates the file, so a later call replaces the whole table. The
        // stream closes at the end of the statement, before the component reads it.
        std::ofstream(component.Configuracoes.Arquivos.IniServicos)
            << "[eSocial_H]\nEnviarLoteEventos=" << baseUrl << "/envio\nConsultarLoteEventos="
            << baseUrl << "/consulta\nConsultarIdentificadoresEventos=" << baseUrl
            << "/identificadores\nDownloadEventos=" << baseUrl << "/download\n";
    }
    // The server must exist before the table is written, because its address is part of the table.
    // It insists on a client certificate, and the caller has to keep the returned pointer for as
    // long as calls are made.
    std::unique_ptr<TlsTestServer> serverAnswering(std::string body, int status = 200) {
        auto server = std::make_unique<TlsTestServer>(certificates(),
                                                      TlsTestServer::ClientCertificate::Required,
                                                      test_support::answerWith(std::move(body), status));
        serviceTableFor(server->url(""));
        return server;
    }
    void loadSampleEvent() {
        // A fatal assertion in a helper leaves only the helper; the calling test continues with
        // its next line.
        ASSERT_TRUE(component.Eventos().LoadFromText(test_support::sampleExclusionEvent()));
    }

    // Must be declared before component: members are built in declaration order, and component's
    // constructor takes this path.
    fs::path folder_;

public:
    TeSocialComponent component;
    std::vector<int> statuses;
    std::vector<std::string> log;
    // Off by default, so errors reach the test as exceptions.
    bool handleErrors = false;
};

// Follows one batch all the way: the loaded event is signed and wrapped, the server keeps what
// arrived, and the answer fills the protocol and the log.
TEST_F(WebServiceCallTest, SendBatchPostsTheSignedBatchAndReadsTheProtocol) {
    loadSampleEvent();
    const auto server = serverAnswering(soapAnswer(
        "EnviarLoteEventos", test_support::capturedAnswer("envio-201-recebido-2021.xml")));

    ASSERT_TRUE(component.SendBatch(2));

    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1U);
    const TEnvioLote& envio = component.WebServices().EnvioLote;
    EXPECT_EQ(requests[0].path, "/envio");
    EXPECT_EQ(requests[0].soapAction, "\"" + sendAction + "\"");
    EXPECT_EQ(requests[0].contentType, "text/xml");
    EXPECT_EQ(requests[0].clientCommonName, "EMPRESA TESTE LTDA:12345678000190");
    // What went over the wire must equal the envelope the component keeps for the caller, byte for
    // byte.
    EXPECT_EQ(requests[0].body, envio.TextoEnvelope);
    // The envelope is compared in full, doubled blanks in the opening tag included, so a change of
    // spacing alone makes this fail.
    EXPECT_EQ(envio.TextoEnvelope,
              R"(<soap:Envelope  xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"  )"
              R"(xmlns:v1="http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1">)"
              R"(<soap:Body><v1:EnviarLoteEventos><v1:loteEventos>)" +
                  envio.TextoPedido +
                  "</v1:loteEventos></v1:EnviarLoteEventos></soap:Body></soap:Envelope>");
    // The argument of SendBatch becomes the grupo attribute.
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
    // With this switch alone, the only file written is the totalizer found inside the answer,
    // named after its event's Id plus its type. Copies of request and answer depend on another
    // switch.
    component.Configuracoes.Arquivos.Salvar = true;
    const auto server = serverAnswering(soapAnswer(
        "ConsultarLoteEventos", test_support::capturedAnswer("consulta-201-s1200-tot-S5001.xml")));

    ASSERT_TRUE(component.ConsultBatch("1.2.201810.0000000000028967773"));

    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1U);
    // Unlike the envelope for sending, this one opens with an XML declaration. The protocol passed
    // to ConsultBatch appears unchanged in protocoloEnvio.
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
    // Both calls fail on reading, which is intended: handled errors return false, and the requests
    // have been posted by then and can be examined.
    handleErrors = true;  // the answer has no result

    // Only year and month of the date reach the request: 15 December 2024 becomes perApur 2024-12.
    EXPECT_FALSE(component.ConsultIdentifiersByEmployer("12345678000190", TTipoEvento::teS1200,
                                                        {2024, 12, 15}));
    // The blank list of identifiers counts as not given, so the operation by receipt is chosen.
    // The blanks around the receipt number are removed before it goes into nrRec.
    EXPECT_FALSE(component.DownloadEvents("12345678000190", "  ", " 1.2.0000000000000000001 "));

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
    EXPECT_EQ(log.back(),
              "ERRO: A resposta do serviço não trouxe resultado: falta o elemento "
              "SolicitarDownloadEventosPorNrReciboResult.");
    EXPECT_EQ(statuses, (std::vector<int>{3, 0, 4, 0}));
}

struct ReadableAnswerCase {
    const char* name;
    std::string (*result)(const std::string& document);  // the document as the result holds it
};

// Combines the fixture with a parameter, so each case gets its own component, folder and server.
class ReadableAnswerTest : public WebServiceCallTest,
                           public testing::WithParamInterface<ReadableAnswerCase> {};

TEST_P(ReadableAnswerTest, KeepsEscapedCharactersAndTheReceipt) {
    const auto server = serverAnswering(
        soapAnswer("ConsultarLoteEventos", GetParam().result(acceptedEventWithEscapes())));

    ASSERT_TRUE(component.ConsultBatch("1.2.202504.0000000000174654747"));

    const TRetConsultaLote& answer = component.WebServices().ConsultaLote.RetConsultaLote();
    EXPECT_EQ(answer.status.cdResposta, 201);
    ASSERT_EQ(answer.retornoEventos.size(), 1U);
    // The document holds &amp; and &lt;, and exactly one decoding must reach the caller. When the
    // result is itself escaped text there is one more layer, which has to come off first without
    // touching this one.
    EXPECT_EQ(answer.retornoEventos[0].processamento.descResposta, "Sucesso & <aviso>.");
    EXPECT_EQ(answer.retornoEventos[0].recibo.nrRecibo, "1.2.0000000000268136822");
    // The stored answer is the inner document with its own escapes intact, the same for both forms
    // of result.
    EXPECT_EQ(component.WebServices().ConsultaLote.TextoRetorno, acceptedEventWithEscapes());
}

// The lambda captures nothing, which lets it convert to the plain function pointer that the case
// holds.
INSTANTIATE_TEST_SUITE_P(
    Results, ReadableAnswerTest,
    testing::Values(ReadableAnswerCase{"Elements", [](const std::string& d) { return d; }},
                    ReadableAnswerCase{"EscapedText", test_support::escapedMarkup}),
    [](const auto& info) { return info.param.name; });

struct UnreadableAnswerCase {
    const char* name;
    std::string (*soap)();  // read when the test runs, from the shared folder it was given
    std::string error;      // after the line break that starts the message of a consultation
};

class UnreadableAnswerTest : public WebServiceCallTest,
                             public testing::WithParamInterface<UnreadableAnswerCase> {};

// A readable envelope with an unusable answer must still leave a copy on disk, so that the clerk
// can look at what came back. The status has to return to 0 although the call throws.
TEST_P(UnreadableAnswerTest, FailsTheCallAfterSavingTheAnswer) {
    component.Configuracoes.Geral.Salvar = true;
    const auto server = serverAnswering(GetParam().soap());
    try {
        component.ConsultBatch("1.2.3");
        FAIL() << "no error";
    } catch (const EWebServiceException& error) {
        // The message is compared whole, exactly as the case gives it.
        EXPECT_EQ(std::string(error.what()), GetParam().error);
    }
    EXPECT_EQ(statuses, (std::vector<int>{2, 0}));
    EXPECT_TRUE(fs::exists(saveFolder() / "1.2.3-sit.xml"));
}

// The code is taken as text, so that a case can pass something that is no number or does not fit
// one.
std::string consultationStatus(const std::string& code) {
    return soapAnswer("ConsultarLoteEventos",
                      "<eSocial><retornoProcessamentoLoteEventos><status><cdResposta>" + code +
                          "</cdResposta></status></retornoProcessamentoLoteEventos></eSocial>");
}

// The cases fail at successive depths: no result element, a result holding the answer of another
// operation, and a right document whose code cannot be read. "4x01" is refused as a whole, not cut
// to 4, and a number beyond the limit is an error that names the field.
INSTANTIATE_TEST_SUITE_P(
    Answers, UnreadableAnswerTest,
    testing::Values(
        UnreadableAnswerCase{"NoResultElement",
                             [] {
                                 return std::string(
                                     "<s:Envelope><s:Body><ConsultarLoteEventosResponse/>"
                                     "</s:Body></s:Envelope>");
                             },
                             "A resposta do serviço não trouxe resultado: falta o elemento "
                             "ConsultarLoteEventosResult."},
        UnreadableAnswerCase{"AnotherAnswer",
                             [] {
                                 return soapAnswer(
                                     "ConsultarLoteEventos",
                                     test_support::capturedAnswer("envio-201-recebido-2021.xml"));
                             },
                             "O retorno do serviço não foi lido: falta o elemento "
                             "retornoProcessamentoLoteEventos."},
        UnreadableAnswerCase{"OverflowingCode",
                             [] { return consultationStatus("99999999999999999999999"); },
                             "O retorno do serviço não foi lido: Número fora do limite no "
                             "retorno: 99999999999999999999999 (campo cdResposta)"},
        UnreadableAnswerCase{"LetterInTheCode", [] { return consultationStatus("4x01"); },
                             "O retorno do serviço não foi lido: Número inválido no retorno: "
                             "4x01 (campo cdResposta)"}),
    [](const auto& info) { return info.param.name; });

// The smallest answer that a consultation accepts: the root of the result is present, with no
// status and no events.
const std::string emptyConsultation = "<eSocial><retornoProcessamentoLoteEventos/></eSocial>";

TEST_F(WebServiceCallTest, CopiesFollowTheSaveSettings) {
    component.Configuracoes.Geral.Salvar = true;
    const auto server = serverAnswering(soapAnswer("ConsultarLoteEventos", emptyConsultation));
    // The general switch keeps the bare request and the bare answer, both named after the
    // protocol.
    ASSERT_TRUE(component.ConsultBatch("1.2.3"));
    EXPECT_EQ(filesIn(saveFolder()), (std::set<std::string>{"1.2.3-ped-sit.xml", "1.2.3-sit.xml"}));
    // The answer came without a declaration; the saved copy has one put in front.
    EXPECT_EQ(fileText(saveFolder() / "1.2.3-sit.xml"),
              R"(<?xml version="1.0" encoding="UTF-8"?>)" + emptyConsultation);

    // This switch adds the two -soap copies to the bare ones instead of replacing them. A second
    // protocol gives the second call its own names, so the files of the first stay as they were.
    component.Configuracoes.WebServices.Salvar = true;
    ASSERT_TRUE(component.ConsultBatch("4.5.6"));
    EXPECT_EQ(filesIn(saveFolder()),
              (std::set<std::string>{"1.2.3-ped-sit.xml", "1.2.3-sit.xml", "4.5.6-ped-sit.xml",
                                     "4.5.6-ped-sit-soap.xml", "4.5.6-sit.xml",
                                     "4.5.6-sit-soap.xml"}));
}

TEST_F(WebServiceCallTest, CopiesOfAnotherCallAreNeverReplaced) {
    component.Configuracoes.Geral.Salvar = true;
    component.Configuracoes.Arquivos.Salvar = true;
    const auto server = serverAnswering(soapAnswer(
        "ConsultarLoteEventos", test_support::capturedAnswer("consulta-201-s1200-tot-S5001.xml")));
    // The folder is made by hand here because the planted file must be there before the first
    // call.
    fs::create_directories(saveFolder());
    std::ofstream(saveFolder() / "1.2.3-sit.xml") << "primeira";

    ASSERT_TRUE(component.ConsultBatch("1.2.3"));
    ASSERT_TRUE(component.ConsultBatch("1.2.3"));

    const std::string totalizer = "ID1005099680001482018102512542400006-S5001";
    // One taken name moves the whole call to the next number: the planted 1.2.3-sit.xml sends the
    // first request to 1.2.3-2-ped-sit.xml too, though 1.2.3-ped-sit.xml was free, so request and
    // answer stay paired. The totalizer is counted separately and takes -2 only on the second
    // call.
    EXPECT_EQ(filesIn(saveFolder()),
              (std::set<std::string>{"1.2.3-sit.xml", "1.2.3-2-ped-sit.xml", "1.2.3-2-sit.xml",
                                     "1.2.3-3-ped-sit.xml", "1.2.3-3-sit.xml", totalizer + ".xml",
                                     totalizer + "-2.xml"}));
    EXPECT_EQ(fileText(saveFolder() / "1.2.3-sit.xml"), "primeira");
}

TEST_F(WebServiceCallTest, NamesFromTheAnswerOrTheClerkStayInsideTheSaveFolder) {
    component.Configuracoes.Geral.Salvar = true;
    component.Configuracoes.Arquivos.Salvar = true;
    std::string answer = test_support::capturedAnswer("consulta-201-s1200-tot-S5001.xml");
    const std::string id = R"(<evento Id="ID1005099680001482018102512542400006")";
    // Plants path steps in the Id of the answered event; the protocol below does the same from the
    // caller's side.
    answer.replace(answer.find(id), id.size(), R"(<evento Id="../../ID1")");
    const auto server = serverAnswering(soapAnswer("ConsultarLoteEventos", answer));

    ASSERT_TRUE(component.ConsultBatch("../../lote"));

    // Each slash turns into an underscore, as does the leading dot, while the other dots stay:
    // "../../lote" gives "_._.._lote".
    EXPECT_EQ(filesIn(saveFolder()),
              (std::set<std::string>{"_._.._lote-ped-sit.xml", "_._.._lote-sit.xml",
                                     "_._.._ID1-S5001.xml"}));
    // The parent folder must still hold nothing but the save folder and the service table.
    EXPECT_EQ(filesIn(folder_), (std::set<std::string>{"docs", "eSocialServicos.ini"}));
}

TEST_F(WebServiceCallTest, DownloadKeepsTheEventHoldingAnAmpersandAndItsReceipt) {
    component.Configuracoes.Arquivos.Salvar = true;
    // The ampersand is escaped once inside the event, and must remain so in both the returned
    // field and the saved file.
    const std::string event =
        R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/evtTabRubrica/v_S_01_02_00">)"
        R"(<evtTabRubrica Id="ID1123456780000002024030510202900001"><dscRubr>Férias &amp; )"
        R"(abono</dscRubr></evtTabRubrica></eSocial>)";
    const std::string receipt =
        R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/retornoEvento/v1_2_1">)"
        R"(<retornoEvento Id="ID1123456780000002024030510202900001"><recibo>)"
        R"(<nrRecibo>1.2.0000000000312345670</nrRecibo></recibo></retornoEvento></eSocial>)";
    const auto server = serverAnswering(soapAnswer(
        "SolicitarDownloadEventosPorNrRecibo",
        R"(<eSocial xmlns="http://www.esocial.gov.br/schema/download/solicitacao/retorno/v1_0_0">)"
        R"(<download><status><cdResposta>201</cdResposta><descResposta>Ok.</descResposta>)"
        R"(</status><retornoSolicDownloadEvts><arquivos><arquivo><status>)"
        R"(<cdResposta>201</cdResposta><descResposta>Ok.</descResposta></status>)"
        R"(<evt Id="ID1123456780000002024030510202900001">)" +
            event + R"(</evt><rec nrRec="1.2.0000000000312345670">)" + receipt +
            "</rec></arquivo></arquivos></retornoSolicDownloadEvts></download></eSocial>"));

    ASSERT_TRUE(component.DownloadEvents("12345678000190", "", "1.2.0000000000312345670"));

    const auto& arquivos = component.WebServices().DownloadEventos.RetDownloadEvt().arquivos;
    ASSERT_EQ(arquivos.size(), 1U);
    // The event and its receipt come back as the exact text between their enclosing tags, without
    // a declaration; the saved copies get one in front.
    EXPECT_EQ(arquivos[0].XML, event);
    EXPECT_EQ(arquivos[0].XMLRecibo, receipt);
    const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
    EXPECT_EQ(fileText(saveFolder() / "1.2.0000000000312345670-down.xml"), declaration + event);
    EXPECT_EQ(fileText(saveFolder() / "1.2.0000000000312345670-down-recibo.xml"),
              declaration + receipt);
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

// The same message must reach the caller and the log, where ERRO is put before it.
TEST_P(WebServiceFailureTest, SendCallWrapsTheErrorAndLeavesTheStatusAtRest) {
    loadSampleEvent();
    const auto server = serverAnswering(GetParam().body, GetParam().httpStatus);
    // Cases marked serviceDown expect the general sentence with the action address first; the
    // others expect the inner message alone.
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
    // The envelope stays readable after the failure, so the caller can still see what was posted.
    EXPECT_FALSE(component.WebServices().EnvioLote.TextoEnvelope.empty());
}

// The two 5xx answers count as the service being down, the two 4xx answers do not. A SOAP fault
// adds its faultstring after the HTTP code, a 403 gets a sentence of its own about the
// certificate, and a 404 shows just the code.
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
    // Relies on nothing listening on local port 1, so the connection fails before any HTTP answer
    // exists.
    serviceTableFor("https://127.0.0.1:1");
    try {
        component.ConsultBatch("1.2.3");
        FAIL() << "no error";
    } catch (const EWebServiceException& error) {
        // Consultations put a line break where the send call has its long opening sentence. The
        // address shown is the one from the table, path included.
        EXPECT_TRUE(std::string(error.what()).starts_with("\r\nFalha na comunicação com https://127.0.0.1:1/consulta"))
            << error.what();
    }
    EXPECT_EQ(statuses, (std::vector<int>{2, 0}));
}

TEST_F(WebServiceCallTest, AHandledErrorLineMakesTheCallReturnFalse) {
    serviceTableFor("https://127.0.0.1:1");
    handleErrors = true;
    EXPECT_FALSE(component.ConsultBatch("1.2.3"));
    // The line break belongs to the message, so in the log it comes after the ERRO prefix.
    EXPECT_TRUE(log.back().starts_with("ERRO: \r\nFalha na comunicação")) << log.back();
}

TEST_F(WebServiceCallTest, AnOperationWithoutAddressFailsBeforeTheStatusChanges) {
    // The section is there but names no address, so the failure comes from the missing entry and
    // not from a missing table.
    std::ofstream(component.Configuracoes.Arquivos.IniServicos) << "[eSocial_H]\n";
    try {
        component.ConsultBatch("1.2.3");
        FAIL() << "no error";
    } catch (const EWebServiceException& error) {
        EXPECT_STREQ(error.what(), "URL não definida para: TConsultaLote");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Inicio TConsultaLote",
                                             "ERRO: URL não definida para: TConsultaLote"}));
    // The address is looked up before the status is set, so no callback fires and there is no
    // return to rest to report.
    EXPECT_TRUE(statuses.empty());
}

TEST_F(WebServiceCallTest, AnExpiredCertificateFailsBeforeAnythingIsPostedAndSaysOnlyThat) {
    loadSampleEvent();
    // Replaces the valid certificate set by the constructor; the rest of the settings stay usable,
    // so the date is the sole reason to fail.
    useCertificate(certificates().expired());
    const auto server = serverAnswering("<s:Envelope/>");
    const std::string start = "Data de Validade do Certificado já expirou: ";
    // std::function gives the two different lambdas one type, so they can share an array and a
    // loop.
    const std::function<bool()> calls[] = {[this] { return component.SendBatch(2); },
                                           [this] { return component.ConsultBatch("1.2.3"); }};
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const EWebServiceException& error) {
            const std::string message = error.what();
            EXPECT_TRUE(message.starts_with(start)) << message;
            // After the fixed start only a date of ten characters may follow. Together with the
            // check of the start, this shows that neither the opening of the send call nor the
            // line break of the others is added.
            EXPECT_EQ(message.size(), start.size() + 10);
        }
    }
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(WebServiceCallTest, ACallWithoutAnswerIsTriedAgainUpToTentativas) {
    loadSampleEvent();
    // Atomic because the server's handler changes it while the test thread reads it. It stands
    // before the server so that it outlives the handler holding a reference to it.
    std::atomic<int> requests = 0;
    // The first two wait past the time-out; the third answers.
    const auto answerOnTheThird = [&requests](const test_support::ReceivedRequest&,
                                              httplib::Response& response) {
        // The counter goes up before the wait, so abandoned requests count too. A wait of 1000 ms
        // is well past the limit of 300 ms set below.
        if (++requests <= 2) std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        response.set_content(
            soapAnswer("ConsultarLoteEventos",
                       test_support::capturedAnswer("consulta-201-um-evento-recibo.xml")),
            "text/xml");
    };
    TlsTestServer server(certificates(), TlsTestServer::ClientCertificate::Required,
                         answerOnTheThird);
    serviceTableFor(server.url(""));
    component.Configuracoes.WebServices.TimeOut = 300;
    // Counts attempts in total, not repeats after the first: 3 allows the third request that gets
    // the answer.
    component.Configuracoes.WebServices.Tentativas = 3;

    EXPECT_TRUE(component.ConsultBatch("1.2.3"));
    EXPECT_EQ(requests, 3);
    ASSERT_GE(log.size(), 3U);
    // The first log entry is skipped; each attempt without an answer then adds its own line, with
    // the number of the attempt and the total.
    EXPECT_TRUE(log[1].starts_with("Tentativa 1 de 3 sem resposta: Tempo limite de 300 ms"))
        << log[1];
    EXPECT_TRUE(log[2].starts_with("Tentativa 2 de 3 sem resposta: ")) << log[2];
    EXPECT_EQ(statuses, (std::vector<int>{2, 0}));

    // With the count back at zero and two attempts allowed, both requests meet the slow branch.
    // The call gives up and throws the time-out behind the usual opening of a send error.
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
    const auto server = serverAnswering(
        soapAnswer("EnviarLoteEventos", "<eSocial><retornoEnvioLoteEventos/></eSocial>"));
    try {
        // No event was loaded, so the batch is empty and breaks the schema. The refusal comes
        // after the status has moved to 1, and it still returns to 0.
        component.SendBatch(1);
        FAIL() << "no error";
    } catch (const EeSocialException& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Houve erro na validação do Lote: "))
            << error.what();
    }
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(statuses, (std::vector<int>{1, 0}));

    // With schema errors not shown, the same empty batch is posted as it is, which its empty
    // eventos element confirms.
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

    // Runs after the base constructor and replaces its version, schemas and numbers; the service
    // table and certificate settings stay as they were.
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
            // copy_file throws when the target exists, so this helper can run once per test
            // folder.
            fs::copy_file(entry.path(), folder / entry.path().filename());
        }
        const fs::path batchSchema = folder / "EnvioLoteEventos-v1_1_1.xsd";
        std::ifstream input(batchSchema, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(input), {}};
        // The same file is opened for writing below, so the reader is closed first.
        input.close();
        const std::string digits = R"(\d{8,15})";
        // Each pass searches from the start again. The loop ends because the replacement does not
        // contain the searched text.
        for (auto at = text.find(digits); at != std::string::npos; at = text.find(digits)) {
            text.replace(at, digits.size(), "[A-Z0-9]{8,15}");
        }
        std::ofstream(batchSchema, std::ios::binary | std::ios::trunc) << text;
        return folder;
    }

    // Builds the whole expected message. Subject is "O lote" for a batch and "O pedido" for a
    // query, and the number is shown as its first eight characters. The folder named is the
    // published one, so this fits only while PathSchemas points there.
    static std::string refusal(const std::string& subject, const std::string& schema) {
        return subject + " não foi enviado: o esquema de comunicação " + schema +
               " da pasta de esquemas (" + published().string() +
               ") aceita somente dígitos no número de inscrição, e o CNPJ alfanumérico 12ABC345 "
               "tem letras. Um CNPJ alfanumérico só pode ser enviado quando a pasta de esquemas "
               "tiver um esquema de comunicação que aceite letras.";
    }

    // Adds one exclusion event and prepares it. The reference returned belongs to the component's
    // own collection, so it must not be used after the component is gone.
    const TEvtExclusao& prepareExclusion() {
        auto& event = component.Eventos().NaoPeriodicos.S3000.Add();
        event.ideEvento.verProc = "1.0";
        event.ideEmpregador.nrInsc = cnpj;
        event.body().set("infoExclusao/tpEvento", "S-1010").set("infoExclusao/nrRecEvt",
                                                                "1.2.0000000000000000001");
        // The callers read Id, TextoXML and the generated file after this, so the event's fields
        // have to be set before it.
        component.PrepareEvents();
        return event;
    }
};

TEST_F(AlphanumericEmployerTest, KeepsTheLettersFromTheIdentifierToTheBatch) {
    const auto server = serverAnswering(
        soapAnswer("EnviarLoteEventos", test_support::capturedAnswer("envio-201-recebido-2021.xml")));
    const TEvtExclusao& event = prepareExclusion();

    // The identifier is ID, the inscription type 1, the root 12ABC345 filled with six zeros to
    // fourteen characters, and nineteen digits: 36 characters in all.
    EXPECT_TRUE(std::regex_match(event.Id, std::regex(R"(ID112ABC3450{6}\d{19})"))) << event.Id;
    EXPECT_NE(event.TextoXML.find("<nrInsc>12ABC345</nrInsc>"), std::string::npos);
    const auto& saved = component.Eventos().Gerados;
    ASSERT_EQ(saved.size(), 1U);
    // The name is the identifier without its leading ID, then the event type and a 0. nomeArquivo
    // has no extension, hence the .xml added below.
    EXPECT_EQ(fs::path(saved[0].nomeArquivo).filename().string(), event.Id.substr(2) + "-S-3000-0");
    EXPECT_TRUE(fs::exists(saved[0].nomeArquivo + ".xml"));

    // The published communication schema takes digits only: refused before sending, whatever
    // the schema-error switch says.
    for (bool exibirErroSchema : {true, false}) {
        // Turning the switch off lets an invalid batch through elsewhere, but must not lift this
        // refusal.
        component.Configuracoes.Geral.ExibirErroSchema = exibirErroSchema;
        try {
            component.SendBatch(2);
            ADD_FAILURE() << "sent";
        } catch (const EeSocialException& error) {
            EXPECT_EQ(std::string(error.what()), refusal("O lote", "EnvioLoteEventos-v1_1_1.xsd"));
        }
    }
    EXPECT_TRUE(server->requests().empty());

    // Schema errors are shown again, so the batch passes by fitting the altered schema and not
    // because validation was quiet.
    component.Configuracoes.Geral.ExibirErroSchema = true;
    component.Configuracoes.Arquivos.PathSchemas = schemasTakingLetters().string();
    ASSERT_TRUE(component.SendBatch(2));
    ASSERT_EQ(server->requests().size(), 1U);
    const std::string& lote = component.WebServices().EnvioLote.TextoPedido;
    // The employer appears with the eight-character root, the transmitter with all fourteen
    // characters, although both settings hold the same number.
    EXPECT_NE(lote.find("<ideEmpregador><tpInsc>1</tpInsc><nrInsc>12ABC345</nrInsc>"),
              std::string::npos);
    EXPECT_NE(lote.find("<ideTransmissor><tpInsc>1</tpInsc><nrInsc>12ABC345000188</nrInsc>"),
              std::string::npos);
    EXPECT_NE(lote.find("<evento Id=\"" + event.Id + "\"> <eSocial"), std::string::npos);
}

TEST_F(AlphanumericEmployerTest, QueriesUnderDigitOnlySchemasAreRefusedSayingWhy) {
    // Present just to show that nothing reaches it; a post would appear in its list of requests.
    const auto server = serverAnswering("<s:Envelope/>");
    // Each operation is paired with the schema file its refusal has to name, since each request is
    // checked against its own schema.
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
