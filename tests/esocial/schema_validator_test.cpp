/*
 * Exercises the schema validator with a sample exclusion event, signed once and shared by the
 * tests. A document that breaks its schema comes back as an invalid result with error text, while
 * a schema that cannot be found or a document with a DTD raises an exception. The fixture gives
 * each test a new validator, so the counts of compiled schemas start from zero.
 */
#include "esocial/security/schema_validator.h"

#include <gtest/gtest.h>

#include "esocial/esocial_exception.h"
#include "esocial/security/xml_signer.h"
#include "support/sample_events.h"
#include "support/shared_folder.h"
#include "support/test_certificates.h"

using namespace esocial;

namespace {

class SchemaValidatorTest : public testing::Test {
  protected:
    // The static local signs on the first call only. Callers get a reference to the shared text,
    // so a test that alters it must work on a copy.
    static const std::string& signedExclusion() {
        static const std::string text =
            XmlSigner(std::make_shared<const SigningCertificate>(SigningCertificate::fromPkcs12File(
                          test_support::sharedTestCertificates().company().pfx,
                          test_support::sharedTestCertificates().password())))
                .sign(test_support::sampleExclusionEvent());
        return text;
    }

    static std::filesystem::path schema(const char* file) {
        return test_support::schemaFolder(TVersaoeSocial::veS01_02_00) / file;
    }

    SchemaValidator validator;
};

TEST_F(SchemaValidatorTest, CompilesEachSchemaFileOnce) {
    const auto exclusion = schema("evtExclusao-v_S_01_02_00.xsd");
    // The extra dot names the same file by a different path, so a cache keyed on the raw spelling
    // would compile it twice and fail the count below.
    const std::filesystem::path sameFileOtherSpelling =
        exclusion.parent_path() / "." / exclusion.filename();

    EXPECT_TRUE(validator.validate(signedExclusion(), exclusion).valid);
    EXPECT_TRUE(validator.validate(signedExclusion(), sameFileOtherSpelling).valid);
    // Without its signature the event breaks the schema, but judging it still reuses the schema
    // already compiled.
    EXPECT_FALSE(validator.validate(test_support::sampleExclusionEvent(), exclusion).valid);
    EXPECT_EQ(validator.compiledSchemaCount(), 1u);

    EXPECT_FALSE(
        validator.validate(signedExclusion(), schema("evtAdmissao-v_S_01_02_00.xsd")).valid);
    EXPECT_EQ(validator.compiledSchemaCount(), 2u);
}

TEST_F(SchemaValidatorTest, AMissingSchemaIsReportedInTheEventLayersWords) {
    const auto missing = schema("evtInexistente-v_S_01_02_00.xsd");
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {"", "Arquivo de Schema não especificado"},
        {missing, "Arquivo \r\n" + missing.string() + "\r\nNão encontrado"},
    };
    for (const auto& [file, message] : cases) {
        try {
            validator.validate(signedExclusion(), file);
            ADD_FAILURE() << file;
        } catch (const EeSocialException& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
    // Neither failed call may leave an entry among the compiled schemas.
    EXPECT_EQ(validator.compiledSchemaCount(), 0u);
}

TEST_F(SchemaValidatorTest, AnInvalidDocumentGivesOneLinePerErrorWithItsLineNumber) {
    std::string document = signedExclusion();
    // Two faults on separate lines: a letter in the CPF, and an unknown environment code.
    document.replace(document.find("<cpfTrab>12345678909"), 20, "\n<cpfTrab>1234567890X");
    document.replace(document.find("<tpAmb>2"), 8, "\n\n<tpAmb>5");

    ValidationResult result = validator.validate(document, schema("evtExclusao-v_S_01_02_00.xsd"));

    EXPECT_FALSE(result.valid);
    EXPECT_NE(result.errors.find("Linha 3: Element '{http://www.esocial.gov.br/schema/evt/"
                                 "evtExclusao/v_S_01_02_00}tpAmb': [facet 'enumeration']"),
              std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find("Linha 4: Element '{http://www.esocial.gov.br/schema/evt/"
                                 "evtExclusao/v_S_01_02_00}cpfTrab'"),
              std::string::npos)
        << result.errors;
}

TEST_F(SchemaValidatorTest, NeverExpandsEntitiesOrReadsExternalFiles) {
    // An external entity that would pull a local file into the document if it were loaded.
    const std::string document =
        "<?xml version=\"1.0\"?><!DOCTYPE eSocial [<!ENTITY segredo SYSTEM "
        "\"file:///etc/passwd\">]>"
        "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtExclusao/v_S_01_02_00\">"
        "&segredo;</eSocial>";
    // Refused for its DTD before any entity could be looked at.
    EXPECT_THROW(validator.validate(document, schema("evtExclusao-v_S_01_02_00.xsd")),
                 EeSocialException);
}

}  // namespace
