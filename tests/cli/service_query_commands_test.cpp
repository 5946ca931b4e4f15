// consultar-protocolo and baixar-eventos against the local eSocial service, with the settings
// file and the payroll database a command line would give them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cli/batch_exit_status.h"
#include "cli/commands.h"
#include "support/counter_fixture.h"
#include "support/local_service.h"
#include "support/representative_events.h"
#include "support/shared_folder.h"
#include "support/test_certificates.h"
#include "support/test_database.h"

namespace fs = std::filesystem;
using esocial::TTipoEvento;

namespace {

using namespace std::chrono_literals;

// The program's folder: an esocial.ini whose certificate, schemas, employer and service table
// are those of the local service's component, and a SQLite payroll of companies 001 and 002.
class ServiceQueryCommandsTest : public testing::Test, public test_support::LocalService {
  public:
    // Base classes are constructed before members, so the local service's save folder and server
    // can already be used here. The program's folder is placed beside that save folder, and the
    // session that fills the payroll ends with the constructor.
    ServiceQueryCommandsTest()
        : folder_(saveFolder().parent_path() / "programa"),
          database_(test_support::Backend::SQLite) {
        fs::create_directories(folder_);
        auto session = database_.connect();
        test_support::createCounterFixture(session);

        // The port is asked of the running server, so the service table has to be written at run
        // time and cannot be a fixed file.
        const std::string address = "https://127.0.0.1:" + std::to_string(server->port());
        // Two addresses are enough, one for the protocol query and one for the download. The main
        // settings file written below points to this table through IniServicos.
        std::ofstream(folder_ / "eSocialServicos.ini")
            << "[eSocial_P]\n"
            << "ConsultarLoteEventos=" << address
            << "/servicos/empregador/consultarloteeventos/WsConsultarLoteEventos.svc\n"
            << "DownloadEventos=" << address
            << "/servicos/empregador/dwlcirurgico/WsSolicitarDownloadEventos.svc\n";
        // The client certificate, its password and the CA file come from one shared set, so they
        // belong together. The employer number is likewise that of the representative employer.
        const auto& certificates = test_support::sharedTestCertificates();
        std::ofstream(folder_ / "esocial.ini")
            << "[Certificado]\nSSLLib=1\nCryptLib=1\nHttpLib=3\nXmlSignLib=1\n"
            << "Caminho=" << certificates.company().pfx.string() << "\n"
            << "Senha=" << certificates.password() << "\n"
            << "[Geral]\nVersaoDF=5\nSalvar=0\n"
            << "PathSalvar=" << (folder_ / "Logs").string() << "\n"
            << "PathSchemas=" << (test_support::sharedFolder() / "schemas" / "veS01_02_00").string()
            << "\n"
            << "IdEmpregador=" << test_support::representativeEmployer().headOffice << "\n"
            << "[WebService]\nSSLType=5\nArquivoCA=" << certificates.caPem().string() << "\n"
            << "[Arquivos]\nIniServicos=" << (folder_ / "eSocialServicos.ini").string() << "\n";
    }

    // The command's arguments: the ones before, the start arguments of company 001, the ones
    // after.
    std::vector<std::string> arguments(std::vector<std::string> before,
                                       const std::vector<std::string>& after = {}) const {
        for (const std::string& argument : database_.startArguments("001")) {
            before.push_back(argument);
        }
        before.insert(before.end(), after.begin(), after.end());
        return before;
    }

    // The settings path must match the esocial.ini written by the constructor, since the commands
    // learn about certificate, schemas and service table from there.
    cli::CommandContext context() const {
        return {folder_.string(),
                settings::SettingsLocation{folder_ / "esocial.ini", folder_ / "chave.bin",
                                           folder_.string()}};
    }

    // The exit status and what the command printed.
    std::pair<int, std::string> run(decltype(&cli::runConsultProtocolCommand) command,
                                    const std::vector<std::string>& commandArguments) {
        // An exception from the command would leave this capture open, and gtest refuses a second
        // one. A call that is expected to throw is therefore made directly, without run().
        testing::internal::CaptureStdout();
        const int status = command(commandArguments, context());
        std::fflush(stdout);
        return {status, testing::internal::GetCapturedStdout()};
    }

  private:
    fs::path folder_;
    test_support::TestDatabase database_;
};

// Asks for the same protocol twice. The first query finds the batch still being processed and gets
// code 101 with its own exit status; once the delay is set to zero, the second finds it finished.
// Scripts can thus tell "ask again" from "done" by the exit status alone.
TEST_F(ServiceQueryCommandsTest, ConsultarProtocoloPrintsTheAnswerAndALinePerEvent) {
    addEvent(TTipoEvento::teS2200);
    const std::string protocol = sendBatch(2).protocol;

    const auto [waiting, waitingText] = run(cli::runConsultProtocolCommand, arguments({protocol}));
    EXPECT_EQ(waiting, cli::batchStillProcessing);
    EXPECT_NE(waitingText.find("<cdResposta>101</cdResposta>"), std::string::npos) << waitingText;

    server->setProcessingDelay(0ms);
    const auto [done, doneText] = run(cli::runConsultProtocolCommand, arguments({protocol}));
    EXPECT_EQ(done, cli::everyEventReceipted);
    // The answer's XML is printed first and the event's code follows on a line of its own. The
    // batch has one event, so a single 201 ends the text.
    EXPECT_TRUE(doneText.ends_with("</eSocial>\n201\n")) << doneText;
}

TEST_F(ServiceQueryCommandsTest, BaixarEventosPrintsTheAnswerAndTheDownloadedFile) {
    // The event has to be accepted first, because the download asks for it by the receipt number
    // it was given.
    const test_support::Receipted admission = accepted(TTipoEvento::teS2200, 2);

    const auto [status, text] =
        run(cli::runDownloadEventsCommand, arguments({}, {"--recibo", admission.receipt}));

    EXPECT_EQ(status, 0);
    // Checks identifier and receipt as two consecutive lines, so values printed apart or for
    // different events would not match.
    EXPECT_NE(text.find("\n - ID Evento: " + admission.id + "\n - Nr Recibo: " + admission.receipt +
                        "\n"),
              std::string::npos)
        << text;
    // Without --recibo the command has nothing to select events by, and it throws instead of
    // returning a status.
    EXPECT_THROW(cli::runDownloadEventsCommand(arguments({}), context()), std::runtime_error);
}

}  // namespace
