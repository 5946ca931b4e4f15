/*
 * Fills a payroll database with a small set of rows for two companies and states how many events
 * of each kind are pending in it. The rows and the two count tables depend on each other: a
 * changed state column or an added row must be reflected in pendingCountsOf001, pendingCountsOfAll
 * or both. Most tables mix rows at state 0 with rows in another state or of another company, so
 * that a counter with a missing condition gives a different number.
 */
#include "support/counter_fixture.h"

#include <initializer_list>
#include <variant>
#include <vector>

#include "payroll/payroll_schema.h"

namespace test_support {

namespace {

using Value = std::variant<std::string, int>;
using Row = std::vector<Value>;

// Builds one INSERT text from the column names and runs it once per row. Values are matched to
// columns by position, so each row needs as many values as there are columns, in the same order.
void insertRows(soci::session& sql, const std::string& table,
                std::initializer_list<std::string> columns, std::initializer_list<Row> rows) {
    std::string names;
    std::string placeholders;
    int position = 0;
    for (const auto& column : columns) {
        // The position is 0 only for the first column, which therefore gets no comma. Columns E_CO
        // and E_NO give the names "E_CO, E_NO" and the placeholders ":v0, :v1".
        names += (position ? ", " : "") + column;
        placeholders += (position ? ", :v" : ":v") + std::to_string(position);
        ++position;
    }
    const std::string text =
        "INSERT INTO " + table + " (" + names + ") VALUES (" + placeholders + ")";
    // Each row is copied because soci binds by reference: the copy can be changed and lives until
    // its statement has run. The statement is prepared anew for each row, so no binding of the
    // previous row remains.
    for (Row row : rows) {
        soci::statement statement = (sql.prepare << text);
        for (auto& value : row) {
            // The visit hands soci the string or the int held inside, since it has no binding for
            // the variant itself.
            std::visit([&](auto& held) { statement.exchange(soci::use(held)); }, value);
        }
        // Binding must follow the exchange of all values and come before execute; the true
        // argument makes execute pass the bound data along.
        statement.define_and_bind();
        statement.execute(true);
    }
}

}  // namespace

void createCounterFixture(payroll::PayrollSession& session) {
    // Any provider other than SQLite gets the PostgreSQL dialect.
    const auto dialect = session.provider() == payroll::Provider::SQLite
                             ? payroll::SqlDialect::SQLite
                             : payroll::SqlDialect::PostgreSQL;
    payroll::createPayrollSchema(session.sql(), dialect);
    session.runWrite([](soci::session& sql) {
        insertRows(sql, "CTBEMPR2", {"E_CO", "E_NO", "E_ATIVA2"},
                   {{"001", "EMPRESA UM LTDA", "S"}, {"002", "EMPRESA DOIS LTDA", "S"}});
        // Two of the three rows are at state 0, which gives the 2 expected for S-1010 in both
        // count tables.
        insertRows(sql, "FOLEVENT", {"E_COD", "E_DES", "E_ESOCIAL_STA"},
                   {{"0001", "SALARIO", 0}, {"0002", "HORAS EXTRAS", 0}, {"0003", "INSS", 1}});
        insertRows(sql, "FOLFUNCA", {"F_CO", "F_DE", "F_ESOCIAL_STA"},
                   {{"01", "AUXILIAR", 0}, {"02", "GERENTE", 1}});
        insertRows(sql, "FOLHORAR", {"H_COD", "H_ESOCIAL_STA"}, {{"01", 0}, {"02", 0}, {"03", 0}});
        insertRows(sql, "FOLAMBIENTE", {"A_EMP", "A_COD", "A_DES", "A_ESOCIAL_STA"},
                   {{"001", "01", "ESCRITORIO", 0}, {"002", "01", "GALPAO", 0}});
        // P1 and P4 have E_STA2 at 0 and make the 2 of S-2501 for company 001; P3 of company 002
        // makes it 3. For S-2500 only P1 counts in 001: P4 has E_STA 1, and P2 is left out
        // although its E_STA is 0.
        insertRows(sql, "FOLPROCE", {"P_EMP", "P_NUM", "P_TIPO", "E_NUM", "E_STA", "E_STA2"},
                   {{"001", "P1", 1, "L1", 0, 0},
                    {"001", "P2", 2, "", 0, 1},
                    {"002", "P3", 1, "L3", 0, 0},
                    {"001", "P4", 1, "L4", 1, 0}});
        // ANA and BRUNO make the 2 of S-2190 and S-2200, and DANIEL the third with consolidation.
        // S-2240 expects only 1 for company 001 although both have F_S2240_STA 0, so that column
        // alone does not decide.
        insertRows(sql, "FOLFUNCI",
                   {"FP_EMP", "FP_COD", "FP_NOM", "FP_CAT", "F_ESOCIAL_STA", "F_S2240_STA"},
                   {{"001", "000001", "ANA", "101", 0, 0},
                    {"001", "000002", "BRUNO", "102", 0, 0},
                    {"001", "000003", "CARLA", "105", 1, 1},
                    {"002", "000004", "DANIEL", "103", 0, 0}});
        insertRows(sql, "FOLALTERA_FUNC", {"AF_EMP", "AF_REG", "AF_ESOCIAL_STA", "AF_COD"},
                   {{"001", "S-2205", 0, "000001"},
                    {"001", "S-2206", 0, "000001"},
                    {"001", "S-2205", 1, "000002"},
                    {"002", "S-2205", 0, "000004"}});
        // With the S-2206 row of FOLALTERA_FUNC there are three rows at state 0 for company 001,
        // yet 2 are expected: adding up both tables would be wrong.
        insertRows(sql, "FOLALTERA_CONTRATO", {"AC_EMP", "AC_REG", "AC_ESOCIAL_STA", "AC_COD"},
                   {{"001", "S-2206", 0, "000001"}, {"001", "S-2206", 0, "000002"}});
        insertRows(sql, "FOLACIDENTE", {"A_EMP", "A_COD", "A_ESOCIAL_STA"},
                   {{"001", "000001", 0}, {"002", "000004", 0}, {"001", "000002", 1}});
        // The row of type X is at state 0 but is not counted, so S-2230 gives 2 for company 001
        // and 3 with the R row of company 002.
        insertRows(sql, "FOLTROCA", {"T_EMP", "T_COD", "T_TIP", "T_ESOCIAL_STA"},
                   {{"001", "000001", "A", 0},
                    {"001", "000001", "R", 0},
                    {"001", "000002", "X", 0},
                    {"001", "000002", "A", 1},
                    {"002", "000004", "R", 0}});
        insertRows(sql, "FOLFERIA", {"RF_EMP", "RF_FUN", "RF_ESOCIAL_STA"},
                   {{"001", "000001", 0}, {"001", "000002", 0}, {"001", "000003", 0},
                    {"002", "000004", 1}});
        // State 4 counts as pending here: the only row of company 002 has it and raises S-2250
        // from 2 to 3.
        insertRows(sql, "FOLAVISOPREVIO", {"AV_EMP", "AV_COD", "AV_STA"},
                   {{"001", "000001", 0},
                    {"001", "000002", 4},
                    {"001", "000003", 1},
                    {"001", "000003", 2},
                    {"002", "000004", 4}});
        insertRows(sql, "FOLREINTEGRACAO", {"R_EMP", "R_COD", "R_ESOCIAL_STA"},
                   {{"002", "000004", 0}});
        insertRows(sql, "FOLRESCI", {"RE_EMP", "RE_FUN", "RE_ESOCIAL_STA"},
                   {{"001", "000003", 0}});
    });
}

// The map is built on the first call and lives until the program ends, so the returned reference
// stays valid. S-2221 is listed with 0 because the fixture inserts nothing for it, and S-2298
// because its only row belongs to company 002.
const std::map<std::string, long long>& pendingCountsOf001() {
    static const std::map<std::string, long long> counts{
        {"S-1010", 2}, {"S-1030", 1}, {"S-1050", 3}, {"S-1060", 1}, {"S-1070", 2},
        {"S-2190", 2}, {"S-2200", 2}, {"S-2205", 1}, {"S-2206", 2}, {"S-2210", 1},
        {"S-2221", 0}, {"S-2230", 2}, {"S-2230 férias", 3}, {"S-2240", 1}, {"S-2250", 2},
        {"S-2298", 0}, {"S-2299", 1}, {"S-2500", 1}, {"S-2501", 2},
    };
    return counts;
}

// Not every count grows with consolidation. S-1060 stays at 1 although company 002 has a
// FOLAMBIENTE row at state 0, while S-2298 goes from 0 to 1.
const std::map<std::string, long long>& pendingCountsOfAll() {
    static const std::map<std::string, long long> counts{
        {"S-1010", 2}, {"S-1030", 1}, {"S-1050", 3}, {"S-1060", 1}, {"S-1070", 2},
        {"S-2190", 3}, {"S-2200", 3}, {"S-2205", 2}, {"S-2206", 2}, {"S-2210", 2},
        {"S-2221", 0}, {"S-2230", 3}, {"S-2230 férias", 3}, {"S-2240", 2}, {"S-2250", 3},
        {"S-2298", 1}, {"S-2299", 1}, {"S-2500", 2}, {"S-2501", 3},
    };
    return counts;
}

}  // namespace test_support
