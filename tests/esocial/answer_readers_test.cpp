// The answer readers on answers written the way the services write them, for what the captured
// answers lack.
#include <gtest/gtest.h>

#include <string>

#include "esocial/answers/ret_consulta_ident_evt.h"
#include "esocial/answers/ret_consulta_lote.h"
#include "esocial/answers/ret_download_evt.h"
#include "esocial/answers/ret_envio_lote.h"
#include "esocial/esocial_exception.h"

using namespace esocial;

namespace {

// Closes the event returns and totalizers below, so the readers meet a foreign namespace beside
// the data they want. No test looks at its contents. Being a plain pointer, it needs a std::string
// on one side wherever it is joined to a literal.
constexpr const char* serviceSignature =
    R"(<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo>)"
    R"(<CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>)"
    R"(<SignatureMethod Algorithm="http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"/>)"
    R"(<Reference URI=""><Transforms>)"
    R"(<Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/>)"
    R"(<Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/></Transforms>)"
    R"(<DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/>)"
    R"(<DigestValue>Izt3Xhe6LsuPx/Ds0lO1pxKIf7LjViy/d4ghygN2rlo=</DigestValue></Reference>)"
    R"(</SignedInfo><SignatureValue>isN1RkSu0jHN86duWahgSt0NqWpms3GT4HjWt5+m1+8=</SignatureValue>)"
    R"(<KeyInfo><X509Data><X509Certificate>MIIIuzCCBqOgAwIBAgIDAvbYMA0GCSqGSIb3DQEBCwUA)"
    R"(</X509Certificate></X509Data></KeyInfo></Signature>)";

// The argument is inserted as raw XML after the transmitter, so it may hold more than the status:
// receivedBatch adds the reception data, and one failure case passes reception data alone. The
// transmitter's tpInsc is 2 while the employer's is 1, which lets a test notice if the two groups
// were mixed up.
std::string sendAnswer(const std::string& status) {
    return R"(<eSocial xmlns="http://www.esocial.gov.br/schema/lote/eventos/envio/retornoEnvio/v1_1_0" )"
           R"(xmlns:xsd="http://www.w3.org/2001/XMLSchema" )"
           R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><retornoEnvioLoteEventos>)"
           R"(<ideEmpregador><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc></ideEmpregador>)"
           R"(<ideTransmissor><tpInsc>2</tpInsc><nrInsc>12682528082</nrInsc></ideTransmissor>)" +
           status + "</retornoEnvioLoteEventos></eSocial>";
}

// A complete successful answer, shared by the envelope cases. The reception moment has a fraction,
// .12, which is expected to disappear when it is read.
const std::string receivedBatch = sendAnswer(
    R"(<status><cdResposta>201</cdResposta><descResposta>Lote Recebido com Sucesso.</descResposta>)"
    R"(</status><dadosRecepcaoLote><dhRecepcao>2024-04-01T10:30:00.12</dhRecepcao>)"
    R"(<versaoAplicativoRecepcao>1.5.0</versaoAplicativoRecepcao>)"
    R"(<protocoloEnvio>1.2.202404.0000000000000000123</protocoloEnvio></dadosRecepcaoLote>)");

// The defaults describe an event that reads without error, so a test sets just the field it is
// about and leaves the rest.
struct EventResult {
    // Raw attribute text of the evento element, which lets a test add evtDupl or leave it out.
    std::string attributes = R"(Id="ID1123456780000002024040110290000001")";
    std::string dhProcessamento = "2024-04-01T10:30:01.5";
    // Any number of tot elements joined together; empty means the event has none.
    std::string totalizers;
};

// The order of the elements matters to the tests on interrupted reading: reception comes first,
// then the processing code, then the processing moment, then the receipt. A bad moment therefore
// leaves the first two filled and the receipt empty. Two nested elements are called retornoEvento,
// the wrapper and the one inside the signed document.
std::string eventResult(const EventResult& event) {
    return "<evento " + event.attributes +
           R"(><retornoEvento>)"
           R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/retornoEvento/v1_3_0">)"
           R"(<retornoEvento Id="ID1123456780000002024040110290000001"><ideEmpregador>)"
           R"(<tpInsc>1</tpInsc>)"
           R"(<nrInsc>12345678</nrInsc></ideEmpregador><recepcao><tpAmb>2</tpAmb>)"
           R"(<dhRecepcao>2024-04-01T10:30:00.12</dhRecepcao>)"
           R"(<versaoAppRecepcao>1.5.0</versaoAppRecepcao>)"
           R"(<protocoloEnvioLote>1.2.202404.0000000000000000123</protocoloEnvioLote></recepcao>)"
           R"(<processamento><cdResposta>201</cdResposta><descResposta>Sucesso.</descResposta>)"
           R"(<versaoAppProcessamento>16.1.0</versaoAppProcessamento><dhProcessamento>)" +
           event.dhProcessamento +
           R"(</dhProcessamento></processamento><recibo>)"
           R"(<nrRecibo>1.2.0000000000312345678</nrRecibo>)"
           R"(<hash>zCEv8nVy3tkd8aQxzc1oAEFD/sR1eMWcK0AKWbjNbIg=</hash></recibo></retornoEvento>)" +
           serviceSignature + "</eSocial></retornoEvento>" + event.totalizers + "</evento>";
}

// Wraps one or more results of eventResult, simply joined, in a batch whose own status is 201. The
// batch status comes before the events, so it is already read when an event stops the reading.
std::string consultationAnswer(const std::string& eventos) {
    return R"(<eSocial xmlns="http://www.esocial.gov.br/schema/lote/eventos/envio/retornoProcessamento/v1_3_0">)"
           R"(<retornoProcessamentoLoteEventos><ideEmpregador><tpInsc>1</tpInsc>)"
           R"(<nrInsc>12345678</nrInsc>)"
           R"(</ideEmpregador><ideTransmissor><tpInsc>1</tpInsc><nrInsc>12345678000199</nrInsc>)"
           R"(</ideTransmissor><status><cdResposta>201</cdResposta>)"
           R"(<descResposta>Lote processado com sucesso.</descResposta></status>)"
           R"(<dadosRecepcaoLote>)"
           R"(<dhRecepcao>2024-04-01T10:30:00.12</dhRecepcao><versaoAplicativoRecepcao>1.5.0)"
           R"(</versaoAplicativoRecepcao>)"
           R"(<protocoloEnvio>1.2.202404.0000000000000000123</protocoloEnvio>)"
           R"(</dadosRecepcaoLote><dadosProcessamentoLote>)"
           R"(<versaoAplicativoProcessamentoLote>1.0.0.0)"
           R"(</versaoAplicativoProcessamentoLote></dadosProcessamentoLote><retornoEventos>)" +
           eventos + "</retornoEventos></retornoProcessamentoLoteEventos></eSocial>";
}

// The document goes in unchanged, so a test can compare the stored text with the very string it
// passed.
std::string tot(const std::string& tipo, const std::string& document) {
    return R"(<tot tipo=")" + tipo + R"(">)" + document + "</tot>";
}

// The end of the namespace, v_S_01_02_00, carries the layout version that the record is expected
// to report as veS01_02_00. In this totalizer the receipt number of the base file is in ideEvento.
const std::string fgtsWorkerTotalizer =
    R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/evtBasesFGTS/v_S_01_02_00">)"
    R"(<evtBasesFGTS Id="ID1123456780000002024040110300000001"><ideEvento>)"
    R"(<nrRecArqBase>1.2.0000000000312345678</nrRecArqBase><indApuracao>1</indApuracao>)"
    R"(<perApur>2024-03</perApur></ideEvento><ideEmpregador><tpInsc>1</tpInsc>)"
    R"(<nrInsc>12345678</nrInsc></ideEmpregador><ideTrabalhador><cpfTrab>12682528082</cpfTrab>)"
    R"(</ideTrabalhador><infoFGTS><dtVenc>2024-04-20</dtVenc><ideEstab><tpInsc>1</tpInsc>)"
    R"(<nrInsc>12345678000199</nrInsc><ideLotacao><codLotacao>LOT01</codLotacao>)"
    R"(<tpLotacao>01</tpLotacao><infoTrabFGTS><matricula>000123</matricula>)"
    R"(<codCateg>101</codCateg><infoBaseFGTS><basePerApur><tpValor>11</tpValor>)"
    R"(<indIncid>1</indIncid><remFGTS>3500.00</remFGTS><dpsFGTS>280.00</dpsFGTS></basePerApur>)"
    R"(</infoBaseFGTS></infoTrabFGTS></ideLotacao></ideEstab></infoFGTS></evtBasesFGTS>)" +
    std::string(serviceSignature) + R"(</eSocial>)";

// Here nrRecArqBase is in infoFGTS and not in ideEvento, and it ends in 679 where the worker's
// ends in 678. A reader that looked in the wrong group or document would be noticed.
const std::string fgtsEmployerTotalizer =
    R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/evtFGTS/v_S_01_02_00">)"
    R"(<evtFGTS Id="ID1123456780000002024040110300000002"><ideEvento><indApuracao>1</indApuracao>)"
    R"(<perApur>2024-03</perApur></ideEvento><ideEmpregador><tpInsc>1</tpInsc>)"
    R"(<nrInsc>12345678</nrInsc></ideEmpregador><infoFGTS>)"
    R"(<nrRecArqBase>1.2.0000000000312345679</nrRecArqBase><indExistInfo>1</indExistInfo>)"
    R"(<ideEstab><tpInsc>1</tpInsc><nrInsc>12345678000199</nrInsc><ideLotacao>)"
    R"(<codLotacao>LOT01</codLotacao><tpLotacao>01</tpLotacao><infoBaseFGTS><basePerApur>)"
    R"(<tpValor>11</tpValor><indIncid>1</indIncid><baseFGTS>3500.00</baseFGTS>)"
    R"(<vrFGTS>280.00</vrFGTS></basePerApur></infoBaseFGTS></ideLotacao></ideEstab></infoFGTS>)"
    R"(</evtFGTS>)" +
    std::string(serviceSignature) + R"(</eSocial>)";

TEST(ConsultationAnswer, GivesEachTotalizerTypeItsReaderAndKeepsOthersAsDocuments) {
    const std::string unknownDocument =
        R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/evtFuturo/v_S_01_03_00">)"
        R"(<evtFuturo Id="ID1123456780000002024040110300000003"/></eSocial>)";
    // Three totalizers in one event: two types with a reader and one without. The readers are
    // expected in the same order as the tot elements.
    TRetConsultaLote answer(consultationAnswer(eventResult(
        {.totalizers = tot("S5003", fgtsWorkerTotalizer) + tot("S5013", fgtsEmployerTotalizer) +
                       tot("S-5001", unknownDocument)})));
    ASSERT_TRUE(answer.ReadAnswer());
    const TtotCollection& totalizers = answer.retornoEventos.at(0).tot;
    ASSERT_EQ(totalizers.size(), 3u);

    // The cast proves which class was created for the tipo: S5003 must give a TS5003. The pointer
    // is then checked with ASSERT because the lines after it dereference it.
    const auto* worker = dynamic_cast<const TS5003*>(totalizers[0].evento.get());
    ASSERT_NE(worker, nullptr);
    EXPECT_TRUE(worker->lido());
    EXPECT_EQ(worker->record().Id, "ID1123456780000002024040110300000001");
    EXPECT_EQ(worker->record().versao, TVersaoeSocial::veS01_02_00);
    EXPECT_EQ(worker->record().ideEvento.nrRecArqBase, "1.2.0000000000312345678");
    EXPECT_EQ(worker->record().ideTrabalhador.cpfTrab, "12682528082");
    // Groups below the fixed part of the record are reached by a path of element names from the
    // event's root. items() gives the repetitions of a group and value() a single field.
    ASSERT_EQ(worker->record().conteudo.items("infoFGTS/ideEstab/ideLotacao/infoTrabFGTS").size(),
              1u);
    // The amount is kept as the text of the document, so 3500.00 keeps its two decimals and is not
    // turned into a number.
    EXPECT_EQ(worker->record().conteudo.value(
                  "infoFGTS/ideEstab/ideLotacao/infoTrabFGTS/infoBaseFGTS/basePerApur/remFGTS"),
              FieldValue(std::string("3500.00")));

    const auto* employer = dynamic_cast<const TS5013*>(totalizers[1].evento.get());
    ASSERT_NE(employer, nullptr);
    EXPECT_EQ(employer->record().infoFGTS.nrRecArqBase, "1.2.0000000000312345679");
    EXPECT_EQ(employer->record().infoFGTS.indExistInfo, 1);
    // The totalizer's accessor must give the same number as the record, although this layout
    // stores it under infoFGTS.
    EXPECT_EQ(employer->nrRecArqBase(), "1.2.0000000000312345679");
    EXPECT_EQ(employer->record().ideEvento.indApuracao, TpIndApuracao::iapuMensal);

    EXPECT_EQ(totalizers[2].tipo, "S-5001");
    EXPECT_EQ(totalizers[2].documento, unknownDocument);
    // A type without a reader leaves evento null, while tipo and the complete document remain
    // available. Code that walks the totalizers has to test the pointer before using it.
    EXPECT_EQ(totalizers[2].evento, nullptr);
}

TEST(ConsultationAnswer, TotalizerOfAnUnknownLayoutVersionFailsAlone) {
    std::string future = fgtsEmployerTotalizer;
    // Both version texts are 12 characters long, and only the first match, the one in the
    // namespace, is replaced. The rest of the document stays valid, so the version is the single
    // reason for the failure.
    future.replace(future.find("v_S_01_02_00"), 12, "v_S_09_00_00");
    TRetConsultaLote answer(consultationAnswer(
        eventResult({.totalizers = tot("S5013", future) + tot("S5003", fgtsWorkerTotalizer)})));
    ASSERT_TRUE(answer.ReadAnswer());
    const TtotCollection& totalizers = answer.retornoEventos.at(0).tot;
    ASSERT_EQ(totalizers.size(), 2u);
    // Unlike an unknown type, a known type with an unknown version still gets its reader object.
    // lido() is false and the record stays empty, but the answer as a whole was read and the next
    // totalizer is not affected.
    EXPECT_FALSE(totalizers[0].evento->lido());
    EXPECT_EQ(totalizers[0].evento->evento().Id, "");
    EXPECT_TRUE(totalizers[1].evento->lido());
}

// Setting the text reads it at once, without a separate call. Doing so a second time must end in
// the same state as the first, with the record still filled and marked as read.
TEST(ConsultationAnswer, RewritingTheSameTotalizerDocumentKeepsItsRecord) {
    TS5013 reader;
    reader.SetTextoXML(fgtsEmployerTotalizer);
    reader.SetTextoXML(fgtsEmployerTotalizer);
    EXPECT_TRUE(reader.lido());
    EXPECT_EQ(reader.record().Id, "ID1123456780000002024040110300000002");
    EXPECT_EQ(reader.kind(), TTipoTotalizador::teS5013);
}

// One form of the evtDupl attribute and its outcome.
struct DuplicateCase {
    const char* name;
    const char* attributes;
    // Both the expected result of ReadAnswer and whether the receipt was reached.
    bool read;
    // Stays false when the attribute cannot be read.
    bool duplicate;
};

class DuplicateFlag : public testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateFlag, IsATruthValueOrStopsTheReading) {
    EventResult event;
    event.attributes = GetParam().attributes;
    TRetConsultaLote answer(consultationAnswer(eventResult(event)));
    EXPECT_EQ(answer.ReadAnswer(), GetParam().read);
    // The event is in the list even when the reading stops at its attributes, because the item is
    // added before they are read. Callers can therefore find a partly filled last event after a
    // failure.
    ASSERT_EQ(answer.retornoEventos.size(), 1u);
    EXPECT_EQ(answer.retornoEventos[0].Id, "ID1123456780000002024040110290000001");
    EXPECT_EQ(answer.retornoEventos[0].evtDupl, GetParam().duplicate);
    // The receipt is a child element and comes after the attributes, so its number is empty
    // exactly in the case where evtDupl stopped the reading.
    EXPECT_EQ(answer.retornoEventos[0].recibo.nrRecibo.empty(), !GetParam().read);
}

// A missing and an empty attribute both mean "no duplicate", and true and 1 both mean "duplicate".
// A word such as sim is not guessed at: it ends the reading.
INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicateFlag,
    testing::Values(
        DuplicateCase{"Absent", R"(Id="ID1123456780000002024040110290000001")", true, false},
        DuplicateCase{"True", R"(Id="ID1123456780000002024040110290000001" evtDupl="true")", true,
                      true},
        DuplicateCase{"Number", R"(Id="ID1123456780000002024040110290000001" evtDupl="1")", true,
                      true},
        DuplicateCase{"Empty", R"(Id="ID1123456780000002024040110290000001" evtDupl="")", true,
                      false},
        DuplicateCase{"NoTruthValue", R"(Id="ID1123456780000002024040110290000001" evtDupl="sim")",
                      false, false}),
    [](const testing::TestParamInfo<DuplicateCase>& info) { return info.param.name; });

TEST(ConsultationAnswer, MomentThatIsADateStopsTheReadingKeepingWhatCameBefore) {
    EventResult dateOnly;
    dateOnly.dhProcessamento = "2024-03-05";
    // The first event has a processing date without an hour and the second is a good one. The
    // reading ends inside the first, so the list holds one event and the second is never reached.
    TRetConsultaLote answer(consultationAnswer(eventResult(dateOnly) + eventResult({})));
    EXPECT_FALSE(answer.ReadAnswer());
    EXPECT_EQ(answer.status.cdResposta, 201);
    ASSERT_EQ(answer.retornoEventos.size(), 1u);
    EXPECT_EQ(answer.retornoEventos[0].recepcao.protocoloEnvioLote,
              "1.2.202404.0000000000000000123");
    // The code comes before the bad moment inside processamento and is kept; the receipt comes
    // after it and stays empty.
    EXPECT_EQ(answer.retornoEventos[0].processamento.cdResposta, 201);
    EXPECT_EQ(answer.retornoEventos[0].recibo.nrRecibo, "");
}

TEST(SendAnswer, ReadsOccurrencesInDocumentOrderWhateverTheOrderOfTheirFields) {
    // The three occurrences put their fields in different orders, and two of them have an empty
    // localizacao, written with and without a blank before the slash. Values must go by element
    // name and stay with their own occurrence.
    TRetEnvioLote answer(sendAnswer(
        "<status><cdResposta>401</cdResposta><descResposta>Lote Incorreto - Erro preenchimento."
        "</descResposta><ocorrencias>"
        "<ocorrencia><codigo>143</codigo><descricao>Evento sem assinatura.</descricao>"
        "<tipo>1</tipo><localizacao>/eSocial/evtRemun</localizacao></ocorrencia>"
        "<ocorrencia><tipo>2</tipo><codigo>148</codigo><descricao>Cadeia do certificado\r\n"
        "\t\tThe certificate chain is not trusted.</descricao><localizacao /></ocorrencia>"
        "<ocorrencia><localizacao/><descricao>Grupo inválido.</descricao><tipo>1</tipo>"
        "<codigo>102</codigo></ocorrencia>"
        "</ocorrencias></status>"));
    ASSERT_TRUE(answer.ReadAnswer());
    EXPECT_EQ(answer.status.cdResposta, 401);
    ASSERT_EQ(answer.status.ocorrencias.size(), 3u);
    const TOcorrenciasCollection& ocorrencias = answer.status.ocorrencias;
    EXPECT_EQ(ocorrencias[0].codigo, 143);
    EXPECT_EQ(ocorrencias[0].localizacao, "/eSocial/evtRemun");
    EXPECT_EQ(ocorrencias[1].codigo, 148);
    EXPECT_EQ(ocorrencias[1].tipo, 2);
    // The document has a carriage return and a line feed here. XML parsing turns that pair into a
    // single line feed, while the tabs are kept.
    EXPECT_EQ(ocorrencias[1].descricao,
              "Cadeia do certificado\n\t\tThe certificate chain is not trusted.");
    EXPECT_EQ(ocorrencias[1].localizacao, "");
    EXPECT_EQ(ocorrencias[2].codigo, 102);
    // An answer that refuses the batch has no reception group, and its fields then keep their
    // empty defaults without making the reading fail.
    EXPECT_EQ(answer.dadosRecepcaoLote.protocoloEnvio, "");
}

// The same answer in different wrappings. The text is a std::string because the cases are put
// together at run time.
struct EnvelopeCase {
    const char* name;
    std::string text;
};

class AnswerEnvelope : public testing::TestWithParam<EnvelopeCase> {};

// One set of expectations serves all cases, so whatever surrounds the answer must leave no trace
// in the values.
TEST_P(AnswerEnvelope, DoesNotChangeWhatIsRead) {
    TRetEnvioLote answer(GetParam().text);
    ASSERT_TRUE(answer.ReadAnswer());
    // Code 2 in the transmitter's tpInsc is the CPF; the employer's group has 1.
    EXPECT_EQ(answer.ideTransmissor.tpInsc, TpTpInsc::tiCPF);
    EXPECT_EQ(answer.status.descResposta, "Lote Recebido com Sucesso.");
    // The .12 of the seconds is dropped, not rounded.
    EXPECT_EQ(answer.dadosRecepcaoLote.dhRecepcao, (DateTime{{2024, 4, 1}, 10, 30, 0}));
    EXPECT_EQ(answer.dadosRecepcaoLote.protocoloEnvio, "1.2.202404.0000000000000000123");
}

// Inserts a line break after each tag. The position moves on by three, past the bracket and the
// two new characters: in "<a><b>" the first bracket is at 2, the break goes in at 3 and the search
// resumes at 5. Breaks also land at the start of field texts, so descResposta begins with one, and
// the unchanged expectation shows that leading blanks are stripped.
std::string withCrLf(std::string text) {
    for (std::size_t at = 0; (at = text.find('>', at)) != std::string::npos; at += 3) {
        text.insert(at + 1, "\r\n");
    }
    return text;
}

// XML allows nothing before its declaration, so the byte order mark and blanks of one case have to
// be removed before parsing. In the SOAP case the answer sits four elements deep and in another
// namespace, so the reader has to search for it below the root.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerEnvelope,
    testing::Values(
        EnvelopeCase{"Bare", receivedBatch},
        EnvelopeCase{"Declared", R"(<?xml version="1.0" encoding="utf-8"?>)" + receivedBatch},
        EnvelopeCase{"BlanksBeforeTheDeclaration",
                     "\xEF\xBB\xBF \r\n"
                     R"(<?xml version="1.0" encoding="utf-8"?>)" +
                         receivedBatch},
        EnvelopeCase{"CommentAndCrLf", "<!-- retorno do envio -->\r\n" + withCrLf(receivedBatch)},
        EnvelopeCase{
            "SoapAnswer",
            R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)"
            R"(<EnviarLoteEventosResponse xmlns="http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0">)"
            "\n  <EnviarLoteEventosResult>" +
                receivedBatch +
                "</EnviarLoteEventosResult></EnviarLoteEventosResponse></s:Body></s:Envelope>"}),
    [](const testing::TestParamInfo<EnvelopeCase>& info) { return info.param.name; });

// The fault is well-formed XML, so parsing succeeds and it is the missing answer element that
// makes each of the four readers return false.
TEST(AnswerReaders, FindNothingInASoapFault) {
    const std::string fault =
        R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><s:Fault>)"
        R"(<faultcode xmlns:a="http://schemas.microsoft.com/net/2005/12/windowscommunicationfoundation/dispatcher">)"
        R"(a:ActionNotSupported</faultcode><faultstring xml:lang="en-US">The message with Action )"
        R"('http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0/Enviar' cannot )"
        R"(be processed at the receiver, due to a ContractFilter mismatch at the EndpointDispatcher. )"
        R"(This may be because of either a contract mismatch (mismatched Actions between sender and )"
        R"(receiver) or a binding/security mismatch between the sender and the receiver.  Check that )"
        R"(sender and receiver have the same contract and the same binding (including security )"
        R"(requirements, e.g. Message, Transport, None).</faultstring></s:Fault></s:Body>)"
        R"(</s:Envelope>)";
    TRetEnvioLote send(fault);
    TRetConsultaLote consultation(fault);
    TRetConsultaIdentEvt identifiers(fault);
    TRetDownloadEvt download(fault);
    EXPECT_FALSE(send.ReadAnswer());
    EXPECT_FALSE(consultation.ReadAnswer());
    EXPECT_FALSE(identifiers.ReadAnswer());
    EXPECT_FALSE(download.ReadAnswer());
    // A code of 0 means that no status was read. The services' own codes in these tests are
    // numbers such as 201 and 401, so the two cannot be confused.
    EXPECT_EQ(send.status.cdResposta, 0);
    EXPECT_EQ(consultation.status.cdResposta, 0);
    EXPECT_EQ(identifiers.status.cdResposta, 0);
    EXPECT_EQ(download.status.cdResposta, 0);
}

struct FailureCase {
    const char* name;
    std::string text;
    // Only the start is compared, because the XML parser's own wording follows after "Linha 1: ".
    std::string failure;  // how the reason starts
};

class AnswerFailure : public testing::TestWithParam<FailureCase> {};

// ReadAnswer reports these problems by returning false, and failure() then holds the explanation,
// which for a bad value includes the value and the name of its field.
TEST_P(AnswerFailure, SaysWhyTheAnswerWasNotRead) {
    TRetEnvioLote answer(GetParam().text);
    EXPECT_FALSE(answer.ReadAnswer());
    EXPECT_TRUE(answer.failure().starts_with(GetParam().failure)) << answer.failure();
}

// A bare ampersand makes the first text malformed, while the second is fine XML but another kind
// of answer. The number limits depend on the field: 99999999999 is too large for the 32-bit
// codigo, and 300 would fit an int but is refused for tipo. The last case has no status at all, so
// the moment is the first thing that can fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerFailure,
    testing::Values(
        FailureCase{"NotWellFormed", "<eSocial><retornoEnvioLoteEventos>a & b",
                    "XML mal formado: Linha 1: "},
        FailureCase{"AnotherAnswer", "<eSocial><download/></eSocial>",
                    "falta o elemento retornoEnvioLoteEventos."},
        FailureCase{"OccurrenceCodeTooLong",
                    sendAnswer("<status><cdResposta>401</cdResposta><ocorrencias><ocorrencia>"
                               "<codigo>99999999999</codigo></ocorrencia></ocorrencias></status>"),
                    "Número fora do limite no retorno: 99999999999 (campo codigo)"},
        FailureCase{"OccurrenceKindOutOfRange",
                    sendAnswer("<status><cdResposta>401</cdResposta><ocorrencias><ocorrencia>"
                               "<tipo>300</tipo></ocorrencia></ocorrencias></status>"),
                    "Número fora do limite no retorno: 300 (campo tipo)"},
        FailureCase{"MomentWithoutHour",
                    sendAnswer("<dadosRecepcaoLote><dhRecepcao>2024-04-01</dhRecepcao>"
                               "</dadosRecepcaoLote>"),
                    "Data ou hora inválida no retorno: 2024-04-01 (campo dhRecepcao)"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(AnswerReaders, MatchFieldNamesInAnyCaseAndGroupNamesInTheirOwn) {
    // The field names differ from the usual spelling just in their case, and both values are still
    // found.
    TRetEnvioLote fieldCase(sendAnswer(
        "<status><CdResposta>201</CdResposta><DESCRESPOSTA>Ok.</DESCRESPOSTA></status>"));
    ASSERT_TRUE(fieldCase.ReadAnswer());
    EXPECT_EQ(fieldCase.status.cdResposta, 201);
    EXPECT_EQ(fieldCase.status.descResposta, "Ok.");

    TRetEnvioLote groupCase(sendAnswer(
        "<Status><cdResposta>201</cdResposta><descResposta>Ok.</descResposta></Status>"));
    ASSERT_TRUE(groupCase.ReadAnswer());
    // A group in another case is treated as absent, not as an error: the reading succeeds and the
    // status keeps its zero. A result of true therefore does not prove that a status was present.
    EXPECT_EQ(groupCase.status.cdResposta, 0);
}

TEST(AnswerReaders, NeverLoadAnExternalEntity) {
    // The entity names a local file and is used inside descResposta, where its contents would
    // appear if it were resolved. A document with such a declaration throws, unlike the malformed
    // answers above, for which ReadAnswer returns false.
    TRetEnvioLote answer(
        R"(<?xml version="1.0"?>)"
        R"(<!DOCTYPE eSocial [<!ENTITY segredo SYSTEM "file:///etc/hostname">]>)" +
        sendAnswer("<status><cdResposta>201</cdResposta><descResposta>&segredo;</descResposta>"
                   "</status>"));
    // Refused before any entity could be looked at.
    EXPECT_THROW(answer.ReadAnswer(), EeSocialException);
    // Nothing may have been stored before the exception, neither the entity's contents nor its
    // name.
    EXPECT_EQ(answer.status.descResposta, "");
}

TEST(IdentifierAnswer, GivesTheIdentifiersAndWhereTheNextQueryStarts) {
    // The answer comes in its SOAP envelope, as received from the service, and the reader is given
    // the text without any unwrapping.
    TRetConsultaIdentEvt answer(
        R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)"
        R"(<ConsultarIdentificadoresEventosEmpregadorResponse xmlns="http://www.esocial.gov.br/servicos/empregador/consulta/identificadores-eventos/v1_0_0">)"
        R"(<ConsultarIdentificadoresEventosEmpregadorResult>)"
        R"(<eSocial xmlns="http://www.esocial.gov.br/schema/consulta/identificadores-eventos/retorno/v1_0_0" xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
        R"(<retornoConsultaIdentificadoresEvts><status><cdResposta>201</cdResposta>)"
        R"(<descResposta>Solicitação de consulta processada com sucesso.</descResposta></status>)"
        R"(<retornoIdentificadoresEvts><qtdeTotEvtsConsulta>2</qtdeTotEvtsConsulta>)"
        R"(<dhUltimoEvtRetornado>2024-03-05T10:20:30</dhUltimoEvtRetornado><identificadoresEvts>)"
        R"(<identificadorEvt><id>ID1123456780000002024030510202900001</id>)"
        R"(<nrRec>1.2.0000000000312345670</nrRec></identificadorEvt><identificadorEvt>)"
        R"(<id>ID1123456780000002024030510203000001</id><nrRec>1.2.0000000000312345671</nrRec>)"
        R"(</identificadorEvt></identificadoresEvts></retornoIdentificadoresEvts>)"
        R"(</retornoConsultaIdentificadoresEvts></eSocial>)"
        R"(</ConsultarIdentificadoresEventosEmpregadorResult>)"
        R"(</ConsultarIdentificadoresEventosEmpregadorResponse></s:Body></s:Envelope>)");
    ASSERT_TRUE(answer.ReadAnswer());
    EXPECT_EQ(answer.status.cdResposta, 201);
    EXPECT_EQ(answer.status.descResposta, "Solicitação de consulta processada com sucesso.");
    const TRetIdentEvtsCollection& list = answer.retornoIdentificadoresEvts;
    // The total is read from its own element and not counted from the list, so the two are checked
    // separately.
    EXPECT_EQ(list.qtdeTotEvtsConsulta, 2);
    // The moment of the last event returned, from which a following query can continue.
    EXPECT_EQ(list.dhUltimoEvtRetornado, (DateTime{{2024, 3, 5}, 10, 20, 30}));
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].id, "ID1123456780000002024030510202900001");
    // Taking the identifier from the first item and the receipt from the second shows that each
    // item keeps its own pair.
    EXPECT_EQ(list.items[1].nrRec, "1.2.0000000000312345671");
}

TEST(DownloadAnswer, KeepsTheEventAndItsReceipt) {
    TRetDownloadEvt answer(
        R"(<eSocial xmlns="http://www.esocial.gov.br/schema/download/solicitacao/retorno/v1_0_0" xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
        R"(<download><status><cdResposta>201</cdResposta>)"
        R"(<descResposta>Solicitação de download processada com sucesso.</descResposta></status>)"
        R"(<retornoSolicDownloadEvts><arquivos><arquivo><status><cdResposta>201</cdResposta>)"
        R"(<descResposta>Arquivo encontrado.</descResposta></status>)"
        R"(<evt Id="ID1123456780000002024030510202900001">)"
        R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/evtTabRubrica/v_S_01_02_00">)"
        R"(<evtTabRubrica Id="ID1123456780000002024030510202900001"><ideEvento><tpAmb>2</tpAmb>)"
        R"(<procEmi>1</procEmi><verProc>1.0</verProc></ideEvento></evtTabRubrica></eSocial></evt>)"
        R"(<rec nrRec="1.2.0000000000312345670">)"
        R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/retornoEvento/v1_2_1">)"
        R"(<retornoEvento Id="ID1123456780000002024030510202900001"><recibo>)"
        R"(<nrRecibo>1.2.0000000000312345670</nrRecibo></recibo></retornoEvento></eSocial></rec>)"
        R"(</arquivo><arquivo><status><cdResposta>201</cdResposta>)"
        R"(<descResposta>Arquivo encontrado.</descResposta></status>)"
        R"(<evt Id="ID1123456780000002024030510203000001">)"
        R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/evtTabRubrica/v_S_01_02_00">)"
        R"(<evtTabRubrica Id="ID1123456780000002024030510203000001"/></eSocial></evt></arquivo>)"
        R"(</arquivos></retornoSolicDownloadEvts></download></eSocial>)");
    ASSERT_TRUE(answer.ReadAnswer());
    EXPECT_EQ(answer.status.cdResposta, 201);
    // The first file has an event and a receipt, the second an event alone.
    ASSERT_EQ(answer.arquivos.size(), 2u);
    const TArquivoCollectionItem& both = answer.arquivos[0];
    EXPECT_EQ(both.status.descResposta, "Arquivo encontrado.");
    // The identifier comes from the attribute of evt and the receipt number from the attribute of
    // rec, so neither document inside has to be parsed to get them.
    EXPECT_EQ(both.Id, "ID1123456780000002024030510202900001");
    EXPECT_EQ(both.nrRec, "1.2.0000000000312345670");
    // The text begins at the inner eSocial element: the evt around it is left out, and the
    // namespace declaration is kept.
    EXPECT_TRUE(both.XML.starts_with(
        R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/evtTabRubrica/v_S_01_02_00">)"));
    EXPECT_TRUE(both.XMLRecibo.starts_with(
        R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/retornoEvento/v1_2_1">)"));
    const TArquivoCollectionItem& eventOnly = answer.arquivos[1];
    // A file without rec has an empty number and an empty receipt document; nothing is carried
    // over from the file before it.
    EXPECT_EQ(eventOnly.nrRec, "");
    EXPECT_EQ(eventOnly.XMLRecibo, "");
    // Compared in full to show that the event is copied as it was written, down to the
    // self-closing tag. Writing it anew could change the text that a signature covers.
    EXPECT_EQ(eventOnly.XML,
              R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/evtTabRubrica/v_S_01_02_00">)"
              R"(<evtTabRubrica Id="ID1123456780000002024030510203000001"/></eSocial>)");
}

}  // namespace
