/*
 * Checks how raw event text is identified, tested for a signature and split into single documents.
 * Two sample events feed all the tests: a signed admission with an XML declaration and an unsigned
 * exclusion without one. They are read alone, inside a SOAP envelope, joined end to end and inside
 * a sent batch, using strings alone, with no component, certificate or schema folder.
 */
#include "esocial/events/document_text.h"

#include <gtest/gtest.h>

#include "esocial/esocial_exception.h"

using namespace esocial;

namespace {

// The declaration is exactly 38 characters long, so admission.substr(38) in the tests below starts
// at the root element. XML allows a declaration only at the very start of a document, so it has to
// go before this text is nested in another one.
const std::string admission =
    R"(<?xml version="1.0" encoding="UTF-8"?><eSocial xmlns="http://www.esocial.gov.br/schema/evt/evtAdmissao/v_S_01_02_00">)"
    R"(<evtAdmissao Id="ID1123456780000002024030514070900042"><ideEvento/></evtAdmissao>)"
    R"(<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo/></Signature></eSocial>)";

const std::string exclusion =
    R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/evtExclusao/v_S_01_02_00">)"
    R"(<evtExclusao Id="ID1123456780000002024030514070900043"><ideEvento/></evtExclusao></eSocial>)";

TEST(DocumentText, RecognisesTheSignedElementAndItsId) {
    EXPECT_EQ(recognizeDocument(admission, TVersaoeSocial::veS01_02_00), TTipoEvento::teS2200);
    // The version passed in counts as well as the text: the same admission is unknown under a 2.x
    // layout.
    EXPECT_EQ(recognizeDocument(admission, TVersaoeSocial::ve02_04_02),
              TTipoEvento::teNaoIdentificado);
    EXPECT_EQ(recognizeDocument("<eSocial/>", TVersaoeSocial::veS01_02_00),
              TTipoEvento::teNaoIdentificado);
    EXPECT_EQ(documentId(admission), "ID1123456780000002024030514070900042");
    EXPECT_TRUE(documentFacts(admission).isSigned);
    EXPECT_FALSE(documentFacts(exclusion).isSigned);
    EXPECT_EQ(documentFacts(exclusion).version(), TVersaoeSocial::veS01_02_00);
    EXPECT_THROW(documentFacts("<SIGNATURE>"), EeSocialException);
}

TEST(DocumentText, FindsASignatureAnywhereInAnEnvelope) {
    const std::string body =
        R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>)";
    EXPECT_TRUE(holdsSignature(body + "<lote>" + admission.substr(38) +
                               "</lote></soap:Body></soap:Envelope>"));
    // The signature tag here sits in an XML comment and the exclusion is unsigned, so a plain text
    // search would wrongly answer true.
    EXPECT_FALSE(holdsSignature(body + "<lote><!-- <Signature> -->" + exclusion +
                                "</lote></soap:Body></soap:Envelope>"));
}

TEST(DocumentText, SplitsConcatenatedDocuments) {
    // The line breaks between and after the documents belong to neither, while the first keeps its
    // declaration.
    const auto documents = splitEventDocuments(admission + "\r\n" + exclusion + "\r\n");
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0], admission);
    EXPECT_EQ(documents[1], exclusion);
}

TEST(DocumentText, TakesTheEventsOfASentBatch) {
    const std::string batch =
        R"(<?xml version="1.0" encoding="UTF-8"?><ESOCIAL xmlns="http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1">)"
        R"(<envioLoteEventos grupo="2"><ideEmpregador/><ideTransmissor/><Eventos>)"
        R"(<evento Id="ID1123456780000002024030514070900042">)" + admission.substr(38) +
        R"(</evento>  <evento Id="ID1123456780000002024030514070900043">)" + exclusion +
        R"(</evento></Eventos></envioLoteEventos></ESOCIAL>)";
    // The events come back without their evento wrappers or the blanks between those, even though
    // the batch root is in capitals.
    const auto documents = splitEventDocuments(batch);
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0], admission.substr(38));
    EXPECT_EQ(documents[1], exclusion);
}

}  // namespace
