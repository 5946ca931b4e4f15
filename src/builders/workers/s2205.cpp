#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/worker_codes.h"
#include "builders/workers/worker_records.h"
#include "builders/workers/workers.h"

namespace builders {

namespace {

// The payroll keeps no country of birth: its workers are born in Brazil.
constexpr const char* brazil = "105";

// The change of registration data sends the worker's current data, coded as the admission
// codes it: a code outside the tables refuses the worker, a marital status without a code goes
// without it (the field is optional).
void fillWorkerData(esocial::ValueGroup& dados, const payroll::Record& worker,
                    const esocial::Date& changeDate, const std::vector<Dependant>& dependants) {
    const std::string nationality = workerNationality(worker);
    dados.set("nisTrab", trimmed(worker.text("FP_PIS")))
        .set("nmTrab", requiredWorkerText(worker, "FP_COMPLETO", "nome completo (FP_COMPLETO)"))
        .set("sexo", workerSex(worker))
        .set("racaCor", workerRace(worker, changeDate))
        .set("grauInstr", workerEducation(worker))
        .set("paisNac", nationality);
    // The 2.x layouts repeat the birth of the worker in every change.
    dados.group("nascimento")
        .set("dtNascto", dateOf(worker, "FP_D13"))
        .set("paisNascto", brazil)
        .set("paisNac", nationality);
    if (const auto maritalStatus = workerMaritalStatus(worker)) {
        dados.set("estCiv", *maritalStatus);
    }
    fillAddress(dados.group("endereco/brasil"), worker);
    fillDeficiency(dados, worker);
    for (const Dependant& dependant : dependants) {
        // No sexoDep: the layouts take it only under the own social-security regime of public
        // servants (tpRegPrev 2), and these workers are of the general regime.
        dados.add("dependente")
            .set("tpDep", dependant.type)
            .set("nmDep", dependant.name)
            .set("dtNascto", dependant.birth)
            .set("cpfDep", dependant.cpf)
            .set("depIRRF", flagText(dependant.incomeTax))
            .set("depSF", flagText(dependant.familyAllowance))
            .set("incTrab", flagText(dependant.unableToWork));
    }
}

}  // namespace

void MontarS2205(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const auto worker = findWorker(session, context);
    if (!worker) {
        throw BuildRefused("Nenhuma Alteração localizada. (" + context.recordKey + ")");
    }

    esocial::ValueGroup body;
    body.set("ideTrabalhador/cpfTrab", workerCpf(worker->text("FP_CIC"), worker->text("FP_COD")));
    const esocial::Date changeDate = gridDate(context.recordText);
    esocial::ValueGroup& alteracao = body.group("alteracao");
    alteracao.set("dtAlteracao", changeDate);
    fillWorkerData(alteracao.group("dadosTrabalhador"), *worker, changeDate,
                   declaredDependants(session, *worker));

    auto& event = eventos.NaoPeriodicos.S2205.Add();
    fillHeader(event, context);
    event.body() = std::move(body);
}

}  // namespace builders
