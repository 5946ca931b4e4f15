#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "builders/builder_alerts.h"
#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/health/health.h"
#include "builders/health/record_date.h"
#include "builders/worker_codes.h"
#include "builders/workers/worker_query.h"
#include "payroll/records.h"

namespace builders {

namespace {

// The prefixes the pending list writes for the exam kinds T_TIPO 0, 1 and 2: on admission,
// periodic, on dismissal.
constexpr std::array<std::string_view, 3> examKindPrefixes{"[A]", "[P]", "[D]"};
// The pending list writes the collection date after the prefix: "[P] 05/03/2024".
constexpr std::size_t collectionDateStart = 4;
// The sizes of the layout's codSeqExame and nrCRM; longer values are sent by their end.
constexpr std::size_t sequenceCodeSize = 11;
constexpr std::size_t crmSize = 8;
// The exam was taken: the worker did not refuse it.
constexpr std::string_view notRefused = "N";

std::optional<int> examKind(std::string_view rowText) {
    const auto found =
        std::find_if(examKindPrefixes.begin(), examKindPrefixes.end(),
                     [&](std::string_view prefix) { return rowText.starts_with(prefix); });
    if (found == examKindPrefixes.end()) return std::nullopt;
    return static_cast<int>(found - examKindPrefixes.begin());
}

esocial::Date collectionDate(std::string_view rowText) {
    return gridDate(rowText.substr(std::min(collectionDateStart, rowText.size())));
}

}  // namespace

void MontarS2221(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const std::optional<int> kind = examKind(context.recordText);
    if (!kind) throw BuildRefused("Nenhum evento localizado.");
    const auto exam =
        workerQuery(session, context, context.recordKey,
                    "SELECT T_EMP, T_COD, T_DATA, T_CNPJ, T_NLAUDO, T_NOME, T_CRM, T_EST "
                    "FROM FOLTOXICOLOGICO",
                    "T_COD", "T_EMP", " AND T_DCOLET = :collected AND T_TIPO = :kind")
            .bind(queryDate(collectionDate(context.recordText)))
            .bind(*kind)
            .first();
    if (!exam) throw BuildRefused("Nenhum evento localizado.");

    const std::string& workerCode = exam->text("T_COD");
    // The worker of the exam's company: one code can exist in two companies.
    const auto worker = payroll::Query(session,
                                       "SELECT FP_CIC, FP_PIS FROM FOLFUNCI "
                                       "WHERE FP_EMP = :company AND FP_COD = :code")
                            .bind(exam->text("T_EMP"))
                            .bind(workerCode)
                            .first();
    const std::string cpf = worker ? workerCpf(worker->text("FP_CIC"), workerCode) : "";
    const std::string laboratory = cnpjDigits(exam->text("T_CNPJ"), workerRecordName(workerCode),
                                              "CNPJ do laboratório (T_CNPJ)");

    auto& event = eventos.NaoPeriodicos.S2221.Add();
    fillHeader(event, context);
    esocial::ValueGroup& bond = event.body().group("ideVinculo");
    bond.set("cpfTrab", cpf);
    // The 2.x layouts also identify the worker by the NIS.
    if (!esocial::isSLayout(context.version) && worker) bond.set("nisTrab", worker->text("FP_PIS"));
    bond.set("matricula", workerCode);
    event.body()
        .group("toxicologico")
        .set("dtExame", dateOf(*exam, "T_DATA"))
        .set("cnpjLab", laboratory)
        .set("codSeqExame",
             lastCharactersWithAlert(event, "codSeqExame", "T_NLAUDO",
                                     trimmed(exam->text("T_NLAUDO")), sequenceCodeSize))
        .set("nmMed", exam->text("T_NOME"))
        .set("nrCRM", lastCharactersWithAlert(event, "nrCRM", "T_CRM", trimmed(exam->text("T_CRM")),
                                              crmSize))
        .set("ufCRM", exam->text("T_EST"))
        .set("indRecusa", std::string(notRefused));
}

}  // namespace builders
