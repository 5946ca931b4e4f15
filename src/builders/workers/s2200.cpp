#include <algorithm>
#include <cctype>

#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/worker_codes.h"
#include "builders/workers/worker_records.h"
#include "builders/workers/workers.h"

namespace builders {

namespace {

constexpr std::string_view brazil = "105";
constexpr std::string_view rotatingSchedule = "Conforme escala de revezamento";
constexpr std::int64_t weekDays = 7;

// nrLograd: the house number is kept in the street text, so every digit of it, in order.
std::string streetNumber(const std::string& street) {
    std::string digits;
    std::copy_if(street.begin(), street.end(), std::back_inserter(digits),
                 [](unsigned char c) { return std::isdigit(c) != 0; });
    return digits.empty() ? "S/N" : digits;
}

void fillWorker(esocial::ValueGroup& trabalhador, const payroll::Record& worker,
                const std::vector<Dependant>& dependants) {
    trabalhador.set("cpfTrab", workerCpf(worker.text("FP_CIC"), worker.text("FP_COD")))
        .set("nisTrab", trimmed(worker.text("FP_PIS")))  // required by the 2.x layouts
        .set("nmTrab", worker.text("FP_COMPLETO"))
        .set("sexo", sexCode(isMale(worker.text("FP_C16"))))
        .set("racaCor",
             raceCode(zeroPrefixedInteger(worker.text("FP_COR"))).value_or(defaultRaceCode))
        .set("estCiv", maritalStatusCode(zeroPrefixedInteger(worker.text("FP_C17")))
                           .value_or(defaultMaritalStatusCode))
        .set("grauInstr", educationCode(zeroPrefixedInteger(worker.text("FP_C15")))
                              .value_or(std::string(defaultEducationCode)));
    trabalhador.group("nascimento")
        .set("dtNascto", dateOfColumn(worker.text("FP_D13")))
        .set("paisNascto", std::string(brazil))
        .set("paisNac", std::string(brazil));
    esocial::ValueGroup& brasil = trabalhador.group("endereco/brasil");
    fillAddressWithoutNumber(brasil, worker);
    brasil.set("nrLograd", streetNumber(trimmed(worker.text("FP_LOG"))));
    fillDeficiency(trabalhador, worker, "S");
    for (const Dependant& dependant : dependants) {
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

std::int64_t workingTimeRegime(const payroll::Record& worker) {
    return codeOrRefusal(worker, "F_REGIME", "regime de jornada (F_REGIME)", workingTimeRegimeCode);
}

// infoCeletista goes only with the union of the category: the layouts require its CNPJ.
void fillCeletista(esocial::ValueGroup& vinculo, const payroll::Record& worker,
                   const BuildContext& context, std::int64_t baseMonth,
                   const std::string& unionCnpj) {
    const std::int64_t regime = workingTimeRegime(worker);
    if (unionCnpj.empty()) return;
    esocial::ValueGroup& celetista = vinculo.group("infoRegimeTrab/infoCeletista");
    celetista.set("dtAdm", dateOfColumn(worker.text("FP_D11")))
        .set("tpAdmissao", std::int64_t{1})
        .set("indAdmissao", std::int64_t{1})
        .set("tpRegJor", regime)
        .set("natAtividade", std::int64_t{1})
        .set("dtBase", baseMonth)
        .set("cnpjSindCategProf", unionCnpj);
    if (isApprentice(worker)) {
        celetista.group("aprend")
            .set("indAprend", std::int64_t{1})
            .set("cnpjEntQual", context.employerNumber)
            .set("cnpjPrat", context.employerNumber);
    }
}

void fillContract(esocial::ValueGroup& contrato, const payroll::Record& worker,
                  const BuildContext& context) {
    const bool apprentice = isApprentice(worker);
    contrato.set("nmCargo", trimmed(worker.text("F_DE")))
        .set("CBOCargo", worker.text("FP_CBO"))
        .set("codCargo", worker.text("FP_FUN"))
        .set("codCateg", zeroPrefixedInteger(worker.text("FP_CAT")));
    contrato.group("remuneracao")
        .set("vrSalFx", decimalOfColumn(worker.text("FP_SAT"), 2))
        .set("undSalFixo", salaryUnit(worker));
    esocial::ValueGroup& duracao = contrato.group("duracao");
    duracao.set("tpContr", std::int64_t{apprentice ? 2 : 1});
    if (apprentice) {
        duracao.set("dtTerm", dateOfColumn(worker.text("FP_D_MENOR1")))
            .set("clauAssec", yesNo(worker.text("FP_D_CLAUSU")));
    }
    contrato.group("localTrabalho/localTrabGeral")
        .set("tpInsc", std::int64_t{1})
        .set("nrInsc", context.employerNumber);
    esocial::ValueGroup& horario = contrato.group("horContratual");
    horario.set("qtdHrsSem", esocial::Decimal(zeroPrefixedInteger(worker.text("FP_C12")), 0))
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
    const std::int64_t baseMonth = collectiveAgreementMonth(session, context);
    const std::string unionCnpj = categoryUnionCnpj(session);
    const auto worker = findWorker(session, context);
    if (!worker) throw BuildRefused("Nenhum Funcionário localizado.");

    esocial::ValueGroup body;
    fillWorker(body.group("trabalhador"), *worker, declaredDependants(session, *worker));
    esocial::ValueGroup& vinculo = body.group("vinculo");
    vinculo.set("matricula", worker->text("FP_COD"))
        .set("tpRegTrab", std::int64_t{1})
        .set("tpRegPrev", std::int64_t{1})
        .set("cadIni", context.initialRegistration ? "S" : "N");
    fillCeletista(vinculo, *worker, context, baseMonth, unionCnpj);
    fillContract(vinculo.group("infoContrato"), *worker, context);

    auto& event = eventos.NaoPeriodicos.S2200.Add();
    fillHeader(event, context);
    event.body() = std::move(body);
}

}  // namespace builders
