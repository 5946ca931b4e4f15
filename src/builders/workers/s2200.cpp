#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/worker_codes.h"
#include "builders/workers/worker_records.h"
#include "builders/workers/workers.h"

namespace builders {

namespace {

// The payroll keeps no country of birth: its workers are born in Brazil.
constexpr std::string_view brazil = "105";
constexpr std::string_view rotatingSchedule = "Conforme escala de revezamento";
constexpr std::int64_t weekDays = 7;

void fillWorker(esocial::ValueGroup& trabalhador, const payroll::Record& worker,
                const esocial::Date& admission, const std::vector<Dependant>& dependants) {
    trabalhador.set("cpfTrab", workerCpf(worker.text("FP_CIC"), worker.text("FP_COD")))
        .set("nisTrab", trimmed(worker.text("FP_PIS")))  // required by the 2.x layouts
        .set("nmTrab", requiredWorkerText(worker, "FP_COMPLETO", "nome completo (FP_COMPLETO)"))
        .set("sexo", workerSex(worker))
        .set("racaCor", workerRace(worker, admission))
        .set("grauInstr", workerEducation(worker));
    if (const auto maritalStatus = workerMaritalStatus(worker)) {
        trabalhador.set("estCiv", *maritalStatus);
    }
    trabalhador.group("nascimento")
        .set("dtNascto", requiredWorkerDate(worker, "FP_D13", "data de nascimento (FP_D13)"))
        .set("paisNascto", std::string(brazil))
        .set("paisNac", workerNationality(worker));
    fillAddress(trabalhador.group("endereco/brasil"), worker);
    fillDeficiency(trabalhador, worker);
    for (const Dependant& dependant : dependants) {
        // No sexoDep: the layouts take it only under the own social-security regime of public
        // servants (tpRegPrev 2), and these workers are of the general regime.
        trabalhador.add("dependente")
            .set("tpDep", dependant.type)
            .set("nmDep", dependant.name)
            .set("dtNascto", dependant.birth)
            // The CPF of a dependant goes only with the income-tax deduction it justifies.
            .set("cpfDep", dependant.incomeTax ? dependant.cpf : std::string())
            .set("depIRRF", flagText(dependant.incomeTax))
            .set("depSF", flagText(dependant.familyAllowance))
            .set("incTrab", flagText(dependant.unableToWork));
    }
}

// infoCeletista, required of every employee: with the union of the category of the worker's
// company, refused by categoryUnionCnpj when there is none.
void fillCeletista(esocial::ValueGroup& vinculo, const payroll::Record& worker,
                   const esocial::Date& admission, std::int64_t baseMonth,
                   const std::string& unionCnpj) {
    esocial::ValueGroup& celetista = vinculo.group("infoRegimeTrab/infoCeletista");
    celetista.set("dtAdm", admission)
        .set("tpAdmissao", std::int64_t{1})
        .set("indAdmissao", std::int64_t{1})
        .set("tpRegJor", workingTimeRegime(worker))
        .set("natAtividade", std::int64_t{1})
        .set("dtBase", baseMonth)
        .set("cnpjSindCategProf", unionCnpj);
    if (isApprentice(worker)) fillApprentice(celetista, worker);
}

void fillContract(esocial::ValueGroup& contrato, const payroll::Record& worker,
                  const BuildContext& context) {
    const bool apprentice = isApprentice(worker);
    contrato.set("nmCargo", trimmed(worker.text("F_DE")))
        .set("codCargo", worker.text("FP_FUN"))
        .set("codCateg",
             zeroPrefixedInteger(requiredWorkerText(worker, "FP_CAT", "categoria (FP_CAT)")));
    if (esocial::isSLayout(context.version)) contrato.set("CBOCargo", workerCbo(worker));
    contrato.group("remuneracao")
        .set("vrSalFx", decimalOf(worker, "FP_SAT", 2))
        .set("undSalFixo", salaryUnit(worker));
    esocial::ValueGroup& duracao = contrato.group("duracao");
    duracao.set("tpContr", std::int64_t{apprentice ? 2 : 1});
    if (apprentice) {
        duracao.set("dtTerm", dateOf(worker, "FP_D_MENOR1"))
            .set("clauAssec", yesNo(worker.text("FP_D_CLAUSU")));
    }
    contrato.group("localTrabalho/localTrabGeral")
        .set("tpInsc", std::int64_t{1})
        .set("nrInsc", context.employerNumber);
    esocial::ValueGroup& horario = contrato.group("horContratual");
    horario.set("qtdHrsSem", esocial::Decimal(integerOf(worker, "FP_C12"), 0))
        .set("tpJornada", std::int64_t{3})
        .set("tmpParc", std::int64_t{0})
        .set("horNoturno", "N")
        .set("dscJorn", std::string(rotatingSchedule));
    // The 2.x layouts name the contracted schedule of every day of the week.
    if (!esocial::isSLayout(context.version)) {
        for (std::int64_t day = 1; day <= weekDays; ++day) {
            horario.add("horario").set("dia", day).set("codHorContrat", worker.text("FP_C13"));
        }
    }
}

}  // namespace

void MontarS2200(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const auto worker = findWorker(session, context);
    if (!worker) throw BuildRefused("Nenhum Funcionário localizado.");
    // The parameters and the union are those of the worker's own company, which is the current
    // one unless the companies are consolidated.
    const std::int64_t baseMonth = collectiveAgreementMonth(session, worker->text("FP_EMP"));
    const std::string unionCnpj = categoryUnionCnpj(session, *worker);
    const esocial::Date admission =
        requiredWorkerDate(*worker, "FP_D11", "data de admissão (FP_D11)");

    esocial::ValueGroup body;
    fillWorker(body.group("trabalhador"), *worker, admission, declaredDependants(session, *worker));
    esocial::ValueGroup& vinculo = body.group("vinculo");
    vinculo.set("matricula", worker->text("FP_COD"))
        .set("tpRegTrab", std::int64_t{1})
        .set("tpRegPrev", std::int64_t{1})
        .set("cadIni", context.initialRegistration ? "S" : "N");
    fillCeletista(vinculo, *worker, admission, baseMonth, unionCnpj);
    fillContract(vinculo.group("infoContrato"), *worker, context);

    auto& event = eventos.NaoPeriodicos.S2200.Add();
    fillHeader(event, context);
    event.body() = std::move(body);
}

}  // namespace builders
