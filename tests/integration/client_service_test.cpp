// The eSocial component against the local eSocial service, both in this process, over real TLS
// with client certificates: the service table points the component at the service.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "esocial/esocial_component.h"
#include "esocial/esocial_exception.h"
#include "esocial_sim/server.h"
#include "support/local_service.h"
#include "support/representative_events.h"
#include "support/shared_folder.h"
#include "support/test_certificates.h"

using namespace esocial;
using esocial_sim::Fault;
using test_support::Receipted;
using test_support::SentBatch;
using test_support::TestCertificates;
using test_support::TestIdentity;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The action of the send call, which the component quotes in the error it raises when sending
// fails.
const std::string sendAction =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0/"
    "ServicoEnviarLoteEventos/EnviarLoteEventos";
const std::string sendErrorStart =
    "WebService:  " + sendAction + "\r\n- Inativo ou Inoperante tente novamente.\r\n";
// Calls other than sending put only a line break ahead of the cause.
const std::string otherErrorStart = "\r\n";

const TestCertificates& certificates() { return test_support::sharedTestCertificates(); }

// A CA the component does not know.
const TestCertificates& strangers() {
    // Built on the first call and then reused. The certificate cases store this function and not
    // its result, so these certificates are made only when a test asks for them.
    static const TestCertificates other("AC DESCONHECIDA");
    return other;
}

// A file that cannot be opened gives an empty string, which then fails the caller's checks on the
// content.
std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool isReceiptNumber(const std::string& text) {
    // Production's receipts start with its tpAmb digit.
    static const std::regex production(R"(1\.1\.\d{19})");
    // The whole text has to match: "1.1." followed by exactly 19 digits, with nothing before or
    // after.
    return std::regex_match(text, production);
}

// The local service and a component pointed at it (LocalService), with the component's status
// changes and log lines recorded.
class ClientServiceTest : public testing::Test, public test_support::LocalService {
  public:
    // The callbacks are installed before a test body runs, so the recorded lists start with its
    // first call. Status() is read inside the callback, which records the value in force at that
    // moment.
    ClientServiceTest() {
        component.OnStatusChange = [this] {
            statuses.push_back(static_cast<int>(component.Status()));
        };
        component.OnGerarLog = [this](const std::string& line, bool&) { log.push_back(line); };
    }

    // The identity has to belong to the issuer passed with it, because the issuer supplies the
    // password of the PFX file.
    void useCertificate(const TestIdentity& identity, const TestCertificates& issuer) {
        component.Configuracoes.Certificados.ArquivoPFX = identity.pfx.string();
        component.Configuracoes.Certificados.Senha = issuer.password();
    }

    // Every change in order, as numbers: 1 while sending, 2 while consulting a batch, 3 during an
    // identifier query, 4 during a download and 0 at rest. A finished call therefore leaves a pair
    // such as 1, 0.
    std::vector<int> statuses;
    std::vector<std::string> log;
};

// ---- Batches of each group ----

struct GroupCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    TTipoEvento kind;
    int group;
};

class BatchGroupTest : public ClientServiceTest, public testing::WithParamInterface<GroupCase> {};

TEST_P(BatchGroupTest, WaitsWhileProcessingThenGivesTheEventItsReceipt) {
    // Remuneration depends on rubrics the service already knows, so they are sent first. The
    // status list expected at the end is the same for all three groups, so this preparation must
    // leave no entries in it.
    if (GetParam().kind == TTipoEvento::teS1200) {
        test_support::ServiceHistory(*this).representativeRubrics().send();
    }
    addEvent(GetParam().kind);
    const auto [protocol, ids] = sendBatch(GetParam().group);

    // The first consultation comes right after sending and must find the batch still in process:
    // code 101, an estimated time and no event results yet.
    ASSERT_TRUE(component.ConsultBatch(protocol));
    const TRetConsultaLote& waiting = component.WebServices().ConsultaLote.RetConsultaLote();
    EXPECT_EQ(waiting.status.cdResposta, 101);
    EXPECT_GT(waiting.status.tempoEstimadoConclusao, 0);
    EXPECT_EQ(waiting.dadosRecepcaoLote.protocoloEnvio, protocol);
    EXPECT_TRUE(waiting.retornoEventos.empty());

    // Consults again until the batch is done; the checks on the waiting answer come before this
    // because the component then receives a new one.
    const TRetConsultaLote& done = processed(protocol);
    // Fatal, because the next line indexes the first element.
    ASSERT_EQ(done.retornoEventos.size(), 1U);
    const TRetEventosCollectionItem& event = done.retornoEventos[0];
    EXPECT_EQ(event.Id, ids.at(0));
    EXPECT_FALSE(event.evtDupl);
    EXPECT_EQ(event.processamento.cdResposta, 201) << event.processamento.descResposta;
    EXPECT_TRUE(event.processamento.ocorrencias.empty());
    EXPECT_TRUE(isReceiptNumber(event.recibo.nrRecibo)) << event.recibo.nrRecibo;
    EXPECT_FALSE(event.recibo.hash.empty());
    // One send (1, 0), the consultation that found the batch waiting (2, 0) and a single further
    // one inside processed() (2, 0).
    EXPECT_EQ(statuses, (std::vector<int>{1, 0, 2, 0, 2, 0}));
}

INSTANTIATE_TEST_SUITE_P(Groups, BatchGroupTest,
                         testing::Values(GroupCase{"Rubric", TTipoEvento::teS1010, 1},
                                         GroupCase{"Admission", TTipoEvento::teS2200, 2},
                                         GroupCase{"Remuneration", TTipoEvento::teS1200, 3}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ClientServiceTest, RemunerationComesBackWithItsBasesTotalizerSavedOnDisk) {
    // The rubric table first: the service takes the bases from the rubrics' incidences.
    constexpr int rubricTable = 7;
    // Indexes 0 to 6 give seven different rubrics, which travel together in one batch of group 1.
    for (int rubric = 0; rubric < rubricTable; ++rubric) addEvent(TTipoEvento::teS1010, rubric);
    // Waiting for the result here makes sure that the table is in place before the remuneration is
    // sent.
    processed(sendBatch(1).protocol);
    addEvent(TTipoEvento::teS1200);
    const SentBatch remuneration = sendBatch(3);
    // Turned on before the consultation, since that is the call that receives the totalizer and
    // writes it to disk.
    component.Configuracoes.Arquivos.Salvar = true;

    const TRetConsultaLote& answer = processed(remuneration.protocol);

    ASSERT_EQ(answer.retornoEventos.size(), 1U);
    const TRetEventosCollectionItem& event = answer.retornoEventos[0];
    ASSERT_EQ(event.tot.size(), 1U);
    const TtotCollectionItem& total = event.tot[0];
    EXPECT_EQ(total.tipo, "S5001");
    // The cast gives null if the totalizer was read as another type, hence the fatal check before
    // it is used. The collection item still owns the object.
    const auto* bases = dynamic_cast<const TS5001*>(total.evento.get());
    ASSERT_NE(bases, nullptr);
    EXPECT_TRUE(bases->lido());
    EXPECT_TRUE(isReceiptNumber(event.recibo.nrRecibo)) << event.recibo.nrRecibo;
    // The totalizer has to point back to the receipt of the remuneration it was computed from.
    EXPECT_EQ(bases->nrRecArqBase(), event.recibo.nrRecibo);
    EXPECT_EQ(bases->record().ideEvento.perApur, "2024-03");
    EXPECT_EQ(bases->record().ideTrabalhador.cpfTrab, test_support::representativeWorker(0).cpf);
    const std::string saved = fileText(saveFolder() / (remuneration.ids.at(0) + "-S5001.xml"));
    // Start and end are checked separately because the file may carry an XML declaration ahead of
    // the document text held in memory.
    EXPECT_TRUE(saved.starts_with("<?xml")) << saved;
    EXPECT_TRUE(saved.ends_with(total.documento)) << saved;
}

// ---- Identifier queries and downloads ----

TEST_F(ClientServiceTest, SentEventsAreFoundByIdentifierQueriesAndDownloaded) {
    test_support::ServiceHistory(*this).representativeRubrics(0).send();
    // The order matters: the remuneration comes last, after the rubrics and the worker's admission
    // it refers to. Each result keeps the id and the receipt that the queries below must return.
    const Receipted rubric = accepted(TTipoEvento::teS1010, 1);
    const Receipted admission = accepted(TTipoEvento::teS2200, 2);
    const Receipted remuneration = accepted(TTipoEvento::teS1200, 3);
    const std::string employer = test_support::representativeEmployer().headOffice;
    const std::string cpf = test_support::representativeWorker(0).cpf;
    const std::time_t now = std::time(nullptr);
    // One day (86400 seconds) on either side of now, so the events just sent fall well inside the
    // queried period.
    const DateTime dayBefore = localDateTime(now - 86400);
    const DateTime dayAfter = localDateTime(now + 86400);

    struct Query {
        const char* name;
        // Kept as a function so that the query runs inside the loop, after the recorded statuses
        // are cleared. The lambdas capture the test's locals by reference and must not outlive it.
        std::function<bool()> call;
        std::vector<Receipted> expected;
    };
    const std::vector<Query> queries{
        {"by employer",
         [&] {
             return component.ConsultIdentifiersByEmployer(employer, TTipoEvento::teS1200,
                                                           {2024, 3, 1});
         },
         {remuneration}},
        {"by table",
         [&] {
             return component.ConsultIdentifiersByTable(employer, TTipoEvento::teS1010, "1000",
                                                        dayBefore, dayAfter);
         },
         {rubric}},
        {"by worker",
         [&] { return component.ConsultIdentifiersByWorker(employer, cpf, dayBefore, dayAfter); },
         {admission, remuneration}},
    };
    for (const Query& query : queries) {
        SCOPED_TRACE(query.name);
        // Drops what the sends and the previous query recorded, so that the list compared below
        // belongs to this call alone.
        statuses.clear();
        ASSERT_TRUE(query.call());
        const TRetConsultaIdentEvt& answer =
            component.WebServices().ConsultaIdentEventos.RetConsultaIdentEvt();
        EXPECT_EQ(answer.status.cdResposta, 201) << answer.status.descResposta;
        EXPECT_EQ(answer.retornoIdentificadoresEvts.qtdeTotEvtsConsulta,
                  static_cast<std::int64_t>(query.expected.size()));
        // Sets of id and receipt pairs make the comparison independent of the order in which the
        // service lists the events. The worker query, for instance, expects two pairs: the
        // admission and the remuneration.
        std::set<std::pair<std::string, std::string>> found, expected;
        for (const auto& item : answer.retornoIdentificadoresEvts.items) {
            found.insert({item.id, item.nrRec});
        }
        for (const Receipted& event : query.expected) expected.insert({event.id, event.receipt});
        EXPECT_EQ(found, expected);
        EXPECT_EQ(statuses, (std::vector<int>{3, 0}));
    }

    struct Download {
        const char* name;
        // Exactly one of id and receipt is filled in each case; the empty one leaves the search to
        // the other.
        std::string id;
        std::string receipt;
        // Refers to a local of the test, which outlives the loop.
        const Receipted& expected;
    };
    for (const Download& download :
         {Download{"by id", admission.id, "", admission},
          Download{"by receipt", "", remuneration.receipt, remuneration}}) {
        SCOPED_TRACE(download.name);
        statuses.clear();
        ASSERT_TRUE(component.DownloadEvents(employer, download.id, download.receipt));
        const TRetDownloadEvt& answer = component.WebServices().DownloadEventos.RetDownloadEvt();
        EXPECT_EQ(answer.status.cdResposta, 201) << answer.status.descResposta;
        ASSERT_EQ(answer.arquivos.size(), 1U);
        const TArquivoCollectionItem& file = answer.arquivos[0];
        EXPECT_EQ(file.status.cdResposta, 201) << file.status.descResposta;
        EXPECT_EQ(file.Id, download.expected.id);
        EXPECT_EQ(file.nrRec, download.expected.receipt);
        // The downloaded XML must be that of the requested event, whichever key was used to ask
        // for it.
        EXPECT_NE(file.XML.find("Id=\"" + download.expected.id + "\""), std::string::npos)
            << file.XML;
        EXPECT_NE(file.XMLRecibo.find(download.expected.receipt), std::string::npos)
            << file.XMLRecibo;
        EXPECT_EQ(statuses, (std::vector<int>{4, 0}));
    }
}

// ---- Refused and duplicate events ----

struct RefusalCase {
    const char* name;
    int group;
    // Whether the event's text is altered between preparing and sending.
    bool tamperAfterSigning;
    int cdResposta;
    // The code of the single occurrence expected to explain the refusal.
    int occurrence;
};

class RefusedEventTest : public ClientServiceTest,
                         public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedEventTest, ShowsItsAnswerCodeAndOccurrences) {
    // The reference is used until the end of the test: preparing fills in the text that may be
    // altered, and the Id is compared with the answer.
    TeSocialEvento& event = addEvent(TTipoEvento::teS1010);
    component.PrepareEvents();
    if (GetParam().tamperAfterSigning) {
        // The text to alter exists only after PrepareEvents. The replacement is one character
        // longer (13 for 12) but leaves the XML well formed, so what the service objects to is the
        // signature.
        const auto at = event.TextoXML.find("SALARIO BASE");
        ASSERT_NE(at, std::string::npos);
        event.TextoXML.replace(at, 12, "SALARIO BAIXO");
    }
    // Sending still succeeds: the refusal concerns the event, not the batch, and shows up only
    // when the result is consulted.
    ASSERT_TRUE(component.SendBatch(GetParam().group));
    const TRetConsultaLote& answer = processed(lastProtocol());

    ASSERT_EQ(answer.retornoEventos.size(), 1U);
    const TRetEventosCollectionItem& refused = answer.retornoEventos[0];
    EXPECT_EQ(refused.Id, event.Id);
    EXPECT_EQ(refused.processamento.cdResposta, GetParam().cdResposta);
    EXPECT_FALSE(refused.processamento.descResposta.empty());
    ASSERT_EQ(refused.processamento.ocorrencias.size(), 1U);
    const TOcorrenciasCollectionItem& occurrence = refused.processamento.ocorrencias[0];
    EXPECT_EQ(occurrence.codigo, GetParam().occurrence);
    EXPECT_EQ(occurrence.tipo, 1);
    EXPECT_FALSE(occurrence.descricao.empty());
    // A refused event gets no receipt.
    EXPECT_TRUE(refused.recibo.nrRecibo.empty());
}

// The first case sends an untouched rubric event in group 2 although it belongs to group 1, and
// expects 406 with occurrence 150. The second uses the right group with altered text and expects
// 405 with 149.
INSTANTIATE_TEST_SUITE_P(Refusals, RefusedEventTest,
                         testing::Values(RefusalCase{"OutsideItsGroup", 2, false, 406, 150},
                                         RefusalCase{"TamperedSignature", 1, true, 405, 149}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ClientServiceTest, AnEventSentAgainIsADuplicateWithItsFirstReceipt) {
    addEvent(TTipoEvento::teS2200);
    component.PrepareEvents();
    ASSERT_TRUE(component.SendBatch(2));
    const std::string firstProtocol = lastProtocol();
    // Copied into a string because the second consultation brings a new answer.
    const std::string firstReceipt = processed(firstProtocol).retornoEventos.at(0).recibo.nrRecibo;

    // PrepareEvents is not called again, so the component sends the same event under the same Id,
    // which is what makes it a duplicate.
    ASSERT_TRUE(component.SendBatch(2));
    const std::string secondProtocol = lastProtocol();
    // With equal protocols the next consultation would merely show the first batch again, so the
    // test stops here.
    ASSERT_NE(secondProtocol, firstProtocol);
    const TRetConsultaLote& answer = processed(secondProtocol);

    ASSERT_EQ(answer.retornoEventos.size(), 1U);
    EXPECT_TRUE(answer.retornoEventos[0].evtDupl);
    EXPECT_TRUE(isReceiptNumber(firstReceipt)) << firstReceipt;
    EXPECT_EQ(answer.retornoEventos[0].recibo.nrRecibo, firstReceipt);
}

// ---- Faults of the service ----

struct FaultCase {
    const char* name;
    Fault fault;
    int timeOutMilliseconds;  // the component's WebServices.TimeOut
    bool serviceDown;         // the error starts with the call's own text
    std::string error;        // how the error starts after that
};

// One way of reaching the service, with the busy status it reports and the text its error opens
// with when the service counts as down.
struct ServiceCall {
    const char* name;
    int status;
    std::string errorStart;
    std::function<bool(ClientServiceTest&)> run;
};

const std::vector<FaultCase>& faultCases() {
    // The first two cases wait only 300 ms, and their messages must quote that limit. The others
    // allow 5000 ms, so that the fault itself ends the call and not the time limit.
    static const std::vector<FaultCase> cases{
        {"DelayBeyondTheTimeOut", Fault::Delay, 300, true,
         "Tempo limite de 300 ms esgotado aguardando a resposta de https://127.0.0.1:"},
        {"NoAnswer", Fault::Timeout, 300, true,
         "Tempo limite de 300 ms esgotado aguardando a resposta de https://127.0.0.1:"},
        {"HttpError", Fault::HttpError, 5000, true,
         "HTTP 500: Erro interno no servidor. Tente novamente."},
        {"MalformedAnswer", Fault::MalformedAnswer, 5000, false,
         "Resposta incompleta: o elemento "},
        {"MissingResult", Fault::MissingResult, 5000, false,
         "A resposta do serviço não trouxe resultado: falta o elemento "},
        {"RefusedCertificate", Fault::RefusedCertificate, 5000, false,
         "O serviço recusou o certificado digital (HTTP 403"},
    };
    return cases;
}

const std::vector<ServiceCall>& serviceCalls() {
    // The functions take the fixture as an argument and use its public members from outside the
    // class. Sending needs a prepared event first, while the consultation uses a fixed protocol
    // that belongs to no batch of this test.
    static const std::vector<ServiceCall> calls{
        {"Send", 1, sendErrorStart,
         [](ClientServiceTest& test) {
             test.addEvent(TTipoEvento::teS1010);
             test.component.PrepareEvents();
             return test.component.SendBatch(1);
         }},
        {"Consultation", 2, otherErrorStart,
         [](ClientServiceTest& test) {
             return test.component.ConsultBatch("1.2.202403.0000000000000000001");
         }},
    };
    return calls;
}

// Each test pairs one fault with one call: six faults and two calls give twelve tests.
class ServiceFaultTest : public ClientServiceTest,
                         public testing::WithParamInterface<std::tuple<FaultCase, ServiceCall>> {};

TEST_P(ServiceFaultTest, ReachesTheCallerWithTheStatusBackAtRest) {
    const auto& [fault, call] = GetParam();
    server->setFault(fault.fault);
    // Longer than the 300 ms limit, so a delayed answer arrives too late; the cases with 5000 ms
    // would outlast it.
    server->setFaultDelay(2s);
    component.Configuracoes.WebServices.TimeOut = fault.timeOutMilliseconds;

    std::optional<std::string> error;
    try {
        // A call that returns normally leaves error empty and fails the assertion below; an
        // exception of another type is not caught and fails the test as well.
        EXPECT_TRUE(call.run(*this));
    } catch (const EWebServiceException& raised) {
        error = raised.what();
    }

    ASSERT_TRUE(error.has_value()) << "no error";
    // For an HTTP error, Send expects the action text and then "HTTP 500: ...", while Consultation
    // expects a line break and then "HTTP 500: ...". A malformed answer is not the service being
    // down, so its message starts directly with "Resposta incompleta".
    EXPECT_TRUE(error->starts_with((fault.serviceDown ? call.errorStart : "") + fault.error))
        << *error;
    // The error must be the last line logged, in full and exactly as the caller sees it.
    EXPECT_EQ(log.back(), "ERRO: " + *error);
    EXPECT_EQ(component.Status(), TStatusWebService::stIdle);
    // The busy status is reported once and followed by rest even though the call threw; otherwise
    // the component would go on looking busy.
    EXPECT_EQ(statuses, (std::vector<int>{call.status, 0}));
}

INSTANTIATE_TEST_SUITE_P(Faults, ServiceFaultTest,
                         testing::Combine(testing::ValuesIn(faultCases()),
                                          testing::ValuesIn(serviceCalls())),
                         [](const auto& info) {
                             // The call comes first in the name although it is second in the
                             // tuple, as in Send_HttpError.
                             return std::string(std::get<1>(info.param).name) + "_" +
                                    std::get<0>(info.param).name;
                         });

// ---- Certificates ----

struct CertificateCase {
    const char* name;
    const TestCertificates& (*trusted)();  // the component's CA bundle
    const TestCertificates& (*issuer)();   // of the client certificate
    // A pointer to the member function that picks one identity, such as company or expired, from
    // the issuer's set.
    const TestIdentity& (TestCertificates::*client)() const;
    // Decides whether the component itself looks at the expiry date before it connects.
    bool checkValidity;
    std::string error;  // a pattern of the whole error: none of these is the service being down
};

// The consultation's address in an error.
const std::string consultationUrl =
    R"(https://127\.0\.0\.1:\d+/servicos/empregador/consultarloteeventos/WsConsultarLoteEventos\.svc)";

class CertificateTest : public ClientServiceTest,
                        public testing::WithParamInterface<CertificateCase> {};

TEST_P(CertificateTest, RefusesTheConnection) {
    const CertificateCase& check = GetParam();
    component.Configuracoes.WebServices.ArquivoCA = check.trusted().caPem().string();
    // The outer parentheses are needed because a call binds tighter than the .* operator. The
    // issuer is passed again for its password.
    useCertificate((check.issuer().*check.client)(), check.issuer());
    component.Configuracoes.Certificados.VerificarValidade = check.checkValidity;
    std::string message;
    try {
        component.ConsultBatch("1.2.202403.0000000000000000001");
        ADD_FAILURE() << "no error";
    } catch (const EWebServiceException& error) {
        message = error.what();
    }
    // The pattern must cover the whole message, and its dot matches no line break, so the line
    // break that opens a service-down error would fail here.
    EXPECT_TRUE(std::regex_match(message, std::regex(check.error))) << message;
    // No answer text may be left, since the call ends before the service replies to the request.
    EXPECT_TRUE(component.WebServices().ConsultaLote.TextoRespostaSoap.empty());
    // Even the case refused locally, before anything is posted, passes through the consulting
    // status and returns to rest.
    EXPECT_EQ(statuses, (std::vector<int>{2, 0}));
}

// The first two cases differ in which side is unknown to the other: the server's authority to the
// component, or the client's to the server. The last two use the same expired certificate: with
// the check on, the component reports the date itself; with it off, the server turns the
// certificate down.
INSTANTIATE_TEST_SUITE_P(
    Certificates, CertificateTest,
    testing::Values(
        CertificateCase{"ServerOfAnUnknownAuthority", strangers, certificates,
                        &TestCertificates::company, true,
                        "O certificado do servidor " + consultationUrl +
                            " não foi reconhecido como confiável .*"},
        CertificateCase{"ClientOfAnotherAuthority", certificates, strangers,
                        &TestCertificates::company, true,
                        "O servidor " + consultationUrl + " recusou o certificado digital: .+"},
        CertificateCase{"ExpiredClientCheckedBeforePosting", certificates, certificates,
                        &TestCertificates::expired, true,
                        R"(Data de Validade do Certificado já expirou: \d\d/\d\d/\d{4})"},
        CertificateCase{"ExpiredClientRefusedByTheService", certificates, certificates,
                        &TestCertificates::expired, false,
                        "O servidor " + consultationUrl +
                            " recusou o certificado digital: certificate expired"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
