/*
 * Tests the check that takes a text with one or more event documents, signs and validates them and
 * returns one result for each. In its other mode it first regenerates a document from the values
 * it read. The input is made by a separate component, or taken from samples, and then damaged
 * where a test needs a refusal. Common to the tests is that a document keeps its own layout
 * version and that a refused one comes back with a message and no signed text.
 */
#include "esocial/events/document_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "esocial/esocial_exception.h"
#include "esocial/events/document_text.h"
#include "esocial/security/signature_verifier.h"
#include "esocial/xml/xml_runtime.h"
#include "esocial/xml/xml_tree.h"
#include "support/outside_documents.h"
#include "support/representative_events.h"
#include "support/shared_folder.h"

using namespace esocial;

namespace {

// Unsigned documents as another program would hand them to support staff.
std::string unsignedDocuments(TVersaoeSocial version) {
    // A component of its own, so the one under test sees nothing but the text and cannot profit
    // from events already in its collections.
    TeSocialComponent producer(".");
    test_support::configureForVersion(producer, version);
    test_support::addRepresentativeEvent(producer, TTipoEvento::teS2200);
    test_support::addRepresentativeEvent(producer, TTipoEvento::teS3000);
    // Must run before the texts are read, as it is what writes TextoXML.
    producer.Eventos().GenerateAll();
    // S-2200 comes first and S-3000 second. Tests that take element 1 after splitting rely on this
    // order.
    return producer.Eventos().NaoPeriodicos.S2200[0].TextoXML + "\r\n" +
           producer.Eventos().NaoPeriodicos.S3000[0].TextoXML + "\r\n";
}

class DocumentCheckTest : public testing::Test {
protected:
    DocumentCheckTest() : component_(".") {
        // Fixed at S-1.2 even for tests with S-1.3 documents, which shows that the version is
        // taken from the document and not from the component.
        test_support::configureForVersion(component_, TVersaoeSocial::veS01_02_00);
        options_.schemaRoot = (test_support::sharedFolder() / "schemas").string();
    }

    TeSocialComponent component_;
    DocumentCheckOptions options_;
};

TEST_F(DocumentCheckTest, SignsAndValidatesEveryEventInItsOwnVersion) {
    const auto results = checkDocuments(
        component_, unsignedDocuments(TVersaoeSocial::veS01_03_00), options_);
    // Stops the test when the number of results is wrong, since the lines below index into them.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].kind, TTipoEvento::teS2200);
    EXPECT_EQ(results[1].kind, TTipoEvento::teS3000);
    for (const auto& result : results) {
        EXPECT_TRUE(result.valid) << result.message;
        EXPECT_EQ(result.id.size(), 36u);
        EXPECT_TRUE(SignatureVerifier().verify(result.signedDocument).valid);
        // The component is set to the other version, so this fails if signing rewrites the
        // document in the configured layout.
        EXPECT_EQ(documentFacts(result.signedDocument).version(), TVersaoeSocial::veS01_03_00);
    }
}

TEST_F(DocumentCheckTest, RegeneratingGivesBackAnEquivalentDocument) {
    const std::string documents = unsignedDocuments(TVersaoeSocial::veS01_02_00);
    options_.regenerate = true;
    const auto results = checkDocuments(component_, documents, options_);
    const auto originals = splitEventDocuments(documents);
    ASSERT_EQ(results.size(), originals.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_TRUE(results[i].valid) << results[i].message;
        const std::string& signedText = results[i].signedDocument;
        // The signature is added just before the closing eSocial tag. Cutting one text at the
        // signature and the other at that tag leaves the parts that must be equal byte for byte.
        EXPECT_EQ(signedText.substr(0, signedText.find("<Signature")),
                  originals[i].substr(0, originals[i].find("</eSocial>")));
    }
}

TEST_F(DocumentCheckTest, RegeneratingKeepsTextAsAnotherProgramWroteIt) {
    std::string document = splitEventDocuments(unsignedDocuments(TVersaoeSocial::veS01_02_00))[1];
    // Nine is the length of the opening tag, so the position is that of the first character of its
    // text.
    const auto at = document.find("<verProc>") + 9;
    // Accented letters, double spaces and an escaped ampersand would each show a change of
    // encoding, a collapsing of blanks or a double escaping.
    document.replace(at, document.find("</verProc>") - at, "Açúcar  &amp;  Cia");
    options_.regenerate = true;
    const auto results = checkDocuments(component_, document, options_);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].valid) << results[0].message;
    EXPECT_NE(results[0].signedDocument.find("<verProc>Açúcar  &amp;  Cia</verProc>"),
              std::string::npos);
}

// Every element and attribute below the event's root element, with its path and its text, in
// document order: what a document says, whatever its indentation.
std::vector<std::string> statements(const std::string& document) {
    XmlErrorLog errors;
    const XmlDocPtr parsed = parseXml(document, errors);
    EXPECT_TRUE(parsed) << errors.text();
    std::vector<std::string> lines;
    // A lambda cannot refer to itself by name, so it receives itself as its first argument in
    // order to recurse.
    const auto collect = [&](const auto& self, const xmlNode* element,
                             const std::string& path) -> void {
        // libxml2 keeps namespace declarations apart from the attributes, so an xmlns gives no
        // line here.
        for (const xmlAttr* attribute = element->properties; attribute;
             attribute = attribute->next) {
            lines.push_back(path + "/@" + std::string(xmlText(attribute->name)) + "=" +
                            std::string(xmlText(attribute->children->content)));
        }
        bool leaf = true;
        for (const xmlNode* child = element->children; child; child = child->next) {
            // Passes over the blanks and line breaks between elements, which is what makes the
            // result independent of indentation.
            if (child->type != XML_ELEMENT_NODE) continue;
            leaf = false;
            self(self, child, path + "/" + std::string(xmlText(child->name)));
        }
        // Text is recorded for elements without child elements. An empty element still gives a
        // line, ending in the equals sign, so losing it would be noticed.
        if (leaf) lines.push_back(path + "=" + elementText(element));
    };
    // Starts at the first element inside eSocial, which is the event. The signature follows as its
    // sibling and is not visited, so a signed document can be compared with its unsigned source.
    const xmlNode* root = xmlDocGetRootElement(parsed.get())->children;
    while (root != nullptr && root->type != XML_ELEMENT_NODE) root = root->next;
    collect(collect, root, std::string(xmlText(root->name)));
    return lines;
}

TEST_F(DocumentCheckTest, RegeneratingWritesBackWhatAnotherProgramWrote) {
    options_.regenerate = true;
    for (const TVersaoeSocial version :
         {TVersaoeSocial::veS01_02_00, TVersaoeSocial::veS01_03_00}) {
        SCOPED_TRACE(versionName(version));
        const std::string document = test_support::lawsuitDocument(version);

        const auto results = checkDocuments(component_, document, options_);

        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].valid) << results[0].message;
        const std::vector<std::string> written = statements(results[0].signedDocument);
        // Equal lists mean that nothing was lost, added or moved, even if the layout of the text
        // differs.
        EXPECT_EQ(written, statements(document));
        // Also looked for by name, so that the test does not pass merely because both lists lack
        // them: a line break and a double space inside a text, a receipt number, and an amount of
        // zero.
        for (const char* kept :
             {"evtProcTrab/ideEvento/nrRecibo=1.2.0000000000001234567",
              "evtProcTrab/infoProcesso/obsProcTrab=Acordo homologado\nem audiência",
              "evtProcTrab/ideTrab/infoContr/matricula=EMP  000123",
              "evtProcTrab/ideTrab/infoContr/ideEstab/infoVlr/idePeriodo/baseCalculo/vrBcCp13=0"}) {
            EXPECT_NE(std::ranges::find(written, kept), written.end()) << kept;
        }
        const std::string representative = "evtProcTrab/ideEmpregador/ideResp/nrInsc=" +
                                           test_support::representativeEmployer().branch;
        EXPECT_NE(std::ranges::find(written, representative), written.end());
    }
}

TEST_F(DocumentCheckTest, RegeneratingRefusesAnElementNoLayoutKnows) {
    std::string document = test_support::lawsuitDocument(TVersaoeSocial::veS01_02_00);
    // Places an element where the layout has none. Leaving it out silently would change what the
    // document says, so regeneration has to refuse and name its full path.
    document.insert(document.find("</infoVinc>"), "<tpContrato>1</tpContrato>");
    options_.regenerate = true;

    const auto results = checkDocuments(component_, document, options_);

    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].valid);
    EXPECT_TRUE(results[0].signedDocument.empty());
    EXPECT_NE(
        results[0].message.find("evtProcTrab/ideTrab/infoContr/infoCompl/infoVinc/tpContrato"),
        std::string::npos)
        << results[0].message;
}

TEST_F(DocumentCheckTest, ADocumentOfAnotherVersionIsRefusedInsteadOfConverted) {
    // Asks for a version that differs from the document's. The refusal must be the same whether or
    // not the document would be regenerated.
    options_.version = TVersaoeSocial::veS01_03_00;
    for (const bool regenerate : {false, true}) {
        SCOPED_TRACE(regenerate ? "regenerating" : "checking");
        options_.regenerate = regenerate;

        const auto results = checkDocuments(
            component_, test_support::lawsuitDocument(TVersaoeSocial::veS01_02_00), options_);

        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].valid);
        EXPECT_TRUE(results[0].signedDocument.empty());
        EXPECT_EQ(results[0].message,
                  "Documento no leiaute veS01_02_00, não no leiaute pedido veS01_03_00: a versão "
                  "de um documento não é convertida.");
    }
}

TEST_F(DocumentCheckTest, ReportsWhatIsNotValidAndWhatIsNotAnEvent) {
    std::string document = splitEventDocuments(unsignedDocuments(TVersaoeSocial::veS01_02_00))[1];
    // The lengths 10 and 11 are those of the opening and closing tags. Renaming both keeps the XML
    // well formed, so that the schema is what refuses it.
    document.replace(document.find("<tpEvento>"), 10, "<tpEventoX>");
    document.replace(document.find("</tpEvento>"), 11, "</tpEventoX>");
    // The second document has a foreign namespace and no known event. It still gets its own
    // result, and the failure of the first does not stop it from being examined.
    const auto results = checkDocuments(
        component_, document + "<eSocial xmlns=\"urn:outra\"><nada Id=\"X\"/></eSocial>", options_);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].valid);
    // Just the start is compared, as the details of the validation follow it.
    EXPECT_TRUE(results[0].message.starts_with("Falha na validação dos dados do evento"));
    EXPECT_TRUE(results[0].signedDocument.empty()) << "an invalid document would be kept";
    EXPECT_FALSE(results[1].valid);
    EXPECT_EQ(results[1].kind, TTipoEvento::teNaoIdentificado);
}

TEST_F(DocumentCheckTest, TakesThePackageOfEveryVersionOrTheFolderOfOne) {
    const auto package = test_support::sharedFolder() / "schemas";
    const auto ownFolder = package / "veS01_03_00";
    // Given the package, the version's subfolder is chosen; given that subfolder itself, it is
    // returned unchanged.
    EXPECT_EQ(versionSchemaFolder(package, TVersaoeSocial::veS01_03_00), ownFolder);
    EXPECT_EQ(versionSchemaFolder(ownFolder, TVersaoeSocial::veS01_03_00), ownFolder);
    // Caught by hand so that the message can be checked too. FAIL ends the test if nothing is
    // thrown.
    try {
        versionSchemaFolder(ownFolder, TVersaoeSocial::veS01_02_00);
        FAIL() << "the S-1.3 folder was taken for S-1.2";
    } catch (const EeSocialException& error) {
        EXPECT_NE(std::string(error.what()).find("não tem os esquemas da versão veS01_02_00"),
                  std::string::npos)
            << error.what();
    }

    // The folder of a single version must also work through the complete check, not just in the
    // function that finds it.
    options_.schemaRoot = ownFolder.string();
    const auto results = checkDocuments(
        component_, unsignedDocuments(TVersaoeSocial::veS01_03_00), options_);
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) EXPECT_TRUE(result.valid) << result.message;
}

}  // namespace
