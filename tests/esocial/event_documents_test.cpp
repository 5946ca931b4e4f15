/*
 * Prepares one exclusion of an S-2200 event and checks the result in three ways: the form of its
 * Id, fragments of the generated XML and the validity of the signature. The fixture supplies
 * schemas, certificate and environment, the helper fills in the event, and PrepareAll does the
 * rest in a single call.
 */
#include <gtest/gtest.h>

#include "esocial/esocial_component.h"
#include "esocial/esocial_exception.h"
#include "esocial/security/signature_verifier.h"
#include "support/shared_folder.h"
#include "support/test_certificates.h"

using namespace esocial;

namespace {

class EventDocumentsTest : public testing::Test {
protected:
    // The program folder does not exist, so the schema folder has to be set explicitly.
    EventDocumentsTest() : component_("/nonexistent-program-folder") {
        const auto& certificates = test_support::sharedTestCertificates();
        auto& configuration = component_.Configuracoes;
        configuration.Arquivos.PathSchemas.set(
            test_support::schemaFolder(TVersaoeSocial::veS01_02_00).string());
        configuration.Certificados.ArquivoPFX = certificates.company().pfx.string();
        configuration.Certificados.Senha = certificates.password();
        configuration.WebServices.Ambiente = TAmbiente::taProducao;
    }

    TEvtExclusao& exclusion() {
        auto& event = component_.Eventos().NaoPeriodicos.S3000.Add();
        event.ideEvento.verProc = "1.0";
        event.ideEmpregador.nrInsc = "12345678000190";
        event.body()
            .set("infoExclusao/tpEvento", "S-2200")
            .set("infoExclusao/nrRecEvt", "1.2.0000000000000000001")
            .set("infoExclusao/ideTrabalhador/cpfTrab", "12345678909");
        return event;
    }

    TeSocialComponent component_;
};

TEST_F(EventDocumentsTest, AnExclusionIsGeneratedSignedAndValidated) {
    TEvtExclusao& event = exclusion();
    component_.Eventos().PrepareAll();

    EXPECT_EQ(event.Id.size(), 36u);
    // The prefix reads as "ID", inscription type 1, the root 12345678 filled with zeros to 14
    // characters, and the first digit of the year.
    EXPECT_TRUE(event.Id.starts_with("ID1123456780000002"));
    // The 14-digit inscription set by the helper is written as its 8-digit root.
    EXPECT_NE(event.TextoXML.find("<ideEmpregador><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc>"),
              std::string::npos)
        << event.TextoXML;
    EXPECT_NE(event.TextoXML.find("<tpAmb>1</tpAmb><procEmi>1</procEmi><verProc>1.0</verProc>"),
              std::string::npos);
    // The signature is checked on TextoAssinado, while the fragments above are looked up in
    // TextoXML.
    EXPECT_TRUE(SignatureVerifier().verify(event.TextoAssinado).valid);
}

}  // namespace
