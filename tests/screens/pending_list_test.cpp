/*
 * Pending lists are built for one event after another from the tables that hold its records, and
 * checked as the clerk would see them: title, headings, keys, texts and the last protocol. Most
 * tests insert rows that belong in the list next to rows that differ in one respect, such as
 * status, company or date, and compare the filled rows with an exact expectation. The inputs carry
 * the company, the consolidation flag, the competence and the event's own filters. One test adds
 * rows to a PendingList by hand, to check how it finds a row again after sorting and editing.
 */
#include "screens/pending_list.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/builder_fixture.h"

using screens::PendingList;
using screens::PendingListInputs;
using test_support::Backend;
using test_support::BuilderFixture;

namespace {

using Rows = std::vector<PendingList::Row>;

// Key and text of each listed row.
std::vector<std::pair<std::string, std::string>> keysAndTexts(const PendingList& list) {
    std::vector<std::pair<std::string, std::string>> shown;
    // filledRows is used because a list also holds empty rows: its size does not tell how many
    // records it shows.
    for (const auto& row : list.filledRows()) shown.emplace_back(row[0], row[1]);
    return shown;
}

class PendingListTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        fixture_ = std::make_unique<BuilderFixture>(GetParam());
        insertCompanies();
    }

    void insert(const std::string& table, const test_support::PayrollRow& row) {
        fixture_->insert(table, row);
    }

    void insertCompanies() {
        insert("CTBEMPR2", {{"E_CO", "001"}, {"E_NO", "EMPRESA UM"}, {"E_ATIVA2", "S"}});
        insert("CTBEMPR2", {{"E_CO", "002"}, {"E_NO", "EMPRESA DOIS"}, {"E_ATIVA2", "S"}});
        insert("FOLPARAM", {{"P_EMP", "001"}, {"P_FPAS", "515"}, {"P_CTER", "0115"}});
        insert("FOLPARAM", {{"P_EMP", "002"}, {"P_FPAS", "507"}, {"P_CTER", "0079"}});
        // The first element names std::tuple and so fixes the type of the list; the bare braces
        // after it do not compile without that.
        for (const auto& [company, code, name] : {std::tuple{"001", "000010", "ANA"},
                                                  {"001", "000020", "BRUNO"},
                                                  {"002", "000030", "CARLA"}}) {
            // BRUNO has status 1 and is therefore not pending for S-2200, while ANA and CARLA are.
            insert("FOLFUNCI", {{"FP_EMP", company},
                                {"FP_COD", code},
                                {"FP_NOM", name},
                                {"F_ESOCIAL_STA", code == std::string("000020") ? "1" : "0"}});
        }
    }

    void insertProtocol(const std::string& event, const std::string& code, const std::string& date,
                        const std::string& time, const std::string& sequence,
                        const std::string& protocol, const std::string& detail = "") {
        // The company is fixed to 001, and the receipt is made from the protocol, so a test that
        // names the protocol knows both.
        insert("FOLESOCIAL_PROTOCOL", {{"PR_EMP", "001"},
                                       {"PR_REG", event},
                                       {"PR_COD", code},
                                       {"PR_DAT", date},
                                       {"PR_HOR", time},
                                       {"PR_SEQ", sequence},
                                       {"PR_PROTOCOL", protocol},
                                       {"PR_RECIBO", "R-" + protocol},
                                       {"PR_COD_I", detail}});
    }

    // The competence is given for every event, though lists of plain table records do not show it.
    // S-1299 turns it into its single row.
    PendingList list(std::string_view event, const std::string& consolidation = "N") {
        PendingListInputs inputs;
        inputs.companyCode = "001";
        inputs.consolidationFlag = consolidation;
        inputs.competence = "03/2024";
        return screens::listPending(fixture_->session(), event, inputs);
    }

    std::unique_ptr<BuilderFixture> fixture_;
};

TEST_P(PendingListTest, EachEventListsItsPendingRecordsUnderItsTitle) {
    // Written in reverse order of code, with a third row of status 1: the list must sort the first
    // two and leave out the third.
    insert("FOLEVENT", {{"E_COD", "002"}, {"E_DES", "HORAS EXTRAS"}, {"E_ESOCIAL_STA", "0"}});
    insert("FOLEVENT", {{"E_COD", "001"}, {"E_DES", "SALARIO"}, {"E_ESOCIAL_STA", "0"}});
    insert("FOLEVENT", {{"E_COD", "003"}, {"E_DES", "ENVIADA"}, {"E_ESOCIAL_STA", "1"}});
    insert("FOLFUNCA", {{"F_CO", "007"}, {"F_DE", "AUXILIAR"}, {"F_ESOCIAL_STA", "0"}});
    // A row of another company, written first; S-1060 must pass over it.
    insert("FOLAMBIENTE",
           {{"A_EMP", "002"}, {"A_COD", "9"}, {"A_DES", "OUTRA"}, {"A_ESOCIAL_STA", "0"}});
    insert("FOLAMBIENTE",
           {{"A_EMP", "001"}, {"A_COD", "1"}, {"A_DES", "ESCRITORIO"}, {"A_ESOCIAL_STA", "0"}});
    // One process row feeds two lists: S-1070 shows P_NUM and P_AUTO, S-2500 shows E_NUM and
    // P_CODIGO. S-2501 comes out empty for it.
    insert("FOLPROCE", {{"P_EMP", "001"},
                        {"P_TIPO", "1"},
                        {"P_NUM", "1111"},
                        {"P_AUTO", "AUTO 1"},
                        {"P_CODIGO", "000010"},
                        {"E_NUM", "00012345620245010001"},
                        {"E_STA", "0"},
                        {"E_STA2", "1"}});
    // The type is shown as a letter: T_TIPO 1 appears as [P] before the date.
    insert("FOLTOXICOLOGICO", {{"T_EMP", "001"},
                               {"T_COD", "000010"},
                               {"T_DCOLET", "2024-02-05"},
                               {"T_TIPO", "1"},
                               {"T_ESOCIAL_STA", "0"}});
    insert(
        "FOLACIDENTE",
        {{"A_EMP", "001"}, {"A_COD", "000010"}, {"A_DAT", "2024-01-15"}, {"A_ESOCIAL_STA", "0"}});
    // A notice is listed here with AV_STA 4, where the other tables use 0.
    insert("FOLAVISOPREVIO",
           {{"AV_EMP", "001"}, {"AV_COD", "000010"}, {"AV_AVI", "2024-04-01"}, {"AV_STA", "4"}});
    insert(
        "FOLREINTEGRACAO",
        {{"R_EMP", "001"}, {"R_COD", "000010"}, {"R_REI", "2024-05-02"}, {"R_ESOCIAL_STA", "0"}});
    insert("FOLRESCI", {{"RE_EMP", "001"},
                        {"RE_FUN", "000010"},
                        {"RE_AFA", "2024-06-30"},
                        {"RE_ESOCIAL_STA", "0"}});
    // Has the same date and status as the row above but belongs to company 002, so S-2299 must not
    // list it without consolidation.
    insert("FOLRESCI", {{"RE_EMP", "002"},
                        {"RE_FUN", "000030"},
                        {"RE_AFA", "2024-06-30"},
                        {"RE_ESOCIAL_STA", "0"}});

    // S-1005 lists both companies even without consolidation, while S-1000 and S-1020 keep to the
    // current one. "cbS2200" is accepted as a name for S-2200. The title of S-2221 ends in a
    // space, which belongs to the expected text.
    const struct {
        std::string_view event;
        std::string title;
        std::vector<std::pair<std::string, std::string>> rows;
    } cases[] = {
        {"S-1000", "S-1000 Informações do Empregador", {{"001", "EMPRESA UM"}}},
        {"S-1005",
         "S-1005 Tabela de Estabelecimentos e Obras de Construção Civil",
         {{"001", "EMPRESA UM"}, {"002", "EMPRESA DOIS"}}},
        {"S-1010", "S-1010 Tabela de Rubricas", {{"001", "SALARIO"}, {"002", "HORAS EXTRAS"}}},
        {"S-1020",
         "S-1020 Tabela de Lotações Tributárias",
         {{"001", "EMPRESA UM  -  FPAS: 515   Terceiros: 0115"}}},
        {"S-1030", "S-1030 Tabela de Cargos/Empregos Públicos", {{"007", "AUXILIAR"}}},
        {"S-1060", "S-1060 Tabela de Ambientes de Trabalho", {{"1", "ESCRITORIO"}}},
        {"S-1070", "S-1070 - Tabela de Processos", {{"1111", "AUTO 1"}}},
        {"S-1299",
         "S-1299 - Fechamento dos Eventos Periódicos",
         {{"202403", "Fechamento - Competência: 03/2024"}}},
        {"cbS2200", "S-2200 - Evento Admissão", {{"000010", "ANA"}}},
        {"S-2210",
         "S-2210 - Comunicação de Acidente de Trabalho",
         {{"000010", "15/01/2024 - ANA"}}},
        {"S-2221",
         "S-2221 - Exame Toxicológico do Motorista Profissional ",
         {{"000010", "[P] 05/02/2024"}}},
        {"S-2250", "S-2250 - Aviso Prévio", {{"000010", "01/04/2024"}}},
        {"S-2298", "S-2298 - Reintegração", {{"000010", "02/05/2024"}}},
        {"S-2299", "S-2299 - Desligamento", {{"000010", "30/06/2024"}}},
        {"S-2500", "S-2500 Processo Trabalhista", {{"00012345620245010001", "000010"}}},
        {"S-2501", "S-2501 Informações de Tributos Decorrentes Processo Trabalhista", {}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(std::string(expected.event));
        const PendingList pending = list(expected.event);
        EXPECT_EQ(pending.title(), expected.title);
        EXPECT_EQ(keysAndTexts(pending), expected.rows);
        // The number of rows is the same for one record, two or none, so the unused rows stay
        // empty.
        EXPECT_EQ(pending.rows().size(), PendingList::initialRows);
    }
    // The first heading depends on the event: PROCESSO for S-1070, REGISTRO for S-1010. The sixth
    // column has no heading.
    EXPECT_EQ(list("S-1070").headings()[0], "PROCESSO");
    EXPECT_EQ(
        list("S-1010").headings(),
        (std::vector<std::string>{"REGISTRO", "NOME", "ULTIMO PROTOCOLO", "DATA", "RECIBO", ""}));
}

TEST_P(PendingListTest, ConsolidationListsEveryCompanyWhereTheEventAllowsIt) {
    insert("FOLAMBIENTE",
           {{"A_EMP", "002"}, {"A_COD", "9"}, {"A_DES", "OUTRA"}, {"A_ESOCIAL_STA", "0"}});
    // ANA and CARLA are of different companies; BRUNO stays out because consolidation does not
    // change the status rule.
    EXPECT_EQ(keysAndTexts(list("S-2200", "S")), (std::vector<std::pair<std::string, std::string>>{
                                                     {"000010", "ANA"}, {"000030", "CARLA"}}));
    EXPECT_EQ(keysAndTexts(list("S-1020", "S")).size(), 2u);
    // Company 001 has no such record and company 002 has one, so the empty list shows that S-1060
    // ignores the flag. S-1000 ignores it too and keeps one row.
    EXPECT_TRUE(keysAndTexts(list("S-1060", "S")).empty());
    EXPECT_EQ(keysAndTexts(list("S-1000", "S")).size(), 1u);
}

TEST_P(PendingListTest, ChangesOfOneWorkerOnOneDateShareOneRow) {
    // Same worker and date with different hours: the three fields must end up in one text, in the
    // order of the hours.
    for (const auto& [date, hour, field] : {std::tuple{"2024-03-10", "08:00", "NOME"},
                                            {"2024-03-10", "09:00", "ENDERECO"},
                                            {"2024-03-10", "10:00", "ESTADO CIVIL"}}) {
        insert("FOLALTERA_FUNC", {{"AF_EMP", "001"},
                                  {"AF_COD", "000010"},
                                  {"AF_REG", "S-2205"},
                                  {"AF_DAT", date},
                                  {"AF_HOR", hour},
                                  {"AF_CAMPO", field},
                                  {"AF_ESOCIAL_STA", "0"}});
    }
    insert("FOLALTERA_FUNC", {{"AF_EMP", "001"},
                              {"AF_COD", "000020"},
                              {"AF_REG", "S-2205"},
                              {"AF_DAT", "2024-03-01"},
                              {"AF_HOR", "08:00"},
                              {"AF_CAMPO", "NOME  "},
                              {"AF_ESOCIAL_STA", "0"}});
    // A second date for the same worker does not open a second row. The text of 01/03 gives way to
    // that of 05/03, so the list ends with "05/03/2024 (CPF)".
    insert("FOLALTERA_FUNC", {{"AF_EMP", "001"},
                              {"AF_COD", "000020"},
                              {"AF_REG", "S-2205"},
                              {"AF_DAT", "2024-03-05"},
                              {"AF_HOR", "08:00"},
                              {"AF_CAMPO", "CPF"},
                              {"AF_ESOCIAL_STA", "0"}});
    EXPECT_EQ(keysAndTexts(list("S-2205")),
              (std::vector<std::pair<std::string, std::string>>{
                  {"000010", "10/03/2024 (NOME)(ENDERECO)(ESTADO CIVIL)"},
                  {"000020", "05/03/2024 (CPF)"}}));

    // The contract changes of S-2206 live in a table of their own and follow the same grouping.
    insert("FOLALTERA_CONTRATO", {{"AC_EMP", "001"},
                                  {"AC_COD", "000010"},
                                  {"AC_REG", "S-2206"},
                                  {"AC_DAT", "2024-03-10"},
                                  {"AC_HOR", "08:00"},
                                  {"AC_CAMPO", "SALARIO"},
                                  {"AC_ESOCIAL_STA", "0"}});
    insert("FOLALTERA_CONTRATO", {{"AC_EMP", "001"},
                                  {"AC_COD", "000010"},
                                  {"AC_REG", "S-2206"},
                                  {"AC_DAT", "2024-03-10"},
                                  {"AC_HOR", "09:00"},
                                  {"AC_CAMPO", "CARGO"},
                                  {"AC_ESOCIAL_STA", "0"}});
    EXPECT_EQ(keysAndTexts(list("S-2206")), (std::vector<std::pair<std::string, std::string>>{
                                                {"000010", "10/03/2024 (SALARIO)(CARGO)"}}));
}

// With the mp936 inputs set, S-2206 lists workers and not contract changes. The workers below
// differ from 000101 in one column each, so an unexpected code points to the filter that failed.
TEST_P(PendingListTest, AnMp936ReductionListsTheWorkersOfTheFilterGroup) {
    insert("FOLFUNCA", {{"F_CO", "007"}, {"F_DE", "AUXILIAR"}, {"F_ESOCIAL_STA", "1"}});
    insert("FOLCONDI", {{"C_CO", "01"}, {"C_AT", "0"}});
    insert("FOLCONDI", {{"C_CO", "02"}, {"C_AT", "1"}});
    const auto worker = [&](const std::string& company, const std::string& code,
                            const std::string& category, const std::string& condition,
                            const std::string& group, const std::string& status) {
        insert("FOLFUNCI", {{"FP_EMP", company},
                            {"FP_COD", code},
                            {"FP_NOM", "X"},
                            {"FP_CAT", category},
                            {"FP_FUN", "007"},
                            {"FP_CON", condition},
                            {"FP_FILTRO", group},
                            {"F_ESOCIAL_STA", status}});
    };
    worker("001", "000101", "101", "01", "25", "1");
    worker("001", "000102", "103", "01", "25", "0");
    worker("001", "000103", "101", "02", "25", "1");  // on leave
    worker("001", "000104", "102", "01", "25", "1");  // other category
    worker("001", "000105", "101", "01", "50", "1");  // other group
    worker("002", "000106", "101", "01", "25", "1");  // other company

    PendingListInputs inputs;
    inputs.companyCode = "001";
    // Date and group make the row text, "01/04/2020 (25%)", and the group also selects on
    // FP_FILTRO. The status text picks who has been sent already.
    inputs.mp936 = PendingListInputs::Mp936{"01/04/2020", "25", "1 = Enviado"};
    // The inputs are captured by reference, so the changes made to them between the checks reach
    // the next list.
    auto listed = [&] {
        return keysAndTexts(screens::listPending(fixture_->session(), "S-2206", inputs));
    };
    using Texts = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(listed(), (Texts{{"000101", "01/04/2020 (25%)"}}));
    // With this status 000102, whose own status is 0, joins 000101.
    inputs.mp936->status = "3 = Todos";
    EXPECT_EQ(listed(), (Texts{{"000101", "01/04/2020 (25%)"}, {"000102", "01/04/2020 (25%)"}}));
    inputs.consolidationFlag = "S";
    // 000106 of company 002 is the third; condition, category and group still keep the others out.
    EXPECT_EQ(listed().size(), 3u);
}

TEST_P(PendingListTest, ShowsTheLatestProtocolOfTheRecord) {
    // The date counts first, then the time, then the sequence. P-EARLIER-DAY has the highest
    // sequence but an earlier day, and P-OTHER-EVENT has the latest date but another event, so
    // sequence 2 of 02/03 wins.
    insertProtocol("S-2200", "000010", "2024-03-01", "09:00:00", "1", "P-FIRST");
    insertProtocol("S-2200", "000010", "2024-03-02", "10:00:00", "1", "P-LATER-1");
    insertProtocol("S-2200", "000010", "2024-03-02", "10:00:00", "2", "P-LATER-2");
    insertProtocol("S-2200", "000010", "2024-03-01", "11:00:00", "3", "P-EARLIER-DAY");
    insertProtocol("S-1010", "000010", "2024-04-01", "09:00:00", "1", "P-OTHER-EVENT");

    const auto rows = list("S-2200").filledRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (PendingList::Row{"000010", "ANA", "P-LATER-2", "02/03/2024 10:00:00",
                                         "R-P-LATER-2", ""}));
}

TEST_P(PendingListTest, LeavesAndVacationsShowOnlyTheProtocolOfTheSameLeaveOrYear) {
    insert("FOLTROCA", {{"T_EMP", "001"},
                        {"T_COD", "000010"},
                        {"T_DAT", "2024-03-04"},
                        {"T_TIP", "A"},
                        {"T_ESOCIAL_STA", "0"}});
    insert("FOLFERIA", {{"RF_EMP", "001"},
                        {"RF_FUN", "000010"},
                        {"RF_ANO", "2024"},
                        {"RF_GO1", "2024-07-01"},
                        {"RF_GO2", "2024-07-30"},
                        {"RF_ESOCIAL_STA", "0"}});
    // The log rows exist for the worker but carry the detail of another leave and another year, so
    // the cells must stay empty. The detail of a leave is its date as day, month and two digits of
    // the year.
    insertProtocol("S-2230", "000010", "2024-01-01", "09:00:00", "1", "P-OTHER-LEAVE", "010124");
    insertProtocol("S-2230-Férias", "000010", "2023-07-01", "09:00:00", "1", "P-2023", "2023");

    auto leave = list("S-2230").filledRows();
    auto vacation = list("S-2230-Férias");
    EXPECT_EQ(leave.at(0), (PendingList::Row{"000010", "[A] 04/03/2024 - ANA", "", "", "", ""}));
    EXPECT_EQ(vacation.title(), "S-2230 - Afastamento Temporário - FÉRIAS");
    EXPECT_EQ(vacation.filledRows().at(0),
              (PendingList::Row{"000010", "[01/07/2024 a 30/07/2024] [2024] ANA", "", "", "", ""}));

    // Now the details match: 2024-03-04 is kept as 040324 and the vacation under its year 2024.
    // The lists are built again to see the new rows.
    insertProtocol("S-2230", "000010", "2024-03-05", "09:00:00", "1", "P-LEAVE", "040324");
    insertProtocol("S-2230-Férias", "000010", "2024-07-02", "09:00:00", "1", "P-2024", "2024");
    EXPECT_EQ(list("S-2230").filledRows().at(0)[2], "P-LEAVE");
    // Another spelling of the vacation event, with a space and a small letter, leads to the same
    // list.
    EXPECT_EQ(list("S-2230 férias").filledRows().at(0)[2], "P-2024");
}

TEST_P(PendingListTest, ARecordAddedAfterTheRowsWereSortedOrEditedFindsItsRowWhereItNowStands) {
    // Built directly with title, event and company, without listPending, so the test decides when
    // rows are added, sorted and edited.
    PendingList list("S-2205 - Alteração de Dados Cadastrais do Trabalhador", "S-2205", "001");
    list.AddPendingRow(fixture_->session(), "000020", "05/03/2024 (CPF)");
    list.AddPendingRow(fixture_->session(), "000010", "10/03/2024 (NOME)");
    // 000010 moves from the second row to the first. A position remembered from before the sort
    // would put the next change into the row of 000020.
    list.sortByColumn(PendingList::Key);
    list.AddPendingRow(fixture_->session(), "000010", "10/03/2024 (ENDERECO)");
    // Clearing the key frees the row of 000020, and 000030 must take that place and not the one
    // after it.
    list.row(1)[PendingList::Key].clear();
    list.AddPendingRow(fixture_->session(), "000030", "01/03/2024 (CPF)");

    EXPECT_EQ(keysAndTexts(list),
              (std::vector<std::pair<std::string, std::string>>{
                  {"000010", "10/03/2024 (NOME)(ENDERECO)"}, {"000030", "01/03/2024 (CPF)"}}));
    EXPECT_EQ(list.rows()[1][PendingList::Key], "000030");
}

// Nine characters are a minimum: "-12.05" is filled with three spaces, while 1.234.567,89 needs
// twelve and is not cut. Two decimals are kept, so .891 ends as ,89.
TEST(FormatAmount9, GroupsThousandsAndPadsToNineCharacters) {
    EXPECT_EQ(screens::FormatAmount9("1234.5"), " 1.234,50");
    EXPECT_EQ(screens::FormatAmount9("0"), "     0,00");
    EXPECT_EQ(screens::FormatAmount9("1234567.891"), "1.234.567,89");
    EXPECT_EQ(screens::FormatAmount9("-12.05"), "   -12,05");
}

TEST_P(PendingListTest, RemunerationListsWorkersPartnersAndSelfEmployedOfTheCompetence) {
    // C_ACIDENTE decides whether a worker without pay is listed: 000030 has condition 02 and
    // appears with 0,00, while 000040 has condition 01 and does not appear as a payroll row.
    insert("FOLCONDI", {{"C_CO", "01"}, {"C_ACIDENTE", "N"}});
    insert("FOLCONDI", {{"C_CO", "02"}, {"C_ACIDENTE", "S"}});
    insert("FOLFUNCI", {{"FP_EMP", "001"}, {"FP_COD", "000040"}, {"FP_NOM", "DIEGO"}});
    // Worker 000030 of company 001: the one of company 002 shares only the code.
    insert("FOLFUNCI", {{"FP_EMP", "001"}, {"FP_COD", "000030"}, {"FP_NOM", "CARLA"}});
    // Deductions are 100.25 for everyone, so the rows differ in the gross amount, the condition
    // and the month.
    const auto payroll = [&](const std::string& table, const std::string& code,
                             const std::string& month, const std::string& gross,
                             const std::string& condition, const std::string& dismissal = "") {
        insert(table, {{"F_EMP", "001"},
                       {"F_ANO", "2024"},
                       {"F_MES", month},
                       {"F_COD", code},
                       {"F_TPR", gross},
                       {"F_TDE", "100.25"},
                       {"F_CON", condition},
                       {"F_DDE", dismissal}});
    };
    payroll("FOLMOVIM", "000020", "03", "2500.00", "01");
    payroll("FOLMOVIM", "000010", "03", "1234.50", "01");
    payroll("FOLMOVIM", "000030", "03", "0", "02");       // leave by accident
    payroll("FOLMOVIM", "000040", "03", "0", "01");       // nothing paid
    payroll("FOLMOVIM", "000030", "02", "999.00", "01");  // another month
    payroll("FOLDECIM", "000010", "13", "800.00", "01");
    // Carries a dismissal date and has no row in FOLFUNCI; the worker is in none of the expected
    // lists.
    insert("FOLMOVIM", {{"F_EMP", "001"},
                        {"F_ANO", "2024"},
                        {"F_MES", "03"},
                        {"F_COD", "000050"},
                        {"F_TPR", "10.00"},
                        {"F_CON", "01"},
                        {"F_DDE", "2024-03-10"}});
    // 000020 is on the payroll and also here. S-1200 shows one row for the code, with the [P] text
    // in place of the amounts.
    insert("FOLPROLA", {{"P_EMP", "001"}, {"P_ANO", "2024"}, {"P_MES", "03"}, {"P_COD", "000020"}});
    // 000040, whose payroll row was passed over, comes back through this table with [A] and no
    // amounts.
    insert("FOLAUTONOMO",
           {{"A_EMP", "001"}, {"A_ANO", "2024"}, {"A_MES", "03"}, {"A_COD", "000040"}});

    using Texts = std::vector<std::pair<std::string, std::string>>;
    auto remuneration = [&](std::string_view event, const std::string& kind,
                            const std::string& worker = "") {
        PendingListInputs inputs;
        inputs.companyCode = "001";
        inputs.consolidationFlag = "S";
        inputs.competence = "03/2024";
        inputs.competenceKind = kind;
        inputs.workerCode = worker;
        return keysAndTexts(screens::listPending(fixture_->session(), event, inputs));
    };
    EXPECT_EQ(remuneration("S-1200", "Mensal"),
              (Texts{{"000010", "ANA [+]  1.234,50 [-]    100,25"},
                     {"000020", "[P] BRUNO"},
                     {"000030", "CARLA [+]      0,00 [-]    100,25"},
                     {"000040", "[A] DIEGO"}}));
    EXPECT_EQ(remuneration("S-1200", "Mensal", "000010"),
              (Texts{{"000010", "ANA [+]  1.234,50 [-]    100,25"}}));
    // The annual kind reads FOLDECIM under month 13. The worker given does not narrow it: 000020
    // is asked for and 000010 is listed.
    EXPECT_EQ(remuneration("S-1200", "Anual (13º)", "000020"),
              (Texts{{"000010", "ANA [+]    800,00 [-]    100,25"}}));
    // S-1210 adds the net amount after [=]: 2.500,00 less 100,25 is 2.399,75.
    EXPECT_EQ(remuneration("S-1210", "1ª Parc 13º + Mensal").at(1),
              (std::pair<std::string, std::string>{
                  "000020", "BRUNO [+]  2.500,00 [-]    100,25 [=]  2.399,75"}));
    // Three rows, against four for S-1200 with the same data.
    EXPECT_EQ(remuneration("S-1210", "Mensal").size(), 3u);
}

// A worker's receipt kept for the event, the competence and the kind of payroll of the list.
TEST_P(PendingListTest, ARemunerationWorkerShowsTheReceiptOfTheListsEventCompetenceAndKind) {
    insert("FOLCONDI", {{"C_CO", "01"}, {"C_ACIDENTE", "N"}});
    // The same two workers stand in both tables, so the monthly and the annual list have equal
    // keys and differ in the receipts alone.
    for (const char* table : {"FOLMOVIM", "FOLDECIM"}) {
        for (const char* code : {"000010", "000020"}) {
            insert(table, {{"F_EMP", "001"},
                           {"F_ANO", "2024"},
                           {"F_MES", std::string(table) == "FOLMOVIM" ? "03" : "13"},
                           {"F_COD", code},
                           {"F_TPR", "1000.00"},
                           {"F_CON", "01"}});
        }
    }
    struct Sent {
        const char* event;
        const char* competence;
        const char* status;
        const char* worker;
        const char* protocol;
    };
    // P1 to P3 each answer one of the cases below. P4 is of the month before and must never show.
    for (const Sent& sent : {Sent{"S-1200", "202403", "M", "000010", "P1"},
                             Sent{"S-1210", "202403", "M", "000020", "P2"},
                             // The 13th salary's receipts are kept under the year and "13".
                             Sent{"S-1200", "202413", "A", "000020", "P3"},
                             Sent{"S-1200", "202402", "M", "000020", "P4"}}) {
        // For these events PR_COD holds the competence and not a worker, and PR_STATUS holds the
        // kind, M or A.
        insert("FOLESOCIAL_PROTOCOL", {{"PR_EMP", "001"},
                                       {"PR_REG", sent.event},
                                       {"PR_COD", sent.competence},
                                       {"PR_DAT", "2024-04-02"},
                                       {"PR_HOR", "10:00:00"},
                                       {"PR_PROTOCOL", sent.protocol},
                                       {"PR_STATUS", sent.status},
                                       {"PR_RECIBO", std::string("R-") + sent.protocol}});
        // The worker is named here, tied to the send by the protocol. The receipts start with W-
        // where the row above has R-, so the test can tell which of the two the list shows.
        insert("FOLESOCIAL_PROTOCOL_DET", {{"PD_EMP", "001"},
                                           {"PD_REG", sent.event},
                                           {"PD_COD", sent.competence},
                                           {"PD_FUN", sent.worker},
                                           {"PD_PROTOCOL", sent.protocol},
                                           {"PD_RECIBO", std::string("W-") + sent.protocol}});
    }
    struct Case {
        const char* event;
        const char* kind;
        std::vector<std::string> receipts;  // of 000010 and 000020
    };
    // In the first case 000020 stays blank: P2 is of another event, P3 of another kind and P4 of
    // another month.
    const std::vector<Case> cases{{"S-1200", "Mensal", {"W-P1", ""}},
                                  {"S-1210", "Mensal", {"", "W-P2"}},
                                  {"S-1200", "Anual (13º)", {"", "W-P3"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.kind);
        PendingListInputs inputs;
        inputs.companyCode = "001";
        inputs.competence = "03/2024";
        inputs.competenceKind = c.kind;
        const Rows rows = screens::listPending(fixture_->session(), c.event, inputs).filledRows();
        // The rows index the two receipts of a case below, so a different number must stop the
        // test here.
        ASSERT_EQ(rows.size(), 2u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const bool shown = !c.receipts[i].empty();
            EXPECT_EQ(rows[i][PendingList::Receipt], c.receipts[i]) << rows[i][0];
            // Dropping the two characters "W-" gives the protocol: "W-P1" becomes "P1". Without a
            // receipt the protocol and the date must be empty as well.
            EXPECT_EQ(rows[i][PendingList::Protocol], shown ? c.receipts[i].substr(2) : "");
            EXPECT_EQ(rows[i][PendingList::SentAt], shown ? "02/04/2024 10:00:00" : "");
        }
    }
}

TEST_P(PendingListTest, AnEventWithoutAPendingListIsRefused) {
    // S-2240 has a counter on the main screen but no list here; it is refused in the same way as
    // the unknown S-9999.
    EXPECT_THROW(list("S-2240"), std::invalid_argument);
    EXPECT_THROW(list("S-9999"), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Backends, PendingListTest, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
