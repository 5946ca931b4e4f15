/*
 * Takes the events filled by the test support through generating, signing and validating, then
 * reads them back in a second component that shares nothing with the writer. One suite runs for
 * each pair of version and kind that has a schema: it checks the signature with two verifiers and
 * expects a loaded event to regenerate the unsigned document it came from. The other suite wraps
 * two signed events in a batch envelope and expects loading to take them apart again.
 */
#include "support/representative_events.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "esocial/events/document_text.h"
#include "esocial/esocial_component.h"
#include "esocial/security/signature_verifier.h"
#include "support/shared_folder.h"
#include "support/xmlsec1_tool.h"

using namespace esocial;
using test_support::addRepresentativeEvent;
using test_support::configureForVersion;

namespace {

struct EventCase {
    TVersaoeSocial version;
    TTipoEvento kind;
};

// Every event filled by the test support, under every version whose package has its schema.
std::vector<EventCase> eventCases() {
    std::vector<EventCase> cases;
    for (TVersaoeSocial version : allVersions) {
        for (TTipoEvento kind : test_support::representativeKinds()) {
            if (test_support::hasEventSchema(kind, version)) cases.push_back({version, kind});
        }
    }
    return cases;
}

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// EventCase; without it a failing case would be shown as raw bytes.
void PrintTo(const EventCase& eventCase, std::ostream* out) {
    *out << versionName(eventCase.version) << " " << eventCode(eventCase.kind);
}

std::string caseName(const testing::TestParamInfo<EventCase>& info) {
    std::string code(eventCode(info.param.kind));
    // Test names may hold only letters, digits and underscores, so a code such as S-1200 becomes
    // S1200.
    std::erase(code, '-');
    return std::string(versionName(info.param.version)) + "_" + code;
}

// The range is optional: a kind without one counts as not recognised under any version, and
// testing it first keeps the arrow off an empty value.
bool loadingRecognises(TTipoEvento kind, TVersaoeSocial version) {
    const auto& range = eventInfo(kind).recognised;
    return range && range->contains(version);
}

class RepresentativeEventTest : public testing::TestWithParam<EventCase> {
  protected:
    RepresentativeEventTest() { configureForVersion(component_, GetParam().version); }

    TeSocialComponent component_{"/nonexistent-program-folder"};
};

TEST_P(RepresentativeEventTest, IsPreparedWithoutAlertsAndItsSignatureVerifiesHereAndWithXmlsec1) {
    ASSERT_TRUE(test_support::xmlsec1Available())
        << "the xmlsec1 command-line tool is required (Debian package xmlsec1)";
    TeSocialEvento& event = addRepresentativeEvent(component_, GetParam().kind);

    ASSERT_NO_THROW(component_.Eventos().PrepareAll()) << event.TextoXML;

    EXPECT_TRUE(event.Gerador().ListaDeAlertas().empty())
        << testing::PrintToString(event.Gerador().ListaDeAlertas());
    EXPECT_EQ(event.TextoXML, event.TextoAssinado);
    // Two separate verifiers are asked, because a mistake shared by the project's own signer and
    // verifier would pass the first check.
    const SignatureCheck check = SignatureVerifier().verify(event.TextoAssinado);
    EXPECT_TRUE(check.valid) << check.problem;
    EXPECT_TRUE(test_support::xmlsec1Verifies(event.TextoAssinado));
}

TEST_P(RepresentativeEventTest, ALoadedEventWritesTheDocumentItWasLoadedFrom) {
    const auto [version, kind] = GetParam();
    TeSocialEvento& event = addRepresentativeEvent(component_, kind);
    component_.Eventos().GenerateAll();
    // Has to be a copy taken before signing, since TextoXML holds the signed document later on;
    // PrepareAll would leave no point at which to take it.
    const std::string written = event.TextoXML;
    component_.Eventos().SignAll();
    component_.Eventos().ValidateAll();

    TeSocialComponent reader("/nonexistent-program-folder");
    configureForVersion(reader, version);
    TEventos& loaded = reader.Eventos();
    if (loadingRecognises(kind, version)) {
        ASSERT_TRUE(loaded.LoadFromText(event.TextoXML));
    } else {
        // This version's documents are not recognised when loading; read it as loading would.
        ASSERT_FALSE(loaded.LoadFromText(event.TextoXML));
        // The refused load must have added nothing, or the count of one below would not hold.
        TeSocialEvento& added = loaded.collectionOf(kind).addEvent();
        added.SetDocument(event.TextoXML);
        ASSERT_TRUE(added.ReadDocument());
    }
    ASSERT_EQ(loaded.Count(), 1u);
    TeSocialEvento& again = loaded.collectionOf(kind).event(0);
    EXPECT_EQ(again.Id, event.Id);

    // Rebuilds the text from the fields that were read. Without this call TextoXML would still be
    // the signed document, which differs from the unsigned copy.
    again.GenerateXml();

    EXPECT_EQ(again.TextoXML, written);
}

INSTANTIATE_TEST_SUITE_P(PublishedLayouts, RepresentativeEventTest, testing::ValuesIn(eventCases()),
                         caseName);

// A sent batch: the eSocial envelope of the batch namespace around signed events, each in an
// evento item that carries its Id.
std::string sentBatch(const std::vector<TeSocialEvento*>& events) {
    // The employer is given by the first eight characters of the head office number, the
    // transmitter by the whole number.
    std::string batch =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<eSocial xmlns="http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1">)"
        R"(<envioLoteEventos grupo="2">)"
        "<ideEmpregador><tpInsc>1</tpInsc><nrInsc>" +
        test_support::representativeEmployer().headOffice.substr(0, 8) +
        "</nrInsc></ideEmpregador>"
        "<ideTransmissor><tpInsc>1</tpInsc><nrInsc>" +
        test_support::representativeEmployer().headOffice + "</nrInsc></ideTransmissor><eventos>";
    // An XML declaration may stand only at the very start of a document, so each event loses its
    // own before it goes inside the batch. The rest is inserted unchanged to keep the signature
    // valid.
    constexpr std::string_view declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
    for (const TeSocialEvento* event : events) {
        std::string document = event->TextoXML;
        if (document.starts_with(declaration)) document.erase(0, declaration.size());
        batch += "<evento Id=\"" + event->Id + "\">" + document + "</evento>";
    }
    return batch + "</eventos></envioLoteEventos></eSocial>";
}

class SentBatchTest : public testing::TestWithParam<TVersaoeSocial> {
  protected:
    SentBatchTest() { configureForVersion(component_, GetParam()); }

    TeSocialComponent component_{"/nonexistent-program-folder"};
};

TEST_P(SentBatchTest, LoadsAsOneEventPerEventoItem) {
    TeSocialEvento& admission = addRepresentativeEvent(component_, TTipoEvento::teS2200, 0);
    TeSocialEvento& leave = addRepresentativeEvent(component_, TTipoEvento::teS2230, 1);
    component_.Eventos().PrepareAll();
    const std::string batch = sentBatch({&admission, &leave});
    // Checking the batch against its schema first means that a failed load below cannot be blamed
    // on a malformed sample.
    const ValidationResult batchCheck = component_.Validator().validate(
        batch, test_support::schemaFolder(GetParam()) / "EnvioLoteEventos-v1_1_1.xsd");
    ASSERT_TRUE(batchCheck.valid) << batchCheck.errors;

    TeSocialComponent reader("/nonexistent-program-folder");
    configureForVersion(reader, GetParam());
    ASSERT_TRUE(reader.Eventos().LoadFromText(batch));

    ASSERT_EQ(reader.Eventos().Count(), 2u);
    TeSocialEvento& loadedAdmission = reader.Eventos().NaoPeriodicos.S2200[0];
    TeSocialEvento& loadedLeave = reader.Eventos().NaoPeriodicos.S2230[0];
    EXPECT_EQ(loadedAdmission.Id, admission.Id);
    EXPECT_EQ(loadedLeave.Id, leave.Id);
    // The loaded text begins at the event's own eSocial element, because sentBatch removed the
    // declaration in front of it.
    EXPECT_EQ(loadedAdmission.TextoXML,
              admission.TextoXML.substr(admission.TextoXML.find("<eSocial")));
    EXPECT_TRUE(SignatureVerifier().verify(loadedLeave.TextoXML).valid);
}

// Loading recognises documents of the S-1.x layouts only.
INSTANTIATE_TEST_SUITE_P(SLayouts, SentBatchTest,
                         testing::Values(TVersaoeSocial::veS01_00_00, TVersaoeSocial::veS01_01_00,
                                         TVersaoeSocial::veS01_02_00, TVersaoeSocial::veS01_03_00),
                         [](const testing::TestParamInfo<TVersaoeSocial>& info) {
                             return std::string(versionName(info.param));
                         });

}  // namespace
