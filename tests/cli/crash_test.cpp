// esocial-cli killed at each moment of a send or of the receipts, then recovered and run again,
// against the local eSocial service: every pending record reaches the service exactly once and
// gets its receipt.

#include <gtest/gtest.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "builders/worker_event_rows.h"
#include "builders/worker_rows.h"
#include "payroll/outbox.h"
#include "payroll/payroll_schema.h"
#include "payroll/records.h"
#include "support/local_service.h"
#include "support/payroll_rows.h"
#include "support/representative_events.h"
#include "support/shared_folder.h"
#include "support/test_certificates.h"
#include "support/test_database.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

constexpr int rubrics = 90;     // S-1010, the table event the local service takes on its own
constexpr int admissions = 40;  // S-2200 of workers "000001" on
constexpr int leaves = 20;      // S-2230 of the first admitted workers
// S-1200 of the admitted workers for 03/2024: one block, each worker's receipt of its own. The
// leaves go last: their 20 batches are the receipts the killed recovery is recording.

// An event of the run: its pending records, what tells one source record from another among the
// events the service accepted, the source rows marked as sent, the receipts recorded, the rows
// it logs and the options of its list.
struct SentEvent {
    const char* event;
    int records;
    const char* serviceIdentity;  // column of the service's accepted events
    const char* flagged;          // "COUNT(*) AS N FROM ..."
    const char* receipts;         // "COUNT(DISTINCT ...) AS N FROM ..."
    int logged;                   // rows of FOLESOCIAL_PROTOCOL with a receipt
    std::vector<std::string> options;
};

const std::vector<SentEvent> sentEvents{
    {"S-1010", rubrics, "chave", "COUNT(*) AS N FROM FOLEVENT WHERE E_ESOCIAL_STA = 1",
     "COUNT(DISTINCT PR_RECIBO) AS N FROM FOLESOCIAL_PROTOCOL WHERE PR_RECIBO <> '' AND PR_REG = "
     "'S-1010'",
     rubrics},
    {"S-2200", admissions, "cpf_trabalhador", "COUNT(*) AS N FROM FOLFUNCI WHERE F_ESOCIAL_STA = 1",
     "COUNT(DISTINCT PR_RECIBO) AS N FROM FOLESOCIAL_PROTOCOL WHERE PR_RECIBO <> '' AND PR_REG = "
     "'S-2200'",
     admissions},
    {"S-1200",
     admissions,
     "cpf_trabalhador",
     "COUNT(*) AS N FROM FOLESOCIAL_PROTOCOL_DET WHERE PD_REG = 'S-1200' AND PD_COD = '202403'",
     "COUNT(DISTINCT PD_RECIBO) AS N FROM FOLESOCIAL_PROTOCOL_DET WHERE PD_REG = 'S-1200'",
     1,
     {"--competencia", "03/2024"}},
    {"S-2230", leaves, "cpf_trabalhador", "COUNT(*) AS N FROM FOLTROCA WHERE T_ESOCIAL_STA = 1",
     "COUNT(DISTINCT PR_RECIBO) AS N FROM FOLESOCIAL_PROTOCOL WHERE PR_RECIBO <> '' AND PR_REG = "
     "'S-2230'",
     leaves},
};

const std::vector<std::string>& optionsOf(const std::string& event) {
    static const std::vector<std::string> none;
    for (const SentEvent& sent : sentEvents) {
        if (sent.event == event) return sent.options;
    }
    return none;
}

// Where esocial-cli is killed: the point, the how-many-th time, and the command it runs then.
struct CrashCase {
    const char* point;
    int occurrence;
    std::vector<std::string> command;  // "enviar S-2200", "recuperar"
    const char* plan;                  // what situacao says recovery would do first
};

// What one case ended with for one event, for the summary table.
struct Tally {
    long long sent = 0, accepted = 0, receipts = 0, duplicates = 0, lost = 0;
};

class CrashTest : public testing::Test, public test_support::LocalServer {
  protected:
    explicit CrashTest(test_support::Backend backend = test_support::Backend::SQLite)
        : program_(folder() / "programa"), database_(backend) {
        fs::create_directories(program_);
        test_support::ServiceHistory(*this).send();  // the company's S-1000, sent before
        server->setProcessingDelay(1s);
        writeSettings();
        auto session = database_.connect();
        payroll::createPayrollSchema(session.sql(), backend == test_support::Backend::SQLite
                                                        ? payroll::SqlDialect::SQLite
                                                        : payroll::SqlDialect::PostgreSQL);
        test_support::insertRow(session, "CTBEMPR2",
                                {{"E_CO", "001"},
                                 {"E_NO", "EMPRESA DE TESTE"},
                                 {"E_CGC", test_support::representativeEmployer().headOffice},
                                 {"E_ATIVA2", "S"}});
        test_support::insertPendingRubrics(session, rubrics);
        insertWorkers(session);
    }

    // Admitted workers with a CPF and a NIS each, the first of them on leave.
    static void insertWorkers(payroll::PayrollSession& session) {
        test_support::insertWorkerSurroundings(session);
        for (int index = 0; index < admissions; ++index) {
            const test_support::RepresentativeWorker person =
                test_support::representativeWorker(index);
            const std::string code = code6(index + 1);
            test_support::insertWorker(session, {{"FP_COD", code},
                                                 {"FP_COMPLETO", person.name},
                                                 {"FP_CIC", test_support::maskedCpf(person.cpf)},
                                                 {"FP_PIS", person.nis}});
            test_support::insertRow(session, "FOLMOVIM",
                                    {{"F_EMP", "001"},
                                     {"F_ANO", "2024"},
                                     {"F_MES", "03"},
                                     {"F_COD", code},
                                     {"F_CV1", "002"},  // one of the rubrics sent
                                     {"F_CH1", "220"},
                                     {"F_VA1", "2000"},
                                     {"F_TPR", "2000"},
                                     {"F_TDE", "0"},
                                     {"F_CON", "01"}});
            if (index >= leaves) continue;
            test_support::insertRow(session, "FOLTROCA",
                                    {{"T_EMP", "001"},
                                     {"T_COD", code},
                                     {"T_DAT", "2024-03-05"},
                                     {"T_TIP", "A"},
                                     {"T_ESOCIAL", "03"},
                                     {"T_ESOCIAL_ANT", "N"},
                                     {"T_ESOCIAL_TIP", "0"},
                                     {"T_ESOCIAL_STA", "0"}});
        }
    }

    static std::string code6(int code) {
        std::string text = std::to_string(code);
        return std::string(6 - text.size(), '0') + text;
    }

    // Runs esocial-cli: the command and its event, the start arguments of company 001, the
    // options; the wait status.
    int cli(const std::vector<std::string>& command, const std::vector<std::string>& options = {},
            const std::string& crashAt = "") {
        std::string line = crashAt.empty() ? "" : "ESOCIAL_TESTE_PONTO_DE_FALHA=" + crashAt + " ";
        line += "'" + std::string(ESOCIAL_CLI) + "' --config '" + program_.string() + "'";
        for (const std::string& word : command) line += " '" + word + "'";
        for (const std::string& argument : database_.startArguments("001")) {
            line += " '" + argument + "'";
        }
        for (const std::string& option : options) line += " '" + option + "'";
        line += " >> '" + (folder() / "saida.txt").string() + "' 2>&1";
        return std::system(line.c_str());
    }

    long long payrollCount(const std::string& sql) {
        auto session = database_.connect();
        const auto row = payroll::Query(session, "SELECT " + sql).first();
        return row ? std::stoll(row->text("N")) : 0;
    }

    long long serviceCount(const std::string& sql) {
        soci::session state(soci::sqlite3, (folder() / "estado.db").string());
        long long count = 0;
        state << "SELECT " + sql, soci::into(count);
        return count;
    }

    Tally tally(const SentEvent& sent) {
        const std::string ofEvent = std::string(" FROM eventos WHERE tipo = '") + sent.event + "'";
        Tally result;
        result.sent = sent.records;
        result.accepted =
            serviceCount(std::string("COUNT(DISTINCT ") + sent.serviceIdentity + ")" + ofEvent);
        result.duplicates = serviceCount("COUNT(*)" + ofEvent) - result.accepted;
        result.receipts = payrollCount(sent.receipts);
        result.lost = result.sent - std::min(payrollCount(sent.flagged), result.accepted);
        return result;
    }

    // Block receipts recorded on another worker than the one whose CPF the service took the
    // event for, by its own records.
    long long misplacedWorkerReceipts() {
        auto session = database_.connect();
        std::map<std::string, std::string> cpfOf;
        for (const auto& worker :
             payroll::Query(session, "SELECT FP_COD, FP_CIC FROM FOLFUNCI").records()) {
            std::string digits;
            for (const char c : worker.text("FP_CIC")) {
                if (c >= '0' && c <= '9') digits += c;
            }
            cpfOf[worker.text("FP_COD")] = digits;
        }
        soci::session state(soci::sqlite3, (folder() / "estado.db").string());
        long long misplaced = 0;
        for (const auto& receipt :
             payroll::Query(session, "SELECT PD_FUN, PD_RECIBO FROM FOLESOCIAL_PROTOCOL_DET")
                 .records()) {
            std::string cpf;
            state << "SELECT cpf_trabalhador FROM eventos WHERE recibo = :recibo",
                soci::use(receipt.text("PD_RECIBO")), soci::into(cpf);
            if (cpf != cpfOf[receipt.text("PD_FUN")]) ++misplaced;
        }
        return misplaced;
    }

    std::string output() {
        std::ifstream file(folder() / "saida.txt");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

  private:
    void writeSettings() {
        const std::string address = "https://127.0.0.1:" + std::to_string(server->port());
        std::ofstream(program_ / "eSocialServicos.ini")
            << "[eSocial_P]\nEnviarLoteEventos=" << address
            << "/servicos/empregador/enviarloteeventos/WsEnviarLoteEventos.svc\n"
            << "ConsultarLoteEventos=" << address
            << "/servicos/empregador/consultarloteeventos/WsConsultarLoteEventos.svc\n";
        const auto& certificates = test_support::sharedTestCertificates();
        std::ofstream(program_ / "esocial.ini")
            << "[Certificado]\nSSLLib=1\nCryptLib=1\nHttpLib=3\nXmlSignLib=1\n"
            << "Caminho=" << certificates.company().pfx.string() << "\n"
            << "Senha=" << certificates.password() << "\n"
            << "[Geral]\nVersaoDF=5\nSalvar=0\n"
            << "PathSalvar=" << (program_ / "Logs").string() << "\n"
            << "PathSchemas=" << (test_support::sharedFolder() / "schemas" / "veS01_02_00").string()
            << "\n"
            << "IdEmpregador=" << test_support::representativeEmployer().headOffice << "\n"
            << "IdTransmissor=" << test_support::representativeEmployer().headOffice << "\n"
            << "[WebService]\nSSLType=5\nEsperaAposEnvio=0\nTentativas=1\n"
            << "ArquivoCA=" << certificates.caPem().string() << "\n"
            << "[Arquivos]\nIniServicos=" << (program_ / "eSocialServicos.ini").string() << "\n";
    }

    fs::path program_;
    test_support::TestDatabase database_;
};

const std::vector<CrashCase> crashCases{
    {"antes-do-envio", 20, {"enviar", "S-2200"}, "enviar o documento guardado"},
    {"depois-do-envio",
     60,
     {"enviar", "S-1010"},
     "reenviar o mesmo documento (enviado sem resposta gravada)"},
    {"depois-da-resposta", 10, {"enviar", "S-2230"}, "gravar o protocolo em FOLESOCIAL_PROTOCOL"},
    {"nos-recibos", 10, {"recuperar"}, "buscar os recibos do protocolo"},
    // The block of a month posted and its answer lost: the same 40 events go again.
    {"depois-do-envio",
     1,
     {"enviar", "S-1200"},
     "reenviar o mesmo documento (enviado sem resposta gravada)"},
};

class CrashPointTest : public CrashTest, public testing::WithParamInterface<CrashCase> {
  protected:
    // Sends the events in the order the clerk sends them, up to (not including) one.
    void sendEveryEvent(const std::string& upTo = {}) {
        for (const SentEvent& sent : sentEvents) {
            if (sent.event == upTo) return;
            EXPECT_EQ(cli({"enviar", sent.event}, sent.options), 0) << output();
        }
    }
};

TEST_P(CrashPointTest, KilledRecoveredAndRunAgainEveryRecordGoesOnceWithItsReceipt) {
    const CrashCase& crash = GetParam();
    if (crash.command.front() == "recuperar") {
        // The sends went, each run recording the receipts left by the one before; the program
        // dies while it records those of the last event.
        sendEveryEvent();
        std::this_thread::sleep_for(1500ms);
    } else {
        // What the service takes only after it went first: the rubrics before the
        // remuneration, the admissions before the leaves.
        sendEveryEvent(crash.command.back());
    }
    const int killed =
        cli(crash.command, crash.command.size() > 1 ? optionsOf(crash.command[1]) : optionsOf(""),
            std::string(crash.point) + ":" + std::to_string(crash.occurrence));
    // The shell around the program reports a program killed by a signal as 128 + the signal.
    ASSERT_TRUE(WIFEXITED(killed) && WEXITSTATUS(killed) == 128 + SIGKILL)
        << "status " << killed << "\n"
        << output();

    fs::remove(folder() / "saida.txt");
    EXPECT_EQ(cli({"situacao"}), 0);
    const std::string state = output();
    EXPECT_NE(state.find("Mais antigo aguardando: Lote "), std::string::npos) << state;
    EXPECT_NE(state.find("A recuperação faria:\n  Lote "), std::string::npos) << state;
    EXPECT_NE(state.find(crash.plan), std::string::npos) << state;

    EXPECT_EQ(cli({"recuperar"}, {"--esperar", "30"}), 0) << output();
    sendEveryEvent();
    EXPECT_EQ(cli({"recuperar"}, {"--esperar", "30"}), 0) << output();

    long long logged = 0;
    for (const SentEvent& sent : sentEvents) {
        SCOPED_TRACE(sent.event);
        const Tally result = tally(sent);
        std::printf("| %s (%s) × %s | %lld | %lld | %lld | %lld | %lld |\n", crash.point,
                    crash.command.back().c_str(), sent.event, result.sent, result.accepted,
                    result.receipts, result.duplicates, result.lost);
        EXPECT_EQ(result.accepted, sent.records) << output();
        EXPECT_EQ(result.duplicates, 0);
        EXPECT_EQ(result.receipts, sent.records);
        EXPECT_EQ(result.lost, 0);
        logged += sent.logged;
    }
    EXPECT_EQ(payrollCount("COUNT(*) AS N FROM FOLESOCIAL_PROTOCOL WHERE PR_RECIBO <> ''"), logged);
    EXPECT_EQ(misplacedWorkerReceipts(), 0);
    EXPECT_EQ(payrollCount("COUNT(*) AS N FROM ESOCIAL_LOTE WHERE LO_SITUACAO <> 'recebido'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Points, CrashPointTest, testing::ValuesIn(crashCases),
                         [](const auto& info) {
                             std::string name =
                                 std::string(info.param.point) + "_" + info.param.command.back();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Two programs started together on the same pending list, as two clerks or the window and a
// script would: each record is claimed by one of them, and reaches the service once.
class TwoTransmittersTest : public CrashTest,
                            public testing::WithParamInterface<test_support::Backend> {
  protected:
    TwoTransmittersTest() : CrashTest(GetParam()) {}
};

TEST_P(TwoTransmittersTest, TwoProgramsSendingTheSameListAtOnceSendEachRecordOnce) {
    const SentEvent& sent = sentEvents[1];
    std::vector<std::thread> programs;
    for (int program = 0; program < 2; ++program) {
        programs.emplace_back([&] { cli({"enviar", sent.event}); });
    }
    for (std::thread& program : programs) program.join();
    EXPECT_EQ(cli({"recuperar"}, {"--esperar", "30"}), 0) << output();

    const Tally result = tally(sent);
    std::printf("| dois transmissores × %s | %lld | %lld | %lld | %lld | %lld |\n", sent.event,
                result.sent, result.accepted, result.receipts, result.duplicates, result.lost);
    EXPECT_EQ(result.accepted, sent.records) << output();
    EXPECT_EQ(result.duplicates, 0) << output();
    EXPECT_EQ(result.receipts, sent.records);
    EXPECT_EQ(result.lost, 0);
    EXPECT_EQ(payrollCount("COUNT(*) AS N FROM ESOCIAL_LOTE WHERE LO_REG = 'S-2200'"),
              sent.records);
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoTransmittersTest,
                         testing::Values(test_support::Backend::SQLite,
                                         test_support::Backend::PostgreSQL),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
