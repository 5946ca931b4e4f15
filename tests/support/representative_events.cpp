/*
 * Builds realistic events for one fixed employer and for workers derived from an index, so equal
 * arguments give equal content. addRepresentativeEvent() adds an event to the container of its
 * kind, a fill function writes its value tree, and preparedForEmployer() stamps the application
 * version and the employer. The fill functions set the values of several layouts side by side,
 * under the names each one uses; the exposure event alone chooses its structure by version. The
 * functions that take a month, a rubric or an admission fill the representative content first and
 * then overwrite the few values that differ.
 */
#include "support/representative_events.h"

#include <array>
#include <filesystem>
#include <stdexcept>

#include "payroll/document_numbers.h"
#include "support/shared_folder.h"
#include "support/test_certificates.h"

namespace test_support {

using namespace esocial;

namespace {

constexpr const char* applicationVersion = "1.0.0";
// Shared by the payroll event and by the exclusion that names the payroll it cancels, so the two
// must change together.
constexpr const char* payrollPeriod = "2024-03";
constexpr const char* headOfficeLotacao = "ADM";
constexpr const char* branchLotacao = "PROD";
// The municipality's code, used for both the birthplace and the address.
constexpr std::int64_t saoPaulo = 3550308;

// Goes from text to decimal, so no amount passes through binary floating point. Hours, quantities
// and the noise levels use it too.
Decimal money(std::string_view text) { return Decimal::fromText(text); }

// A rubric of the employer's table (S-1010) with its incidences: CP, IRRF and FGTS in every
// layout, union dues in the 2.x layouts, the own social-security regime and PIS/PASEP in the
// S-1.x layouts (PIS/PASEP from S-1.3).
struct Rubric {
    // Codes with a meaning in their leading zeros are text; the nature and the type are numbers.
    const char* code;
    const char* description;
    std::int64_t nature;  // natRubr
    std::int64_t type;    // tpRubr: 1 earning, 2 deduction
    const char* incidenceCp;
    const char* incidenceIrrf;
    const char* incidenceFgts;
    const char* incidenceSind;
    const char* incidenceCprp;
    const char* incidencePisPasep;
};

// The order matters: fillTabRubrica() picks a row by position, addRubricOf() starts from the
// first, and representativeRubricCodes() gives the codes in this order. The size is part of the
// type, so it must be changed along with the rows; one left too large would add an empty row with
// null texts.
constexpr std::array<Rubric, 7> rubrics{{
    {"1000", "SALARIO BASE", 1000, 1, "11", "11", "11", "11", "00", "11"},
    {"1010", "HORAS EXTRAS 50%", 1003, 1, "11", "11", "11", "11", "00", "11"},
    {"1020", "ADICIONAL NOTURNO", 1205, 1, "11", "11", "11", "11", "00", "11"},
    {"1050", "13o SALARIO PROPORCIONAL", 5001, 1, "12", "12", "12", "00", "00", "12"},
    {"1060", "FERIAS GOZADAS", 1020, 1, "11", "11", "11", "11", "00", "11"},
    {"9201", "INSS", 9201, 2, "31", "41", "00", "00", "00", "00"},
    {"9203", "IRRF", 9203, 2, "00", "31", "00", "00", "00", "00"},
}};
constexpr const char* rubricTable = representativeRubricTable;

// Compares the characters, not the pointers. An unknown code throws, so a mistyped code in a fill
// function stops the test there and cannot produce a document that uses a rubric outside the
// table.
const Rubric& rubric(std::string_view code) {
    for (const Rubric& item : rubrics) {
        if (code == item.code) return item;
    }
    throw std::invalid_argument("no rubric " + std::string(code));
}

// A CPF from nine digits; throws for anything else.
std::string cpf(std::int64_t nineDigits) {
    // The conversion keeps no leading zeros: a number below 100000000 would have fewer than nine
    // digits. The numbers used here all start higher.
    return payroll::completeCpf(std::to_string(nineDigits));
}

// The rubric item of a payroll list (itensRemun, detVerbas).
void addItem(ValueGroup& list, std::string_view path, std::string_view code, std::string_view value,
             std::string_view quantity = {}, std::string_view factor = {}) {
    // Appends an entry at each call, so repeated calls with one path make a list in the order of
    // the calls.
    ValueGroup& item = list.add(path);
    item.set("codRubr", std::string(rubric(code).code)).set("ideTabRubr", rubricTable);
    // Quantity and factor are left out of the tree when empty, not written as zero; the
    // deductions, for instance, give just a value.
    if (!quantity.empty()) item.set("qtdRubr", money(quantity));
    if (!factor.empty()) item.set("fatorRubr", money(factor));
    item.set("vrRubr", money(value));
}

void identifyWorker(ValueGroup& group, const RepresentativeWorker& person) {
    // nisTrab exists only in the 2.x layouts.
    group.set("cpfTrab", person.cpf).set("nisTrab", person.nis);
}

// The same person gives the same CPF, NIS and matricula as in fillAdmissao(), so leave, exposure
// and termination point to the contract that the admission opened.
void identifyContract(ValueGroup& ideVinculo, const RepresentativeWorker& person) {
    identifyWorker(ideVinculo, person);
    ideVinculo.set("matricula", person.matricula);
}

void fillInfoEmpregador(TevtInfoEmpregador& event) {
    ValueGroup& operation = event.operacao();
    // A path with slashes reaches a nested value in one step. addEmployerValidFrom() later
    // overwrites this month.
    operation.set("idePeriodo/iniValid", "2024-01");
    ValueGroup& cadastro = operation.group("infoCadastro");
    cadastro.set("nmRazao", "EMPRESA TESTE LTDA")
        .set("classTrib", "99")
        .set("natJurid", "2062")
        .set("indCoop", std::int64_t{0})
        .set("indConstr", std::int64_t{0})
        .set("indDesFolha", std::int64_t{0})
        .set("indOptRegEletron", std::int64_t{1})
        .set("indEntEd", "N")
        .set("indEtt", "N");
    cadastro.group("contato")
        .set("nmCtt", "JOAO CARLOS PEREIRA")
        .set("cpfCtt", cpf(529982247))
        .set("foneFixo", "1133224455")
        .set("email", "rh@empresateste.com.br");
    cadastro.set("infoComplementares/situacaoPJ/indSitPJ", std::int64_t{0});
}

void fillTabRubrica(TEvtTabRubrica& event, int index) {
    // The index wraps around the table, so a large batch of rubrics repeats codes: 9 % 7 = 2 gives
    // "1020". After the remainder at() stays in range for any index.
    const Rubric& item = rubrics.at(static_cast<std::size_t>(index) % rubrics.size());
    ValueGroup& operation = event.operacao();
    // These three values identify the rubric and are what addRubricOf() replaces; the description
    // and incidences below stay.
    operation.group("ideRubrica")
        .set("codRubr", item.code)
        .set("ideTabRubr", rubricTable)
        .set("iniValid", "2024-01");
    operation.group("dadosRubrica")
        .set("dscRubr", item.description)
        .set("natRubr", item.nature)
        .set("tpRubr", item.type)
        .set("codIncCP", item.incidenceCp)
        .set("codIncIRRF", item.incidenceIrrf)  // two characters in 2.x, a number in S-1.x
        .set("codIncFGTS", item.incidenceFgts)
        .set("codIncSIND", item.incidenceSind)
        .set("codIncCPRP", item.incidenceCprp)
        .set("codIncPisPasep", item.incidencePisPasep)
        .set("tetoRemun", "N");
}

void fillAdmissao(TEvtAdmissao& event, const RepresentativeWorker& person) {
    const auto& employer = representativeEmployer();
    // Serves as the admission date and as the FGTS option date below. addAdmissionOf() replaces
    // both, so a new use of this date needs the same care there.
    const Date admission{2024, 3, 1};
    ValueGroup& body = event.body();

    ValueGroup& trabalhador = body.group("trabalhador");
    identifyWorker(trabalhador, person);
    // Of the whole admission, only name, birth date, CPF, NIS and matricula vary by worker; the
    // address, the family and the contract are the same for all.
    trabalhador.set("nmTrab", person.name)
        .set("sexo", "F")
        .set("racaCor", std::int64_t{1})
        .set("estCiv", std::int64_t{2})
        .set("grauInstr", "07")
        .set("indPriEmpr", "N");
    trabalhador.group("nascimento")
        .set("dtNascto", person.birth)
        .set("codMunic", saoPaulo)
        .set("uf", "SP")
        .set("paisNascto", "105")
        .set("paisNac", "105")
        .set("nmMae", "ANTONIA DE SOUZA");
    trabalhador.group("documentos/CTPS")
        .set("nrCtps", "4587123")
        .set("serieCtps", "00032")
        .set("ufCtps", "SP");
    trabalhador.group("endereco/brasil")
        .set("tpLograd", "R")
        .set("dscLograd", "Rua São Bento")
        .set("nrLograd", "245")
        .set("complemento", "Apto 31")
        .set("bairro", "Centro")
        .set("cep", "01011100")
        .set("codMunic", saoPaulo)
        .set("uf", "SP");
    // Uses add() because dependants are a list; a second call would append another one, where
    // group() returns the one already there.
    trabalhador.add("dependente")
        .set("tpDep", "03")
        .set("nmDep", "LUCAS DE SOUZA")
        .set("dtNascto", Date{2016, 8, 14})
        .set("cpfDep", cpf(714602380))
        .set("sexoDep", "M")
        .set("depIRRF", "S")
        .set("depSF", "S")
        .set("incTrab", "N");
    trabalhador.group("contato")
        .set("fonePrinc", "11987654321")
        .set("emailPrinc", "trabalhador@example.com");

    ValueGroup& vinculo = body.group("vinculo");
    vinculo.set("matricula", person.matricula)
        .set("tpRegTrab", std::int64_t{1})
        .set("tpRegPrev", std::int64_t{1})
        .set("cadIni", "N");
    vinculo.group("infoRegimeTrab/infoCeletista")
        .set("dtAdm", admission)
        .set("tpAdmissao", std::int64_t{1})
        .set("indAdmissao", std::int64_t{1})
        .set("tpRegJor", std::int64_t{1})
        .set("natAtividade", std::int64_t{1})
        .set("dtBase", std::int64_t{5})
        .set("cnpjSindCategProf", payroll::completeCnpj("605432100001"))
        .set("FGTS/opcFGTS", std::int64_t{1})  // 2.x only: the option became compulsory
        .set("FGTS/dtOpcFGTS", admission);
    ValueGroup& contrato = vinculo.group("infoContrato");
    contrato.set("nmCargo", "AUXILIAR DE PRODUCAO")
        .set("CBOCargo", "784205")
        .set("codCateg", std::int64_t{101});
    // The pay of worker 0 in fillRemun(), which starts from 245000 hundredths, and the full month
    // paid in fillDeslig().
    contrato.group("remuneracao")
        .set("vrSalFx", money("2450.00"))
        .set("undSalFixo", std::int64_t{5});
    contrato.group("duracao").set("tpContr", std::int64_t{1});
    contrato.group("localTrabalho/localTrabGeral")
        .set("tpInsc", std::int64_t{1})
        .set("nrInsc", employer.headOffice);
    // Both descriptions of the working hours are set, since the layouts name and word the field
    // differently.
    contrato.group("horContratual")
        .set("qtdHrsSem", money("44"))
        .set("tpJornada", std::int64_t{9})
        .set("dscTpJorn", "Segunda a sexta 8h as 17h48")  // 2.x
        .set("tmpParc", std::int64_t{0})
        .set("horNoturno", "N")
        .set("dscJorn", "Segunda a sexta, das 8h às 17h48, uma hora de intervalo");  // S-1.x
}

void fillAfastTemp(TEvtAfastTemp& event, const RepresentativeWorker& person) {
    ValueGroup& body = event.body();
    identifyContract(body.group("ideVinculo"), person);
    ValueGroup& start = body.group("infoAfastamento/iniAfastamento");
    // Starts after the admission of 2024-03-01, so the leave falls within the contract.
    start.set("dtIniAfast", Date{2024, 4, 8}).set("codMotAfast", "03").set("infoMesmoMtv", "N");
    // The 2.x layouts carry the medical certificate.
    start.add("infoAtestado")
        .set("codCID", "J189")
        .set("qtdDiasAfast", std::int64_t{30})
        .set("emitente/nmEmit", "MARCOS ANTONIO LIMA")
        .set("emitente/ideOC", std::int64_t{1})
        .set("emitente/nrOc", "123456")
        .set("emitente/ufOC", "SP");
    // Matches the certificate's 30 days with both ends counted: 23 days from 8 to 30 April and 7
    // in May. Move one of the dates and qtdDiasAfast must follow.
    body.set("infoAfastamento/fimAfastamento/dtTermAfast", Date{2024, 5, 7});
}

// The exposure of the S-2240: noise above its tolerance limit at the assembly line, with
// collective and individual protection that work.
constexpr const char* noiseCode = "02.01.001";
// Intensity and limit are shared by the builders below, so the documents of the different layouts
// describe one exposure. 87.5 must stay above 85 for the noise to exceed its limit.
constexpr const char* noiseIntensity = "87.5";  // dB(A)
constexpr const char* noiseLimit = "85";
constexpr std::int64_t decibelsA = 4;
constexpr const char* measurement = "NHO 01 FUNDACENTRO";
constexpr const char* assemblyWork = "Alimenta a linha de montagem e opera prensas hidráulicas.";
// Written bare as caEPI in the 2.x layouts and as "CA 5745" in the docAval of S-1.x.
constexpr const char* earProtectorApproval = "5745";

// The EPI checks every layout asks for; 2.5 added the uninterrupted use.
void checkProtector(ValueGroup& group, bool uninterruptedUse) {
    // The same answers serve the layouts, but their place differs: the caller passes the group
    // that holds them, epiCompl in S-1.x and the protector's own entry in 2.x.
    group.set("medProtecao", "S").set("condFuncto", "S");
    if (uninterruptedUse) group.set("usoInint", "S");
    group.set("przValid", "S").set("periodicTroca", "S").set("higienizacao", "S");
}

// S-1.x: the environment is the establishment's sector, the risk a harmful agent.
void addHarmfulAgentExposure(ValueGroup& exposure) {
    exposure.set("dtIniCondicao", Date{2024, 3, 1});
    // The place is given by sector and establishment, so this layout needs no environment table,
    // unlike the codAmb of the 2.x builders.
    exposure.add("infoAmb")
        .set("localAmb", std::int64_t{1})
        .set("dscSetor", "Linha de montagem")
        .set("tpInsc", std::int64_t{1})
        .set("nrInsc", representativeEmployer().headOffice);
    exposure.set("infoAtiv/dscAtivDes", assemblyWork);
    ValueGroup& agent = exposure.add("agNoc");
    agent.set("codAgNoc", noiseCode)
        .set("tpAval", std::int64_t{1})
        .set("intConc", money(noiseIntensity))
        .set("limTol", money(noiseLimit))
        .set("unMed", decibelsA)
        .set("tecMedicao", measurement);
    ValueGroup& protection = agent.group("epcEpi");
    protection.set("utilizEPC", std::int64_t{2})
        .set("eficEpc", "S")
        .set("utilizEPI", std::int64_t{2})
        .set("eficEpi", "S");
    // One operand has to be a std::string, as two character pointers cannot be added.
    protection.add("epi").set("docAval", std::string("CA ") + earProtectorApproval);
    // In S-1.x the checks stand once beside the list of protectors, not inside each entry.
    checkProtector(protection.group("epiCompl"), true);
}

// 2.x: the environment is an S-1060 code, the risk a risk factor; 2.5 assesses it.
void fillRiskFactor(ValueGroup& risk, bool assessed) {
    // With assessed false the factor holds just its code, intensity and measuring technique; the
    // kind of assessment, limit, unit and the three questions on special conditions are left out.
    // Both callers fix the flag to suit their layout: true for 2.5, false for 2.4.
    risk.set("codFatRis", noiseCode);
    if (assessed) risk.set("tpAval", std::int64_t{1});
    risk.set("intConc", money(noiseIntensity));
    if (assessed) risk.set("limTol", money(noiseLimit)).set("unMed", decibelsA);
    risk.set("tecMedicao", measurement);
    if (assessed) risk.set("insalubridade", "S").set("periculosidade", "N").set("aposentEsp", "N");
    ValueGroup& protection = risk.group("epcEpi");
    protection.set("utilizEPC", std::int64_t{2}).set("utilizEPI", std::int64_t{2});
    // 2.4 lists the EPCs, 2.5 only says whether they work.
    if (assessed) {
        protection.set("eficEpc", "S");
    } else {
        protection.add("epc").set("dscEpc", "Enclausuramento acustico").set("eficEpc", "S");
    }
    ValueGroup& epi = protection.add("epi");
    // The protector's efficacy is told per entry here, while S-1.x tells it once in epcEpi.
    epi.set("caEPI", earProtectorApproval).set("eficEpi", "S");
    checkProtector(epi, assessed);
}

void addRiskFactorExposure(ValueGroup& exposure) {
    exposure.set("dtIniCondicao", Date{2024, 3, 1});
    exposure.add("infoAmb").set("codAmb", "PROD01");
    exposure.set("infoAtiv/dscAtivDes", assemblyWork);
    // Goes into the same infoAtiv as the description above; the last step of the path is the one
    // that repeats.
    exposure.add("infoAtiv/ativPericInsal").set("codAtiv", "01.001");
    fillRiskFactor(exposure.add("fatRisco"), true);
}

// 2.4 opened the condition in iniExpRisco and kept activity and risks per environment.
void addEnvironmentExposure(ValueGroup& exposure) {
    ValueGroup& start = exposure.group("iniExpRisco");
    start.set("dtIniCondicao", Date{2024, 3, 1});
    ValueGroup& environment = start.add("infoAmb");
    // The activity hangs on the environment here and not on the exposure, so each further
    // environment would need its own description and risks.
    environment.set("codAmb", "PROD01").set("infoAtiv/dscAtivDes", assemblyWork);
    fillRiskFactor(environment.add("fatRisco"), false);
}

// Needs the version because the layouts differ in structure, not merely in field names, so setting
// them side by side would not do.
void fillExpRisco(TEvtExpRisco& event, const RepresentativeWorker& person, TVersaoeSocial version) {
    ValueGroup& body = event.body();
    identifyContract(body.group("ideVinculo"), person);
    ValueGroup& exposure = body.group("infoExpRisco");
    if (isSLayout(version)) {
        addHarmfulAgentExposure(exposure);
    } else if (version == TVersaoeSocial::ve02_05_00) {
        addRiskFactorExposure(exposure);
    } else {
        // Takes whatever is neither an S-1.x layout nor 2.5, so a further 2.x version would get
        // the 2.4 structure unless it has a branch of its own.
        addEnvironmentExposure(exposure);
    }
    // The responsible engineer: 2.4 names the council number nrOc, the later layouts nrOC.
    exposure.add("respReg")
        .set("dtIni", Date{2024, 1, 2})
        .set("cpfResp", cpf(390533447))
        .set("nisResp", payroll::completeNis("1701234567"))
        .set("nmResp", "CARLA MENDES ROCHA")
        .set("ideOC", std::int64_t{4})
        .set("nrOC", "5062145387")
        .set("nrOc", "5062145387")
        .set("ufOC", "SP");
}

void fillDeslig(TEvtDeslig& event, const RepresentativeWorker& person) {
    const auto& employer = representativeEmployer();
    ValueGroup& body = event.body();
    identifyContract(body.group("ideVinculo"), person);
    ValueGroup& termination = body.group("infoDeslig");
    // The projected end of the notice lies 30 days after the termination: 31 July plus 30 days is
    // 30 August.
    termination.set("mtvDeslig", "02")
        .set("dtDeslig", Date{2024, 7, 31})
        .set("indPagtoAPI", "S")
        .set("dtProjFimAPI", Date{2024, 8, 30})
        .set("pensAlim", std::int64_t{0})
        .set("indCumprParc", std::int64_t{4});  // 2.x: notice paid, not worked
    ValueGroup& demonstration = termination.add("verbasResc/dmDev");
    demonstration.set("ideDmDev", "RESC202407");
    ValueGroup& place = demonstration.add("infoPerApur/ideEstabLot");
    place.set("tpInsc", std::int64_t{1})
        .set("nrInsc", employer.headOffice)
        .set("codLotacao", headOfficeLotacao);
    // A full month: 31 days of July at the fixed salary of the admission.
    addItem(place, "detVerbas", "1000", "2450.00", "31");
    // Seven twelfths of the salary: 2450.00 * 7 / 12 = 1429.17, with the 7 as the quantity.
    addItem(place, "detVerbas", "1050", "1429.17", "7");
    // Deductions carry a positive amount; the rubric's type 2 in the table is what marks them as
    // such.
    addItem(place, "detVerbas", "9201", "420.35");
    // 2.4 asked whether the worker had a payroll loan.
    termination.set("consigFGTS/idConsig", "N");
}

void fillExclusao(TEvtExclusao& event, const RepresentativeWorker& person) {
    ValueGroup& exclusion = event.body().group("infoExclusao");
    // The receipt is a fixed number, not one taken from an event the test has sent.
    exclusion.set("tpEvento", "S-1200").set("nrRecEvt", "1.1.0000000004371928356");
    identifyWorker(exclusion.group("ideTrabalhador"), person);
    // Names the period of the payroll that fillRemun() writes, since the excluded event is an
    // S-1200.
    exclusion.group("ideFolhaPagto")
        .set("indApuracao", std::int64_t{1})
        .set("perApur", payrollPeriod);
}

// Takes the index as well as the person, because the salary grows with it: worker 0 earns 2450.00,
// worker 1 2487.25, worker 2 2524.50.
void fillRemun(TEvtRemun& event, const RepresentativeWorker& person, int worker) {
    const auto& employer = representativeEmployer();
    event.ideEvento.indApuracao = TpIndApuracao::iapuMensal;
    event.ideEvento.perApur = payrollPeriod;
    ValueGroup& body = event.body();
    identifyWorker(body.group("ideTrabalhador"), person);

    // Salaries differ by worker, so a batch is not fifty copies of one document.
    const Decimal salary(245000 + 3725 * worker, 2);
    // The month's 31 days split into 14 and 17. Multiplying before dividing matters, as 14 / 31
    // alone is 0 in integers. For worker 0, 245000 * 14 / 31 is 110645, written as 1106.45; the
    // division drops any part of a cent.
    const std::string firstHalf = Decimal(salary.units() * 14 / 31, 2).toText();
    // Calculated from the salary in the same way, not as the remainder of the first half: 245000 *
    // 17 / 31 gives 1343.54.
    const std::string secondHalf = Decimal(salary.units() * 17 / 31, 2).toText();

    // The month's payroll: the worker moved from the head office to the branch on the 15th.
    ValueGroup& monthly = body.add("dmDev");
    monthly.set("ideDmDev", "FOL202403").set("codCateg", std::int64_t{101});
    ValueGroup& headOffice = monthly.add("infoPerApur/ideEstabLot");
    headOffice.set("tpInsc", std::int64_t{1})
        .set("nrInsc", employer.headOffice)
        .set("codLotacao", headOfficeLotacao);
    ValueGroup& headOfficePay = headOffice.add("remunPerApur");
    headOfficePay.set("matricula", person.matricula);
    // The quantity is the number of days at this place, 14, and must fit the share of the salary
    // above.
    addItem(headOfficePay, "itensRemun", "1000", firstHalf, "14");
    // The one item here with a factor: 8.5 hours at 150 percent. Unlike the salary, this amount is
    // fixed and does not follow the worker.
    addItem(headOfficePay, "itensRemun", "1010", "141.96", "8.5", "150");
    // Reached through group(), so the branch becomes a second establishment in the same
    // infoPerApur and the move shows within a single demonstration.
    ValueGroup& branch = monthly.group("infoPerApur").add("ideEstabLot");
    branch.set("tpInsc", std::int64_t{1})
        .set("nrInsc", employer.branch)
        .set("codLotacao", branchLotacao);
    ValueGroup& branchPay = branch.add("remunPerApur");
    branchPay.set("matricula", person.matricula);
    addItem(branchPay, "itensRemun", "1000", secondHalf, "17");
    addItem(branchPay, "itensRemun", "1020", "96.40", "21");
    // The deductions of the whole month stand at the branch; none are given at the head office.
    addItem(branchPay, "itensRemun", "9201", "238.67");
    addItem(branchPay, "itensRemun", "9203", "31.52");

    // Holidays taken at the end of the month, in a demonstration of their own.
    ValueGroup& holidays = body.add("dmDev");
    // Needs an identifier different from FOL202403, as the two demonstrations belong to the same
    // worker and event.
    holidays.set("ideDmDev", "FER202403").set("codCateg", std::int64_t{101});
    ValueGroup& holidayPlace = holidays.add("infoPerApur/ideEstabLot");
    holidayPlace.set("tpInsc", std::int64_t{1})
        .set("nrInsc", employer.branch)
        .set("codLotacao", branchLotacao);
    ValueGroup& holidayPay = holidayPlace.add("remunPerApur");
    holidayPay.set("matricula", person.matricula);
    // Ten days of a salary of 2450.00 with the extra third: 816.67 + 272.22 = 1088.89. It is
    // fixed, so for workers other than 0 it does not follow their own salary.
    addItem(holidayPay, "itensRemun", "1060", "1088.89", "10");
    addItem(holidayPay, "itensRemun", "9201", "87.11");
}

}  // namespace

// Layout version and schema folder come from the same argument and must stay a pair, or the
// documents would be checked against another version's schemas. Saving is switched off, so a test
// that counts or reads copies has to turn it on itself.
void configureForVersion(TeSocialComponent& component, TVersaoeSocial version) {
    const auto& certificates = sharedTestCertificates();
    auto& configuration = component.Configuracoes;
    configuration.Geral.VersaoDF = version;
    configuration.Geral.Salvar = false;
    configuration.Arquivos.Salvar = false;
    configuration.Arquivos.PathSchemas.set(schemaFolder(version).string());
    configuration.Certificados.ArquivoPFX = certificates.company().pfx.string();
    configuration.Certificados.Senha = certificates.password();
}

const RepresentativeEmployer& representativeEmployer() {
    // Both numbers share the root 12345678 and differ in the establishment, 0001 and 0002, so the
    // first eight digits identify the company whichever is used. The check digits are calculated,
    // not typed.
    static const RepresentativeEmployer employer{payroll::completeCnpj("123456780001"),
                                                 payroll::completeCnpj("123456780002")};
    return employer;
}

// Derives the person from the index alone, which must not be negative. Index 9 is JOSE DOS SANTOS,
// matricula 000109, born 1989-10-10: 9 % 8 picks the first name and 9 / 8 the surname. Full names
// repeat after 56 workers, while CPF, NIS and matricula go on changing.
RepresentativeWorker representativeWorker(int index) {
    static constexpr std::array firstNames{"MARIA",   "JOSE",   "ANA",      "PAULO",
                                           "JULIANA", "CARLOS", "FERNANDA", "RAFAEL"};
    static constexpr std::array surnames{"DA SILVA",  "DOS SANTOS", "OLIVEIRA", "SOUZA",
                                         "RODRIGUES", "FERREIRA",   "ALVES"};
    const auto position = static_cast<std::size_t>(index);
    std::string matricula = std::to_string(100 + index);
    // Fills up to six characters, so 100 becomes "000100"; a longer number is kept whole, as the
    // count is then 0.
    matricula.insert(0, matricula.size() < 6 ? 6 - matricula.size() : 0, '0');
    // The LL suffix makes the multiplication 64 bits wide. Days stop at 28, so the date exists in
    // any month, February included.
    return {cpf(234567890 + 1009LL * index),
            payroll::completeNis(std::to_string(1203456789 + 1013LL * index)),
            std::string(firstNames[position % firstNames.size()]) + " " +
                surnames[position / firstNames.size() % surnames.size()],
            matricula, Date{1980 + index % 20, 1 + index % 12, 1 + index % 28}};
}

const std::vector<TTipoEvento>& representativeKinds() {
    using T = TTipoEvento;
    // Must agree with the switch in addRepresentativeEvent(): a kind listed here without a case
    // there throws.
    static const std::vector<TTipoEvento> kinds{T::teS1000, T::teS1010, T::teS2200, T::teS2230,
                                                T::teS2240, T::teS2299, T::teS3000, T::teS1200};
    return kinds;
}

bool hasEventSchema(TTipoEvento kind, TVersaoeSocial version) {
    // Looks for the file "base-version.xsd" in that version's folder, so the answer depends on the
    // schemas at hand. The base name is asked per version, as it may change between layouts.
    return std::filesystem::exists(schemaFolder(version) /
                                   (std::string(eventInfo(kind).schemaBaseFor(version)) + "-" +
                                    std::string(versionTag(version)) + ".xsd"));
}

// An event of the representative employer, with the application's version.
template <typename Event>
TeSocialEvento& preparedForEmployer(Event& event) {
    // Sets the header fields and leaves the value tree alone, so the fill functions can run before
    // it. fillRemun() sets other fields of the same ideEvento, which survive.
    event.ideEvento.verProc = applicationVersion;
    event.ideEmpregador.tpInsc = TpTpInsc::tiCNPJ;
    event.ideEmpregador.nrInsc = representativeEmployer().headOffice;
    return event;
}

TeSocialEvento& addRepresentativeEvent(TeSocialComponent& component, TTipoEvento kind, int worker) {
    // Read from the component, so configureForVersion() has to run before events are added.
    const TVersaoeSocial version = component.Configuracoes.Geral.VersaoDF;
    const RepresentativeWorker person = representativeWorker(worker);
    auto& eventos = component.Eventos();
    using T = TTipoEvento;
    switch (kind) {
        case T::teS1000: {
            auto& event = eventos.Iniciais.S1000.Add();
            fillInfoEmpregador(event);
            return preparedForEmployer(event);
        }
        case T::teS1010: {
            auto& event = eventos.Tabelas.S1010.Add();
            // For this kind the worker's index chooses the rubric, so different indexes give
            // different table entries. The employer event above ignores the index.
            fillTabRubrica(event, worker);
            return preparedForEmployer(event);
        }
        case T::teS2200: {
            auto& event = eventos.NaoPeriodicos.S2200.Add();
            fillAdmissao(event, person);
            return preparedForEmployer(event);
        }
        case T::teS2230: {
            auto& event = eventos.NaoPeriodicos.S2230.Add();
            fillAfastTemp(event, person);
            return preparedForEmployer(event);
        }
        case T::teS2240: {
            auto& event = eventos.NaoPeriodicos.S2240.Add();
            fillExpRisco(event, person, version);
            return preparedForEmployer(event);
        }
        case T::teS2299: {
            auto& event = eventos.NaoPeriodicos.S2299.Add();
            fillDeslig(event, person);
            return preparedForEmployer(event);
        }
        case T::teS3000: {
            auto& event = eventos.NaoPeriodicos.S3000.Add();
            fillExclusao(event, person);
            return preparedForEmployer(event);
        }
        case T::teS1200: {
            auto& event = eventos.Periodicos.S1200.Add();
            fillRemun(event, person, worker);
            return preparedForEmployer(event);
        }
        default:
            // Thrown before anything is added, so an unsupported kind leaves the container as it
            // was.
            throw std::invalid_argument("no representative content for " +
                                        std::string(eventCode(kind)));
    }
}

TeSocialEvento& addEmployerValidFrom(TeSocialComponent& component, const std::string& month) {
    auto& event = component.Eventos().Iniciais.S1000.Add();
    fillInfoEmpregador(event);
    // Has to come after the fill function, which writes "2024-01" in the same place.
    event.operacao().set("idePeriodo/iniValid", month);
    return preparedForEmployer(event);
}

TeSocialEvento& addRubricOf(TeSocialComponent& component, const std::string& code,
                            const std::string& table, const std::string& validFrom) {
    auto& event = component.Eventos().Tabelas.S1010.Add();
    // Starts from the first rubric whatever the code, so description, nature, type and incidences
    // are those of "SALARIO BASE"; only the code, the table and the starting month are the
    // caller's.
    fillTabRubrica(event, 0);
    event.operacao()
        .group("ideRubrica")
        .set("codRubr", code)
        .set("ideTabRubr", table)
        .set("iniValid", validFrom);
    return preparedForEmployer(event);
}

TeSocialEvento& addAdmissionOf(TeSocialComponent& component, const RepresentativeWorker& person,
                               const Date& admitted, std::int64_t category) {
    auto& event = component.Eventos().NaoPeriodicos.S2200.Add();
    fillAdmissao(event, person);
    ValueGroup& vinculo = event.body().group("vinculo");
    // Reaches the groups that fillAdmissao() has made and overwrites their values. Both dates move
    // together, so the FGTS option never keeps 2024-03-01 beside another admission date.
    vinculo.group("infoRegimeTrab/infoCeletista")
        .set("dtAdm", admitted)
        .set("FGTS/dtOpcFGTS", admitted);
    // Replaces the category 101 of the representative contract; the rest of the contract, such as
    // salary and hours, stays.
    vinculo.group("infoContrato").set("codCateg", category);
    return preparedForEmployer(event);
}

// Keeps the table's order: the code at position i is the one that fillTabRubrica() uses for index
// i. ServiceHistory relies on this to leave out the rubric that a test sends itself.
std::vector<std::string> representativeRubricCodes() {
    std::vector<std::string> codes;
    for (const Rubric& item : rubrics) codes.emplace_back(item.code);
    return codes;
}

}  // namespace test_support
