// A3 certificates: the key stays on a token (SoftHSM2 here) and is used through PKCS#11 for the
// XML signature and for the client side of the services' TLS.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "esocial/esocial_component.h"
#include "esocial/security/token_messages.h"
#include "settings/certificate_tools.h"
#include "support/local_service.h"
#include "support/representative_events.h"
#include "support/sample_events.h"
#include "support/shared_folder.h"
#include "support/softhsm_tokens.h"
#include "support/test_certificates.h"
#include "support/tls_test_server.h"
#include "support/xmlsec1_tool.h"

namespace {

namespace fs = std::filesystem;
using esocial::TeSocialComponent;
using esocial::TTipoEvento;
using test_support::SoftHsmTokens;

constexpr const char* companyToken = "TOKEN EMPRESA";
constexpr const char* personToken = "TOKEN PESSOA";     // a certificate without a CNPJ
constexpr const char* renewedToken = "TOKEN RENOVADO";  // its PIN changes during a test
// Both company tokens hold their key under this id and label, while the person's key has the id
// 0a.
constexpr const char* companyKeyId = "01";
constexpr const char* companyKeyLabel = "chave empresa";

const test_support::TestCertificates& certificates() {
    return test_support::sharedTestCertificates();
}

// The component's certificate settings pointed at a token, with the PIN as its password.
void useToken(TeSocialComponent& component, const std::string& token, const std::string& pin,
              const std::string& key = "") {
    auto& settings = component.Configuracoes.Certificados;
    settings.ArquivoPFX.clear();  // only the token can serve
    settings.Pkcs11Modulo = SoftHsmTokens::moduleFile().string();
    // Takes a label or a slot number, the latter in decimal or in hexadecimal with 0x.
    settings.Pkcs11Token = token;
    // Empty by default, which names no key and leaves the component to find the certificate on the
    // token.
    settings.Pkcs11Chave = key;
    // An empty PIN counts as not configured: the component then asks through OnPedirPin, or fails
    // when no handler is set.
    settings.Senha = pin;
}

// The message of what the call threw; empty when it did not throw.
std::string errorOf(const std::function<void()>& call) {
    // Catches std::exception and what derives from it; anything else passes on to GoogleTest,
    // which fails the test. Having the text as a value lets a test compare one failure with
    // another, or with the empty string of success.
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

// Tokens on SoftHSM2, made once for the test program: two with the company's e-CNPJ certificate
// (one of them for the test that changes its PIN) and one with a person's certificate without a
// CNPJ, each with its key.
class TokenCertificateTest : public testing::Test {
  protected:
    // GoogleTest calls this before the first test of each suite built on the fixture, the derived
    // parameterized ones included, and TearDownTestSuite() after the last. The tokens are thus
    // shared by the tests of one suite and set up again for the next.
    static void SetUpTestSuite() {
        // Leaves tokens_ null, which SetUp() takes as the sign to skip.
        if (SoftHsmTokens::moduleFile().empty()) return;
        tokens_ = std::make_unique<SoftHsmTokens>();
        tokens_->addToken(companyToken);
        tokens_->importIdentity(companyToken, certificates().company(), companyKeyId,
                                companyKeyLabel);
        tokens_->addToken(renewedToken);
        // The same identity as on the company token, under the same id and label, so a test can
        // change this token's PIN without disturbing those that use the other.
        tokens_->importIdentity(renewedToken, certificates().company(), companyKeyId,
                                companyKeyLabel);
        tokens_->addToken(personToken);
        tokens_->importIdentity(personToken, personIdentity(), "0a", "chave pessoa");
    }
    static void TearDownTestSuite() { tokens_.reset(); }

    void SetUp() override {
        // A skip in SetUp() keeps the test body from running, so the bodies can call tokens()
        // without checking for null.
        if (!tokens_) GTEST_SKIP() << "SoftHSM2 is not installed (Debian package softhsm2)";
    }

    static const test_support::TestIdentity& personIdentity() {
        // Issued at the first call and kept until the program ends, since SetUpTestSuite() can run
        // several times and the function hands out a reference.
        static const test_support::TestIdentity person =
            certificates().issue({"pessoa-token", "FULANO DE TAL", "", "7A03"});
        return person;
    }

    ~TokenCertificateTest() override {
        // This overload reports a failure through the error code instead of throwing, which a
        // destructor must not do. A folder that was never created is no error either.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    static SoftHsmTokens& tokens() { return *tokens_; }

    // Each test has its own fixture object and so its own random suffix, which keeps the files of
    // one test, or of a second run at the same time, away from another. Nothing is created here; a
    // test that writes files first makes the folder.
    const fs::path folder_ =
        fs::temp_directory_path() / ("esocial-token-" + std::to_string(std::random_device{}()));

  private:
    // Static because the suite-level functions have no fixture object to work on.
    static std::unique_ptr<SoftHsmTokens> tokens_;
};

std::unique_ptr<SoftHsmTokens> TokenCertificateTest::tokens_;

TEST_F(TokenCertificateTest, ADocumentSignedThroughTheTokenIsVerifiedByXmlsec1) {
    ASSERT_TRUE(test_support::xmlsec1Available()) << "xmlsec1 is required (Debian package xmlsec1)";
    TeSocialComponent component(folder_.string());
    useToken(component, companyToken, SoftHsmTokens::pin);

    const std::string signedDocument =
        component.Signer().sign(test_support::sampleExclusionEvent());

    EXPECT_TRUE(test_support::xmlsec1Verifies(signedDocument));
    // A signature that verifies does not by itself say whose it is. Finding the certificate's
    // base64 in the document and comparing its CNPJ ties the signature to the company.
    EXPECT_NE(signedDocument.find(component.Certificate()->certificate().base64()),
              std::string::npos);
    EXPECT_EQ(component.Certificate()->certificate().cnpj(), certificates().companyCnpj);
}

TEST_F(TokenCertificateTest, ABatchGoesToTheLocalServiceOverMutualTlsWithTheTokensKey) {
    test_support::LocalService service;  // its earlier events went with the company's A1 file
    // The component has already worked with the file certificate, so this also shows that it takes
    // up the token once the settings change.
    useToken(service.component, companyToken, SoftHsmTokens::pin);

    const test_support::Receipted rubric = service.accepted(TTipoEvento::teS1010, 1);

    // A receipt comes with an accepted event, so having one means the batch was signed, sent and
    // processed with the token's key.
    EXPECT_FALSE(rubric.receipt.empty());
}

// The key the settings name is found by its id, as typed, or by its label.
class TokenKeyChoiceTest : public TokenCertificateTest,
                           public testing::WithParamInterface<const char*> {};

TEST_P(TokenKeyChoiceTest, FindsTheCompanysCertificate) {
    TeSocialComponent component(folder_.string());
    useToken(component, companyToken, SoftHsmTokens::pin, GetParam());

    // The serial number identifies the certificate, so each way of naming the key must lead to the
    // same one.
    EXPECT_EQ(component.Certificate()->certificate().serialNumber(),
              certificates().company().serialNumber);
}

// In order: no key named, the id, the id with a space typed before it, and the label.
INSTANTIATE_TEST_SUITE_P(KeyChoices, TokenKeyChoiceTest,
                         testing::Values("", "01", " 01", companyKeyLabel));

TEST_F(TokenCertificateTest, TheTokenIsFoundByItsLabelOrItsSlotNumber) {
    const std::string slotId = tokens().slotIdOf(companyToken);
    std::ostringstream hexadecimal;
    // The slot number arrives as decimal text and is written again in hexadecimal: a slot 1234
    // would give 0x4d2.
    hexadecimal << "0x" << std::hex << std::stoul(slotId);
    for (const std::string& choice : {std::string(companyToken), slotId, hexadecimal.str()}) {
        SCOPED_TRACE(choice);
        // A new component for each choice, so that a certificate loaded for the previous one
        // cannot hide a failed search.
        TeSocialComponent component(folder_.string());
        useToken(component, choice, SoftHsmTokens::pin);
        EXPECT_EQ(component.Certificate()->certificate().serialNumber(),
                  certificates().company().serialNumber);
    }
}

// Every way a token fails: the clerk's message, and nothing goes out.
struct TokenFailure {
    // Becomes part of the test's name through the generator at the end of the instantiation, so it
    // must be unique and made of letters and digits.
    const char* name;
    const char* token;
    const char* pin;
    const char* key;
    bool moduleMissing;
    // Compared with the whole message, not a part of it.
    std::string expected;
};

class TokenFailureTest : public TokenCertificateTest,
                         public testing::WithParamInterface<TokenFailure> {};

// The server stands ready to answer, so an empty request list at the end shows that the failure
// came before anything was sent, not that nobody was listening.
TEST_P(TokenFailureTest, TellsTheClerkAndSendsNothing) {
    const TokenFailure& failure = GetParam();
    test_support::TlsTestServer server(certificates(),
                                       test_support::TlsTestServer::ClientCertificate::Required,
                                       test_support::answerWith("<resposta/>"));
    TeSocialComponent component(folder_.string());
    test_support::configureForVersion(component, esocial::TVersaoeSocial::veS01_02_00);
    // Makes the component accept the test server's certificate, so that TLS trust is not what
    // stops the sending.
    component.Configuracoes.WebServices.ArquivoCA = certificates().caPem().string();
    component.Configuracoes.Arquivos.IniServicos = (folder_ / "eSocialServicos.ini").string();
    fs::create_directories(folder_);
    std::ofstream table(component.Configuracoes.Arquivos.IniServicos);
    // Both sections point at the same server, so a batch would reach it whichever of the two the
    // component reads.
    for (const char* section : {"[eSocial_P]\n", "[eSocial_H]\n"}) {
        table << section << "EnviarLoteEventos=" << server.url("/envio") << "\n";
    }
    // Flushes the table to disk before the component needs to read it.
    table.close();
    useToken(component, failure.token, failure.pin, failure.key);
    // Has to follow useToken(), which sets the module path itself.
    if (failure.moduleMissing) {
        component.Configuracoes.Certificados.Pkcs11Modulo = "/opt/token/ausente/libtoken.so";
    }

    // Loading and sending are caught together, so the failure may arise in either step.
    const std::string message = errorOf([&] {
        component.Eventos().LoadFromText(test_support::sampleExclusionEvent());
        component.SendBatch(1);
    });

    EXPECT_EQ(message, failure.expected);
    // An empty PIN is passed over because find() locates an empty string at position 0 in any
    // message, which would fail the check.
    if (*failure.pin) {
        EXPECT_EQ(message.find(failure.pin), std::string::npos) << "the PIN is never shown";
    }
    EXPECT_TRUE(server.requests().empty());
}

// The id 0a exists on the person's token but not on the company's, so the fifth case names a key
// that is absent there. The last case sets no PIN and no handler to ask for one.
INSTANTIATE_TEST_SUITE_P(
    Failures, TokenFailureTest,
    testing::Values(
        // SoftHSM2 raises the low-count flag from the first wrong PIN on.
        TokenFailure{"WrongPin", companyToken, "999999", "", false,
                     "PIN incorreto para o token \"TOKEN EMPRESA\". Atenção: restam poucas "
                     "tentativas antes de o token ser bloqueado."},
        TokenFailure{"TokenMissing", "TOKEN AUSENTE", SoftHsmTokens::pin, "", false,
                     "Token \"TOKEN AUSENTE\" não encontrado. Verifique se o token ou o cartão "
                     "está conectado e o valor de [Certificado] Pkcs11Token."},
        TokenFailure{"ModuleMissing", companyToken, SoftHsmTokens::pin, "", true,
                     "Não foi possível carregar o módulo PKCS#11 do token: "
                     "\"/opt/token/ausente/libtoken.so\". Verifique se o programa do token está "
                     "instalado e o caminho em [Certificado] Pkcs11Modulo."},
        TokenFailure{"NoCnpjCertificate", personToken, SoftHsmTokens::pin, "", false,
                     "O token \"TOKEN PESSOA\" não tem certificado com CNPJ. Verifique o token e "
                     "o valor de [Certificado] Pkcs11Chave."},
        TokenFailure{"KeyWithoutCnpjCertificate", companyToken, SoftHsmTokens::pin, "0a", false,
                     "O token \"TOKEN EMPRESA\" não tem certificado com CNPJ para a chave \"0a\". "
                     "Verifique o token e o valor de [Certificado] Pkcs11Chave."},
        TokenFailure{"PinNotGiven", companyToken, "", "", false,
                     "PIN do token \"TOKEN EMPRESA\" não informado."}),
    [](const testing::TestParamInfo<TokenFailure>& info) { return info.param.name; });

// The first load gets the wrong PIN and fails, the second asks again and succeeds, and the third,
// after unloading, must reuse the PIN that worked.
TEST_F(TokenCertificateTest, AnAskedPinServesTheWholeRunAndOneThatFailsIsAskedAgain) {
    TeSocialComponent component(folder_.string());
    useToken(component, companyToken, "");
    // One answer for each question expected; the handler takes them from the front and has none
    // for a third.
    std::vector<std::string> answers{"999999", SoftHsmTokens::pin};
    std::vector<std::string> askedFor;
    component.OnPedirPin = [&](const std::string& tokenLabel) {
        askedFor.push_back(tokenLabel);
        std::optional<esocial::SecretText> pin(std::in_place, answers.front());
        answers.erase(answers.begin());
        return pin;
    };

    EXPECT_NE(errorOf([&] { component.Certificate(); }).find("PIN incorreto"), std::string::npos);
    EXPECT_EQ(errorOf([&] { component.Certificate(); }), "");
    component.UnloadCertificate();  // as reloading the settings does
    EXPECT_EQ(errorOf([&] { component.Certificate(); }), "");

    // Two entries for three loads: the load after UnloadCertificate() did not ask.
    EXPECT_EQ(askedFor, (std::vector<std::string>{companyToken, companyToken}));
}

// Each refused try uses up one of the token's: a configured PIN is tried once, however often the
// certificate is wanted, until the settings change.
TEST_F(TokenCertificateTest, AConfiguredPinTheTokenRefusedIsNotTriedAgainUntilTheSettingsChange) {
    TeSocialComponent component(folder_.string());
    // The token does not have this PIN yet; changePin() gives it this one further down.
    useToken(component, renewedToken, "654321");
    const std::string refused = errorOf([&] { component.Certificate(); });
    ASSERT_TRUE(refused.starts_with("PIN incorreto para o token")) << refused;

    tokens().changePin(renewedToken, "654321");  // the configured PIN is right from now on
    // The same message although the PIN would now be accepted, which shows that the token was not
    // tried again.
    EXPECT_EQ(errorOf([&] { component.Certificate(); }), refused);

    // Names the key that an empty setting would find anyway. What matters is that the settings
    // differ from those of the refused try, which allows a new one.
    component.Configuracoes.Certificados.Pkcs11Chave = companyKeyId;
    EXPECT_EQ(errorOf([&] { component.Certificate(); }), "");
}

// The settings screen's picker lists a token's certificates without the PIN, as it lists the
// store's, and names each by its key.
TEST_F(TokenCertificateTest, ThePickerListsTheTokensCertificatesWithACnpjWithoutThePin) {
    TeSocialComponent component(folder_.string());
    useToken(component, companyToken, "");

    const auto choices = settings::certificateChoices(component);

    // Ends the test unless there is exactly one choice, before choices[0] is read.
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].cnpj, certificates().companyCnpj);
    EXPECT_EQ(choices[0].serialNumber, certificates().company().serialNumber);
    EXPECT_EQ(choices[0].tokenKeyId, companyKeyId);

    // The same component pointed at a token whose certificate has no CNPJ: the list comes back
    // empty rather than failing.
    useToken(component, personToken, "");
    EXPECT_TRUE(settings::certificateChoices(component).empty());
}

// esocial-cli signs through the token with the PIN from the file of --senha-arquivo, and writes
// nothing when the PIN is wrong.
struct CommandLinePin {
    const char* name;
    const char* pin;
    // The status the command itself returns, after WEXITSTATUS has taken it out of the value from
    // std::system().
    int exitStatus;
    std::string output;  // part of what the command printed
};

class CommandLinePinTest : public TokenCertificateTest,
                           public testing::WithParamInterface<CommandLinePin> {};

// Runs the real command in a shell with a configuration folder of its own, then checks its exit
// status, its printed text and the files it left.
TEST_P(CommandLinePinTest, DocumentoSignsWithThePinOfTheFile) {
    const CommandLinePin& expected = GetParam();
    fs::create_directories(folder_);
    // The stream is a temporary, so the file is closed and complete at the end of the statement,
    // before the command reads it. The same goes for the two files below.
    std::ofstream(folder_ / "esocial.ini")
        << "[Certificado]\nSSLLib=1\nCryptLib=1\nHttpLib=3\nXmlSignLib=1\n"
        << "Pkcs11Modulo=" << SoftHsmTokens::moduleFile().string() << "\n"
        << "Pkcs11Token=" << companyToken << "\n"
        << "[Geral]\nVersaoDF=5\nSalvar=0\n"
        << "PathSalvar=" << (folder_ / "Logs").string() << "\n"
        << "PathSchemas="
        << test_support::schemaFolder(esocial::TVersaoeSocial::veS01_02_00).string() << "\n";
    // The line break after the PIN is part of the file, so the command must not take it as part of
    // the PIN.
    std::ofstream(folder_ / "pin.txt") << expected.pin << "\n";
    std::ofstream(folder_ / "evento.xml") << test_support::sampleExclusionEvent();
    // Not created here: whether it exists afterwards depends on the command.
    const fs::path signedFolder = folder_ / "assinados";

    // The single quotes keep paths with spaces whole. Input comes from /dev/null so that a prompt
    // cannot leave the test waiting, and 2>&1 after the redirection puts error messages in the
    // same file as the output.
    const std::string command = "'" + std::string(ESOCIAL_CLI) + "' --config '" + folder_.string() +
                                "' documento '" + (folder_ / "evento.xml").string() +
                                "' --senha-arquivo '" + (folder_ / "pin.txt").string() +
                                "' --saida '" + signedFolder.string() + "' < /dev/null > '" +
                                (folder_ / "saida.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());

    std::ifstream printed(folder_ / "saida.txt");
    const std::string output((std::istreambuf_iterator<char>(printed)),
                             std::istreambuf_iterator<char>());
    EXPECT_EQ(WEXITSTATUS(status), expected.exitStatus) << output;
    EXPECT_NE(output.find(expected.output), std::string::npos) << output;
    std::vector<fs::path> written;
    // With the wrong PIN the folder may not exist, and iterating over a missing folder would
    // throw.
    if (fs::exists(signedFolder)) {
        for (const auto& entry : fs::directory_iterator(signedFolder)) written.push_back(entry);
    }
    // Success must leave one file and failure none; a partly written document would fail here.
    ASSERT_EQ(written.size(), expected.exitStatus == 0 ? 1u : 0u);
    if (written.empty()) return;
    // Binary mode keeps the bytes as written, since the signature is checked over the document's
    // content.
    std::ifstream file(written.front(), std::ios::binary);
    EXPECT_TRUE(test_support::xmlsec1Verifies(
        std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>())));
}

// Each text is sought within the output, so the wrong PIN's case passes with or without the
// warning about remaining tries.
INSTANTIATE_TEST_SUITE_P(
    Pins, CommandLinePinTest,
    testing::Values(CommandLinePin{"Right", SoftHsmTokens::pin, 0, "válido"},
                    CommandLinePin{"Wrong", "999999", 1,
                                   "PIN incorreto para o token \"TOKEN EMPRESA\"."}),
    [](const testing::TestParamInfo<CommandLinePin>& info) { return info.param.name; });

// What the token tells of its PIN counter reaches the clerk.
struct PinRefusal {
    esocial::LoginRefusal refusal;
    esocial::TokenPinState pin;
    std::string expected;
};

// Calls the message function directly and does not use the token fixture, so these cases run
// without SoftHSM2 too.
class PinRefusalMessageTest : public testing::TestWithParam<PinRefusal> {};

TEST_P(PinRefusalMessageTest, SaysWhatTheTokenTells) {
    EXPECT_EQ(esocial::loginRefusedMessage("TOKEN", GetParam().refusal, GetParam().pin),
              GetParam().expected);
}

using esocial::LoginRefusal;
// The start shared by the wrong PIN messages; the cases append the warning that fits the counter.
const std::string wrongPin = "PIN incorreto para o token \"TOKEN\".";
const std::string locked =
    "O PIN do token \"TOKEN\" está bloqueado. Desbloqueie-o com o PUK, no programa do fabricante "
    "do token, e tente de novo.";

// The cases fix which flag wins. With countLow and finalTry both set, the last-try warning
// replaces the low-count one. With locked set, even a WrongPin refusal gives the locked message
// and no warning. A refusal of another kind still carries the low-count warning.
INSTANTIATE_TEST_SUITE_P(
    Counters, PinRefusalMessageTest,
    testing::Values(
        PinRefusal{LoginRefusal::WrongPin, {}, wrongPin},
        PinRefusal{LoginRefusal::WrongPin,
                   {.countLow = true},
                   wrongPin + " Atenção: restam poucas tentativas antes de o token ser bloqueado."},
        PinRefusal{LoginRefusal::WrongPin,
                   {.countLow = true, .finalTry = true},
                   wrongPin + " Atenção: resta só uma tentativa; se o PIN for digitado errado de "
                              "novo, o token será bloqueado."},
        PinRefusal{LoginRefusal::PinLocked, {}, locked},
        // The wrong PIN that used the last try.
        PinRefusal{LoginRefusal::WrongPin, {.countLow = true, .locked = true}, locked},
        PinRefusal{LoginRefusal::Other,
                   {.countLow = true},
                   "O token \"TOKEN\" recusou o PIN. Atenção: restam poucas tentativas antes de o "
                   "token ser bloqueado."}));

}  // namespace
