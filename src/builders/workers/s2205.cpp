#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/worker_codes.h"
#include "builders/workers/worker_records.h"
#include "builders/workers/workers.h"

namespace builders {

namespace {

// The change of registration data sends no default for a code outside its tables: a worker
// whose race or education the payroll codes otherwise is refused, one without a listed
// marital status goes without it (the field is optional).
std::int64_t race(const payroll::Record& worker) {
    return codeOrRefusal(worker, "FP_COR", "raça/cor (FP_COR)", raceCode);
}

std::string education(const payroll::Record& worker) {
    return codeOrRefusal(worker, "FP_C15", "grau de instrução (FP_C15)", educationCode);
}

void fillWorkerData(esocial::ValueGroup& dados, const payroll::Record& worker,
                    const std::vector<Dependant>& dependants) {
    dados.set("nisTrab", trimmed(worker.text("FP_PIS")))
        .set("nmTrab", worker.text("FP_COMPLETO"))
        .set("sexo", sexCode(isMale(worker.text("FP_C16"))))
        .set("racaCor", race(worker))
        .set("grauInstr", education(worker))
        .set("paisNac", worker.text("FP_PAIS"));
    // The 2.x layouts repeat the birth of the worker in every change.
    dados.group("nascimento")
        .set("dtNascto", dateOfColumn(worker.text("FP_D13")))
        .set("paisNascto", "105")
        .set("paisNac", worker.text("FP_PAIS"));
    if (const auto maritalStatus = maritalStatusCode(zeroPrefixedInteger(worker.text("FP_C17")))) {
        dados.set("estCiv", *maritalStatus);
    }
    esocial::ValueGroup& brasil = dados.group("endereco/brasil");
    fillAddressWithoutNumber(brasil, worker);
    brasil.set("nrLograd", "0");
    fillDeficiency(dados, worker, "N");
    for (const Dependant& dependant : dependants) {
        dados.add("dependente")
            .set("tpDep", dependant.type)
            .set("nmDep", dependant.name)
            .set("dtNascto", dependant.birth)
            .set("cpfDep", dependant.cpf)
            .set("sexoDep", sexCode(dependant.male))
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
    esocial::ValueGroup& alteracao = body.group("alteracao");
    alteracao.set("dtAlteracao", gridDate(context.recordText));
    fillWorkerData(alteracao.group("dadosTrabalhador"), *worker,
                   declaredDependants(session, *worker));

    auto& event = eventos.NaoPeriodicos.S2205.Add();
    fillHeader(event, context);
    event.body() = std::move(body);
}

}  // namespace builders
