// The answers eSocial returned to users of the services, read from the shared folder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "esocial/answers/ret_consulta_lote.h"
#include "esocial/answers/ret_envio_lote.h"
#include "support/shared_folder.h"

using namespace esocial;

namespace {

// Binary mode and stream-buffer iterators keep line ends and blanks as they are in the file, which
// the tests on raw text and trimming rely on. A file that can't be opened records a failure with
// its name and yields an empty string.
std::string capturedAnswer(const std::string& name) {
    std::ifstream file(test_support::sharedFolder() / "answers" / name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TRetConsultaLote readConsultation(const std::string& name) {
    TRetConsultaLote answer(capturedAnswer(name));
    // EXPECT is used because a fatal assertion can't stand in a function that returns a value; a
    // failed reading is reported and the test goes on with the answer as it is.
    EXPECT_TRUE(answer.ReadAnswer()) << name;
    return answer;
}

// Gives typed access to a totalizer that the answer holds through a general reader. A missing
// reader and one for another record type both end in a null pointer and throw, which Google Test
// reports as a failure. The result is a reference, so callers keep the answer in a named local
// while they use it.
template <typename Record>
const Record& totalizerRecord(const TtotCollectionItem& tot) {
    const auto* reader = dynamic_cast<const TTotalizador<Record>*>(tot.evento.get());
    if (reader == nullptr) throw std::runtime_error("totalizador sem leitor do tipo " + tot.tipo);
    return reader->record();
}

struct SendCase {
    const char* file;
    const char* employer;
    const char* transmitter;
    DateTime received;
    const char* application;
    const char* protocol;
};

class CapturedSendAnswer : public testing::TestWithParam<SendCase> {};

// Reads one captured reply to a sent batch and compares the reception data field by field. The
// type must be CNPJ in both rows, although one employer number has 14 digits and the other only
// the 8 of its root: the reader takes the number as it was sent.
TEST_P(CapturedSendAnswer, GivesTheBatchReceptionAndItsProtocol) {
    const SendCase& c = GetParam();
    TRetEnvioLote answer(capturedAnswer(c.file));
    ASSERT_TRUE(answer.ReadAnswer());
    EXPECT_EQ(answer.ideEmpregador.tpInsc, TpTpInsc::tiCNPJ);
    EXPECT_EQ(answer.ideEmpregador.nrInsc, c.employer);
    EXPECT_EQ(answer.ideTransmissor.nrInsc, c.transmitter);
    EXPECT_EQ(answer.status.cdResposta, 201);
    EXPECT_EQ(answer.status.descResposta, "Lote Recebido com Sucesso.");
    EXPECT_TRUE(answer.status.ocorrencias.empty());
    EXPECT_EQ(answer.dadosRecepcaoLote.dhRecepcao, c.received);
    EXPECT_EQ(answer.dadosRecepcaoLote.versaoAplicativoRecepcao, c.application);
    EXPECT_EQ(answer.dadosRecepcaoLote.protocoloEnvio, c.protocol);
}

// DateTime nests the date in its own braces, so {{2017, 11, 28}, 16, 22, 17} is 28 November 2017
// at 16:22:17.
INSTANTIATE_TEST_SUITE_P(
    Files, CapturedSendAnswer,
    testing::Values(SendCase{"envio-201-recebido-2017.xml", "00509968000148", "00509968000148",
                             DateTime{{2017, 11, 28}, 16, 22, 17}, "0.1.0-A0243",
                             "1.2.201711.0000000000000037150"},
                    SendCase{"envio-201-recebido-2021.xml", "12345678", "12345678901234",
                             DateTime{{2021, 9, 16}, 17, 31, 6}, "0.1.105",
                             "1.1.202109.0000000000011111111"}));

struct ConsultationCase {
    const char* file;
    int batchCode;
    // Runs parallel to totalizerTypes: entry i of both lists describes event i, and the test
    // indexes both with the same counter. A row must therefore give a list of types for each
    // event, even an empty one.
    std::vector<int> eventCodes;
    std::vector<std::vector<std::string>> totalizerTypes;  // per event
};

class CapturedConsultation : public testing::TestWithParam<ConsultationCase> {};

// Checks the batch code and the event codes apart from each other, then follows each event into
// its totalizers.
TEST_P(CapturedConsultation, GivesTheBatchStatusAndEachEventWithItsTotalizers) {
    const ConsultationCase& c = GetParam();
    const TRetConsultaLote answer = readConsultation(c.file);
    EXPECT_EQ(answer.status.cdResposta, c.batchCode);
    // The size has to be settled fatally before the loop, which indexes the events of the answer
    // by the expected count.
    ASSERT_EQ(answer.retornoEventos.size(), c.eventCodes.size());
    for (std::size_t i = 0; i < c.eventCodes.size(); ++i) {
        const TRetEventosCollectionItem& evento = answer.retornoEventos[i];
        EXPECT_EQ(evento.processamento.cdResposta, c.eventCodes[i]) << evento.Id;
        EXPECT_EQ(evento.Id.size(), 36u);
        EXPECT_EQ(evento.recepcao.protocoloEnvioLote.empty(), false);
        std::vector<std::string> types;
        for (const TtotCollectionItem& tot : evento.tot) {
            types.push_back(tot.tipo);
            // Stops the test before the next lines go through a null reader, as a totalizer of an
            // unsupported type would leave no event to ask.
            ASSERT_NE(tot.evento, nullptr) << tot.tipo;
            EXPECT_TRUE(tot.evento->lido()) << tot.tipo;
            // Ties the totalizer to its event: the receipt it was calculated from must be the one
            // this event received. The call hides where the record keeps it, which differs between
            // worker and employer totalizers.
            EXPECT_EQ(tot.evento->nrRecArqBase(), evento.recibo.nrRecibo) << tot.tipo;
        }
        // Comparing the whole list catches a missing, an extra and a misplaced totalizer alike;
        // S5012 before S5011 is the order expected from that file.
        EXPECT_EQ(types, c.totalizerTypes[i]) << evento.Id;
    }
}

// {} means no events, while {{}} means one event without totalizers. A processed batch can hold a
// refused event: the row with event code 401 still has batch code 201.
INSTANTIATE_TEST_SUITE_P(
    Files, CapturedConsultation,
    testing::Values(
        ConsultationCase{"consulta-101-aguardando.xml", 101, {}, {}},
        ConsultationCase{"consulta-501-lote-inexistente.xml", 501, {}, {}},
        ConsultationCase{"consulta-201-um-evento-recibo.xml", 201, {201}, {{}}},
        ConsultationCase{"consulta-201-evento-401.xml", 201, {401}, {{}}},
        ConsultationCase{"consulta-201-s1200-tot-S5001.xml", 201, {201}, {{"S5001"}}},
        ConsultationCase{
            "consulta-201-s1200-dois-eventos-S5001.xml", 201, {201, 201}, {{"S5001"}, {"S5001"}}},
        ConsultationCase{"consulta-201-s1210-tot-S5002.xml", 201, {201}, {{"S5002"}}},
        ConsultationCase{"consulta-201-tot-S5012-S5011.xml", 201, {201}, {{"S5012", "S5011"}}},
        ConsultationCase{"consulta-201-espacos-nos-valores.xml", 201, {201}, {{}}},
        ConsultationCase{"consulta-201-evtDupl.xml", 201, {201, 201}, {{}, {}}}));

// The table above is registered as Files/CapturedConsultation, so the plain tests from here on can
// share the name without using its fixture.
TEST(CapturedConsultation, WaitingBatchHasItsReceptionAndNoEstimate) {
    const TRetConsultaLote answer = readConsultation("consulta-101-aguardando.xml");
    EXPECT_EQ(answer.status.descResposta, "Lote aguardando processamento.");
    // An absent estimate reads as zero; it is no error and has no marker of its own.
    EXPECT_EQ(answer.status.tempoEstimadoConclusao, 0);
    EXPECT_EQ(answer.dadosRecepcaoLote.protocoloEnvio, "1.2.201802.0000000000000061262");
    // The parentheses are needed because the preprocessor would split the braced value at its
    // commas into further macro arguments.
    EXPECT_EQ(answer.dadosRecepcaoLote.dhRecepcao, (DateTime{{2018, 2, 8}, 12, 5, 42}));
}

// Parts that this answer leaves out must read as empty strings, while the reading itself still
// succeeds: a refused consultation is told by its status, not by an exception.
TEST(CapturedConsultation, ConsultationErrorCarriesOnlyItsStatus) {
    const TRetConsultaLote answer = readConsultation("consulta-501-lote-inexistente.xml");
    EXPECT_EQ(answer.status.descResposta,
              "Solicitação de consulta incorreta - Erro preenchimento.");
    ASSERT_EQ(answer.status.ocorrencias.size(), 1u);
    EXPECT_EQ(answer.status.ocorrencias[0].codigo, 605);
    EXPECT_EQ(answer.status.ocorrencias[0].descricao, "Lote inexistente.");
    EXPECT_EQ(answer.status.ocorrencias[0].tipo, 1);
    EXPECT_EQ(answer.status.ocorrencias[0].localizacao, "");
    EXPECT_EQ(answer.ideEmpregador.nrInsc, "");
    EXPECT_EQ(answer.dadosRecepcaoLote.protocoloEnvio, "");
}

TEST(CapturedConsultation, AcceptedEventHasItsReceptionProcessingAndReceipt) {
    const TRetConsultaLote answer = readConsultation("consulta-201-um-evento-recibo.xml");
    EXPECT_EQ(answer.dadosProcessamentoLote.versaoAplicativoProcessamentoLote, "1.0.0.0");
    // at throws on an empty list, so an answer without events fails the test instead of reading
    // past the end. Later uses of [0] rely on this check.
    const TRetEventosCollectionItem& evento = answer.retornoEventos.at(0);
    EXPECT_EQ(evento.Id, "ID1005099680001482025040318000600000");
    EXPECT_FALSE(evento.evtDupl);
    EXPECT_EQ(evento.ideEmpregador.nrInsc, "00509968000148");
    EXPECT_EQ(evento.recepcao.tpAmb, TAmbiente::taHomologacao);
    EXPECT_EQ(evento.recepcao.dhRecepcao, (DateTime{{2025, 4, 3}, 18, 0, 28}));
    EXPECT_EQ(evento.recepcao.versaoAppRecepcao, "0.1.0.0");
    EXPECT_EQ(evento.processamento.descResposta, "Sucesso.");
    EXPECT_EQ(evento.processamento.versaoAppProcessamento, "15.7.4");
    EXPECT_EQ(evento.processamento.dhProcessamento, (DateTime{{2025, 4, 3}, 18, 0, 29}));
    EXPECT_EQ(evento.recibo.nrRecibo, "1.2.0000000000268136822");
    EXPECT_EQ(evento.recibo.hash, "37lx97FFfxt4lxuLLpP9W86tzCT3bhdj8BhLZJQdaac=");
}

TEST(CapturedConsultation, RefusedEventHasItsOccurrenceAndNoReceipt) {
    const TRetConsultaLote answer = readConsultation("consulta-201-evento-401.xml");
    const TProcessamento& processamento = answer.retornoEventos.at(0).processamento;
    ASSERT_EQ(processamento.ocorrencias.size(), 1u);
    const TOcorrenciasCollectionItem& ocorrencia = processamento.ocorrencias[0];
    EXPECT_EQ(ocorrencia.codigo, 537);
    EXPECT_EQ(ocorrencia.tipo, 1);
    // Only the start and end of the long message are compared, enough to show that it was neither
    // cut nor mixed with another field.
    EXPECT_TRUE(ocorrencia.descricao.starts_with("Já existe no sistema registro com mesmo código"));
    EXPECT_TRUE(ocorrencia.descricao.ends_with("estejam corretos."));
    EXPECT_EQ(ocorrencia.localizacao, "");
    EXPECT_EQ(answer.retornoEventos[0].recibo.nrRecibo, "");
}

TEST(CapturedConsultation, WorkerTotalizerHasItsIdBaseReceiptAndWorker) {
    const TRetConsultaLote answer = readConsultation("consulta-201-s1200-tot-S5001.xml");
    const TtotCollectionItem& tot = answer.retornoEventos.at(0).tot.at(0);
    // The kind is checked apart from the cast in the next line, which proves only the record type.
    EXPECT_EQ(tot.evento->kind(), TTipoTotalizador::teS5001);
    const TEvtBasesTrab& record = totalizerRecord<TEvtBasesTrab>(tot);
    EXPECT_EQ(record.Id, "ID2126825280820000120181025125440050");
    // The layout version belongs to the totalizer's own document, whose namespace ends in
    // v02_04_02, and not to the configuration.
    EXPECT_EQ(record.versao, TVersaoeSocial::ve02_04_02);
    EXPECT_EQ(record.ideEvento.nrRecArqBase, "1.2.0000000000249099392");
    EXPECT_EQ(record.ideEvento.indApuracao, TpIndApuracao::iapuMensal);
    EXPECT_EQ(record.ideEvento.perApur, "2018-07");
    EXPECT_EQ(record.ideEmpregador.nrInsc, "00509968000148");
    EXPECT_EQ(record.ideTrabalhador.cpfTrab, "12682528082");
    EXPECT_TRUE(tot.documento.starts_with(
        R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/evtBasesTrab/v02_04_02">)"));
    // The line break and five tabs before the closing tag must survive, so documento has to be the
    // text as it came and not a document written anew.
    EXPECT_TRUE(tot.documento.ends_with("</Signature>\n\t\t\t\t\t</eSocial>"));
}

TEST(CapturedConsultation, PaymentTotalizerKeepsItsWholeContent) {
    const TRetConsultaLote answer = readConsultation("consulta-201-s1210-tot-S5002.xml");
    const TEvtIrrfBenef& record =
        totalizerRecord<TEvtIrrfBenef>(answer.retornoEventos.at(0).tot.at(0));
    EXPECT_EQ(record.Id, "ID2725682740770000220181024080815497");
    EXPECT_EQ(record.ideEvento.nrRecArqBase, "1.2.0000000000248317040");
    EXPECT_EQ(record.ideTrabalhador.cpfTrab, "72568274077");
    // The path leads from group to field below the event, with slashes between. The value is
    // compared as text, so 100.00 must keep its zeros.
    EXPECT_EQ(record.conteudo.value("infoDep/vrDedDep"), FieldValue(std::string("100.00")));
    EXPECT_EQ(record.conteudo.value("infoIrrf/basesIrrf/valor"),
              FieldValue(std::string("1234.00")));
}

// The base receipt sits in infoIRRF and infoCS here, and the field of the same name in ideEvento
// stays empty. Code that needs it for several kinds of totalizer should ask nrRecArqBase() of the
// reader, which the table test checks for this file too.
TEST(CapturedConsultation, EmployerTotalizersHoldTheBaseReceiptInTheirInformationGroup) {
    const TRetConsultaLote answer = readConsultation("consulta-201-tot-S5012-S5011.xml");
    const TtotCollection& tot = answer.retornoEventos.at(0).tot;
    const TEvtIrrf& irrf = totalizerRecord<TEvtIrrf>(tot.at(0));
    EXPECT_EQ(irrf.Id, "ID2005099680001481220181025010427976");
    EXPECT_EQ(irrf.infoIRRF.nrRecArqBase, "1.2.0000000000249108123");
    EXPECT_EQ(irrf.infoIRRF.indExistInfo, 2);
    EXPECT_EQ(irrf.ideEvento.nrRecArqBase, "");
    const TEvtCS& cs = totalizerRecord<TEvtCS>(tot.at(1));
    EXPECT_EQ(cs.Id, "ID2005099680001481120181025010427992");
    EXPECT_EQ(cs.infoCS.nrRecArqBase, "1.2.0000000000249108123");
    EXPECT_EQ(cs.ideEvento.nrRecArqBase, "");
    EXPECT_EQ(cs.ideEvento.perApur, "2018-07");
    // The path starts with the group name infoCS, although part of that group is also read into a
    // typed field.
    EXPECT_EQ(cs.conteudo.value("infoCS/infoContrib/classTrib"), FieldValue(std::string("85")));
}

TEST(CapturedConsultation, TrimsValuesSpreadOverLines) {
    const TRetConsultaLote answer = readConsultation("consulta-201-espacos-nos-valores.xml");
    EXPECT_EQ(answer.dadosProcessamentoLote.versaoAplicativoProcessamentoLote, "1.0.0.0");
    // The exact comparison fails if a blank or line break around the value is left in.
    EXPECT_EQ(answer.retornoEventos.at(0).recepcao.protocoloEnvioLote,
              "1.2.201711.0000000000000062303");
}

// The flag belongs to the single event, not to the batch. Both events have code 201 in the table
// above, so the code alone doesn't tell the duplicate from the other.
TEST(CapturedConsultation, DuplicateEventIsFlaggedWithTheFirstReceipt) {
    const TRetConsultaLote answer = readConsultation("consulta-201-evtDupl.xml");
    EXPECT_TRUE(answer.retornoEventos.at(0).evtDupl);
    EXPECT_EQ(answer.retornoEventos[0].recibo.nrRecibo, "1.2.0000000000103399932");
    EXPECT_EQ(answer.retornoEventos[0].recepcao.protocoloEnvioLote,
              "1.1.202109.0000000000011111285");
    EXPECT_FALSE(answer.retornoEventos.at(1).evtDupl);
}

}  // namespace
