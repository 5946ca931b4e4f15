/*
 * Checks how signed event texts become a batch to send. Incoming text is first cut into single
 * documents, then the id of each is copied from its text, and finally TLoteEventos puts employer,
 * transmitter and documents into one XML envelope. Identify has to come before GerarXML, which
 * writes the numbers taken from the settings. The cutting and identification checks run from
 * tables, so a new case is a new row.
 */
#include "esocial/services/lote_eventos.h"

#include <gtest/gtest.h>

using namespace esocial;

namespace {

// A short stand-alone document with the parts the cutting and id functions look for: an Id
// attribute and a closing eSocial tag. The accented letter shows that text beyond ASCII passes
// through unchanged.
const std::string signedEvent =
    R"(<eSocial xmlns="x"><evtExclusao Id="ID1123456780000002024030514070900001">)"
    R"(<a>é</a></evtExclusao><Signature/></eSocial>)";

struct DocumentsCase {
    const char* name;
    std::string text;
    std::vector<std::string> documents;
};

class BatchDocumentsTest : public testing::TestWithParam<DocumentsCase> {};

// The cut falls after each closing eSocial tag. Two documents joined by a line break give two
// entries without the break, and a tail such as "resto" is dropped. A self-closed <eSocial/> has
// no closing tag and gives no entry, like empty text.
TEST_P(BatchDocumentsTest, CutsAfterEveryDocumentEnd) {
    EXPECT_EQ(batchDocuments(GetParam().text), GetParam().documents);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BatchDocumentsTest,
    testing::Values(
        DocumentsCase{"DeclarationRemoved",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + signedEvent,
                      {signedEvent}},
        DocumentsCase{"TwoConcatenated", signedEvent + "\r\n" + signedEvent,
                      {signedEvent, signedEvent}},
        DocumentsCase{"TextAfterTheLastDropped", signedEvent + "\r\n  resto", {signedEvent}},
        DocumentsCase{"NoDocumentEnd", "<eSocial/>", {}},
        DocumentsCase{"Empty", "", {}}),
    [](const auto& info) { return info.param.name; });

// The id is taken from the text alone: either quote style works, and the second and third rows end
// after an opening tag. With ID12 outside and ID34 inside, the first wins; without an Id the
// result is empty.
TEST(BatchEventIdTest, CopiesTheFirstIdAttributeAsItStands) {
    const struct {
        std::string document;
        std::string id;
    } cases[] = {
        {signedEvent, "ID1123456780000002024030514070900001"},
        {R"(<eSocial><evtInfoEmpregador Id="ID112ABC3450000002026071014070900042">)",
         "ID112ABC3450000002026071014070900042"},
        {"<eSocial><evtExclusao Id='ID1123456780000002024030514070900001'>",
         "ID1123456780000002024030514070900001"},
        {R"(<a Id="ID12"><b Id="ID34"/></a>)", "ID12"},
        {"<eSocial/>", ""},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.document);
        EXPECT_EQ(batchEventId(expected.document), expected.id);
    }
}

struct IdentificationCase {
    const char* name;
    std::string idEmpregador;
    TEmpregador tipo;
    std::string idTransmissor;
    std::string ideEmpregador;
    // Both expected fields hold the inner XML of their element, type and number together.
    std::string ideTransmissor;
};

class BatchIdentificationTest : public testing::TestWithParam<IdentificationCase> {};

TEST_P(BatchIdentificationTest, FollowsTheEmployerKindAndNumberLength) {
    const IdentificationCase& row = GetParam();
    TGeralConfeSocial geral;
    geral.IdEmpregador = row.idEmpregador;
    geral.TipoEmpregador = row.tipo;
    geral.IdTransmissor = row.idTransmissor;
    TLoteEventos lote;
    lote.Identify(geral);
    const std::string& xml = lote.GerarXML(2);
    // The closing tag is part of the search, so a number that should have been cut can't pass by
    // its first digits.
    EXPECT_NE(xml.find("<ideEmpregador>" + row.ideEmpregador + "</ideEmpregador>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<ideTransmissor>" + row.ideTransmissor + "</ideTransmissor>"),
              std::string::npos)
        << xml;
}

// The employer's type follows the configured kind, not the length: 12345678909 set as a legal
// entity is still type 1 and is cut to 12345678. A federal body keeps its 14 digits. The
// transmitter is never cut in these rows; 14 characters give type 1 and 11 give type 2. Letters
// count like digits, so 12ABC345000188 becomes 12ABC345.
INSTANTIATE_TEST_SUITE_P(
    Settings, BatchIdentificationTest,
    testing::Values(
        IdentificationCase{"LegalEntityRoot", "12345678000190", TEmpregador::tePessoaJuridica,
                           "12345678000190", "<tpInsc>1</tpInsc><nrInsc>12345678</nrInsc>",
                           "<tpInsc>1</tpInsc><nrInsc>12345678000190</nrInsc>"},
        IdentificationCase{"FederalBodyWholeNumber", "12345678000190",
                           TEmpregador::teOrgaoPublicoExecutivoFederal, "12345678909",
                           "<tpInsc>1</tpInsc><nrInsc>12345678000190</nrInsc>",
                           "<tpInsc>2</tpInsc><nrInsc>12345678909</nrInsc>"},
        IdentificationCase{"NaturalPersonCpf", "12345678909", TEmpregador::tePessoaFisica,
                           "12345678909", "<tpInsc>2</tpInsc><nrInsc>12345678909</nrInsc>",
                           "<tpInsc>2</tpInsc><nrInsc>12345678909</nrInsc>"},
        IdentificationCase{"CpfOfALegalEntityCut", "12345678909", TEmpregador::tePessoaJuridica,
                           "12345678000190", "<tpInsc>1</tpInsc><nrInsc>12345678</nrInsc>",
                           "<tpInsc>1</tpInsc><nrInsc>12345678000190</nrInsc>"},
        IdentificationCase{"AlphanumericCnpj", "12ABC345000188", TEmpregador::tePessoaJuridica,
                           "12ABC345000188", "<tpInsc>1</tpInsc><nrInsc>12ABC345</nrInsc>",
                           "<tpInsc>1</tpInsc><nrInsc>12ABC345000188</nrInsc>"}),
    [](const auto& info) { return info.param.name; });

TEST(BatchTextTest, WrapsEachDocumentInAnEventoWithoutBlanksBetweenTags) {
    TGeralConfeSocial geral;
    // TipoEmpregador keeps its default, which the expected text shows to act as a legal entity:
    // type 1 and eight digits.
    geral.IdEmpregador = "12345678000190";
    geral.IdTransmissor = "12345678909";
    TLoteEventos lote;
    lote.Identify(geral);
    lote.Items.push_back({signedEvent});
    // The argument of GerarXML becomes the grupo attribute, and the Id of evento repeats the one
    // inside the document.
    EXPECT_EQ(lote.GerarXML(1),
              R"(<eSocial xmlns="http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1">)"
              R"(<envioLoteEventos grupo="1"><ideEmpregador><tpInsc>1</tpInsc>)"
              R"(<nrInsc>12345678</nrInsc></ideEmpregador><ideTransmissor><tpInsc>2</tpInsc>)"
              R"(<nrInsc>12345678909</nrInsc></ideTransmissor><eventos>)"
              R"(<evento Id="ID1123456780000002024030514070900001"> )" +
                  signedEvent + "</evento></eventos></envioLoteEventos></eSocial>");
}

}  // namespace
