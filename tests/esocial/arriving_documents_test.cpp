// Documents that arrive from elsewhere, signed or not: how they are recognised, checked and
// refused when loaded for sending and when support staff check them.
#include <gtest/gtest.h>

#include "esocial/answers/ret_envio_lote.h"
#include "esocial/esocial_exception.h"
#include "esocial/events/document_check.h"
#include "esocial/events/document_text.h"
#include "esocial/security/signature_verifier.h"
#include "esocial/xml/xml_runtime.h"
#include "support/representative_events.h"
#include "support/sample_events.h"
#include "support/shared_folder.h"
#include "support/xmlsec1_tool.h"

using namespace esocial;

namespace {

// Only the first occurrence is replaced. If the words are missing, a non-fatal failure is recorded
// and the text comes back unchanged, so a changed sample can't pass quietly as an altered
// document.
std::string replaced(std::string text, std::string_view what, std::string_view by) {
    const auto at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), by);
    return text;
}

// An S-1000 signed here, as an earlier run or another installation leaves it.
std::string employerEventSignedHere() {
    TeSocialComponent producer(".");
    test_support::configureForVersion(producer, TVersaoeSocial::veS01_02_00);
    TeSocialEvento& event = test_support::addRepresentativeEvent(producer, TTipoEvento::teS1000);
    // PrepareAll has to run before TextoXML is read, since the prepared and signed text is wanted.
    // It is returned by value and so outlives the local producer.
    producer.Eventos().PrepareAll();
    return event.TextoXML;
}

// The sample S-3000 signed by xmlsec1 as other programs sign: signature in the prefix ds,
// certificate wrapped at 64 columns, declaration in single quotes.
std::string exclusionSignedElsewhere(const std::string& document, bool signatureFirst = false) {
    std::string signedText = test_support::xmlsec1Signed(document, signatureFirst);
    EXPECT_NE(signedText.find("<ds:Signature"), std::string::npos);
    while (signedText.ends_with('\n')) signedText.pop_back();
    // Changing the declaration after signing doesn't break the signature, because canonical XML
    // leaves the declaration out of the digest. Line ends at the tail are dropped first, as
    // callers compare this text exactly with what the component keeps.
    return replaced(signedText, R"(<?xml version="1.0" encoding="UTF-8"?>)",
                    "<?xml version='1.0' encoding='UTF-8'?>");
}

// The DOCTYPE must stand between declaration and root, so the anchor is the point where they
// touch. It fits either quote style in the declaration, but not a line break between the two.
std::string withDtd(const std::string& document) {
    return replaced(document, "?><eSocial",
                    R"(?><!DOCTYPE eSocial SYSTEM "http://exemplo.com.br/esocial.dtd"><eSocial)");
}

// Google Test builds a new fixture object for each test, so the event counts of one test don't
// depend on another.
class ArrivingDocumentsTest : public testing::Test {
  protected:
    ArrivingDocumentsTest() : component_(".") {
        test_support::configureForVersion(component_, TVersaoeSocial::veS01_02_00);
        component_.Configuracoes.Geral.ExibirErroSchema = false;
        options_.schemaRoot = (test_support::sharedFolder() / "schemas").string();
    }

    void SetUp() override {
        // A fatal assertion needs a void function, so it can't stand in the constructor. Failing
        // in SetUp keeps the test body from running: a missing tool gives a failure with its
        // reason, not a skipped test.
        ASSERT_TRUE(test_support::xmlsec1Available())
            << "the xmlsec1 command-line tool is required (Debian package xmlsec1)";
    }

    TeSocialComponent component_;
    DocumentCheckOptions options_;
};

// A plain search for <Signature would fail both ways here: it misses <ds:Signature, and it hits
// the comment and the element outside the XML-DSig namespace.
TEST_F(ArrivingDocumentsTest, TheSignatureIsTheXmlDsigElementOfESocialNeverText) {
    const std::string elsewhere = exclusionSignedElsewhere(test_support::sampleExclusionEvent());
    const std::string signatureFirst =
        exclusionSignedElsewhere(test_support::sampleExclusionEvent(), true);
    const std::string commented = replaced(test_support::sampleExclusionEvent(), "<ideEvento>",
                                           "<!-- assinar depois: <Signature> --><ideEvento>");
    const std::string foreignSignature =
        replaced(test_support::sampleExclusionEvent(), "</eSocial>", "<Signature/></eSocial>");
    const struct {
        const char* name;
        std::string document;
        bool isSigned;
    } cases[] = {
        {"assinado aqui", employerEventSignedHere(), true},
        {"assinado com o prefixo ds", elsewhere, true},
        {"assinatura antes do evento", signatureFirst, true},
        {"comentário com <Signature>", commented, false},
        {"Signature fora do namespace XML-DSig", foreignSignature, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const DocumentFacts facts = documentFacts(row.document);
        EXPECT_EQ(facts.isSigned, row.isSigned);
        EXPECT_EQ(facts.version(), TVersaoeSocial::veS01_02_00);
        EXPECT_NE(recognizeDocument(facts, TVersaoeSocial::veS01_02_00),
                  TTipoEvento::teNaoIdentificado);
        EXPECT_EQ(facts.id.size(), 36u);
    }
}

// A document that arrives unsigned is signed, and one whose signature holds is left alone. The two
// flags differ only in the last row: the commented document is valid but comes back signed, so its
// text has changed.
TEST_F(ArrivingDocumentsTest, ADocumentThatArrivesSignedIsKeptAsItIsOnlyWhenItsSignatureHolds) {
    const std::string signedHere = employerEventSignedHere();
    const std::string elsewhere = exclusionSignedElsewhere(test_support::sampleExclusionEvent());
    const std::string commented = replaced(test_support::sampleExclusionEvent(), "<ideEvento>",
                                           "<!-- assinar depois: <Signature> --><ideEvento>");
    const struct {
        const char* name;
        std::string document;
        bool valid;
        bool keptAsItCame;
    } cases[] = {
        {"assinado aqui", signedHere, true, true},
        {"assinado aqui e alterado depois",
         replaced(signedHere, "<classTrib>99</classTrib>", "<classTrib>01</classTrib>"), false,
         false},
        {"assinado com o prefixo ds", elsewhere, true, true},
        {"assinado com o prefixo ds e alterado depois",
         replaced(elsewhere, test_support::sampleExcludedEventType, "S-2206"), false, false},
        {"sem assinatura, com <Signature> num comentário", commented, true, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The rows share component_, so each valid document leaves an event that the count after
        // the loop takes in.
        const auto results = checkDocuments(component_, row.document, options_);
        ASSERT_EQ(results.size(), 1u);
        const DocumentCheckResult& result = results[0];
        EXPECT_EQ(result.valid, row.valid) << result.message;
        if (!row.valid) {
            EXPECT_NE(result.message.find("alterado depois de assinado"), std::string::npos)
                << result.message;
            EXPECT_TRUE(result.signedDocument.empty());
            continue;
        }
        // Comparing two booleans checks both directions: kept text must be identical, and the
        // unsigned document must have changed.
        EXPECT_EQ(result.signedDocument == row.document, row.keptAsItCame);
        EXPECT_TRUE(SignatureVerifier().verify(result.signedDocument).valid);
    }
    // Three of the five rows are valid: signed here, signed with ds, and commented. A higher count
    // means a refused document stayed in the collection.
    EXPECT_EQ(component_.Eventos().Count(), 3u) << "the refused documents left events behind";
}

TEST_F(ArrivingDocumentsTest, ABrokenSignatureStopsTheLoadingForSendingAndLeavesNoEvent) {
    const std::string intact = exclusionSignedElsewhere(test_support::sampleExclusionEvent());
    // The event type lies inside the signed content, so the signature stays well formed but its
    // digest no longer matches.
    const std::string broken = replaced(intact, test_support::sampleExcludedEventType, "S-2206");
    TEventos& eventos = component_.Eventos();
    try {
        eventos.LoadFromText(broken);
        // FAIL returns from the test without throwing, so the catch below can't swallow it.
        FAIL() << "a document changed after signing was loaded";
    } catch (const EeSocialException& error) {
        EXPECT_NE(std::string(error.what()).find("alterado depois de assinado"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(eventos.Count(), 0u);

    // Loading the intact text into the same collection shows that the refusal left it usable. The
    // text must be kept exactly, single-quoted declaration included.
    ASSERT_TRUE(eventos.LoadFromText(intact));
    EXPECT_EQ(eventos.NaoPeriodicos.S3000[0].TextoXML, intact);
    EXPECT_NO_THROW(eventos.ValidateAll());
}

TEST_F(ArrivingDocumentsTest, ADocumentWhoseSignatureComesFirstIsReadAndItsOrderReported) {
    const std::string document =
        exclusionSignedElsewhere(test_support::sampleExclusionEvent(), true);
    TEventos& eventos = component_.Eventos();
    ASSERT_TRUE(eventos.LoadFromText(document));
    EXPECT_EQ(eventos.NaoPeriodicos.S3000[0].Id, documentId(document));
    component_.Configuracoes.Geral.ExibirErroSchema = true;
    try {
        // Loading accepts the order; the schema objects only at validation, and with
        // ExibirErroSchema on the message has to name the element.
        eventos.ValidateAll();
        FAIL() << "the schema takes the signature after the event";
    } catch (const EeSocialException& error) {
        EXPECT_NE(std::string(error.what()).find("Signature"), std::string::npos) << error.what();
    }
}

TEST_F(ArrivingDocumentsTest, ADocumentOfAnotherVersionThanTheConfiguredOneIsNamedSo) {
    const std::string otherVersion =
        replaced(test_support::sampleExclusionEvent(), "v_S_01_02_00", "v_S_01_03_00");
    const std::string expected =
        "A versão do leiaute do documento (veS01_03_00) é diferente da versão configurada "
        "(veS01_02_00).";
    TEventos& eventos = component_.Eventos();
    try {
        // The unsigned document is refused at loading, before it could be signed under the wrong
        // version.
        eventos.LoadFromText(otherVersion);
        FAIL() << "an S-1.3 document was signed and taken under S-1.2";
    } catch (const EeSocialException& error) {
        EXPECT_EQ(std::string(error.what()), expected);
    }
    // The version was changed before xmlsec1 signed, so the signature holds and only the version
    // is at odds. Such a document loads, and the same message comes from ValidateAll instead.
    ASSERT_TRUE(eventos.LoadFromText(exclusionSignedElsewhere(otherVersion)));
    try {
        eventos.ValidateAll();
        FAIL() << "a signed S-1.3 document was taken under S-1.2";
    } catch (const EeSocialException& error) {
        EXPECT_EQ(std::string(error.what()), expected);
    }
}

TEST_F(ArrivingDocumentsTest, ADocumentOrAnswerWithADtdIsRefusedSayingSo) {
    const std::string unsignedDocument = withDtd(test_support::sampleExclusionEvent());
    // The DOCTYPE goes in after signing, yet the DTD message is expected, so that refusal has to
    // come ahead of any complaint about the signature.
    const std::string signedDocument = withDtd(employerEventSignedHere());
    for (const std::string* document : {&unsignedDocument, &signedDocument}) {
        // checkDocuments reports the refusal in its result while LoadFromText throws it; both must
        // give the same text and leave no event.
        const auto results = checkDocuments(component_, *document, options_);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].valid);
        EXPECT_EQ(results[0].message, dtdRefusedMessage);
        EXPECT_TRUE(results[0].signedDocument.empty());
        try {
            component_.Eventos().LoadFromText(*document);
            FAIL() << "a document with a DTD was loaded";
        } catch (const EeSocialException& error) {
            EXPECT_EQ(std::string(error.what()), dtdRefusedMessage);
        }
    }
    EXPECT_EQ(component_.Eventos().Count(), 0u);

    // Apart from the DOCTYPE this is a success answer with code 201, so the DTD is the only ground
    // for refusal. ReadAnswer must throw here, not return false.
    TRetEnvioLote answer(
        R"(<?xml version="1.0"?><!DOCTYPE eSocial SYSTEM "http://exemplo.com.br/retorno.dtd">)"
        R"(<eSocial xmlns="http://www.esocial.gov.br/schema/lote/eventos/envio/retornoEnvio/v1_1_0">)"
        R"(<retornoEnvioLoteEventos><status><cdResposta>201</cdResposta>)"
        R"(<descResposta>Lote Recebido com Sucesso.</descResposta></status>)"
        R"(</retornoEnvioLoteEventos></eSocial>)");
    try {
        answer.ReadAnswer();
        FAIL() << "an answer with a DTD was read";
    } catch (const EeSocialException& error) {
        EXPECT_EQ(std::string(error.what()), dtdRefusedMessage);
    }
}

}  // namespace
