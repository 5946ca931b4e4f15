/*
 * Fills the payroll tables with a default worker, its dependants and the rows around it, and turns
 * an event built for that worker into its signed document. The inserts that take changes lay them
 * over a default row through withChanges, so a test names only the columns it cares about. The
 * rows are tied by their codes: FP_EMP, FP_FUN and FP_CON of the worker repeat the keys of the
 * company, job and condition rows, so a changed key has to be changed on both sides. Rows go in
 * first and validDocument comes last.
 */
#include "builders/worker_rows.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test_support {

// Takes the row by value, so the caller's defaults stay as they were. Changes are applied in
// order: over {P_EMP "001", P_DTBASE " 5"}, the changes {P_DTBASE "07", X "1"} overwrite the
// second cell and append X as a third.
PayrollRow withChanges(PayrollRow row, const PayrollRow& changes) {
    for (const auto& [column, value] : changes) {
        const auto found = std::find_if(row.begin(), row.end(),
                                        [&](const auto& cell) { return cell.first == column; });
        if (found == row.end()) {
            // An appended column is found by later changes, so a new column given twice still ends
            // as one cell with the last value.
            row.emplace_back(column, value);
        } else {
            found->second = value;
        }
    }
    return row;
}

// Builds only for workerCode, so a worker inserted under another FP_COD is not the one built here.
std::string validDocument(BuilderFixture& fixture, std::string_view event,
                          esocial::TVersaoeSocial version, const std::string& text) {
    fixture.build(event, workerCode, version, text);
    EXPECT_TRUE(fixture.prompt.messages.empty())
        << (fixture.prompt.messages.empty() ? "" : fixture.prompt.messages.front());
    const auto documents = fixture.prepare();
    // The failure macros record the problem and let the function go on, so this return is what
    // keeps front() from being called on an empty list.
    if (documents.size() != 1) {
        ADD_FAILURE() << documents.size() << " eventos montados";
        return {};
    }
    EXPECT_TRUE(documents.front().valid) << documents.front().message;
    return documents.front().valid ? documents.front().signedDocument : std::string();
}

void insertWorkerSurroundings(payroll::PayrollSession& session, const SurroundingChanges& changes) {
    // A row of another company, which a lookup that forgets to filter by company could pick up.
    insertRow(session, "FOLPARAM", {{"P_EMP", "002"}, {"P_DTBASE", "03"}});
    insertRow(session, "FOLPARAM",
              withChanges({{"P_EMP", "001"}, {"P_DTBASE", " 5"}}, changes.parameters));
    insertRow(session, "FOLSINDI",
              withChanges({{"S_COD", "002"}, {"S_CNPJ", unionCnpj}, {"S_PRE", "S"}},
                          changes.categoryUnion));
    // The changes do not reach this second union, marked "N"; they apply only to the one marked
    // "S".
    insertRow(session, "FOLSINDI", {{"S_COD", "003"}, {"S_CNPJ", "99"}, {"S_PRE", "N"}});
    insertRow(session, "FOLCONDI", {{"C_CO", "01"}, {"C_DE", "TRABALHANDO"}, {"C_AT", "0"}});
    insertRow(session, "FOLCONDI", {{"C_CO", "09"}, {"C_DE", "DEMITIDO"}, {"C_AT", "1"}});
    insertRow(
        session, "FOLFUNCA",
        withChanges(
            {{"F_CO", "010"}, {"F_DE", "AUXILIAR DE PRODUCAO "}, {"F_REGIME", "0"}, {"F_GR", "0"}},
            changes.job));
    insertRow(session, "FOLHORAR",
              withChanges({{"H_COD", "001"},
                           {"H_ENT", "08:00"},
                           {"H_IN1", "12:00"},
                           {"H_IN2", "13:00"},
                           {"H_SAI", "17:00"}},
                          changes.schedule));
}

void insertWorker(payroll::PayrollSession& session, const PayrollRow& changes) {
    insertRow(session, "FOLFUNCI",
              withChanges({{"FP_EMP", "001"},         {"FP_COD", workerCode},
                           {"FP_NOM", "MARIA"},       {"FP_COMPLETO", "MARIA DA CONCEICAO"},
                           {"FP_CIC", workerCpf},     {"FP_PIS", "12056412547"},
                           {"FP_D13", "1990-01-31"},  {"FP_C16", "1"},
                           {"FP_COR", "1"},           {"FP_C17", "1"},
                           {"FP_C15", "6"},           {"FP_PAIS", "105"},
                           {"FP_DEF", "N"},           {"FP_DEFICIENCIA", "0"},
                           {"FP_TLOG", "R "},         {"FP_LOG", " RUA SAO BENTO, 245 "},
                           {"FP_BAI", "CENTRO"},      {"FP_CEP", "01.011-100"},
                           {"FP_END_MUN", "3550308"}, {"FP_EST", "SP"},
                           {"FP_CAT", "101"},         {"FP_FUN", "010"},
                           {"FP_CBO", "784205"},      {"FP_CON", "01"},
                           {"FP_D11", "2024-03-01"},  {"FP_SAT", "2450.00"},
                           {"FP_C11", "2"},           {"FP_C12", "44"},
                           {"FP_C13", "001"},         {"F_ESOCIAL_STA", "0"}},
                          changes));
}

// The changes are applied after the sequence, so a D_SEQ among them wins over the argument. Two
// dependants share the default CPF unless the changes give another.
void insertDependant(BuilderFixture& fixture, int sequence, const PayrollRow& changes) {
    fixture.insert("FOLDEPEN", withChanges({{"D_EMP", "001"},
                                            {"D_COD", workerCode},
                                            {"D_SEQ", std::to_string(sequence)},
                                            {"D_NOM", "LUCAS DE SOUZA"},
                                            {"D_NAS", "2016-08-14"},
                                            {"D_CPF", "714.602.380-01"},
                                            {"D_PAR", "1"},
                                            {"D_SEX", "0"},
                                            {"D_DIR", "S"},
                                            {"D_DSF", "S"},
                                            {"D_INCAPAZ", "N"}},
                                           changes));
}

}  // namespace test_support
