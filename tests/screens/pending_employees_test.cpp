/*
 * The search for workers still waiting for an admission receipt runs against a small payroll in
 * which most workers break one condition each. Workers are first selected by category, role and
 * condition, and the protocol log then decides who is listed. The tests compare the listed codes
 * in order, the text line made for a worker, and the calls made to the progress callbacks,
 * including a search ended halfway. Log rows are written with insertProtocolRow, the function that
 * belongs to the log, and not with plain inserts.
 */
#include "screens/pending_employees.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screens/protocol_log.h"
#include "support/payroll_rows.h"
#include "support/test_database.h"

using screens::PendingEmployee;
using test_support::Backend;

namespace {

// As long as FP_NOM holds.
const std::string longName = "MARIA APARECIDA DOS SANTOS OLIVEIRA PERE";

class PendingEmployeesTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        database = std::make_unique<test_support::TestDatabase>(GetParam());
        // An optional, because the session can be opened only once the database exists.
        session.emplace(database->connect());
        test_support::createPayrollTables(*session);
        insert("FOLFUNCA", {{"F_CO", "001"}, {"F_DE", "ANALISTA DE SISTEMAS"}});
        insert("FOLFUNCA", {{"F_CO", "002"}, {"F_DE", "TORNEIRO MECÂNICO"}});
        insert("FOLCONDI", {{"C_CO", "01"}, {"C_DE", "NORMAL"}, {"C_AT", "0"}});
        insert("FOLCONDI", {{"C_CO", "02"}, {"C_DE", "DEMITIDO"}, {"C_AT", "1"}});
        // Condition 03 leaves C_AT unset. Its worker 000009 is still expected in the list, so an
        // unset mark must not be treated like the 1 of condition 02.
        insert("FOLCONDI", {{"C_CO", "03"}, {"C_DE", "SEM MARCA"}});

        // Company 001, by name: who is listed and why not.
        worker("001", "000001", "ANA COSTA", "101");      // admitted: one receipt of two rows
        worker("001", "000002", "BRUNO LIMA", "103");     // rows with blank receipts only
        worker("001", "000003", longName, "101", "002");  // receipt under S-2206 only
        worker("001", "000004", "CARLOS DIAS", "102");    // category out
        worker("001", "000005", "DANIEL REIS", "101", "001", "02");   // condition excludes
        worker("001", "000006", "EDUARDO SA", "101", "999");          // role missing
        worker("001", "000007", "FABIO NUNES", "101", "001", "99");   // condition missing
        worker("001", "000008", "GABRIELA MELO", "101");              // trial receipt only
        worker("001", "000009", "HELENA ROCHA", "103", "001", "03");  // condition without mark
        // Company 002: its receipt is logged under its own code, not the current company's.
        worker("002", "000010", "ABEL TAVARES", "101");

        // The blank row comes first on purpose: one filled receipt among the rows of a worker is
        // enough to leave ANA out.
        log("001", "S-2200", "000001", "");
        log("001", "S-2200", "000001", "1.2.0000000000000000001");
        // Spaces alone do not count as a receipt, so BRUNO stays listed.
        log("001", "S-2200", "000002", "   ");
        log("001", "S-2206", "000003", "1.2.0000000000000000003");
        log("001", "S-2200", "000008", "1.2.0000000000000000008",
            std::string(screens::trialStatus));
        // Found when company 002 is searched, which leaves that list empty, but not when company
        // 001 searches with consolidation, which looks receipts up under 001.
        log("002", "S-2200", "000010", "1.2.0000000000000000010");
    }

    void insert(const std::string& table, const test_support::PayrollRow& row) {
        test_support::insertRow(*session, table, row);
    }

    void worker(const std::string& company, const std::string& code, const std::string& name,
                const std::string& category, const std::string& role = "001",
                const std::string& condition = "01") {
        insert("FOLFUNCI", {{"FP_EMP", company},
                            {"FP_COD", code},
                            {"FP_NOM", name},
                            {"FP_CAT", category},
                            {"FP_FUN", role},
                            {"FP_CON", condition}});
    }

    void log(const std::string& company, const std::string& event, const std::string& code,
             const std::string& receipt, const std::string& status = "0") {
        screens::ProtocolRow row;
        row.companyCode = company;
        row.event = event;
        row.code = code;
        // tm_year counts from 1900, so 124 is 2024.
        row.sentAt.tm_year = 124;
        // The counter is raised here and used again in the protocol below. The first row gets day
        // 2 and a protocol ending in ".1"; the day stays within 31 for up to thirty rows.
        row.sentAt.tm_mday = 1 + static_cast<int>(++logged);
        row.protocol = "1.2.20240101." + std::to_string(logged);
        row.status = status;
        row.receipt = receipt;
        screens::insertProtocolRow(*session, row);
    }

    static std::vector<std::string> codes(const std::vector<PendingEmployee>& employees) {
        std::vector<std::string> listed;
        for (const PendingEmployee& employee : employees) listed.push_back(employee.code);
        return listed;
    }

    // Declared before the session, so the session is destroyed first and closes while its database
    // still exists.
    std::unique_ptr<test_support::TestDatabase> database;
    std::optional<payroll::PayrollSession> session;
    std::size_t logged = 0;
};

TEST_P(PendingEmployeesTest, ListsActiveWorkersWithoutAnAdmissionReceiptOfTheCompany) {
    // The order is part of the check: within a company the rows follow the names BRUNO, GABRIELA,
    // HELENA, MARIA and not the codes. 777 has no workers at all.
    const struct {
        const char* company;
        const char* consolidation;
        std::vector<std::string> codes;
    } cases[] = {
        {"001", "N", {"000002", "000008", "000009", "000003"}},
        // Every company, by company first; each looked up under the current company's code.
        {"001", "S", {"000002", "000008", "000009", "000003", "000010"}},
        {"002", "N", {}},
        {"777", "N", {}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(std::string(expected.company) + " " + expected.consolidation);
        EXPECT_EQ(codes(screens::searchPendingEmployees(*session, expected.company,
                                                        expected.consolidation)),
                  expected.codes);
    }
}

// Six characters of code, two spaces, the name cut or filled to 40 and two spaces make 50, so the
// role starts at 51. BRUNO LIMA has 10 characters and gets 30 spaces.
TEST(PendingEmployeeLineTest, PutsTheRoleUnderItsCaptionAtCharacter51) {
    const struct {
        PendingEmployee employee;
        std::string line;
    } cases[] = {
        {{"000002", "BRUNO LIMA", "ANALISTA"},
         "000002  BRUNO LIMA" + std::string(30, ' ') + "  ANALISTA"},
        {{"000003", "MARIA APARECIDA DOS SANTOS OLIVEIRA PEREIRA L", "TORNEIRO"},
         "000003  MARIA APARECIDA DOS SANTOS OLIVEIRA PERE  TORNEIRO"},
        // Characters, not bytes, are counted.
        {{"000004", "JOSÉ CONCEIÇÃO", "SOLDADOR"},
         "000004  JOSÉ CONCEIÇÃO" + std::string(26, ' ') + "  SOLDADOR"},
        {{"000005", "ANA", ""}, "000005  ANA" + std::string(37, ' ') + "  "},
    };
    for (const auto& expected : cases) {
        EXPECT_EQ(screens::pendingEmployeeLine(expected.employee), expected.line);
    }
}

TEST_P(PendingEmployeesTest, AListedWorkerCarriesNameAndRoleAsStored) {
    const auto pending = screens::searchPendingEmployees(*session, "001", "N");
    ASSERT_EQ(pending.size(), 4u);
    // MARIA is last by name. Her name fills the 40 characters exactly, so nothing is cut or added,
    // and the accent in the role must survive the database.
    EXPECT_EQ(screens::pendingEmployeeLine(pending[3]),
              "000003  " + longName + "  TORNEIRO MECÂNICO");
}

TEST_P(PendingEmployeesTest, ClosingThePanelEndsTheSearchAfterTheCurrentWorker) {
    // 99 cannot come from this data, so the 5 expected below proves that started was called.
    std::size_t workers = 99;
    std::size_t advanced = 0;
    std::vector<std::string> found;
    screens::PendingEmployeesProgress progress;
    progress.started = [&](std::size_t count) { workers = count; };
    // The clerk closes the panel while the second worker's turn repaints the window.
    progress.advanced = [&] { ++advanced; };
    // ANA's turn makes the count 1 and BRUNO's makes it 2, where this turns false. BRUNO is still
    // finished and reported; GABRIELA is never reached.
    progress.goOn = [&] { return advanced < 2; };
    progress.found = [&](const PendingEmployee& employee) { found.push_back(employee.code); };

    const auto pending = screens::searchPendingEmployees(*session, "001", "N", progress);
    // ANA is counted although her receipt keeps her off the list: the number is that of the
    // selected workers, before the log is consulted.
    EXPECT_EQ(workers, 5u) << "ANA, BRUNO, GABRIELA, HELENA and MARIA";
    EXPECT_EQ(advanced, 2u);
    EXPECT_EQ(found, (std::vector<std::string>{"000002"}));
    EXPECT_EQ(codes(pending), found);
}

TEST_P(PendingEmployeesTest, AnEmptyQueryStartsWithNoWorkers) {
    // Empty at first, so the comparison below tells a call with zero from no call at all.
    std::optional<std::size_t> workers;
    screens::PendingEmployeesProgress progress;
    progress.started = [&](std::size_t count) { workers = count; };
    EXPECT_TRUE(screens::searchPendingEmployees(*session, "777", "N", progress).empty());
    EXPECT_EQ(workers, 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, PendingEmployeesTest,
                         testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
