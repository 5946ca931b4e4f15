/*
 * Reads event documents back into ValueGroup objects under the guidance of a layout and checks
 * what is kept, converted or refused. The central property is the round trip: values written as a
 * document, read and written again must give the same text, including text that the writer would
 * not have produced from plain values. The other tests look at single values by path and at the
 * exact messages for content outside the layout. Documents come from the shared sample values or
 * are written out by hand where they need to be odd.
 */
#include "esocial/layout/layout_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "esocial/esocial_exception.h"
#include "esocial/xml/xml_runtime.h"
#include "support/layout_documents.h"
#include "support/shared_folder.h"

using namespace esocial;

namespace {

constexpr auto S0102 = TVersaoeSocial::veS01_02_00;

const Layout& layoutOf(const char* schemaBase) {
    // Static so that a schema is compiled once for all tests here, and so that the returned
    // reference stays valid after the call.
    static LayoutCache cache;
    return cache.layout(test_support::schemaFolder(S0102), schemaBase, S0102);
}

// The sample values are given as a function, so they are built when the test runs and not while
// the table is being registered.
struct RoundTripCase {
    const char* name;
    const char* schemaBase;
    ValueGroup (*values)();
    bool indented;
};

class LayoutRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Comparing the two texts detects a value lost, reordered or changed on the way through the reader
// without listing the values one by one.
TEST_P(LayoutRoundTrip, WritingWhatWasReadGivesTheSameDocument) {
    const Layout& layout = layoutOf(GetParam().schemaBase);
    TGeradorOpcoes opcoes;
    opcoes.IdentarXML = GetParam().indented;
    TGerador first(opcoes);
    const std::string written = test_support::layoutDocument(layout, GetParam().values(), first);

    // Both writings must use the same options; otherwise the indentation alone would make the
    // texts differ. The indented case also shows that white space between elements is not taken
    // for content.
    TGerador second(opcoes);
    EXPECT_EQ(test_support::layoutDocument(layout, readLayoutDocument(written, layout), second),
              written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutRoundTrip,
    testing::Values(
        RoundTripCase{"Admission", "evtAdmissao", test_support::admissionValues, false},
        RoundTripCase{"AdmissionIndented", "evtAdmissao", test_support::admissionValues, true},
        RoundTripCase{"Attributes", "evtContProc", test_support::processContributionValues, false}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// Comparing FieldValue objects checks the stored type together with the content: an integer field
// gives std::int64_t, a date gives Date, and Decimal(250050, 2) is 2500.50. A code such as racaCor
// stays text even when it looks like a number.
TEST(LayoutReader, ConvertsEachValueByItsKind) {
    const Layout& layout = layoutOf("evtAdmissao");
    const ValueGroup values = readLayoutDocument(
        test_support::layoutDocument(layout, test_support::admissionValues()), layout);

    EXPECT_EQ(values.value("Id"), FieldValue(std::string("ID1123456780000002024030514070900042")));
    EXPECT_EQ(values.value("trabalhador/nascimento/dtNascto"), FieldValue(Date{1990, 1, 31}));
    EXPECT_EQ(values.value("vinculo/infoContrato/codCateg"), FieldValue(std::int64_t{101}));
    EXPECT_EQ(values.value("vinculo/infoContrato/remuneracao/vrSalFx"),
              FieldValue(Decimal(250050, 2)));
    EXPECT_EQ(values.value("trabalhador/racaCor"), FieldValue(std::string("1")));
    EXPECT_EQ(values.value("trabalhador/endereco/brasil/complemento"),
              FieldValue(std::string("Apto 5 & 6")));
    // The size is asserted first because the next check indexes the second item.
    ASSERT_EQ(values.items("trabalhador/dependente").size(), 2u);
    EXPECT_EQ(values.items("trabalhador/dependente")[1].value("nmDep"),
              FieldValue(std::string("ANA")));
}

// The category code contains the letter O, so it is no integer; the reader must keep it as text
// instead of dropping it or failing. The Signature beside the event is passed over, although other
// elements unknown to the layout are refused.
TEST(LayoutReader, KeepsTextThatDoesNotFitItsKindAndSkipsTheSignature) {
    const Layout& layout = layoutOf("evtAdmissao");
    const ValueGroup values = readLayoutDocument(
        R"(<eSocial><evtAdmissao Id="ID1"><vinculo><infoContrato><codCateg>1O1</codCateg>)"
        R"(</infoContrato></vinculo></evtAdmissao>)"
        R"(<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo/></Signature></eSocial>)",
        layout);
    EXPECT_EQ(values.value("vinculo/infoContrato/codCateg"), FieldValue(std::string("1O1")));
}

// The path in the message starts at the event element and marks an attribute with @. An unknown
// element is refused even when empty, as the row with x shows.
TEST(LayoutReader, RefusesWhatTheLayoutLacksNamingIt) {
    const Layout& layout = layoutOf("evtAdmissao");
    const struct {
        const char* content;
        const char* path;
    } cases[] = {
        {"<vinculo><infoContrato><estranho>x</estranho></infoContrato></vinculo>",
         "evtAdmissao/vinculo/infoContrato/estranho"},
        {"<vinculo><infoContrato><codCateg>101</codCateg><remuneracao><x/></remuneracao>"
         "</infoContrato></vinculo>",
         "evtAdmissao/vinculo/infoContrato/remuneracao/x"},
        {"<trabalhador extra=\"1\"/>", "evtAdmissao/trabalhador/@extra"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        try {
            readLayoutDocument(std::string("<eSocial><evtAdmissao Id=\"ID1\">") + row.content +
                                   "</evtAdmissao></eSocial>",
                               layout);
            ADD_FAILURE() << "no exception";
        } catch (const EeSocialException& error) {
            EXPECT_EQ(std::string(error.what()),
                      "O elemento " + std::string(row.path) + " não existe no leiaute do evento.");
        }
    }
}

// Text of another program, which this system's own writing would have filtered or left out.
TEST(LayoutReader, WritesBackEachValueAsItStoodInTheDocument) {
    const Layout& layout = layoutOf("evtAdmissao");
    std::string document = test_support::layoutDocument(layout, test_support::admissionValues());
    // Replaces the text between the first start tag of that name and the end tag after it. The
    // element must be present and written without attributes, because the result of the search is
    // used unchecked. The text goes in raw, so it has to be escaped already.
    const auto replace = [&](std::string_view element, std::string_view text) {
        const std::string open = "<" + std::string(element) + ">";
        const auto at = document.find(open) + open.size();
        document.replace(at, document.find("</" + std::string(element) + ">", at) - at, text);
    };
    replace("nmTrab", "MARIA DA CONCEIÇÃO");
    replace("dscLograd", "Rua  São  João");
    replace("complemento", "Apto 5 &amp; 6\nfundos");
    // Two decimals would be the writer's own form, 2500.50. The single digit must survive, so the
    // reader has to remember the text and not just the number.
    replace("vrSalFx", "2500.5");
    // The elements are inserted where the layout's sequence puts them. The writer follows the
    // layout's order, so another place would make the final comparison fail.
    document.insert(document.find("<dscJorn>"), "<horNoturno>N</horNoturno>");
    document.insert(document.find("<cnpjSindCategProf>"), "<dtBase>0</dtBase>");

    EXPECT_EQ(test_support::layoutDocument(layout, readLayoutDocument(document, layout)), document);
}

TEST(LayoutReader, RefusesADocumentWithADtd) {
    const Layout& layout = layoutOf("evtAdmissao");
    try {
        // The document is otherwise well formed, and its entity names a local file. The exact
        // message shows that the DTD itself is the reason for the refusal, not an entity that
        // could not be read.
        readLayoutDocument(
            R"(<?xml version="1.0"?><!DOCTYPE eSocial [<!ENTITY segredo SYSTEM "file:///etc/hostname">]>)"
            R"(<eSocial><evtAdmissao><trabalhador><nmTrab>&segredo;</nmTrab></trabalhador>)"
            R"(</evtAdmissao></eSocial>)",
            layout);
        FAIL() << "read";
    } catch (const EeSocialException& error) {
        EXPECT_EQ(std::string(error.what()), dtdRefusedMessage);
    }
}

TEST(LayoutReader, RefusesWhatIsNoEventDocumentOfTheLayout) {
    const Layout& layout = layoutOf("evtAdmissao");
    // Two different failures: the first text is cut off and not well formed, the second is well
    // formed but holds an event other than the layout's. The type of the exception is checked, not
    // its wording.
    EXPECT_THROW(readLayoutDocument("<eSocial><evtAdmissao>", layout), EeSocialException);
    EXPECT_THROW(readLayoutDocument("<eSocial><evtExclusao/></eSocial>", layout),
                 EeSocialException);
}

}  // namespace
