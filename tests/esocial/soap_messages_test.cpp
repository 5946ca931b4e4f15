/*
 * Covers the text that goes to the web services and the text that comes back: the SOAP envelope,
 * the query and download requests, the result taken out of an answer, and the table of service
 * addresses. Most checks compare whole strings, so element order, blanks and namespaces all count.
 * Requests and answers are tested as plain functions from values to text, and no service is
 * called. The address table is read from its built-in form, from a file or from text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "esocial/esocial_exception.h"
#include "esocial/services/service_requests.h"
#include "esocial/services/service_table.h"
#include "esocial/services/soap_answer.h"
#include "esocial/services/soap_envelope.h"

using namespace esocial;

namespace {

// The v1 prefix is bound to the operation's namespace, and the next two values name the method
// element and the element around the request. The last value, urn:acao, does not appear in the
// envelope.
TEST(SoapEnvelopeTest, HasTwoBlanksBeforeEachNamespaceAndNoOtherBlanks) {
    const SoapOperation operation{"urn:v1", "Externo", "interno", "urn:acao"};
    EXPECT_EQ(soapEnvelope(operation, "<eSocial/>"),
              R"(<soap:Envelope  xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/")"
              R"(  xmlns:v1="urn:v1"><soap:Body><v1:Externo><v1:interno><eSocial/>)"
              R"(</v1:interno></v1:Externo></soap:Body></soap:Envelope>)");
}

TEST(ServiceRequestTest, BatchConsultationCarriesTheProtocolAsGiven) {
    EXPECT_EQ(consultaLoteRequest("1.2.202403.0000000000000000001"),
              R"(<eSocial xmlns="http://www.esocial.gov.br/schema/lote/eventos/envio/consulta/)"
              R"(retornoProcessamento/v1_0_0"><consultaLoteEventos><protocoloEnvio>)"
              R"(1.2.202403.0000000000000000001</protocoloEnvio></consultaLoteEventos></eSocial>)");
    // An empty protocol is not refused: the element is still written, as an opening and closing
    // pair.
    EXPECT_NE(consultaLoteRequest("").find("<protocoloEnvio></protocoloEnvio>"), std::string::npos);
}

// The name becomes part of the test name, so it may hold only letters, digits and underscores, and
// must be unique within its suite.
struct IdentifierRequestCase {
    const char* name;
    TConsultaIdentEventosPedido pedido;
    std::string expected;
};

class IdentifierRequestTest : public testing::TestWithParam<IdentifierRequestCase> {};

TEST_P(IdentifierRequestTest, IsWrittenInTheNamespaceOfItsKind) {
    EXPECT_EQ(consultaIdentRequest(GetParam().pedido, {}), GetParam().expected);
}

// Leaves tipo at its default, which the expected text shows to be the employer query. The number
// has 14 digits but is sent as its first eight, and the day of perApur is dropped, giving 2024-12.
TConsultaIdentEventosPedido employerQuery() {
    TConsultaIdentEventosPedido pedido;
    pedido.nrInsc = "12345678000190";
    pedido.tipoEvento = TTipoEvento::teS1200;
    pedido.perApur = {2024, 12, 1};
    return pedido;
}

// An 11-digit number is sent whole with tpInsc 2. dtFim is left unset and must then be missing
// from the request, while the time 14, 7, 9 is padded to 14:07:09.
TConsultaIdentEventosPedido tableQuery() {
    TConsultaIdentEventosPedido pedido;
    pedido.tipo = TTipoConsultaIdent::tciTabela;
    pedido.nrInsc = "12345678909";
    pedido.tipoEvento = TTipoEvento::teS1010;
    pedido.chEvt = "codRubr=001";
    pedido.dtIni = {{2024, 3, 5}, 14, 7, 9};
    return pedido;
}

// Sets no event type, and the worker request carries no tpEvt element. It is the query here that
// has both ends of the period.
TConsultaIdentEventosPedido workerQuery() {
    TConsultaIdentEventosPedido pedido;
    pedido.tipo = TTipoConsultaIdent::tciTrabalhador;
    pedido.nrInsc = "12345678000190";
    pedido.cpfTrab = "12345678909";
    pedido.dtIni = {{2024, 3, 1}, 0, 0, 0};
    pedido.dtFim = {{2024, 3, 31}, 23, 59, 59};
    return pedido;
}

// Stops in the middle of the namespace, so each expected text completes it with the segment of its
// own kind, such as tabela/v1_0_0.
const std::string identifierRoot =
    R"(<eSocial xmlns="http://www.esocial.gov.br/schema/consulta/identificadores-eventos/)";

INSTANTIATE_TEST_SUITE_P(
    Kinds, IdentifierRequestTest,
    testing::Values(
        IdentifierRequestCase{
            "Employer", employerQuery(),
            identifierRoot + R"(empregador/v1_0_0"><consultaIdentificadoresEvts><ideEmpregador>)"
                             R"(<tpInsc>1</tpInsc><nrInsc>12345678</nrInsc></ideEmpregador>)"
                             R"(<consultaEvtsEmpregador><tpEvt>S-1200</tpEvt><perApur>2024-12)"
                             R"(</perApur></consultaEvtsEmpregador></consultaIdentificadoresEvts>)"
                             R"(</eSocial>)"},
        IdentifierRequestCase{
            "TableWithoutEnd", tableQuery(),
            identifierRoot + R"(tabela/v1_0_0"><consultaIdentificadoresEvts><ideEmpregador>)"
                             R"(<tpInsc>2</tpInsc><nrInsc>12345678909</nrInsc></ideEmpregador>)"
                             R"(<consultaEvtsTabela><tpEvt>S-1010</tpEvt><chEvt>codRubr=001)"
                             R"(</chEvt><dtIni>2024-03-05T14:07:09</dtIni></consultaEvtsTabela>)"
                             R"(</consultaIdentificadoresEvts></eSocial>)"},
        IdentifierRequestCase{
            "Worker", workerQuery(),
            identifierRoot + R"(trabalhador/v1_0_0"><consultaIdentificadoresEvts>)"
                             R"(<ideEmpregador><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc>)"
                             R"(</ideEmpregador><consultaEvtsTrabalhador><cpfTrab>12345678909)"
                             R"(</cpfTrab><dtIni>2024-03-01T00:00:00</dtIni><dtFim>)"
                             R"(2024-03-31T23:59:59</dtFim></consultaEvtsTrabalhador>)"
                             R"(</consultaIdentificadoresEvts></eSocial>)"}),
    [](const auto& info) { return info.param.name; });

// The filled field decides both the namespace and the element around it: an identifier gives
// solicDownloadEvtsPorId, and a blank identifier gives solicDownloadEventosPorNrRecibo.
TEST(DownloadRequestTest, AsksByIdentifierOrElseByReceipt) {
    EXPECT_EQ(downloadRequest({"12345678000190", "ID1123456780000002024030514070900001", ""}, {}),
              R"(<eSocial xmlns="http://www.esocial.gov.br/schema/download/solicitacao/id/)"
              R"(v1_0_0"><download><ideEmpregador><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc>)"
              R"(</ideEmpregador><solicDownloadEvtsPorId><id>)"
              R"(ID1123456780000002024030514070900001</id></solicDownloadEvtsPorId></download>)"
              R"(</eSocial>)");
    EXPECT_EQ(downloadRequest({"12345678909", "", "1.2.0000000000000000001"}, {}),
              R"(<eSocial xmlns="http://www.esocial.gov.br/schema/download/solicitacao/)"
              R"(nrRecibo/v1_0_0"><download><ideEmpregador><tpInsc>2</tpInsc><nrInsc>)"
              R"(12345678909</nrInsc></ideEmpregador><solicDownloadEventosPorNrRecibo><nrRec>)"
              R"(1.2.0000000000000000001</nrRec></solicDownloadEventosPorNrRecibo></download>)"
              R"(</eSocial>)");
    // With both fields blank the receipt form is used, and its empty value is written as a
    // self-closing element, unlike the empty protocol of the batch consultation.
    EXPECT_NE(downloadRequest({"12345678909", "", ""}, {}).find("<nrRec/>"), std::string::npos);
}

struct QueryEmployerCase {
    const char* name;
    std::string nrInsc;
    std::string ideEmpregador;
};

class QueryEmployerTest : public testing::TestWithParam<QueryEmployerCase> {};

// The same number goes through both request builders, which must describe the employer
// identically.
TEST_P(QueryEmployerTest, QueriesAndDownloadsTellTheKindByTheSizeOfTheNumber) {
    TConsultaIdentEventosPedido consulta;
    consulta.nrInsc = GetParam().nrInsc;
    consulta.tipoEvento = TTipoEvento::teS1200;
    consulta.perApur = {2024, 3, 1};
    // Including the enclosing tags makes the search fail if anything else stands inside the
    // element.
    const std::string expected = "<ideEmpregador>" + GetParam().ideEmpregador + "</ideEmpregador>";
    EXPECT_NE(consultaIdentRequest(consulta, {}).find(expected), std::string::npos);
    // The blank identifier selects the receipt form; only the employer block matters here.
    EXPECT_NE(downloadRequest({GetParam().nrInsc, "", "1.2.0000000000000000001"}, {}).find(expected),
              std::string::npos);
}

// The size is taken after punctuation is removed: 11.222.333/0001-81 leaves 14 characters, which
// are cut to the root 11222333. Eight or 14 characters give tpInsc 1 with the eight-character
// root, and letters are allowed there; 11 digits give tpInsc 2 with the whole number.
INSTANTIATE_TEST_SUITE_P(
    Numbers, QueryEmployerTest,
    testing::Values(
        QueryEmployerCase{"CnpjRoot", "11222333", "<tpInsc>1</tpInsc><nrInsc>11222333</nrInsc>"},
        QueryEmployerCase{"WholeCnpjByItsRoot", "11222333000181",
                          "<tpInsc>1</tpInsc><nrInsc>11222333</nrInsc>"},
        QueryEmployerCase{"Cpf", "12345678909", "<tpInsc>2</tpInsc><nrInsc>12345678909</nrInsc>"},
        QueryEmployerCase{"AlphanumericCnpj", "12ABC345000188",
                          "<tpInsc>1</tpInsc><nrInsc>12ABC345</nrInsc>"},
        QueryEmployerCase{"AlphanumericRoot", "12ABC345",
                          "<tpInsc>1</tpInsc><nrInsc>12ABC345</nrInsc>"},
        QueryEmployerCase{"Punctuated", "11.222.333/0001-81",
                          "<tpInsc>1</tpInsc><nrInsc>11222333</nrInsc>"}),
    [](const auto& info) { return info.param.name; });

// The sizes 0, 7 and 12 match no kind of number. The last value has the 11 characters of a CPF but
// ends in a letter, so length alone is not enough.
TEST(QueryEmployerTest, ANumberOfNoKnownSizeIsRefused) {
    for (const char* nrInsc : {"", "1234567", "123456789012", "1234567890A"}) {
        SCOPED_TRACE(nrInsc);
        EXPECT_THROW(downloadRequest({nrInsc, "", "1.2.0000000000000000001"}, {}),
                     EeSocialException);
    }
}

struct AnswerCase {
    const char* name;
    std::string soap;
    std::string document;
};

class AnswerDocumentTest : public testing::TestWithParam<AnswerCase> {};

// The result element is named without a prefix. Its content comes back either as the markup it
// holds or, when it holds text, with that text decoded.
TEST_P(AnswerDocumentTest, IsTheResultsElementsOrItsDecodedText) {
    EXPECT_EQ(answerDocument(GetParam().soap, "EnviarLoteEventosResult"), GetParam().document);
}

// Child elements are returned as written, so their references stay escaped. Text is decoded
// exactly once: &amp;amp; becomes &amp;, which leaves a document that can itself be parsed, and
// &#x41; becomes A. A CDATA section is taken literally and the blanks around it are dropped. The
// name matches under any prefix and letter case, even when the two tags differ, but only as a
// whole name. An empty or absent result gives an empty string.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerDocumentTest,
    testing::Values(
        AnswerCase{"Elements",
                   R"(<s:Body><EnviarLoteEventosResponse xmlns="urn:s"> <EnviarLoteEventosResult>)"
                   R"(<eSocial xmlns="urn:r"><a>1</a></eSocial></EnviarLoteEventosResult>)"
                   R"(</EnviarLoteEventosResponse></s:Body>)",
                   R"(<eSocial xmlns="urn:r"><a>1</a></eSocial>)"},
        AnswerCase{"PrefixAndLetterCase",
                   "<r:enviarloteeventosresult xmlns:r=\"urn:s\"><x/></r:ENVIARLOTEEVENTOSRESULT>",
                   "<x/>"},
        AnswerCase{"ElementsKeepTheirReferences",
                   "<EnviarLoteEventosResult><eSocial><d>a &amp; b &lt;c&gt; &#233;</d></eSocial>"
                   "</EnviarLoteEventosResult>",
                   "<eSocial><d>a &amp; b &lt;c&gt; &#233;</d></eSocial>"},
        AnswerCase{"CdataSection",
                   "<EnviarLoteEventosResult> <![CDATA[<x>a &amp; b</x>]]>\r\n"
                   "</EnviarLoteEventosResult>",
                   "<x>a &amp; b</x>"},
        AnswerCase{"EscapedText",
                   "<EnviarLoteEventosResult>&lt;x a=&quot;1&quot;&gt;S&#227;o &amp;amp; "
                   "&Ccedil;&#45;&#x41;&lt;/x&gt;</EnviarLoteEventosResult>",
                   "<x a=\"1\">São &amp; Ç-A</x>"},
        AnswerCase{"UnknownReferenceKept",
                   "<EnviarLoteEventosResult>&nbsp;</EnviarLoteEventosResult>", "&nbsp;"},
        AnswerCase{"LongerNameIsNotTheResult",
                   "<EnviarLoteEventosResultado>x</EnviarLoteEventosResultado>", ""},
        AnswerCase{"SelfClosing", "<EnviarLoteEventosResult/>", ""},
        AnswerCase{"Missing", "<s:Fault><faultstring>erro</faultstring></s:Fault>", ""}),
    [](const auto& info) { return info.param.name; });

struct SavedAnswerCase {
    const char* name;
    std::string text;
    std::string document;
};

class SavedAnswerTest : public testing::TestWithParam<SavedAnswerCase> {};

// No result name is passed here, so the reader has to find the result element of whichever service
// gave the answer.
TEST_P(SavedAnswerTest, IsReadLikeTheAnswerOfACall) {
    EXPECT_EQ(savedAnswerDocument(GetParam().text), GetParam().document);
}

// Holds an indResult element on purpose useful to these cases: its name also ends in Result, yet
// it is event data and must not be taken for the element around the answer.
const std::string downloadAnswer =
    "<eSocial><download><arquivo><evt Id=\"ID1\"><eSocial><evtInfoEmpregador>"
    "<indResult>1</indResult></evtInfoEmpregador></eSocial></evt></arquivo></download></eSocial>";

// Text with no result element around it is returned unchanged. That covers a bare answer document
// and also a fault, for which answerDocument gives an empty string instead.
INSTANTIATE_TEST_SUITE_P(
    Answers, SavedAnswerTest,
    testing::Values(
        SavedAnswerCase{"AnswerDocumentAlone", downloadAnswer, downloadAnswer},
        SavedAnswerCase{"ResultAsElements",
                        "<s:Envelope xmlns:s=\"urn:soap\"><s:Body>"
                        "<SolicitarDownloadEventosPorIdResponse xmlns=\"urn:s\">\r\n"
                        "<SolicitarDownloadEventosPorIdResult>" +
                            downloadAnswer +
                            "</SolicitarDownloadEventosPorIdResult>"
                            "</SolicitarDownloadEventosPorIdResponse></s:Body></s:Envelope>",
                        downloadAnswer},
        SavedAnswerCase{
            "ResultAsEscapedText",
            "<s:Envelope xmlns:s=\"urn:soap\"><s:Body><r:ConsultarLoteEventosResponse "
            "xmlns:r=\"urn:s\"><r:ConsultarLoteEventosResult>&lt;eSocial&gt;a &amp;amp; "
            "b&lt;/eSocial&gt;</r:ConsultarLoteEventosResult>"
            "</r:ConsultarLoteEventosResponse></s:Body></s:Envelope>",
            "<eSocial>a &amp; b</eSocial>"},
        SavedAnswerCase{"Fault",
                        "<s:Envelope><s:Body><s:Fault><faultstring>erro</faultstring></s:Fault>"
                        "</s:Body></s:Envelope>",
                        "<s:Envelope><s:Body><s:Fault><faultstring>erro</faultstring></s:Fault>"
                        "</s:Body></s:Envelope>"}),
    [](const auto& info) { return info.param.name; });

// In production, sending, consulting and downloading each have a host of their own; the identifier
// query of taHomologacao is expected on the producaorestrita host.
TEST(ServiceTableTest, BuiltInTableHasTheGovernmentHosts) {
    const ServiceTable table = ServiceTable::builtIn();
    EXPECT_EQ(table.address(TAmbiente::taProducao, "EnviarLoteEventos"),
              "https://webservices.envio.esocial.gov.br/servicos/empregador/enviarloteeventos/"
              "WsEnviarLoteEventos.svc");
    EXPECT_EQ(table.address(TAmbiente::taProducao, "ConsultarLoteEventos"),
              "https://webservices.consulta.esocial.gov.br/servicos/empregador/"
              "consultarloteeventos/WsConsultarLoteEventos.svc");
    EXPECT_EQ(table.address(TAmbiente::taProducao, "DownloadEventos"),
              "https://webservices.download.esocial.gov.br/servicos/empregador/dwlcirurgico/"
              "WsSolicitarDownloadEventos.svc");
    EXPECT_EQ(table.address(TAmbiente::taHomologacao, "ConsultarIdentificadoresEventos"),
              "https://webservices.producaorestrita.esocial.gov.br/servicos/empregador/"
              "dwlcirurgico/WsConsultarIdentificadoresEventos.svc");
}

TEST(ServiceTableTest, AFileReplacesTheWholeTable) {
    const auto file = std::filesystem::temp_directory_path() / "eSocialServicos-teste.ini";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // it is read. The section and key differ in letter case from the names asked for below, and
    // must match all the same.
    std::ofstream(file) << "; serviço local\r\n[ESOCIAL_H]\r\nenviarLoteEventos = https://127.0.0.1:9/e\r\n";
    const ServiceTable table = ServiceTable::fromFile(file.string());
    // The file can go before the lookups because the table no longer needs it once it has been
    // read.
    std::filesystem::remove(file);
    EXPECT_EQ(table.address(TAmbiente::taHomologacao, "EnviarLoteEventos"), "https://127.0.0.1:9/e");
    // Services the file does not list give an empty address and do not fall back to the built-in
    // one, in either environment.
    EXPECT_EQ(table.address(TAmbiente::taHomologacao, "ConsultarLoteEventos"), "");
    EXPECT_EQ(table.address(TAmbiente::taProducao, "EnviarLoteEventos"), "");
}

TEST(ServiceTableTest, OnlyHttpsAddressesAreTaken) {
    // The scheme is recognised in capitals too, and the address is kept as it was written.
    EXPECT_EQ(ServiceTable::fromText("[eSocial_P]\nEnviarLoteEventos=HTTPS://servico/e\n")
                  .address(TAmbiente::taProducao, "EnviarLoteEventos"),
              "HTTPS://servico/e");
    // An address with another scheme, or with none, is refused while the text is being read, not
    // when the address is asked for.
    for (const char* address : {"http://servico/e", "ftp://servico/e", "servico/e"}) {
        SCOPED_TRACE(address);
        EXPECT_THROW(ServiceTable::fromText(std::string("[eSocial_P]\nEnviarLoteEventos=") + address),
                     EWebServiceException);
    }
}

// Only a file that cannot be found falls back to the built-in addresses; one that exists replaces
// them all, even where it lists a single service.
TEST(ServiceTableTest, AMissingFileLeavesTheBuiltInTable) {
    EXPECT_EQ(ServiceTable::fromFile("/nao/existe/eSocialServicos.ini")
                  .address(TAmbiente::taProducao, "EnviarLoteEventos"),
              ServiceTable::builtIn().address(TAmbiente::taProducao, "EnviarLoteEventos"));
}

}  // namespace
