/*
 * Takes exclusion events through the component: they are filled in, prepared, saved to a temporary
 * folder and loaded back from text. The fixture configures schemas and a test certificate first,
 * because preparing an event depends on them. The failure cases then look at both the exception
 * and the event, since a failed preparation reports through the two together. The last case feeds
 * the text produced by one component to a second one.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "esocial/esocial_component.h"
#include "esocial/esocial_exception.h"
#include "support/shared_folder.h"
#include "support/test_certificates.h"

using namespace esocial;
namespace fs = std::filesystem;

namespace {

class EventContainerTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, and the test's name is part of the folder, so
    // two tests of this class do not write to the same place. Anything left there by an earlier
    // run is deleted before the test body starts.
    EventContainerTest()
        : folder_(fs::temp_directory_path() /
                  ("esocial-container-" +
                   std::to_string(testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name())),
          component_(folder_.string()) {
        fs::remove_all(folder_);
        const auto& certificates = test_support::sharedTestCertificates();
        auto& configuration = component_.Configuracoes;
        configuration.Arquivos.PathSchemas.set(
            test_support::schemaFolder(TVersaoeSocial::veS01_02_00).string());
        configuration.Arquivos.PatheSocial.set((folder_ / "eventos").string());
        // With this off, the first test still expects its generated files on disk, so the switch
        // does not stop PrepareEvents from writing them.
        configuration.Arquivos.Salvar = false;
        configuration.Certificados.ArquivoPFX = certificates.company().pfx.string();
        configuration.Certificados.Senha = certificates.password();
    }
    ~EventContainerTest() override { fs::remove_all(folder_); }

    // Adds one S-3000 event with what the tests need and returns a reference to the event held by
    // the component, so a test can go on changing it before preparation. An empty receipt makes an
    // event that fails validation.
    TEvtExclusao& addExclusion(const std::string& receipt) {
        auto& event = component_.Eventos().NaoPeriodicos.S3000.Add();
        event.ideEvento.verProc = "1.0";
        event.ideEmpregador.nrInsc = "12345678000190";
        event.body()
            .set("infoExclusao/tpEvento", "S-1010")
            .set("infoExclusao/nrRecEvt", receipt);
        return event;
    }

    // Must stay declared before component_: members are initialised in declaration order, and
    // component_ is built from this path.
    fs::path folder_;
    TeSocialComponent component_;
};

TEST_F(EventContainerTest, SavesEveryEventUnderItsIdCodeAndPosition) {
    addExclusion("1.2.0000000000000000001");
    addExclusion("1.2.0000000000000000002");
    component_.PrepareEvents();

    auto& events = component_.Eventos();
    ASSERT_EQ(events.Gerados.size(), 2u);
    // The last part of the name is the event's position in its list, so the two files end in
    // -S-3000-0 and -S-3000-1. The Id loses its leading "ID" both in the name and in idEvento.
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& saved = events.Gerados[i];
        const auto& event = events.NaoPeriodicos.S3000[i];
        EXPECT_EQ(saved.nomeArquivo, (folder_ / "eventos").string() + "/" + event.Id.substr(2) +
                                         "-S-3000-" + std::to_string(i));
        EXPECT_EQ(saved.idEvento, event.Id.substr(2));
        // nomeArquivo carries no extension, so it is added here. Binary mode keeps the stream from
        // translating the CR LF checked below.
        std::ifstream file(saved.nomeArquivo + ".xml", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_TRUE(text.str().ends_with("</eSocial>\r\n"));
    }
}

TEST_F(EventContainerTest, AnInvalidEventStopsThePreparationWithTheValidationMessage) {
    addExclusion("");  // the receipt is required
    // With this off the exception carries just the short message. The detail that names the field
    // is still kept in the event's MsgValidacaoCompleta, after that short message and a line
    // break.
    component_.Configuracoes.Geral.ExibirErroSchema = false;
    try {
        component_.Eventos().PrepareAll();
        FAIL() << "an event without its receipt was accepted";
    } catch (const EeSocialException& error) {
        const auto& event = component_.Eventos().NaoPeriodicos.S3000[0];
        EXPECT_EQ(std::string(error.what()),
                  "Falha na validação dos dados do evento: evtExclusao-v_S_01_02_00\r\n");
        EXPECT_EQ(event.MsgValidacao, error.what());
        EXPECT_TRUE(event.MsgValidacaoCompleta.starts_with(event.MsgValidacao + "\r\n"));
        EXPECT_NE(event.MsgValidacaoCompleta.find("nrRecEvt"), std::string::npos);
    }
}

TEST_F(EventContainerTest, AGenerationFailureLeavesTheEventsAfterItUntouched) {
    // The unknown field goes into the first event, so its generation fails before the second has
    // had its turn. The second must then have neither text nor Id.
    addExclusion("1.2.0000000000000000001").body().set("infoExclusao/campoInexistente", "x");
    auto& second = addExclusion("1.2.0000000000000000002");
    EXPECT_THROW(component_.Eventos().PrepareAll(), EeSocialException);
    EXPECT_TRUE(second.TextoXML.empty());
    EXPECT_TRUE(second.Id.empty());
}

TEST_F(EventContainerTest, AFieldNoLayoutKnowsIsAGenerationError) {
    auto& event = addExclusion("1.2.0000000000000000001");
    event.body().set("infoExclusao/campoInexistente", "x");
    try {
        event.GenerateXml();
        FAIL() << "generated";
    } catch (const EeSocialException& error) {
        const std::string message = error.what();
        // The message opens with the event's own Id, which means the Id is assigned before the
        // body is written and is there to report when writing fails.
        EXPECT_TRUE(message.starts_with("ID: " + event.Id + "\r\n ")) << message;
        EXPECT_NE(message.find("infoExclusao/campoInexistente"), std::string::npos);
    }
}

TEST_F(EventContainerTest, LoadingUnderA2xLayoutBeforeItsEventsRecognisesNothing) {
    addExclusion("1.2.0000000000000000001");
    component_.Eventos().PrepareAll();
    const std::string document = component_.Eventos().NaoPeriodicos.S3000[0].TextoXML;

    TeSocialComponent loader(folder_.string());
    loader.Configuracoes.Arquivos.Salvar = false;
    loader.Configuracoes.Geral.VersaoDF = TVersaoeSocial::ve02_04_02;
    // Under a 2.x layout the S-1.2 text matches no event, and the loader answers false instead of
    // throwing. Once the version and schema folder are changed, the same loader accepts the same
    // text.
    EXPECT_FALSE(loader.Eventos().LoadFromText(document));
    loader.Configuracoes.Geral.VersaoDF = TVersaoeSocial::veS01_02_00;
    loader.Configuracoes.Arquivos.PathSchemas.set(
        test_support::schemaFolder(TVersaoeSocial::veS01_02_00).string());
    EXPECT_TRUE(loader.Eventos().LoadFromText(document));
    const auto& loaded = loader.Eventos().NaoPeriodicos.S3000[0];
    EXPECT_EQ(loaded.Id, component_.Eventos().NaoPeriodicos.S3000[0].Id);
    // The value is a variant, so std::get would throw if the receipt had been loaded as anything
    // but text.
    EXPECT_EQ(std::get<std::string>(loaded.body().value("infoExclusao/nrRecEvt")),
              "1.2.0000000000000000001");
}

}  // namespace
