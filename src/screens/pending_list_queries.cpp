/*
 * Reads an event's pending records from the payroll database and feeds them through
 * PendingList::AddPendingRow. listPending resolves the event through the dispatch table to an
 * entry of pendingSources, whose title, SQL and cell functions drive the list. An entry with a
 * select goes to addSourceRows, one without to the remuneration statements followed by
 * showWorkerReceipts, and an S-2206 request with MP 936 inputs to addMp936Rows. Values are bound
 * in the order of the placeholders in the SQL, so an optional condition and its bind must hang on
 * the same flag.
 */
#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include "builders/conversions.h"
#include "builders/dispatch.h"
#include "payroll/connection_check.h"
#include "payroll/records.h"
#include "payroll/status_flags.h"
#include "screens/pending_list.h"
#include "screens/protocol_log.h"

namespace screens {

namespace {

using payroll::CompanyFilter;
using payroll::Record;

using CellText = std::string (*)(const Record&, const PendingListInputs&);

// Where an event's pending records come from and how a grid row shows them.
struct PendingSource {
    std::string_view event;  // as the dispatch table names it ("S-2230 férias")
    // Must begin with the six-character event code: listPending cuts the protocol event from it,
    // and AddPendingRow recognises the change lists by it.
    std::string_view title;
    std::string_view select;  // "SELECT ... FROM ..." up to the conditions
    // Conditions of events whose rows carry no status flag; flagged events take their rule's
    // pending condition and company filter instead.
    std::string_view condition;
    std::string_view consolidatedCondition;  // only with the consolidation flag "S"
    std::string_view companyColumn;
    CompanyFilter companyFilter;
    std::string_view orderBy;
    // Null in the entries with an empty select. addSourceRows calls both functions without a
    // check, so an entry with a select must set both.
    CellText key;
    CellText text;
};

// Carries a column name as a template argument, which a plain string literal cannot be. N counts
// the terminating null, so name also works as a C string; the constructor is implicit so that
// cell<"E_CO"> can be written directly.
template <std::size_t N>
struct Column {
    char name[N];
    constexpr Column(const char (&column)[N]) { std::copy_n(column, N, name); }
};

// Each column name yields a separate function with the CellText signature, so its address can
// stand in the constexpr table; the inputs are accepted only to fit that signature.
template <Column column>
std::string cell(const Record& record, const PendingListInputs&) {
    return record.text(column.name);
}

template <Column column>
std::string dateCell(const Record& record, const PendingListInputs&) {
    return shownDate(record.text(column.name));
}

// The competence "MM/YYYY" as the period events key it, "YYYYMM".
void requireCompetence(const PendingListInputs& inputs) {
    // Only the length is checked, which is what the substr calls on the competence need. For
    // events keyed by competenceKey the exception comes when the first record is turned into a
    // row, not before the query.
    if (inputs.competence.size() != 7) throw std::invalid_argument("Informe a Competência.");
}

std::string competenceCode(const PendingListInputs& inputs) {
    requireCompetence(inputs);
    // "03/2024" gives "2024" from position 3 and "03" from position 0, so "202403".
    return inputs.competence.substr(3, 4) + inputs.competence.substr(0, 2);
}

// The record is ignored: reading the company's row only makes a line appear, and its key is the
// competence typed by the clerk.
std::string competenceKey(const Record&, const PendingListInputs& inputs) {
    return competenceCode(inputs);
}

template <Column prefix>
std::string competenceText(const Record&, const PendingListInputs& inputs) {
    // Here the competence stays as typed, for example "Fechamento - Competência: 03/2024", while
    // the key beside it reads "202403".
    return prefix.name + inputs.competence;
}

template <Column dateColumn, Column fieldColumn>
std::string changeText(const Record& record, const PendingListInputs&) {
    // AddPendingRow depends on this layout: it compares the first ten characters as the date and
    // takes the field label from position 12 on. A row dated 2024-03-05 for field SALARIO reads
    // "05/03/2024 (SALARIO)"; another separator or date format would break the joining of labels.
    return shownDate(record.text(dateColumn.name)) + " (" +
           builders::trimmed(record.text(fieldColumn.name)) + ")";
}

std::string lotationText(const Record& record, const PendingListInputs&) {
    return record.text("E_NO") + "  -  FPAS: " + record.text("P_FPAS") +
           "   Terceiros: " + record.text("P_CTER");
}

std::string accidentText(const Record& record, const PendingListInputs&) {
    return shownDate(record.text("A_DAT")) + " - " + record.text("FP_NOM");
}

std::string toxicologyText(const Record& record, const PendingListInputs&) {
    constexpr std::array kinds{"[A] ", "[P] ", "[D] "};
    const std::string& kind = record.text("T_TIPO");
    // A kind other than 0, 1 or 2 gets no prefix and shows the date alone; kind 1 on 2024-03-05
    // gives "[P] 05/03/2024".
    const std::string prefix = kind == "0"   ? kinds[0]
                               : kind == "1" ? kinds[1]
                               : kind == "2" ? kinds[2]
                                             : "";
    return prefix + shownDate(record.text("T_DCOLET"));
}

std::string leaveText(const Record& record, const PendingListInputs&) {
    return "[" + record.text("T_TIP") + "] " + shownDate(record.text("T_DAT")) + " - " +
           record.text("FP_NOM");
}

std::string vacationText(const Record& record, const PendingListInputs&) {
    // A period from 2023-07-01 to 2024-06-30 with RF_ANO 2024 reads "[01/07/2023 a 30/06/2024]
    // [2024] " and then the name.
    return "[" + shownDate(record.text("RF_GO1")) + " a " + shownDate(record.text("RF_GO2")) +
           "] [" + record.text("RF_ANO") + "] " + record.text("FP_NOM");
}

// Entries are found by their event name, so their order has no effect and each name must occur
// once. An empty select sends an event to the remuneration statements. For an event that has a
// status flag rule, the condition, company column and company filter given here are replaced by
// the rule's, while the select, order and cell functions still apply.
constexpr std::array pendingSources{
    PendingSource{"S-1000", "S-1000 Informações do Empregador", "SELECT E_CO, E_NO FROM CTBEMPR2",
                  "", "", "E_CO", CompanyFilter::Always, "", cell<"E_CO">, cell<"E_NO">},
    PendingSource{"S-1005", "S-1005 Tabela de Estabelecimentos e Obras de Construção Civil",
                  "SELECT E_CO, E_NO FROM CTBEMPR2 INNER JOIN FOLPARAM ON P_EMP = E_CO",
                  "E_ATIVA2 = 'S'", "", "", CompanyFilter::Never, "E_CO", cell<"E_CO">,
                  cell<"E_NO">},
    PendingSource{"S-1010", "S-1010 Tabela de Rubricas", "SELECT E_COD, E_DES FROM FOLEVENT", "",
                  "", "", CompanyFilter::Never, "E_COD", cell<"E_COD">, cell<"E_DES">},
    PendingSource{"S-1020", "S-1020 Tabela de Lotações Tributárias",
                  "SELECT E_CO, E_NO, P_FPAS, P_CTER FROM CTBEMPR2 "
                  "INNER JOIN FOLPARAM ON P_EMP = E_CO",
                  "", "E_ATIVA2 = 'S'", "E_CO", CompanyFilter::UnlessConsolidated, "E_CO",
                  cell<"E_CO">, lotationText},
    PendingSource{"S-1030", "S-1030 Tabela de Cargos/Empregos Públicos",
                  "SELECT F_CO, F_DE FROM FOLFUNCA", "", "", "", CompanyFilter::Never, "F_CO",
                  cell<"F_CO">, cell<"F_DE">},
    PendingSource{"S-1050", "S-1050 Tabela de Horários/Turnos de Trabalho",
                  "SELECT H_COD, H_ENT FROM FOLHORAR", "", "", "", CompanyFilter::Never, "H_COD",
                  cell<"H_COD">, cell<"H_ENT">},
    PendingSource{"S-1060", "S-1060 Tabela de Ambientes de Trabalho",
                  "SELECT A_COD, A_DES FROM FOLAMBIENTE", "", "", "", CompanyFilter::Never, "A_COD",
                  cell<"A_COD">, cell<"A_DES">},
    PendingSource{"S-1070", "S-1070 - Tabela de Processos", "SELECT P_NUM, P_AUTO FROM FOLPROCE",
                  "", "", "", CompanyFilter::Never, "P_NUM", cell<"P_NUM">, cell<"P_AUTO">},
    // The remuneration lists read their own statements (addRemunerationRows).
    PendingSource{"S-1200", "S-1200 - Remuneração do Trabalhador", "", "", "", "",
                  CompanyFilter::Never, "", nullptr, nullptr},
    PendingSource{"S-1210", "S-1210 - Pagamentos de Rendimentos do Trabalho", "", "", "", "",
                  CompanyFilter::Never, "", nullptr, nullptr},
    PendingSource{"S-1280", "S-1280 - Informações Complementares dos Eventos Periódicos",
                  "SELECT E_CO FROM CTBEMPR2", "", "", "E_CO", CompanyFilter::Always, "",
                  competenceKey, competenceText<"Informações Complementares: ">},
    PendingSource{"S-1295", "S-1295 - Solicitação de Totalização para Pagamento em Contingência",
                  "SELECT E_CO FROM CTBEMPR2", "", "", "E_CO", CompanyFilter::Always, "",
                  competenceKey, competenceText<"Contigência em: ">},
    PendingSource{"S-1298", "S-1298 - Reabertura dos Eventos Periódicos",
                  "SELECT E_CO FROM CTBEMPR2", "", "", "E_CO", CompanyFilter::Always, "",
                  competenceKey, competenceText<"Reabertura - Competência: ">},
    PendingSource{"S-1299", "S-1299 - Fechamento dos Eventos Periódicos",
                  "SELECT E_CO FROM CTBEMPR2", "", "", "E_CO", CompanyFilter::Always, "",
                  competenceKey, competenceText<"Fechamento - Competência: ">},
    PendingSource{"S-2190", "S-2190 - Admissão de Trabalhador - Registro Preliminar",
                  "SELECT FP_COD, FP_NOM FROM FOLFUNCI", "", "", "", CompanyFilter::Never, "FP_COD",
                  cell<"FP_COD">, cell<"FP_NOM">},
    PendingSource{"S-2200", "S-2200 - Evento Admissão", "SELECT FP_COD, FP_NOM FROM FOLFUNCI", "",
                  "", "", CompanyFilter::Never, "FP_COD", cell<"FP_COD">, cell<"FP_NOM">},
    PendingSource{"S-2205", "S-2205 - Alteração de Dados Cadastrais do Trabalhador",
                  "SELECT AF_COD, AF_DAT, AF_CAMPO FROM FOLALTERA_FUNC", "", "", "",
                  CompanyFilter::Never, "AF_REG, AF_ESOCIAL_STA, AF_COD, AF_DAT, AF_HOR",
                  cell<"AF_COD">, changeText<"AF_DAT", "AF_CAMPO">},
    PendingSource{"S-2206", "S-2206 - Alteração do Contrato de Trabalho",
                  "SELECT AC_COD, AC_DAT, AC_CAMPO FROM FOLALTERA_CONTRATO", "", "", "",
                  CompanyFilter::Never, "AC_REG, AC_ESOCIAL_STA, AC_COD, AC_DAT, AC_HOR",
                  cell<"AC_COD">, changeText<"AC_DAT", "AC_CAMPO">},
    PendingSource{"S-2210", "S-2210 - Comunicação de Acidente de Trabalho",
                  "SELECT A_COD, A_DAT, FP_NOM FROM FOLACIDENTE "
                  "INNER JOIN FOLFUNCI ON FP_COD = A_COD AND FP_EMP = A_EMP",
                  "", "", "", CompanyFilter::Never, "A_COD, A_DAT", cell<"A_COD">, accidentText},
    PendingSource{"S-2221", "S-2221 - Exame Toxicológico do Motorista Profissional ",
                  "SELECT T_COD, T_TIPO, T_DCOLET FROM FOLTOXICOLOGICO", "", "", "",
                  CompanyFilter::Never, "T_COD, T_DCOLET", cell<"T_COD">, toxicologyText},
    PendingSource{"S-2230", "S-2230 - Afastamento Temporário",
                  "SELECT T_COD, T_TIP, T_DAT, FP_NOM FROM FOLTROCA "
                  "INNER JOIN FOLFUNCI ON FP_COD = T_COD AND FP_EMP = T_EMP",
                  "", "", "", CompanyFilter::Never, "T_COD, T_DAT", cell<"T_COD">, leaveText},
    PendingSource{"S-2230 férias", "S-2230 - Afastamento Temporário - FÉRIAS",
                  "SELECT RF_FUN, RF_GO1, RF_GO2, RF_ANO, FP_NOM FROM FOLFERIA "
                  "INNER JOIN FOLFUNCI ON FP_COD = RF_FUN AND FP_EMP = RF_EMP",
                  "", "", "", CompanyFilter::Never, "RF_FUN", cell<"RF_FUN">, vacationText},
    PendingSource{"S-2250", "S-2250 - Aviso Prévio", "SELECT AV_COD, AV_AVI FROM FOLAVISOPREVIO",
                  "", "", "", CompanyFilter::Never, "AV_COD", cell<"AV_COD">, dateCell<"AV_AVI">},
    PendingSource{"S-2298", "S-2298 - Reintegração", "SELECT R_COD, R_REI FROM FOLREINTEGRACAO", "",
                  "", "", CompanyFilter::Never, "R_COD", cell<"R_COD">, dateCell<"R_REI">},
    PendingSource{"S-2299", "S-2299 - Desligamento", "SELECT RE_FUN, RE_AFA FROM FOLRESCI", "", "",
                  "", CompanyFilter::Never, "RE_FUN", cell<"RE_FUN">, dateCell<"RE_AFA">},
    PendingSource{"S-2500", "S-2500 Processo Trabalhista", "SELECT E_NUM, P_CODIGO FROM FOLPROCE",
                  "", "", "", CompanyFilter::Never, "E_NUM", cell<"E_NUM">, cell<"P_CODIGO">},
    PendingSource{"S-2501", "S-2501 Informações de Tributos Decorrentes Processo Trabalhista",
                  "SELECT E_NUM, P_CODIGO FROM FOLPROCE", "", "", "", CompanyFilter::Never, "E_NUM",
                  cell<"E_NUM">, cell<"P_CODIGO">},
};

// Must equal the event of the vacation entry above, letter for letter: dispatchedEvent returns it
// for the lookup, and listPending compares against it to choose the protocol code.
constexpr std::string_view vacationEvent = "S-2230 férias";

// The event as the dispatch table names it, from its code, its protocol code or its button.
std::string_view dispatchedEvent(std::string_view event) {
    // The code under which vacations are logged is translated here, before the dispatch table is
    // asked.
    if (event == vacationProtocolEvent) return vacationEvent;
    try {
        return builders::dispatchRow(event).event;
    } catch (const std::out_of_range&) {
        // Turned into std::invalid_argument, so that callers of listPending meet one exception
        // type both for an unknown event and for one without a list.
        throw std::invalid_argument("Evento desconhecido: " + std::string(event) + ".");
    }
}

const PendingSource& pendingSource(std::string_view event) {
    const std::string_view dispatched = dispatchedEvent(event);
    const auto found =
        std::find_if(pendingSources.begin(), pendingSources.end(),
                     [&](const PendingSource& source) { return source.event == dispatched; });
    // Reached by an event that the dispatch table knows but pendingSources does not hold. The
    // message quotes the event as the caller passed it, not the dispatched name.
    if (found == pendingSources.end()) {
        throw std::invalid_argument("O evento " + std::string(event) +
                                    " não tem lista de pendentes.");
    }
    return *found;
}

bool companyFiltered(CompanyFilter filter, const PendingListInputs& inputs) {
    // Always filters whatever the flag says, and Never does not filter at all. UnlessConsolidated
    // drops the filter only for exactly "S"; "N", an empty flag or other text keeps the list to
    // one company.
    return filter == CompanyFilter::Always ||
           (filter == CompanyFilter::UnlessConsolidated && inputs.consolidationFlag != "S");
}

// The workers paid in the competence: each with their gross and deductions, and for the payments
// the net amount; then, for a monthly remuneration list of every worker, the partners and the
// self-employed paid in the month.
void addRemunerationRows(PendingList& list, payroll::PayrollSession& session, bool payments,
                         const PendingListInputs& inputs) {
    // Checked before the cuts below, because substr(3, 4) throws std::out_of_range on a text
    // shorter than three characters.
    requireCompetence(inputs);
    const std::string year = inputs.competence.substr(3, 4);
    const std::string month = inputs.competence.substr(0, 2);
    // Of the three kinds only this one reads the annual table; "1ª Parc 13º + Mensal" is listed
    // like an ordinary month.
    const bool annual = inputs.competenceKind == "Anual (13º)";
    // A worker code left in the inputs has no effect on the annual list, and one made only of
    // blanks counts as none.
    const bool oneWorker = !annual && !builders::trimmed(inputs.workerCode).empty();
    const bool byCompany = companyFiltered(CompanyFilter::UnlessConsolidated, inputs);
    // FOLDECIM and FOLMOVIM are read through the same F_ column names, so only the table name
    // changes. A worker whose F_TPR is zero is listed only if the condition has C_ACIDENTE 'S'.
    // The worker and company conditions are optional, and each is repeated as a guarded bind
    // below.
    payroll::Query workers(session, std::string("SELECT F_COD, FP_NOM, F_TPR, F_TDE FROM ") +
                                        (annual ? "FOLDECIM" : "FOLMOVIM") +
                                        " INNER JOIN FOLFUNCI ON FP_COD = F_COD AND FP_EMP = F_EMP"
                                        " INNER JOIN CTBEMPR2 ON E_CO = F_EMP"
                                        " INNER JOIN FOLCONDI ON C_CO = F_CON"
                                        " WHERE F_ANO = :year AND F_MES = :month" +
                                        (oneWorker ? " AND F_COD = :worker" : "") +
                                        " AND E_ATIVA2 = 'S' AND F_DDE IS NULL"
                                        " AND (F_TPR > 0 OR C_ACIDENTE = 'S')" +
                                        (byCompany ? " AND F_EMP = :company" : "") +
                                        " ORDER BY F_COD");
    // Annual rows are stored under month "13", so the typed month is dropped: "12/2024" binds
    // "2024" and "13" for the annual list, "2024" and "12" otherwise.
    workers.bind(year).bind(annual ? std::string("13") : month);
    if (oneWorker) workers.bind(builders::trimmed(inputs.workerCode));
    if (byCompany) workers.bind(inputs.companyCode);
    for (const Record& worker : workers.records()) {
        std::string text = worker.text("FP_NOM") + " [+] " + FormatAmount9(worker.text("F_TPR")) +
                           " [-] " + FormatAmount9(worker.text("F_TDE"));
        if (payments) {
            // The leading "0" lets an empty column parse as zero, where std::stod would throw on
            // empty text; "2500.00" becomes "02500.00" with the same value.
            const double net =
                std::stod("0" + worker.text("F_TPR")) - std::stod("0" + worker.text("F_TDE"));
            // std::to_string writes six decimals and FormatAmount9 rounds them to cents: 2500.00
            // less 350.25 passes as "2149.750000" and is shown as "2.149,75", padded to nine
            // characters.
            text += " [=] " + FormatAmount9(std::to_string(net));
        }
        list.AddPendingRow(session, worker.text("F_COD"), text);
    }
    if (payments || annual || oneWorker) return;
    // Both tables use the same column endings under different prefixes, so one statement text
    // serves them: "P_" yields P_COD, P_ANO, P_MES and P_EMP. The mark in front of the name tells
    // these rows from the workers' rows, which carry amounts instead.
    for (const auto& [table, prefix, mark] :
         {std::tuple{"FOLPROLA", "P_", "[P] "}, std::tuple{"FOLAUTONOMO", "A_", "[A] "}}) {
        // A std::string, because the pieces of SQL around it are literals and two character
        // pointers cannot be joined with +.
        const std::string column(prefix);
        payroll::Query others(
            session, "SELECT " + column + "COD, FP_NOM FROM " + table +
                         " INNER JOIN FOLFUNCI ON FP_COD = " + column + "COD AND FP_EMP = " +
                         column + "EMP" + " INNER JOIN CTBEMPR2 ON E_CO = " + column + "EMP" +
                         " WHERE E_ATIVA2 = 'S' AND " + column + "ANO = :year AND " + column +
                         "MES = :month" + (byCompany ? " AND " + column + "EMP = :company" : "") +
                         " ORDER BY " + column + "COD");
        // No annual case is needed here, since the function has already returned for that kind.
        others.bind(year).bind(month);
        if (byCompany) others.bind(inputs.companyCode);
        for (const Record& other : others.records()) {
            list.AddPendingRow(session, other.text(column + "COD"), mark + other.text("FP_NOM"));
        }
    }
}

// The receipt each listed worker's event of the competence already has (FOLESOCIAL_PROTOCOL_DET),
// with the protocol and the time of its batch; the run passes over a block whose every worker
// shows one.
void showWorkerReceipts(PendingList& list, payroll::PayrollSession& session,
                        const PendingListInputs& inputs) {
    const bool annual = inputs.competenceKind == "Anual (13º)";
    // The join on company, event, code and protocol ties each worker's detail row to its own
    // batch, which supplies the date and time. PR_STATUS separates annual batches, "A", from
    // monthly ones, "M".
    payroll::Query receipts(
        session,
        "SELECT PD_FUN, PD_PROTOCOL, PD_RECIBO, PR_DAT, PR_HOR FROM FOLESOCIAL_PROTOCOL_DET"
        " INNER JOIN FOLESOCIAL_PROTOCOL ON PR_EMP = PD_EMP AND PR_REG = PD_REG"
        " AND PR_COD = PD_COD AND PR_PROTOCOL = PD_PROTOCOL"
        " WHERE PD_EMP = :company AND PD_REG = :event AND PD_COD = :competence"
        " AND PR_STATUS = :status");
    // The four values follow the placeholders: company, event, competence, status. The event is
    // the list's protocol event, "S-1200" or "S-1210", so the receipts of one are not shown in the
    // other.
    receipts.bind(inputs.companyCode)
        .bind(list.protocolEvent())
        .bind(periodLogCode(inputs.competence, annual))
        .bind(std::string(annual ? "A" : "M"));
    std::map<std::string, Record, std::less<>> byWorker;
    for (Record& receipt : receipts.records()) {
        // try_emplace keeps the first receipt read for a worker and leaves the map alone for later
        // ones.
        byWorker.try_emplace(receipt.text("PD_FUN"), std::move(receipt));
    }
    // With no receipts there is nothing to lay over the list, and the rows keep what AddPendingRow
    // gave them.
    if (byWorker.empty()) return;
    for (std::size_t index = 0; index < list.rows().size(); ++index) {
        const auto found = byWorker.find(list.rows()[index][RecordGrid::Key]);
        // A worker without a detail row also keeps the cells that AddPendingRow filled.
        if (found == byWorker.end()) continue;
        RecordGrid::Row& row = list.row(index);
        // The three cells are replaced together, so protocol, time and receipt in a row come from
        // the same batch.
        row[RecordGrid::Protocol] = found->second.text("PD_PROTOCOL");
        row[RecordGrid::SentAt] =
            shownDate(found->second.text("PR_DAT")) + " " + found->second.text("PR_HOR");
        row[RecordGrid::Receipt] = found->second.text("PD_RECIBO");
    }
}

// The workers of the filter group in categories 101 and 103 whose condition is not a leave, by
// the admission status the clerk chose.
void addMp936Rows(PendingList& list, payroll::PayrollSession& session,
                  const PendingListInputs& inputs) {
    // Requires inputs.mp936 to be set; listPending comes here only after testing it, and
    // dereferencing an empty optional is undefined.
    const PendingListInputs::Mp936& mp936 = *inputs.mp936;
    const bool byStatus = mp936.status.substr(0, 1) != "3";
    const bool byCompany = companyFiltered(CompanyFilter::UnlessConsolidated, inputs);
    // FOLFUNCA has a flag of the same name: the status is the worker's.
    payroll::Query workers(
        session, std::string("SELECT FP_COD, FP_FILTRO FROM FOLFUNCI"
                             " INNER JOIN FOLFUNCA ON F_CO = FP_FUN"
                             " INNER JOIN FOLCONDI ON C_CO = FP_CON"
                             " WHERE (FP_CAT = '101' OR FP_CAT = '103') AND C_AT = 0"
                             " AND FP_FILTRO = :filterGroup") +
                     (byStatus ? " AND FOLFUNCI.F_ESOCIAL_STA = :status" : "") +
                     (byCompany ? " AND FP_EMP = :company" : "") + " ORDER BY FP_EMP, FP_COD");
    // The filter group is bound in every case; status and company follow in the order their
    // conditions were appended.
    workers.bind(mp936.filterGroup);
    if (byStatus) workers.bind(mp936.status.substr(0, 1) == "1" ? 1 : 0);
    if (byCompany) workers.bind(inputs.companyCode);
    for (const Record& worker : workers.records()) {
        // The text has the same shape as a contract change, for example "05/03/2024 (25%)" for
        // group 25, because the S-2206 title makes AddPendingRow treat the row as one. The date is
        // used as typed, without shownDate.
        list.AddPendingRow(
            session, worker.text("FP_COD"),
            mp936.agreementDate + " (" + builders::trimmed(worker.text("FP_FILTRO")) + "%)");
    }
}

// The rows of a source read by one statement, under the status rule of the event when it has one.
void addSourceRows(PendingList& list, payroll::PayrollSession& session, const PendingSource& source,
                   const PendingListInputs& inputs) {
    // Working copies, since a status flag rule may replace all three while the table entry is
    // constant.
    std::string condition(source.condition);
    std::string_view companyColumn = source.companyColumn;
    CompanyFilter companyFilter = source.companyFilter;
    const auto& rules = payroll::statusFlagRules();
    const auto rule = std::find_if(rules.begin(), rules.end(), [&](const auto& flagRule) {
        return flagRule.event == source.event;
    });
    // The three values change together: the rule's company column belongs to its own filter, so
    // taking only one of them could filter on a wrong or empty column.
    if (rule != rules.end()) {
        condition = rule->pendingCondition;
        companyColumn = rule->companyColumn;
        companyFilter = rule->companyFilter;
    }
    // Collected first and joined later, so that the first one present gets WHERE and the others
    // AND, whichever apply. With none, the statement reads the whole source.
    std::vector<std::string> conditions;
    if (!condition.empty()) conditions.push_back(condition);
    // This condition comes from the table entry even when a rule supplied the others, and it is
    // added only for exactly "S".
    if (inputs.consolidationFlag == "S" && !source.consolidatedCondition.empty()) {
        conditions.emplace_back(source.consolidatedCondition);
    }
    const bool byCompany = companyFiltered(companyFilter, inputs);
    // The company is the only value bound below, so no other condition here may contain a
    // placeholder.
    if (byCompany) conditions.push_back(std::string(companyColumn) + " = :company");

    std::string sql(source.select);
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        // Conditions "a" and "b" become " WHERE a AND b". They are joined without parentheses, so
        // one with an OR at its top level must bring its own.
        sql += (i == 0 ? " WHERE " : " AND ") + conditions[i];
    }
    if (!source.orderBy.empty()) sql += " ORDER BY " + std::string(source.orderBy);
    payroll::Query query(session, sql);
    if (byCompany) query.bind(inputs.companyCode);
    for (const Record& record : query.records()) {
        // One AddPendingRow call per record, in the order read; the key and text functions of the
        // entry decide what the first two cells show.
        list.AddPendingRow(session, source.key(record, inputs), source.text(record, inputs));
    }
}

}  // namespace

PendingList listPending(payroll::PayrollSession& session, std::string_view event,
                        const PendingListInputs& inputs) {
    // Listing is the clerk's first action after a run stopped by a lost connection.
    payroll::reconnectWhenLost(session);
    // An event that cannot be listed throws here, before a grid is built or a pending statement is
    // run.
    const PendingSource& source = pendingSource(event);
    const std::string title(source.title);
    // The vacation title also starts with "S-2230", so its first six characters would look up the
    // protocols of ordinary leaves; the separate code keeps the two apart.
    PendingList list(
        title,
        source.event == vacationEvent ? std::string(vacationProtocolEvent) : title.substr(0, 6),
        inputs.companyCode);
    if (source.event == "S-1070") list.setKeyHeadings("PROCESSO", "AUTO");
    // Tested before the select, because the S-2206 entry has one and would otherwise list contract
    // changes. MP 936 inputs given with another event are ignored.
    if (source.event == "S-2206" && inputs.mp936) {
        addMp936Rows(list, session, inputs);
    } else if (source.select.empty()) {
        // S-1200 and S-1210 are the only entries with an empty select, so comparing with "S-1210"
        // is enough to tell whether the list is about payments.
        addRemunerationRows(list, session, source.event == "S-1210", inputs);
        // Runs after the rows exist, because it only fills cells of rows already listed and adds
        // none.
        showWorkerReceipts(list, session, inputs);
    } else {
        addSourceRows(list, session, source, inputs);
    }
    return list;
}

}  // namespace screens
