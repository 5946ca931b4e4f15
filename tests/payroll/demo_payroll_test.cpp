/*
 * Generates whole demo payrolls into fresh databases and checks with SQL that they are repeatable,
 * valid and rich enough for the event lists. DemoDatabase does the setup in one constructor
 * (connect, create the schema, generate) and offers small query helpers. Most tests share the
 * fixture's payroll of seed 7 and 40 workers. Those that must hold whatever the seed build further
 * databases from otherDemos. The parameterized tests run once per backend.
 */
#include "payroll/demo/demo_payroll.h"

#include <gtest/gtest.h>
#include <soci/soci.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "payroll/document_numbers.h"
#include "payroll/payroll_schema.h"
#include "payroll/pending_counters.h"
#include "payroll/status_flags.h"
#include "support/test_database.h"

using test_support::Backend;

namespace {

// A demo payroll in a database of its own.
class DemoDatabase {
  public:
    // The session needs the database, and the generator needs the tables, so the order is connect,
    // create the schema, generate. The summary is kept so that tests can compare it with what was
    // really written.
    DemoDatabase(Backend backend, payroll::DemoPayrollOptions options)
        : database_(backend), session_(database_.connect()) {
        payroll::createPayrollSchema(sql(), backend == Backend::SQLite
                                                ? payroll::SqlDialect::SQLite
                                                : payroll::SqlDialect::PostgreSQL);
        summary_ = payroll::generateDemoPayroll(sql(), options);
    }

    soci::session& sql() { return session_.sql(); }
    payroll::PayrollSession& session() { return session_; }
    const payroll::DemoPayrollSummary& summary() const { return summary_; }

    long long count(const std::string& query) {
        long long rows = 0;
        sql() << query, soci::into(rows);
        return rows;
    }

    // Returns the first column of the query in the order the database gives it. Nulls are left
    // out, so the result can be shorter than the number of rows.
    std::vector<std::string> texts(const std::string& query) {
        std::vector<std::string> values;
        soci::indicator indicator;
        std::string value;
        // The indicator is what makes a null readable here: SOCI throws when it fetches a null
        // into a variable that has none.
        soci::statement statement = (sql().prepare << query, soci::into(value, indicator));
        statement.execute();
        while (statement.fetch()) {
            if (indicator == soci::i_ok) values.push_back(value);
        }
        return values;
    }

    // Every row of the table as text, sorted, so that two databases can be compared.
    std::vector<std::string> rowsOf(const std::string& table) {
        std::vector<std::string> rows;
        soci::rowset<soci::row> result = (sql().prepare << "SELECT * FROM " + table);
        for (const auto& row : result) {
            std::string text;
            // The bar after each cell keeps neighbouring columns apart: 1 and 23 give "1|23|",
            // while 12 and 3 give "12|3|".
            for (std::size_t i = 0; i < row.size(); ++i) text += cell(row, i) + "|";
            rows.push_back(text);
        }
        // Without ORDER BY the database may return rows in any order, so they are sorted as text
        // before two databases are compared.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

  private:
    static std::string cell(const soci::row& row, std::size_t i) {
        // The null check must come first, since reading a null cell with row.get throws.
        if (row.get_indicator(i) == soci::i_null) return "NULL";
        // SOCI finds the column type at run time and row.get accepts only the matching C++ type,
        // so each type has its own branch. The same schema can yield different types on SQLite and
        // PostgreSQL.
        switch (row.get_properties(i).get_data_type()) {
            case soci::dt_string:
                return row.get<std::string>(i);
            case soci::dt_integer:
                return std::to_string(row.get<int>(i));
            case soci::dt_long_long:
                return std::to_string(row.get<long long>(i));
            case soci::dt_unsigned_long_long:
                return std::to_string(row.get<unsigned long long>(i));
            case soci::dt_double:
                return std::to_string(row.get<double>(i));
            case soci::dt_date: {
                const auto date = row.get<std::tm>(i);
                char text[32];
                // std::tm counts years from 1900 and months from 0, so 5 January 1990 is held as
                // 90, 0, 5 and printed as 1990-01-05.
                std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.tm_year + 1900,
                              date.tm_mon + 1, date.tm_mday);
                return text;
            }
            default:
                return "?";
        }
    }

    // Members are initialised in this order and destroyed in reverse: the session is made from the
    // database and must go before it.
    test_support::TestDatabase database_;
    payroll::PayrollSession session_;
    payroll::DemoPayrollSummary summary_;
};

class DemoPayrollTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }

    // Builds the shared payroll on first use and returns the same one for the rest of the test.
    // GoogleTest makes a new fixture object for each test, so nothing written by one test reaches
    // another, and a test that never calls this pays no generation cost.
    DemoDatabase& demo() {
        if (!demo_) demo_.emplace(GetParam(), payroll::DemoPayrollOptions{7, 40});
        return *demo_;
    }

  private:
    std::optional<DemoDatabase> demo_;
};

TEST_P(DemoPayrollTest, TheSameSeedWritesTheSameRows) {
    DemoDatabase again(GetParam(), {7, 40});
    DemoDatabase otherSeed(GetParam(), {8, 40});
    for (const char* table : {"CTBEMPR2", "FOLFUNCI", "FOLDEPEN", "FOLMOVIM", "FOLDECIM",
                              "FOLRESCI", "FOLPROCE", "FOLTROCA", "FOLALTERA_FUNC"}) {
        SCOPED_TRACE(table);
        const auto rows = demo().rowsOf(table);
        EXPECT_EQ(again.rowsOf(table), rows);
        // Equality alone would also hold for a generator that ignored its seed. The listed tables
        // must therefore differ between seeds 7 and 8, and a table whose content does not depend
        // on the seed cannot be added here.
        EXPECT_NE(otherSeed.rowsOf(table), rows);
    }
}

TEST_P(DemoPayrollTest, RegistrationNumbersHaveRightCheckDigits) {
    struct Numbers {
        const char* query;
        bool (*isValid)(std::string_view);
    };
    // These columns store bare digits, which the validators require; columns stored with
    // punctuation are handled further down through digits().
    const std::vector<Numbers> numbers{
        {"SELECT FP_CIC FROM FOLFUNCI", payroll::isValidCpf},
        {"SELECT FP_PIS FROM FOLFUNCI", payroll::isValidNis},
        {"SELECT D_CPF FROM FOLDEPEN", payroll::isValidCpf},
        {"SELECT P_CPF FROM FOLPENSAO", payroll::isValidCpf},
        {"SELECT RES_CPF FROM FOLFUNCA_RESP", payroll::isValidCpf},
        {"SELECT E_PS_CNPJ FROM FOLEVENT", payroll::isValidCnpj},
    };
    for (const auto& [query, isValid] : numbers) {
        const auto values = demo().texts(query);
        // An empty result would let the loop below pass without checking a single number.
        EXPECT_FALSE(values.empty()) << query;
        for (const auto& value : values) EXPECT_TRUE(isValid(value)) << query << ": " << value;
    }
    // Strips the mask before validation, because the validators refuse punctuation: 529.982.247-25
    // becomes 52998224725. It works on its own copy of the text.
    auto digits = [](std::string masked) {
        masked.erase(
            std::remove_if(masked.begin(), masked.end(), [](char c) { return c < '0' || c > '9'; }),
            masked.end());
        return masked;
    };
    for (const char* query : {"SELECT E_RCI FROM CTBEMPR2", "SELECT E_CIC FROM CTBEMPR2"}) {
        for (const auto& cpf : demo().texts(query)) EXPECT_TRUE(payroll::isValidCpf(digits(cpf)));
    }
    for (const char* query :
         {"SELECT S_CNPJ FROM FOLSINDI", "SELECT T_CNPJ FROM FOLTOXICOLOGICO"}) {
        for (const auto& cnpj : demo().texts(query)) {
            EXPECT_TRUE(payroll::isValidCnpj(digits(cnpj))) << cnpj;
        }
    }
    // The order by E_CO matters: the position in this list is compared with the branch number
    // below.
    const auto companies = demo().texts("SELECT E_CGC FROM CTBEMPR2 ORDER BY E_CO");
    // Stops the test here on a wrong count, since the loop relies on companies[0] and on three
    // consecutive branches.
    ASSERT_EQ(companies.size(), 3u);
    for (std::size_t i = 0; i < companies.size(); ++i) {
        const std::string cnpj = digits(companies[i]);
        EXPECT_TRUE(payroll::isValidCnpj(cnpj)) << cnpj;
        // A CNPJ has eight digits for the employer, four for the branch and two check digits. All
        // companies share the first eight, and the second one, at i = 1, must carry 0002.
        EXPECT_EQ(cnpj.substr(0, 8), digits(companies[0]).substr(0, 8)) << "one employer";
        EXPECT_EQ(cnpj.substr(8, 4), "000" + std::to_string(i + 1)) << "branch";
    }
}

TEST_P(DemoPayrollTest, EveryStatusFlagHasPendingAndSentRows) {
    // A flag needs rows on both sides: at least one that countPending finds for company 001, and
    // at least one with the value 1, which marks it as sent. A new rule in statusFlagRules() is
    // covered here without any change and fails until the generator fills its table both ways.
    for (const auto& rule : payroll::statusFlagRules()) {
        SCOPED_TRACE(std::string(rule.event));
        EXPECT_GT(payroll::countPending(demo().session(), rule, "001", "S"), 0);
        EXPECT_GT(demo().count("SELECT COUNT(*) FROM " + std::string(rule.table) + " WHERE " +
                               std::string(rule.flagColumn) + " = 1"),
                  0);
    }
}

// Values beyond plain pending and sent that the payroll writes and the lists must cope with.
TEST_P(DemoPayrollTest, HoldsTheCasesThePayrollProduces) {
    // Each query counts the rows of one case, and one row is enough. The joins are part of the
    // check: a payment to a partner counts only if the worker exists with category 721, and a
    // termination only if its motive is in FOLMDEMI. The December case wants the first slot filled
    // and the fortieth null.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"notice pending again", "SELECT COUNT(*) FROM FOLAVISOPREVIO WHERE AV_STA = 4"},
        {"leave", "SELECT COUNT(*) FROM FOLTROCA WHERE T_TIP = 'A'"},
        {"return", "SELECT COUNT(*) FROM FOLTROCA WHERE T_TIP = 'R'"},
        {"movement that is no leave",
         "SELECT COUNT(*) FROM FOLTROCA WHERE T_TIP NOT IN ('A', 'R')"},
        {"labour lawsuit", "SELECT COUNT(*) FROM FOLPROCE WHERE P_TIPO = 1 AND P_NUM = E_NUM"},
        {"other process", "SELECT COUNT(*) FROM FOLPROCE WHERE P_TIPO <> 1"},
        {"accident condition", "SELECT COUNT(*) FROM FOLCONDI WHERE C_ACIDENTE = 'S'"},
        {"environment coded like its company",
         "SELECT COUNT(*) FROM FOLAMBIENTE WHERE A_COD = A_EMP AND A_EMP = '001'"},
        {"head office parameters", "SELECT COUNT(*) FROM FOLPARAM WHERE P_EMP = '001'"},
        {"apprentice", "SELECT COUNT(*) FROM FOLFUNCI WHERE FP_CAT = '103'"},
        {"fixed-term employee", "SELECT COUNT(*) FROM FOLFUNCI WHERE FP_CAT = '105'"},
        {"short-term rural worker", "SELECT COUNT(*) FROM FOLFUNCI WHERE FP_CAT = '102'"},
        {"partner with pro-labore",
         "SELECT COUNT(*) FROM FOLPROLA JOIN FOLFUNCI ON FP_COD = P_COD WHERE FP_CAT = '721'"},
        {"self-employed payment",
         "SELECT COUNT(*) FROM FOLAUTONOMO JOIN FOLFUNCI ON FP_COD = A_COD WHERE FP_CAT = '701'"},
        {"13th salary", "SELECT COUNT(*) FROM FOLDECIM WHERE F_MES = '13'"},
        {"payroll of December with 40 slots kept",
         "SELECT COUNT(*) FROM FOLMOVIM WHERE F_MES = '12' AND F_CV1 IS NOT NULL AND F_CV40 IS "
         "NULL"},
        {"worker on accident leave without pay but with FGTS",
         "SELECT COUNT(*) FROM FOLMOVIM WHERE F_TPR = 0 AND F_BFG > 0"},
        {"termination with motive",
         "SELECT COUNT(*) FROM FOLRESCI JOIN FOLMDEMI ON D_COD = RE_DES"},
        {"health plan item",
         "SELECT COUNT(*) FROM FOLFOLHA_EVENTOS JOIN FOLEVENT ON E_COD = FE_EVE WHERE E_CLASS1 = "
         "25"},
        {"alimony paid", "SELECT COUNT(*) FROM FOLMOVPENSAO JOIN FOLPENSAO ON P_COD = MP_COD"},
        {"nature with its validity",
         "SELECT COUNT(*) FROM FOLEVENT JOIN ESOCIAL_TABELA3 ON T3_COD = E_ESOCIAL_COD"},
        {"role with harmful agent and equipment",
         "SELECT COUNT(*) FROM FOLFUNCA_FATOR JOIN FOLFUNCA_EPI ON EPI_COD = FF_COD AND EPI_FAT = "
         "FF_FAT"},
        {"union of the category", "SELECT COUNT(*) FROM FOLSINDI WHERE S_PRE = 'S'"},
    };
    for (const auto& [what, query] : cases) EXPECT_GT(demo().count(query), 0) << what;
}

TEST_P(DemoPayrollTest, SummaryCountsWhatIsInTheDatabaseForEveryPayrollTable) {
    // Written by the transmitter itself, not by the payroll.
    const std::vector<std::string> systemTables{"ESOCIAL_PARAM",       "ESOCIAL_LOTE",
                                                "ESOCIAL_LOTE_EVENTO", "ESOCIAL_LOTE_FONTE",
                                                "FOLESOCIAL_PROTOCOL", "FOLESOCIAL_PROTOCOL_DET",
                                                "ESOQUALIFICACAO"};
    // Ties the requested number of workers to the summary; the loop then ties the summary to the
    // tables.
    EXPECT_EQ(demo().summary().rows("FOLFUNCI"), 40u);
    for (const auto& table : payroll::payrollTables()) {
        SCOPED_TRACE(table.name);
        const auto rows = demo().count("SELECT COUNT(*) FROM " + table.name);
        EXPECT_EQ(static_cast<std::size_t>(rows), demo().summary().rows(table.name));
        const bool systemTable =
            std::find(systemTables.begin(), systemTables.end(), table.name) != systemTables.end();
        // Works in both directions: a payroll table left empty fails, and so does a transmitter
        // table that received rows. A table added to the schema must be filled by the generator or
        // listed in systemTables.
        EXPECT_EQ(rows > 0, !systemTable);
    }
}

TEST_P(DemoPayrollTest, ADismissedWorkersLastMonthIsTheTerminationPayroll) {
    // Shows that termination payrolls exist, with the same motive code as the termination itself.
    // Without this the next check could pass on an empty set.
    EXPECT_GT(demo().count("SELECT COUNT(*) FROM FOLMOVIM JOIN FOLRESCI ON RE_FUN = F_COD "
                           "WHERE F_CDE = RE_DES"),
              0);
    // Looks for a termination payroll followed by a later month of the same worker; there must be
    // none.
    EXPECT_EQ(
        demo().count("SELECT COUNT(*) FROM FOLMOVIM M WHERE F_CDE IS NOT NULL AND EXISTS "
                     "(SELECT 1 FROM FOLMOVIM L WHERE L.F_COD = M.F_COD AND L.F_MES > M.F_MES)"),
        0);
}

// Demo payrolls of other seeds and sizes: the default one the demonstration creates, and small
// ones.
const std::vector<payroll::DemoPayrollOptions> otherDemos{{}, {2, 20}, {3, 20}, {8, 20}};

// The demonstration sends the head office's last payroll month: whatever the seed, it pays a
// termination, a worker away after an accident and alimony, all of them still in the lists.
TEST_P(DemoPayrollTest, TheHeadOfficesLastMonthPaysATerminationAnAccidentLeaveAndAlimony) {
    // The conditions shared by the three cases: company 001, December 2024, F_DDE still null. The
    // leading space is needed because the text is appended straight after AND or WHERE.
    const std::string listed =
        " F_EMP = '001' AND F_ANO = '2024' AND F_MES = '12' AND F_DDE IS NULL";
    // The alimony join matches company, year, month and worker, so a payment from another month
    // does not count for the listed payroll.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"termination payroll",
         "SELECT COUNT(*) FROM FOLMOVIM WHERE F_CDE IS NOT NULL AND F_TPR > 0 AND" + listed},
        {"accident leave",
         "SELECT COUNT(*) FROM FOLMOVIM JOIN FOLCONDI ON C_CO = F_CON WHERE C_ACIDENTE = 'S' "
         "AND" +
             listed},
        {"alimony",
         "SELECT COUNT(*) FROM FOLMOVIM JOIN FOLMOVPENSAO ON MP_EMP = F_EMP AND MP_ANO = F_ANO "
         "AND MP_MES = F_MES AND MP_COD = F_COD WHERE" +
             listed},
    };
    for (const payroll::DemoPayrollOptions& options : otherDemos) {
        // This local payroll hides the fixture's demo(), so the one of seed 7 is never generated
        // in this test.
        DemoDatabase demo(GetParam(), options);
        for (const auto& [what, query] : cases) {
            EXPECT_GT(demo.count(query), 0) << "semente " << options.seed << ": " << what;
        }
    }
}

// The exam's sequence code is two letters and nine digits; a laboratory's longer code is sent
// by its end.
TEST_P(DemoPayrollTest, ExamCodesEndWithTwoLettersAndNineDigits) {
    // The pattern covers 11 characters, two letters and nine digits, which is where the 11 in the
    // checks below comes from.
    const std::regex sequenceCode("[A-Za-z]{2}[0-9]{9}");
    std::size_t longer = 0;
    for (const payroll::DemoPayrollOptions& options : otherDemos) {
        DemoDatabase demo(GetParam(), options);
        const auto codes = demo.texts("SELECT T_NLAUDO FROM FOLTOXICOLOGICO");
        EXPECT_FALSE(codes.empty()) << "semente " << options.seed;
        for (const std::string& code : codes) {
            // Must stop the test on a short code: size() is unsigned, so subtracting 11 from less
            // would wrap around and substr would throw.
            ASSERT_GE(code.size(), 11u) << code;
            // Only the end is matched. A code such as LABAB123456789 has 14 characters, so the
            // part from position 3, AB123456789, is tested.
            EXPECT_TRUE(std::regex_match(code.substr(code.size() - 11), sequenceCode)) << code;
            if (code.size() > 11) ++longer;
        }
    }
    // At least one code over all these payrolls must exceed 11 characters, otherwise the case of a
    // laboratory's longer code would not be represented.
    EXPECT_GT(longer, 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoPayrollTest,
                         testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return test_support::backendName(info.param); });

TEST(DemoPayroll, NeedsTwentyWorkersAtLeast) {
    test_support::TestDatabase database(Backend::SQLite);
    auto session = database.connect();
    payroll::createPayrollSchema(session.sql(), payroll::SqlDialect::SQLite);
    // The arguments are seed 1 and 19 workers, one below the minimum; the tests above generate
    // payrolls with exactly 20. The schema is created first so that the size is the only thing to
    // refuse.
    EXPECT_THROW(payroll::generateDemoPayroll(session.sql(), {1, 19}), std::invalid_argument);
}

}  // namespace
