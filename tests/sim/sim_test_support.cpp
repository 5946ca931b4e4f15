/*
 * Runs a local service inside the test process and talks to it as a client would, over HTTPS with
 * certificates on both sides. Event builders produce plain XML, which is signed, gathered into a
 * batch, wrapped in a SOAP envelope and posted; the answer is then taken out of its envelope and
 * checked against its schema. Certificates, signer and validator are shared by the whole process,
 * while each test has its own folder, database and server. Processing time is steered through the
 * server's delay: batches wait until processedBatch sets it to zero, and acceptEmployer puts the
 * long delay back.
 */
#include "sim_test_support.h"

#include <httplib.h>

#include <random>

#include "esocial/events/document_text.h"
#include "esocial/model/versions.h"
#include "esocial/security/schema_validator.h"
#include "esocial/security/signature_verifier.h"
#include "esocial/security/xml_signer.h"
#include "esocial_sim/esocial_service.h"
#include "esocial_sim/xml_reading.h"
#include "support/shared_folder.h"

namespace sim_test {

using esocial_sim::Operation;
using test_support::sharedTestCertificates;

namespace {

// Ends in a slash because eventFrame appends the schema name directly: "evtRemun" gives
// ".../evt/evtRemun/v_S_01_02_00".
constexpr std::string_view eventNamespaceRoot = "http://www.esocial.gov.br/schema/evt/";
constexpr std::string_view layoutTag = "v_S_01_02_00";

const test_support::TestIdentity& serverIdentity() {
    static const test_support::TestIdentity identity = sharedTestCertificates().issue(
        {"servidor-esocial-sim", "localhost", "DNS:localhost,IP:127.0.0.1", "5E5E0001", -1, 365,
         "serverAuth"});
    return identity;
}

// Values are inserted without escaping, so the caller must pass text that is already valid XML.
// The Id goes on the event element, not on the eSocial root.
std::string eventFrame(std::string_view schema, std::string_view root, std::string_view id,
                       std::string_view body) {
    return "<eSocial xmlns=\"" + std::string(eventNamespaceRoot) + std::string(schema) + "/" +
           std::string(layoutTag) + "\"><" + std::string(root) + " Id=\"" + std::string(id) +
           "\">" + std::string(body) + "</" + std::string(root) + "></eSocial>";
}

// 1 for a month ("2024-02"), 2 for the 13th salary of a year ("2024").
std::string indApuracaoOf(std::string_view period) { return period.size() == 4 ? "2" : "1"; }

// The number must stay equal to the one in the ideEmpregador of batchDocument, so that events and
// batch name the same employer. The 14-digit numbers used elsewhere begin with these same eight
// digits.
constexpr std::string_view companyFrame =
    "<ideEmpregador><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc></ideEmpregador>";

// Gives the namespace bound to the v1 prefix of the envelope. It is separate from the default
// namespace that the document inside declares for itself.
std::string requestNamespace(Operation operation) {
    switch (operation) {
        case Operation::SendBatch:
        case Operation::ConsultBatch:
            return "http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1";
        default:
            return std::string(esocial_sim::operationInfo(operation).serviceNamespace);
    }
}

// Names the element between the operation and its document. For identifier queries it keeps what
// follows the common prefix, so a name ending in "EventosEmpregador" would give
// "consultaEventosEmpregador". A new operation with another kind of name needs its own case,
// because substr throws when the name is shorter than the prefix.
std::string requestWrapper(Operation operation) {
    switch (operation) {
        case Operation::SendBatch:
        case Operation::ConsultBatch:
            return "loteEventos";
        case Operation::DownloadById:
        case Operation::DownloadByReceipt:
            return "solicitacao";
        default:
            return "consultaEventos" +
                   std::string(esocial_sim::operationInfo(operation).name)
                       .substr(std::string_view("ConsultarIdentificadoresEventos").size());
    }
}

// Both downloads share one answer schema, and operations not listed here are taken to be
// identifier queries. A new operation of another kind would be validated against the wrong schema
// until it gets a case.
std::string answerSchema(Operation operation) {
    switch (operation) {
        case Operation::SendBatch:
            return "RetornoEnvioLoteEventos-v1_1_0.xsd";
        case Operation::ConsultBatch:
            return "RetornoProcessamentoLote-v1_3_0.xsd";
        case Operation::DownloadById:
        case Operation::DownloadByReceipt:
            return "RetornoSolicitacaoDownloadEventos-v1_0_0.xsd";
        default:
            return "RetornoConsultaIdentificadoresEventos-v1_0_0.xsd";
    }
}

// Built on first use and kept for the whole process, so the tests share one validator instead of
// creating one for each answer.
esocial::SchemaValidator& validator() {
    static esocial::SchemaValidator shared;
    return shared;
}

// The schema of an event document by its root's namespace and event element.
std::filesystem::path eventSchema(const xmlNode* root) {
    const std::string_view space = esocial_sim::namespaceUri(root);
    // The version tag is the last segment of the namespace: ".../evt/evtRemun/v_S_01_02_00" gives
    // "v_S_01_02_00". It selects the version folder and, joined to the event element, the file
    // "evtRemun-v_S_01_02_00.xsd".
    const std::string_view tag = space.substr(space.rfind('/') + 1);
    return test_support::sharedFolder() / "schemas" /
           std::string(esocial::versionName(esocial::versionFromTag(tag))) /
           (std::string(esocial_sim::localName(esocial_sim::firstChildElement(root))) + "-" +
            std::string(tag) + ".xsd");
}

// The signed documents nested in a consultation answer: receipts and totalizers.
void expectValidNestedDocuments(const xmlNode* answerRoot) {
    const esocial::SignatureVerifier verifier;
    for (const xmlNode* event : esocial_sim::childElements(
             esocial_sim::descendantElement(answerRoot, "retornoEventos"), "evento")) {
        const xmlNode* receipt =
            esocial_sim::firstChildElement(esocial_sim::childElement(event, "retornoEvento"));
        // The receipt is written out as a document of its own because the validator and the
        // verifier both work on text, and its schema describes the receipt and not the answer
        // around it.
        const std::string receiptText = esocial_sim::standaloneDocument(receipt);
        const auto valid =
            validator().validate(receiptText, communicationSchemas() / "RetornoEvento-v1_2_1.xsd");
        EXPECT_TRUE(valid.valid) << valid.errors << receiptText;
        // The signature is required only where a recibo is present. A return without one, as for a
        // refused event, is checked against the schema alone.
        if (esocial_sim::descendantElement(receipt, "recibo") != nullptr) {
            const auto signature = verifier.verify(receiptText);
            EXPECT_TRUE(signature.valid) << signature.problem;
        }
        // An event may have several tot elements or none. Each totalizer must match the schema
        // named by its own namespace and must carry a valid signature.
        for (const xmlNode* total : esocial_sim::childElements(event, "tot")) {
            const xmlNode* totalRoot = esocial_sim::firstChildElement(total);
            const std::string totalText = esocial_sim::standaloneDocument(totalRoot);
            const auto totalValid = validator().validate(totalText, eventSchema(totalRoot));
            EXPECT_TRUE(totalValid.valid) << totalValid.errors << totalText;
            const auto signature = verifier.verify(totalText);
            EXPECT_TRUE(signature.valid) << signature.problem;
        }
    }
}

// The random number in the name keeps test processes that run side by side from sharing a
// database. Nothing checks whether the folder was already there, as create_directories accepts an
// existing one.
std::filesystem::path newFolder() {
    std::random_device random;
    auto folder =
        std::filesystem::temp_directory_path() / ("esocial-sim-teste-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

std::string employerEvent(std::string_view id, std::string_view validFrom) {
    return eventFrame(
        "evtInfoEmpregador", "evtInfoEmpregador", id,
        "<ideEvento><tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>1.0</verProc></ideEvento>" +
            std::string(companyFrame) + "<infoEmpregador><inclusao><idePeriodo><iniValid>" +
            std::string(validFrom) +
            "</iniValid></idePeriodo>"
            "<infoCadastro><classTrib>99</classTrib><indDesFolha>0</indDesFolha>"
            "<indOptRegEletron>0</indOptRegEletron></infoCadastro></inclusao></infoEmpregador>");
}

// Code, type and incidence vary because the tests need different kinds of rubric, while the
// remaining fields are fixed. The table name FOLHA must match the one in the items of
// remunerationEvent, otherwise those items would refer to a rubric outside the table.
std::string rubricEvent(std::string_view id, std::string_view code, std::string_view type,
                        std::string_view incidence, std::string_view validFrom) {
    return eventFrame(
        "evtTabRubrica", "evtTabRubrica", id,
        "<ideEvento><tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>1.0</verProc></ideEvento>" +
            std::string(companyFrame) + "<infoRubrica><inclusao><ideRubrica><codRubr>" +
            std::string(code) + "</codRubr><ideTabRubr>FOLHA</ideTabRubr><iniValid>" +
            std::string(validFrom) +
            "</iniValid></ideRubrica>"
            "<dadosRubrica><dscRubr>Rubrica " +
            std::string(code) + "</dscRubr><natRubr>1000</natRubr><tpRubr>" + std::string(type) +
            "</tpRubr><codIncCP>" + std::string(incidence) +
            "</codIncCP><codIncIRRF>11</codIncIRRF><codIncFGTS>11</codIncFGTS></dadosRubrica>"
            "</inclusao></infoRubrica>");
}

// The amounts are fixed: 3500.00 under rubric 1000 and 350.50 under rubric 9201. Their difference,
// 3149.50, is the net value that paymentEvent declares, so a change here has to be carried over
// there. The demonstrative is called FOLHA202402 whatever the period.
std::string remunerationEvent(std::string_view id, std::string_view period) {
    const auto item = [](std::string_view code, std::string_view amount) {
        return "<itensRemun><codRubr>" + std::string(code) +
               "</codRubr><ideTabRubr>FOLHA</ideTabRubr><vrRubr>" + std::string(amount) +
               "</vrRubr><indApurIR>0</indApurIR></itensRemun>";
    };
    return eventFrame(
        "evtRemun", "evtRemun", id,
        "<ideEvento><indRetif>1</indRetif><indApuracao>" + indApuracaoOf(period) +
            "</indApuracao><perApur>" + std::string(period) +
            "</perApur><tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>1.0</verProc></ideEvento>" +
            std::string(companyFrame) +
            "<ideTrabalhador><cpfTrab>12345678909</cpfTrab></ideTrabalhador><dmDev>"
            "<ideDmDev>FOLHA202402</ideDmDev><codCateg>101</codCateg><infoPerApur><ideEstabLot>"
            "<tpInsc>1</tpInsc><nrInsc>12345678000190</nrInsc><codLotacao>LOT01</codLotacao>"
            "<remunPerApur><matricula>M001</matricula>" +
            item("1000", "3500.00") + item("9201", "350.50") +
            "</remunPerApur></ideEstabLot></infoPerApur></dmDev>");
}

// Only remunerations are declared as present, with S; the other groups are closed with N. The
// period follows the same rule as in remunerationEvent, so "2024" closes the 13th salary and
// "2024-02" closes a month.
std::string closingEvent(std::string_view id, std::string_view period) {
    return eventFrame("evtFechaEvPer", "evtFechaEvPer", id,
                      "<ideEvento><indApuracao>" + indApuracaoOf(period) +
                          "</indApuracao><perApur>" + std::string(period) +
                          "</perApur><tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>1.0</verProc>"
                          "</ideEvento>" +
                          std::string(companyFrame) +
                          "<infoFech><evtRemun>S</evtRemun><evtPgtos>N</evtPgtos><evtComProd>N"
                          "</evtComProd><evtContratAvNP>N</evtContratAvNP><evtInfoComplPer>N"
                          "</evtInfoComplPer></infoFech>");
}

std::string reopeningEvent(std::string_view id, std::string_view period) {
    return eventFrame("evtReabreEvPer", "evtReabreEvPer", id,
                      "<ideEvento><indApuracao>" + indApuracaoOf(period) +
                          "</indApuracao><perApur>" + std::string(period) +
                          "</perApur><tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>1.0</verProc>"
                          "</ideEvento>" +
                          std::string(companyFrame));
}

// The period of the payment and the period of the demonstrative are separate, so a payment made in
// one month can refer to the pay of another. To point at the output of remunerationEvent, the
// demonstrative has to be FOLHA202402.
std::string paymentEvent(std::string_view id, std::string_view period, std::string_view paidOn,
                         std::string_view demonstrativePeriod, std::string_view demonstrative) {
    return eventFrame(
        "evtPgtos", "evtPgtos", id,
        "<ideEvento><indRetif>1</indRetif><perApur>" + std::string(period) +
            "</perApur><tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>1.0</verProc></ideEvento>" +
            std::string(companyFrame) +
            "<ideBenef><cpfBenef>12345678909</cpfBenef><infoPgto><dtPgto>" + std::string(paidOn) +
            "</dtPgto><tpPgto>1</tpPgto><perRef>" + std::string(demonstrativePeriod) +
            "</perRef><ideDmDev>" + std::string(demonstrative) +
            "</ideDmDev><vrLiq>3149.50</vrLiq></infoPgto></ideBenef>");
}

// The worker and the registration are parameters, so a test can name a pair that differs from the
// 12345678909 and M001 of the remuneration. The start date and the reason are fixed.
std::string leaveEvent(std::string_view id, std::string_view cpf, std::string_view matricula) {
    return eventFrame(
        "evtAfastTemp", "evtAfastTemp", id,
        "<ideEvento><indRetif>1</indRetif><tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>1.0"
        "</verProc></ideEvento>" +
            std::string(companyFrame) + "<ideVinculo><cpfTrab>" + std::string(cpf) +
            "</cpfTrab><matricula>" + std::string(matricula) +
            "</matricula></ideVinculo><infoAfastamento><iniAfastamento><dtIniAfast>2024-03-10"
            "</dtIniAfast><codMotAfast>15</codMotAfast></iniAfastamento></infoAfastamento>");
}

std::string exclusionEvent(std::string_view id, std::string_view kindCode, std::string_view receipt,
                           std::string_view cpf, std::string_view period) {
    // An empty period leaves out the whole ideFolhaPagto block, for events that do not belong to a
    // payroll period. With a period, its length again decides indApuracao.
    const std::string payroll = period.empty()
                                    ? std::string()
                                    : "<ideFolhaPagto><indApuracao>" + indApuracaoOf(period) +
                                          "</indApuracao><perApur>" + std::string(period) +
                                          "</perApur></ideFolhaPagto>";
    return eventFrame("evtExclusao", "evtExclusao", id,
                      "<ideEvento><tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>1.0</verProc>"
                      "</ideEvento>" +
                          std::string(companyFrame) + "<infoExclusao><tpEvento>" +
                          std::string(kindCode) + "</tpEvento><nrRecEvt>" + std::string(receipt) +
                          "</nrRecEvt><ideTrabalhador><cpfTrab>" + std::string(cpf) +
                          "</cpfTrab></ideTrabalhador>" + payroll + "</infoExclusao>");
}

// Turns an original event into a rectification of the one with the given receipt. It must run
// before signing, since it alters the content. The document needs an indRetif of 1, as the
// remuneration, payment and leave builders write; without it, find returns npos and replace throws
// std::out_of_range.
std::string rectifying(std::string document, std::string_view receipt) {
    const std::string original = "<indRetif>1</indRetif>";
    document.replace(document.find(original), original.size(),
                     "<indRetif>2</indRetif><nrRecibo>" + std::string(receipt) + "</nrRecibo>");
    return document;
}

// Moves a document from environment 2 to environment 1, which must also happen before signing. As
// in rectifying, a document without the expected element makes replace throw.
std::string inProduction(std::string document) {
    const std::string restricted = "<tpAmb>2</tpAmb>";
    document.replace(document.find(restricted), restricted.size(), "<tpAmb>1</tpAmb>");
    return document;
}

// The signer is created on the first call and kept, so the PKCS#12 file is read only once. Every
// document is signed as the test company, whichever client certificate later sends it.
std::string signedEvent(std::string_view document) {
    static const esocial::XmlSigner signer(std::make_shared<const esocial::SigningCertificate>(
        esocial::SigningCertificate::fromPkcs12File(sharedTestCertificates().company().pfx,
                                                    sharedTestCertificates().password())));
    return signer.sign(document);
}

std::string batchDocument(int group, const std::vector<std::string>& signedEvents) {
    std::string events;
    for (const std::string& event : signedEvents) {
        // The copy starts at the eSocial element, which drops an XML declaration in front of it: a
        // declaration is not allowed inside another document. From there on the signed text is
        // copied unchanged, so the signature still holds. The evento Id repeats the id of the
        // event it contains.
        const auto root = event.find("<eSocial");
        events += "<evento Id=\"" + esocial::documentId(event) + "\"> " + event.substr(root) +
                  "</evento>";
    }
    return "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1\">"
           "<envioLoteEventos grupo=\"" +
           std::to_string(group) +
           "\"><ideEmpregador><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc></ideEmpregador>"
           "<ideTransmissor><tpInsc>1</tpInsc><nrInsc>12345678000190</nrInsc></ideTransmissor>"
           "<eventos>" +
           events + "</eventos></envioLoteEventos></eSocial>";
}

std::string consultationDocument(std::string_view protocol) {
    return "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/consulta/"
           "retornoProcessamento/v1_0_0\"><consultaLoteEventos><protocoloEnvio>" +
           std::string(protocol) + "</protocoloEnvio></consultaLoteEventos></eSocial>";
}

// The document is embedded as XML, neither escaped nor in a CDATA section, so the server parses it
// as part of the envelope. Its own default namespace keeps its elements apart from the v1 wrapper.
std::string requestEnvelope(Operation operation, std::string_view document) {
    const std::string name(esocial_sim::operationInfo(operation).name);
    const std::string wrapper = requestWrapper(operation);
    return "<soap:Envelope  xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"  "
           "xmlns:v1=\"" +
           requestNamespace(operation) + "\"><soap:Body><v1:" + name + "><v1:" + wrapper + ">" +
           std::string(document) + "</v1:" + wrapper + "></v1:" + name +
           "></soap:Body></soap:Envelope>";
}

// Finds the element at any depth, and the empty path asks for the text of that element itself.
// Where a name can occur more than once, start from a narrower element instead.
std::string Answer::value(std::string_view element) const {
    return esocial_sim::textAt(esocial_sim::descendantElement(root(), element), {});
}

Reply post(int port, const std::string& path, const std::string& action, const std::string& body,
           const test_support::TestIdentity& client, int readTimeoutSeconds) {
    httplib::SSLClient http("127.0.0.1", port, client.certificatePem.string(),
                            client.keyPem.string());
    // The server's certificate is checked against the test authority, and the client presents its
    // own in the constructor above, so both ends of the connection are authenticated.
    http.set_ca_cert_path(sharedTestCertificates().caPem().string().c_str());
    http.enable_server_certificate_verification(true);
    http.set_connection_timeout(5);
    http.set_read_timeout(readTimeoutSeconds);
    const auto result =
        http.Post(path.c_str(), {{"SOAPAction", "\"" + action + "\""}}, body, "text/xml");
    // A failed handshake, a refused connection or a timeout gives a default Reply instead of an
    // exception. An HTTP error still comes back with its status and body, so tests can tell the
    // two apart.
    if (!result) return {};
    return {result->status, result->body};
}

std::filesystem::path communicationSchemas() {
    return esocial_sim::communicationSchemaFolder(test_support::sharedFolder() / "schemas");
}

void SimServerTest::SetUp() {
    // The folder comes first because options() builds the database path from it.
    folder_ = newFolder();
    server_ = std::make_unique<esocial_sim::Server>(options());
    server_->start();
}

void SimServerTest::TearDown() {
    // The server is destroyed before its folder is removed, since its database file lives there.
    // The error code overload keeps a file that cannot be deleted from throwing out of the
    // teardown.
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

esocial_sim::ServerOptions SimServerTest::options() const {
    esocial_sim::ServerOptions options;
    options.certificateFile = serverIdentity().certificatePem;
    options.keyFile = serverIdentity().keyPem;
    options.clientAuthorityFile = sharedTestCertificates().caPem();
    options.schemaRoot = test_support::sharedFolder() / "schemas";
    options.databaseFile = folder_ / "estado.db";
    // An hour is longer than a test runs, so a batch stays pending until the test itself shortens
    // the delay. That makes both states reachable without sleeping.
    options.processingDelay = std::chrono::hours(1);
    return options;
}

// Keeps the folder, so the new server opens the same estado.db and must find what the old one
// stored. The old server is released first, so the two never hold the file together. The
// processing delay returns to the value in options(), even if a test had changed it.
void SimServerTest::restartServer() {
    server_.reset();
    server_ = std::make_unique<esocial_sim::Server>(options());
    server_->start();
}

Reply SimServerTest::call(Operation operation, std::string_view document,
                          const test_support::TestIdentity& client) {
    const auto& info = esocial_sim::operationInfo(operation);
    // The port is read from the server on each call, so requests still reach it after a restart.
    return post(server_->port(), std::string(info.path), info.action(),
                requestEnvelope(operation, document), client);
}

Reply SimServerTest::call(Operation operation, std::string_view document) {
    return call(operation, document, sharedTestCertificates().company());
}

// Problems are recorded without stopping the test. If the result element is missing, whether from
// a SOAP fault or a body that cannot be parsed, the returned Answer holds no text and no document.
Answer SimServerTest::validAnswer(Operation operation, const Reply& reply) {
    EXPECT_EQ(reply.status, 200) << reply.body;
    Answer answer;
    const auto envelope = esocial_sim::parseDocument(reply.body);
    const std::string result = std::string(esocial_sim::operationInfo(operation).name) + "Result";
    const xmlNode* resultElement =
        envelope ? esocial_sim::descendantElement(xmlDocGetRootElement(envelope.get()), result)
                 : nullptr;
    if (resultElement == nullptr) {
        ADD_FAILURE() << "no " << result << " in " << reply.body;
        return answer;
    }
    // The result is written out and parsed again, so the Answer owns a tree of its own. The
    // envelope's tree is released when this method returns, and nodes taken from it would dangle.
    answer.text = esocial_sim::standaloneDocument(esocial_sim::firstChildElement(resultElement));
    const auto valid =
        validator().validate(answer.text, communicationSchemas() / answerSchema(operation));
    EXPECT_TRUE(valid.valid) << valid.errors << answer.text;
    answer.document = esocial_sim::parseDocument(answer.text);
    if (operation == Operation::ConsultBatch) expectValidNestedDocuments(answer.root());
    return answer;
}

// Only hands the batch over: 201 means that it was received, not that its events were accepted.
// The returned protocol is what processedBatch needs to ask for the outcome.
std::string SimServerTest::sendBatch(int group, const std::vector<std::string>& signedEvents) {
    const Answer answer = validAnswer(
        Operation::SendBatch, call(Operation::SendBatch, batchDocument(group, signedEvents)));
    EXPECT_EQ(answer.value("cdResposta"), "201") << answer.text;
    return answer.value("protocoloEnvio");
}

// Gives a new folder and an empty database in the middle of a test, whereas restartServer keeps
// the stored data. Table tests can use it to keep one row from affecting the next.
void SimServerTest::freshState() {
    TearDown();
    SetUp();
}

// Sends the employer event that later events build on. The delay is restored at the end because
// processedBatch leaves it at zero; if the assertion fails, the method returns before that step.
void SimServerTest::acceptEmployer() {
    const Answer answer = processedBatch(
        sendBatch(1, {signedEvent(employerEvent("ID1123456780000002024010100000000001"))}));
    ASSERT_FALSE(answer.value("nrRecibo").empty()) << answer.text;
    server_->setProcessingDelay(options().processingDelay);
}

// Setting the delay to zero also releases batches sent earlier under the long delay, so a single
// consultation returns the outcome. The delay stays at zero afterwards: a test that needs a
// pending batch later must set it again.
Answer SimServerTest::processedBatch(const std::string& protocol) {
    server_->setProcessingDelay(std::chrono::milliseconds(0));
    return validAnswer(Operation::ConsultBatch,
                       call(Operation::ConsultBatch, consultationDocument(protocol)));
}

}  // namespace sim_test
