#include <optional>
#include <string>
#include <string_view>

#include "builders/conversions.h"
#include "builders/exclusion/exclusion.h"
#include "builders/header_groups.h"
#include "builders/worker_codes.h"
#include "payroll/records.h"

namespace builders {

namespace {

// The events whose receipt is one worker's event of a period.
bool isPayrollPeriodEvent(std::string_view event) { return event == "S-1200" || event == "S-1210"; }

// The worker the exclusion is about: by the CPF typed, or by the record key.
std::optional<payroll::Record> excludedWorker(payroll::PayrollSession& session,
                                              const BuildContext& context) {
    const std::string cpf = trimmed(context.exclusion.cpf);
    payroll::Query query(session,
                         std::string("SELECT FP_COD, FP_CIC, FP_PIS FROM FOLFUNCI WHERE ") +
                             (cpf.empty() ? "FP_COD = :code" : "FP_CIC = :cpf"));
    query.bind(cpf.empty() ? trimmed(context.recordKey) : cpf);
    return query.first();
}

// ideFolhaPagto of a period logged as "yyyymm" ("yyyy13" for the 13th salary): status "M" a
// monthly period "yyyy-mm", "A" the year alone. S-1210 names only the period where the layout
// lets it.
esocial::ValueGroup payrollPeriod(const BuildContext& context) {
    const ExclusionInputs& exclusion = context.exclusion;
    const bool annual = exclusion.periodStatus == "A";
    const std::string year = characterRange(exclusion.periodCode, 1, 4);
    esocial::ValueGroup period;
    if (exclusion.event == "S-1200" || !esocial::isSLayout(context.version)) {
        period.set("indApuracao", std::int64_t{annual ? 2 : 1});
    }
    period.set("perApur", annual ? year : year + "-" + characterRange(exclusion.periodCode, 5, 2));
    return period;
}

}  // namespace

void MontarS3000(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const auto worker = excludedWorker(session, context);
    if (!worker) {
        const std::string cpf = trimmed(context.exclusion.cpf);
        throw BuildRefused(cpf.empty() ? workerRecordName(context.recordKey) +
                                             ": funcionário não cadastrado (FOLFUNCI)."
                                       : "Funcionario não existe.");
    }
    const std::string record = workerRecordName(worker->text("FP_COD"));
    auto& event = eventos.NaoPeriodicos.S3000.Add();
    fillHeader(event, context);
    esocial::ValueGroup& exclusion = event.body().group("infoExclusao");
    exclusion.set("tpEvento", context.exclusion.event)
        .set("nrRecEvt", trimmed(context.exclusion.receipt));
    esocial::ValueGroup& identification = exclusion.group("ideTrabalhador");
    identification.set("cpfTrab", cpfDigits(worker->text("FP_CIC"), record, "CPF (FP_CIC)"));
    // The 2.x layouts also name the worker's NIS, when the payroll has one.
    const std::string nis = trimmed(worker->text("FP_PIS"));
    if (!nis.empty()) identification.set("nisTrab", nis);
    if (isPayrollPeriodEvent(context.exclusion.event)) {
        exclusion.group("ideFolhaPagto") = payrollPeriod(context);
    }
}

}  // namespace builders
