/*
 * Fills the reference tables of a demo payroll from fixed lists, adding random document numbers,
 * phone numbers and dates. The companies come from makeDemoCompanies and are then handed to
 * writeDemoReferenceTables, which runs one writer function per group of tables. All random values
 * come from the DemoRandom passed along, so adding, removing or moving a draw can change every
 * value drawn after it. The accessors near the end lend the same lists to other code, which keeps
 * role codes and names in step with the rows written here.
 */
#include "payroll/demo/demo_catalogue.h"

#include <array>

#include "payroll/demo/demo_dates.h"
#include "payroll/demo/demo_table_writers.h"
#include "payroll/document_numbers.h"

namespace payroll {

namespace {

// Also scales percentages, since decimal columns take hundredths: 1800 * reais is 180000, and a
// surcharge of 50 * reais is 5000, or 50.00.
constexpr std::int64_t reais = 100;  // cents per real

// The codes are used as keys further down: agentsOf chooses agents by "010" to "013", and
// writeRoles gives "005" a working-time regime of its own. Renumbering a role means changing those
// places too. The order counts as well, because writeRoles derives the sending status and the kind
// of professional body from the position.
constexpr std::array employeeRoles{
    DemoRole{"001", "AUXILIAR ADMINISTRATIVO", "411005", 1800 * reais, 2600 * reais, 0, false,
             false,
             "Executa servicos de apoio nas areas de recursos humanos, financas e compras. "
             "Atende fornecedores e clientes, arquiva documentos e confere notas fiscais."},
    DemoRole{"002", "ASSISTENTE ADMINISTRATIVO", "411010", 2400 * reais, 3800 * reais, 0, false,
             false,
             "Elabora planilhas e relatorios, controla contas a pagar e a receber e acompanha "
             "processos administrativos junto a orgaos publicos e bancos."},
    DemoRole{"003", "AUXILIAR DE CONTABILIDADE", "413110", 2200 * reais, 3200 * reais, 0, false,
             false,
             "Classifica e lanca documentos contabeis, concilia contas e apoia o fechamento "
             "mensal da contabilidade."},
    DemoRole{"004", "CONTADOR", "252210", 5000 * reais, 9000 * reais, 0, false, false,
             "Responde pela escrituracao contabil e fiscal, pelas demonstracoes financeiras e "
             "pelas obrigacoes acessorias da empresa."},
    DemoRole{"005", "GERENTE ADMINISTRATIVO", "142105", 9000 * reais, 16000 * reais, 0, false,
             false,
             "Planeja e coordena as areas administrativa e financeira, define metas e responde "
             "pelos resultados perante a diretoria."},
    DemoRole{"006", "VENDEDOR", "521110", 1700 * reais, 3500 * reais, 0, false, false,
             "Atende clientes na loja, demonstra produtos, negocia condicoes de pagamento e "
             "organiza a exposicao de mercadorias."},
    DemoRole{"007", "OPERADOR DE CAIXA", "421125", 1500 * reais, 2100 * reais, 0, true, false,
             "Registra vendas, recebe pagamentos em dinheiro, cartao e pix, confere o caixa no "
             "fim do turno."},
    DemoRole{"008", "MOTORISTA DE CAMINHAO", "782510", 2800 * reais, 4200 * reais, 1, true, true,
             "Dirige caminhao em rotas regionais, confere carga e documentos fiscais, zela pela "
             "conservacao do veiculo."},
    DemoRole{"009", "MOTORISTA DE ENTREGAS", "782305", 2200 * reais, 3000 * reais, 1, false, true,
             "Realiza entregas urbanas com veiculo leve, colhe assinaturas de recebimento e "
             "presta contas das rotas."},
    DemoRole{"010", "SOLDADOR", "724315", 2600 * reais, 4000 * reais, 4, false, false,
             "Solda pecas e estruturas metalicas por processo eletrico, prepara chanfros e "
             "inspeciona cordoes de solda."},
    DemoRole{"011", "PEDREIRO", "715210", 2300 * reais, 3200 * reais, 1, false, false,
             "Executa alvenarias, contrapisos e revestimentos, prepara argamassa e corta "
             "blocos e pisos ceramicos."},
    DemoRole{"012", "SERVENTE DE OBRAS", "717020", 1500 * reais, 1900 * reais, 1, false, false,
             "Auxilia pedreiros e carpinteiros, transporta materiais, prepara massa e mantem o "
             "canteiro limpo."},
    DemoRole{"013", "ALIMENTADOR DE LINHA DE PRODUCAO", "784205", 1600 * reais, 2200 * reais, 1,
             true, false,
             "Abastece maquinas da linha de producao, separa pecas fora de especificacao e "
             "registra a producao do turno."},
    DemoRole{"014", "FAXINEIRO", "514320", 1412 * reais, 1700 * reais, 0, true, false,
             "Limpa e conserva escritorios, sanitarios e areas comuns, repoe materiais de "
             "higiene."},
    DemoRole{"015", "VIGILANTE", "517330", 2100 * reais, 2800 * reais, 0, true, false,
             "Controla o acesso de pessoas e veiculos, faz rondas e registra ocorrencias no "
             "livro da portaria."},
};

// Kept apart from employeeRoles, so demoEmployeeRoles does not offer it. writeRoles adds it and
// the self-employed role to the same table, so neither code may also appear in the employee list.
constexpr DemoRole partnerRole{"020",
                               "DIRETOR ADMINISTRATIVO",
                               "121010",
                               12000 * reais,
                               25000 * reais,
                               0,
                               false,
                               false,
                               "Socio administrador: dirige a empresa e representa-a perante "
                               "terceiros."};

constexpr DemoRole selfEmployedRole{"021",
                                    "CONSULTOR AUTONOMO",
                                    "252105",
                                    1500 * reais,
                                    6000 * reais,
                                    0,
                                    false,
                                    false,
                                    "Presta servicos de consultoria sem vinculo de emprego."};

// The code of the first city, 3550308, is written out again as E_MUN in
// writeAdministrativeProcesses; the two must be changed together.
constexpr std::array cities{
    DemoCity{"SAO PAULO", "3550308", "SP", "01310"},
    DemoCity{"CAMPINAS", "3509502", "SP", "13010"},
    DemoCity{"SANTOS", "3548500", "SP", "11010"},
    DemoCity{"GUARULHOS", "3518800", "SP", "07010"},
    DemoCity{"OSASCO", "3534401", "SP", "06010"},
    DemoCity{"RIO DE JANEIRO", "3304557", "RJ", "20040"},
    DemoCity{"BELO HORIZONTE", "3106200", "MG", "30110"},
    DemoCity{"CURITIBA", "4106902", "PR", "80010"},
    DemoCity{"PORTO ALEGRE", "4314902", "RS", "90010"},
    DemoCity{"SALVADOR", "2927408", "BA", "40010"},
};

struct DemoTerminationMotive {
    const char* code;
    const char* description;
    const char* esocialCode;
};

// The payroll's code and the eSocial code are separate numberings that agree only in the first
// three rows: "04" stands beside "06", and "07" beside "33".
constexpr std::array terminationMotives{
    DemoTerminationMotive{"01", "DISPENSA COM JUSTA CAUSA", "01"},
    DemoTerminationMotive{"02", "DISPENSA SEM JUSTA CAUSA", "02"},
    DemoTerminationMotive{"03", "RESCISAO ANTECIPADA PELO EMPREGADOR", "03"},
    DemoTerminationMotive{"04", "TERMINO DO CONTRATO A TERMO", "06"},
    DemoTerminationMotive{"05", "PEDIDO DE DEMISSAO", "07"},
    DemoTerminationMotive{"06", "FALECIMENTO DO EMPREGADO", "10"},
    DemoTerminationMotive{"07", "ACORDO ENTRE AS PARTES", "33"},
};

// Times are text of five characters. Blank break times mean a shift without a break, and an exit
// earlier than the entry means the shift ends the next day, as with 22:00 to 05:00. Schedule 001
// has 4:00 before the break and 4:48 after it, so 8:48 a day, or 44 hours in five days.
struct DemoSchedule {
    const char* code;
    const char* entry;
    const char* breakStart;
    const char* breakEnd;
    const char* exit;
};

// "  :  " is how the payroll stores a time left blank.
constexpr std::array schedules{
    DemoSchedule{"001", "08:00", "12:00", "13:00", "17:48"},
    DemoSchedule{"002", "07:00", "11:00", "12:00", "16:48"},
    DemoSchedule{"003", "22:00", "  :  ", "  :  ", "05:00"},
    DemoSchedule{"004", "13:00", "  :  ", "  :  ", "19:00"},
    DemoSchedule{"005", "09:00", "12:00", "13:00", "18:00"},
};

// The names, streets and districts hold accented letters that take two bytes each in UTF-8, so
// lengths in bytes exceed lengths in letters: CONCEIÇÃO has 9 letters but 11 bytes. This matters
// wherever a column width is counted in bytes.
constexpr std::array maleNames{"JOÃO",    "JOSÉ",   "ANTÔNIO", "FRANCISCO", "CARLOS",  "PAULO",
                               "PEDRO",   "LUCAS",  "LUIZ",    "MARCOS",    "LUÍS",    "GABRIEL",
                               "RAFAEL",  "DANIEL", "MARCELO", "BRUNO",     "EDUARDO", "FELIPE",
                               "RODRIGO", "MATEUS", "ANDRÉ",   "FERNANDO",  "FÁBIO",   "LEONARDO"};
constexpr std::array femaleNames{
    "MARIA",    "ANA",     "FRANCISCA", "ANTÔNIA", "ADRIANA",  "JULIANA", "MÁRCIA",  "FERNANDA",
    "PATRÍCIA", "ALINE",   "SANDRA",    "CAMILA",  "AMANDA",   "BRUNA",   "JÉSSICA", "LETÍCIA",
    "JÚLIA",    "LUCIANA", "VANESSA",   "MARIANA", "GABRIELA", "RAFAELA", "BEATRIZ", "CONCEIÇÃO"};
constexpr std::array surnames{
    "SILVA",   "SANTOS",   "OLIVEIRA",  "SOUZA",   "RODRIGUES",  "FERREIRA",
    "ALVES",   "PEREIRA",  "LIMA",      "GOMES",   "COSTA",      "RIBEIRO",
    "MARTINS", "CARVALHO", "ALMEIDA",   "LOPES",   "SOARES",     "FERNANDES",
    "VIEIRA",  "BARBOSA",  "ROCHA",     "DIAS",    "NASCIMENTO", "ANDRADE",
    "MOREIRA", "NUNES",    "MARQUES",   "MACHADO", "MENDES",     "FREITAS",
    "CARDOSO", "RAMOS",    "GONÇALVES", "SANTANA", "TEIXEIRA",   "ARAÚJO"};
constexpr std::array streets{"DAS FLORES",         "SETE DE SETEMBRO", "25 DE MARÇO",
                             "BARÃO DE MAUÁ",      "DOS BANDEIRANTES", "SÃO JOÃO",
                             "TIRADENTES",         "DOM PEDRO II",     "DAS ACÁCIAS",
                             "DOS IPÊS",           "MARECHAL DEODORO", "RIO BRANCO",
                             "SANTOS DUMONT",      "DUQUE DE CAXIAS",  "DAS PALMEIRAS",
                             "QUINZE DE NOVEMBRO", "GETÚLIO VARGAS",   "DOS EUCALIPTOS"};
constexpr std::array districts{
    "CENTRO",        "VILA NOVA",    "JARDIM AMÉRICA",       "BELA VISTA",
    "SANTA CECÍLIA", "VILA MARIANA", "JARDIM DAS OLIVEIRAS", "PARQUE INDUSTRIAL",
    "BOA VISTA",     "SÃO JOSÉ",     "VILA ESPERANÇA",       "JARDIM PAULISTA"};

// One row of FOLEVENT. The flags are "S" or "N" and go into their columns unchanged; two members
// also steer writeRubrics: payrollClass 25 adds the health plan columns, and inS1200 decides the
// sending status.
struct DemoRubric {
    const char* code;
    const char* description;
    const char* nature;  // eSocial Table 03
    int payrollClass;
    const char* socialSecurity;
    const char* incomeTax;
    const char* fgts;
    std::int64_t factor;  // E_ACR in cents: 50.00 is a 50% surcharge
    const char* inS1200;
    const char* inS2299;
};

// Apart from "010" and "011", the codes come from DemoRubrics. writeCompanies puts constants of
// that same set into the company parameters, so those parameters point at rubrics that exist here.
// Rubrics paid only on termination have "N" for S-1200 and "S" for S-2299; the net pay has "N" for
// both.
constexpr std::array rubrics{
    DemoRubric{DemoRubrics::salary, "SALARIO MENSAL", "1000", 1, "S", "S", "S", 0, "S", "S"},
    DemoRubric{DemoRubrics::overtime, "HORAS EXTRAS 50%", "1003", 1, "S", "S", "S", 50 * reais, "S",
               "S"},
    DemoRubric{DemoRubrics::restOnOvertime, "DSR S/ HORAS EXTRAS", "1002", 1, "S", "S", "S", 0, "S",
               "S"},
    DemoRubric{DemoRubrics::nightShift, "ADICIONAL NOTURNO", "1205", 1, "S", "S", "S", 20 * reais,
               "S", "S"},
    DemoRubric{DemoRubrics::insalubrity, "ADICIONAL DE INSALUBRIDADE", "1202", 1, "S", "S", "S",
               20 * reais, "S", "S"},
    DemoRubric{"010", "FERIAS", "1020", 19, "S", "S", "S", 0, "S", "S"},
    DemoRubric{"011", "1/3 CONSTITUCIONAL DE FERIAS", "1020", 19, "S", "S", "S", 0, "S", "S"},
    DemoRubric{DemoRubrics::thirteenth, "13 SALARIO", "5001", 15, "S", "S", "S", 0, "S", "S"},
    DemoRubric{DemoRubrics::thirteenthFirstInstallment, "13 SALARIO 1A PARCELA", "5504", 15, "N",
               "N", "S", 0, "S", "N"},
    DemoRubric{DemoRubrics::familyAllowance, "SALARIO FAMILIA", "1409", 11, "S", "N", "N", 0, "S",
               "S"},
    DemoRubric{DemoRubrics::proLabore, "PRO-LABORE", "1000", 1, "S", "S", "N", 0, "S", "N"},
    DemoRubric{DemoRubrics::selfEmployedService, "SERVICOS DE AUTONOMO", "1000", 1, "S", "S", "N",
               0, "S", "N"},
    DemoRubric{DemoRubrics::noticeIndemnity, "AVISO PREVIO INDENIZADO", "6003", 1, "N", "N", "S", 0,
               "N", "S"},
    DemoRubric{DemoRubrics::thirteenthOnTermination, "13 SALARIO PROPORCIONAL", "6002", 15, "S",
               "S", "S", 0, "N", "S"},
    DemoRubric{DemoRubrics::vacationOnTermination, "FERIAS PROPORCIONAIS", "6006", 19, "N", "S",
               "N", 0, "N", "S"},
    DemoRubric{DemoRubrics::vacationThirdOnTermination, "1/3 FERIAS RESCISAO", "6007", 19, "N", "S",
               "N", 0, "N", "S"},
    DemoRubric{DemoRubrics::salaryBalance, "SALDO DE SALARIO", "6000", 1, "S", "S", "S", 0, "N",
               "S"},
    DemoRubric{DemoRubrics::lateTerminationFine, "MULTA ART. 477 CLT", "6104", 1, "N", "N", "N", 0,
               "N", "S"},
    DemoRubric{DemoRubrics::fgtsBaseOnLeave, "BASE FGTS AFASTAMENTO", "9908", 1, "N", "N", "S", 0,
               "S", "N"},
    DemoRubric{DemoRubrics::inss, "INSS", "9201", 4, "S", "S", "N", 0, "S", "S"},
    DemoRubric{DemoRubrics::irrf, "IRRF", "9203", 1, "N", "N", "N", 0, "S", "S"},
    DemoRubric{DemoRubrics::inssThirteenth, "INSS 13 SALARIO", "9201", 5, "S", "S", "N", 0, "S",
               "S"},
    DemoRubric{DemoRubrics::irrfThirteenth, "IRRF 13 SALARIO", "9203", 15, "N", "S", "N", 0, "S",
               "S"},
    DemoRubric{DemoRubrics::transportVoucher, "VALE TRANSPORTE", "9216", 1, "N", "N", "N", 0, "S",
               "S"},
    DemoRubric{DemoRubrics::alimony, "PENSAO ALIMENTICIA", "9213", 1, "N", "N", "N", 0, "S", "S"},
    DemoRubric{DemoRubrics::healthPlan, "PLANO DE SAUDE", "9219", 25, "N", "N", "N", 0, "S", "S"},
    DemoRubric{DemoRubrics::salaryAdvance, "ADIANTAMENTO SALARIAL", "9200", 1, "N", "N", "N", 0,
               "S", "S"},
    DemoRubric{DemoRubrics::thirteenthAdvance, "ADIANTAMENTO 13 SALARIO", "9200", 1, "N", "N", "N",
               0, "S", "S"},
    DemoRubric{DemoRubrics::netPay, "LIQUIDO A RECEBER", "9989", 1, "N", "N", "N", 0, "N", "N"},
};

// Covers only part of the natures the rubrics use: 1205, the nature of the night shift rubric, has
// no entry, for example.
struct DemoNature {
    const char* code;
    const char* description;
    // Written as 1 January of that year.
    int validFromYear;
};

// Natures missing here start their validity at the system's default.
constexpr std::array natures{
    DemoNature{"1000", "Salário, vencimento, soldo", 2014},
    DemoNature{"1002", "Descanso semanal remunerado - DSR e feriados", 2014},
    DemoNature{"1003", "Horas extraordinárias", 2014},
    DemoNature{"1020", "Férias", 2014},
    DemoNature{"1409", "Salário-família", 2014},
    DemoNature{"5001", "13º salário", 2014},
    DemoNature{"9201", "Contribuição previdenciária", 2014},
    DemoNature{"9203", "Imposto de renda retido na fonte", 2014},
    DemoNature{"9213", "Pensão alimentícia", 2014},
    DemoNature{"9219", "Desconto de assistência médica ou odontológica", 2021},
};

// Harmful agents (eSocial Table 24) the demo roles are exposed to.
struct DemoAgent {
    const char* code;
    const char* description;
    int evaluation;          // FF_TIP: 0 quantitative, 1 qualitative
    std::int64_t intensity;  // FF_INT in cents
    std::int64_t tolerance;  // FF_TOL in cents
    int unit;                // FF_DOS, -1 none
    const char* technique;
};

// Stands for exposure to nothing. agentsOf returns it when no other agent applies, so such a role
// still gets a row in FOLFUNCA_FATOR. The evaluation is qualitative, which is why intensity and
// tolerance are 0 and the unit is -1.
constexpr DemoAgent noAgent{"09.01.001",
                            "Ausencia de agente nocivo ou de atividades previstas no Anexo IV "
                            "do Decreto 3.048/1999",
                            1,
                            0,
                            0,
                            -1,
                            ""};
// Intensity is in hundredths, so 8800 is written as 88.00.
constexpr DemoAgent noise{"02.01.001",         "Ruido continuo ou intermitente", 0, 8800, 0, 4,
                          "NHO 01 FUNDACENTRO"};
// An intensity of 5 against a tolerance of 10 means 0.05 against 0.10, so the exposure stays at
// half its limit.
constexpr DemoAgent silica{"01.18.001", "Silica livre cristalizada", 0, 5, 10,
                           8,           "NHO 08 FUNDACENTRO"};
constexpr DemoAgent weldingFumes{"01.09.001", "Fumos metalicos de manganes", 0, 12, 0, 8,
                                 "NIOSH 7300"};
// No entry of equipment names this agent, so roles exposed only to vibration get no rows in
// FOLFUNCA_EPI.
constexpr DemoAgent vibration{"02.01.003", "Vibracao de corpo inteiro", 0, 90, 0,
                              5,           "NHO 09 FUNDACENTRO"};

// Tied to an agent by the text of its code alone; an entry whose code matches none of a role's
// agents is not written for that role.
struct DemoEquipment {
    const char* agent;
    const char* certificate;
    const char* description;
    int collectiveProtection;  // EPC_IMP: 0 not applicable, 1 not implemented, 2 implemented
};

// The order within one agent becomes EPI_SEQ: for noise the plug gets 1 and the ear muff 2.
constexpr std::array equipment{
    DemoEquipment{"02.01.001", "5745", "PROTETOR AURICULAR TIPO PLUG", 2},
    DemoEquipment{"02.01.001", "14235", "PROTETOR AURICULAR TIPO CONCHA", 2},
    DemoEquipment{"01.18.001", "38503", "RESPIRADOR PFF2", 1},
    DemoEquipment{"01.09.001", "", "RESPIRADOR PFF2 COM CARVAO ATIVADO", 2},
};

// The result is never empty, so every role gets at least one agent row. The codes are tested
// before the driver flag, and a role matching both would get only the agents of its code. The
// pointers refer to constants of this file and stay valid for the whole run.
std::vector<const DemoAgent*> agentsOf(const DemoRole& role) {
    // As a std::string the code is compared by content; comparing two const char pointers would
    // compare addresses.
    const std::string code = role.code;
    if (code == "010") return {&noise, &weldingFumes};
    if (code == "011" || code == "012") return {&silica};
    if (code == "013") return {&noise};
    if (role.driver) return {&vibration};
    return {&noAgent};
}

// Splits a text at blanks into at most `lines` lines of at most `width` characters.
std::vector<std::string> wrapped(const std::string& text, std::size_t width, std::size_t lines) {
    // Starts with one empty line so that back() is valid from the first word on. An empty text
    // therefore gives one empty line, not an empty vector.
    std::vector<std::string> result(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 is the blank between the words: with a width of 10, a line of 8 and a word of 6
        // would need 15, so the word starts a new line. The test for an empty line lets a word
        // longer than the width stand whole on its own line. Lengths are counted in bytes.
        if (!result.back().empty() && result.back().size() + 1 + word.size() > width) {
            // Once the permitted lines are used up, the rest of the text is dropped.
            if (result.size() == lines) break;
            result.emplace_back();
        }
        result.back() += (result.back().empty() ? "" : " ") + word;
        // After the last word this lies past the end of the text, which ends the loop.
        start = end + 1;
    }
    return result;
}

// Most reference rows were sent long ago; every third stays pending.
int referenceStatus(std::size_t position) { return position % 3 == 1 ? 0 : 1; }

void writeCompanies(DemoTableWriters& writers, DemoRandom& random,
                    const std::vector<DemoCompany>& companies) {
    // Fills two tables in one loop with a row open in only one of them at a time. Both references
    // are held throughout, so the first must stay valid after the second table is asked for.
    auto& table = writers("CTBEMPR2");
    auto& parameters = writers("FOLPARAM");
    const std::array contacts{"ROBERTO ALVES", "CLÁUDIA MENDES", "SÉRGIO NUNES"};
    for (std::size_t i = 0; i < companies.size(); ++i) {
        const auto& company = companies[i];
        table.beginRow();
        table.set("E_CO", company.code);
        table.set("E_NO", company.name);
        table.set("E_CGC", maskedCnpj(company.cnpj));
        table.set("E_ATIVA2", "S");
        table.set("ESOCIAL_T21", "2062");
        table.set("ESOCIAL_T08", "99");
        // The two contacts are neighbours in the list, wrapping at its end, so they differ within
        // a company: the first company gets entries 0 and 1, the third gets 2 and 0.
        table.set("E_RNO", contacts[i % contacts.size()]);
        table.set("E_RCI", maskedCpf(demoCpf(random)));
        table.set("E_NOC", contacts[(i + 1) % contacts.size()]);
        table.set("E_CIC", maskedCpf(demoCpf(random)));
        // Goes by position, not by city, and so depends on makeDemoCompanies listing Campinas
        // second and Santos third. Another order would give the branches each other's area codes.
        table.set("E_DDD", i == 1 ? "19" : i == 2 ? "13" : "11");
        table.set("E_TEL", "3" + random.digits(7));
        table.set("E_EMAIL", "dp" + company.code + "@paulista.com.br");
        table.endRow();

        parameters.beginRow();
        parameters.set("P_EMP", company.code);
        parameters.set("P_FPAS", "515");
        parameters.set("P_CTER", "0115");
        parameters.set("P_DTBASE", "05");
        // From here on the row names rubrics by code. The constants are the ones used in rubrics,
        // so the codes can be found in FOLEVENT once writeRubrics has run.
        parameters.set("P_EVE38", DemoRubrics::netPay);
        parameters.set("P_EVE39", DemoRubrics::salaryAdvance);
        parameters.set("P_EVE88A", DemoRubrics::thirteenthFirstInstallment);
        parameters.set("P_EVE_FGTS", DemoRubrics::fgtsBaseOnLeave);
        parameters.set("P_RES_EVE", DemoRubrics::lateTerminationFine);
        parameters.set("P_AVU11", DemoRubrics::proLabore);
        parameters.set("P_AVU12", DemoRubrics::selfEmployedService);
        parameters.set("P_EVE8", DemoRubrics::inss);
        parameters.set("P_EVE9", DemoRubrics::irrf);
        parameters.endRow();
    }
}

void writeRubrics(DemoTableWriters& writers, DemoRandom& random) {
    auto& table = writers("FOLEVENT");
    // Drawn once before the loop, so all rubrics of class 25 name the same operator and the number
    // of draws does not depend on the rubric list.
    const std::string healthPlanOperator = demoCnpj(random, "0001");
    for (std::size_t i = 0; i < rubrics.size(); ++i) {
        const auto& rubric = rubrics[i];
        table.beginRow();
        table.set("E_COD", rubric.code);
        table.set("E_DES", rubric.description);
        table.set("E_ESOCIAL_COD", rubric.nature);
        table.set("E_CLASS1", rubric.payrollClass);
        table.set("E_INS", rubric.socialSecurity);
        table.set("E_IRR", rubric.incomeTax);
        table.set("E_FGT", rubric.fgts);
        table.set("E_ACR", Cents{rubric.factor});
        table.set("E_ESOCIAL_S1200", rubric.inS1200);
        table.set("E_ESOCIAL_S2299", rubric.inS2299);
        // Only the health plan rubric has this class in the list; for the others the operator
        // columns are not set.
        if (rubric.payrollClass == 25) {
            table.set("E_PS_CNPJ", healthPlanOperator);
            table.set("E_PS_ANS", "326305");
        }
        // The rubrics the month pays are still to be sent (the service takes no remuneration
        // before them); those of terminations only went before.
        table.set("E_ESOCIAL_STA", std::string_view(rubric.inS1200) == "S" ? 0 : 1);
        table.endRow();
    }
    auto& natureTable = writers("ESOCIAL_TABELA3");
    for (const auto& nature : natures) {
        natureTable.beginRow();
        natureTable.set("T3_COD", nature.code);
        natureTable.set("T3_DES", nature.description);
        natureTable.set("T3_VAL", makeDate(nature.validFromYear, 1, 1));
        natureTable.endRow();
    }
}

// Writes one FOLFUNCA_FATOR row for each agent of the role, followed by one FOLFUNCA_EPI row for
// each piece of equipment against that agent. The role code and agent code repeated in both tables
// link the rows. The welder, role 010, gets two agent rows and three equipment rows: two for noise
// and one for welding fumes.
void writeRoleAgents(DemoTableWriters& writers, const DemoRole& role) {
    auto& agentsTable = writers("FOLFUNCA_FATOR");
    auto& equipmentTable = writers("FOLFUNCA_EPI");
    for (const DemoAgent* agent : agentsOf(role)) {
        agentsTable.beginRow();
        agentsTable.set("FF_COD", role.code);
        agentsTable.set("FF_FAT", agent->code);
        agentsTable.set("FF_DES", agent->description);
        agentsTable.set("FF_TIP", agent->evaluation);
        agentsTable.set("FF_INT", Cents{agent->intensity});
        agentsTable.set("FF_TOL", Cents{agent->tolerance});
        agentsTable.set("FF_DOS", agent->unit);
        agentsTable.set("FF_TEC", agent->technique);
        agentsTable.endRow();

        // Starts again for each agent, so a number is unique only together with the role and the
        // agent: role 010 has 1 and 2 for noise and 1 again for the fumes.
        int sequence = 0;
        for (const auto& item : equipment) {
            // The std::string on the left makes this a comparison of text, not of pointers.
            if (std::string(item.agent) != agent->code) continue;
            equipmentTable.beginRow();
            equipmentTable.set("EPI_COD", role.code);
            equipmentTable.set("EPI_FAT", agent->code);
            equipmentTable.set("EPI_SEQ", ++sequence);
            equipmentTable.set("EPI_IMP", 2);
            equipmentTable.set("EPI_CER", item.certificate);
            equipmentTable.set("EPI_DES", item.description);
            equipmentTable.set("EPI_EFI", "S");
            for (const char* answer :
                 {"EPI_PRO", "EPI_FUN", "EPI_USO", "EPI_PRA", "EPI_PER", "EPI_HIG"}) {
                equipmentTable.set(answer, "S");
            }
            equipmentTable.set("EPC_IMP", item.collectiveProtection);
            // Collective protection counts as effective only when it is implemented, value 2. The
            // silica respirator has 1 and therefore gets "N".
            equipmentTable.set("EPC_EFI", item.collectiveProtection == 2 ? "S" : "N");
            equipmentTable.endRow();
        }
    }
}

void writeRoles(DemoTableWriters& writers, DemoRandom& random) {
    auto& table = writers("FOLFUNCA");
    auto& responsibles = writers("FOLFUNCA_RESP");
    // Joins the employee roles with the two separate ones, so all 17 take the same path and share
    // one running position. Pointers avoid copying the constants.
    std::vector<const DemoRole*> all;
    for (const auto& role : employeeRoles) all.push_back(&role);
    all.push_back(&partnerRole);
    all.push_back(&selfEmployedRole);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const DemoRole& role = *all[i];
        table.beginRow();
        table.set("F_CO", role.code);
        table.set("F_DE", role.description);
        table.set("F_CB", role.cbo);
        // Working-time regime: drivers work outside, the manager has no fixed hours.
        table.set("F_REGIME", role.driver ? 1 : std::string(role.code) == "005" ? 2 : 0);
        table.set("F_GR", role.weekends ? 1 : 0);
        table.set("F_ESPECIAL", role.specialExposure);
        // The limits match the five columns F_SUM1 to F_SUM5 filled below; a higher limit here
        // would produce a column name beyond them. When the text needs fewer lines, the remaining
        // columns are not set.
        const auto lines = wrapped(role.activity, 80, 5);
        for (std::size_t line = 0; line < lines.size(); ++line) {
            table.set("F_SUM" + std::to_string(line + 1), lines[line]);
        }
        // Positions 1, 4, 7 and so on get status 0, which makes roles 002, 005 and 008 the first
        // ones still pending.
        table.set("F_ESOCIAL_STA", referenceStatus(i));
        table.endRow();

        writeRoleAgents(writers, role);

        // Class bodies: 0 medical council, 1 engineering council, 2 another body named in RES_DES.
        const int body = i % 5 == 3 ? 0 : i % 5 == 4 ? 2 : 1;
        // Each role gets one responsible person, under the role's own code. Positions 3, 8 and 13
        // have the medical council, 4, 9 and 14 another body, and the rest the engineering
        // council.
        responsibles.beginRow();
        responsibles.set("RES_COD", role.code);
        responsibles.set("RES_CPF", demoCpf(random));
        responsibles.set("RES_ORG", body);
        responsibles.set("RES_NUM", random.digits(10));
        responsibles.set("RES_UF", "SP");
        // Needed only where the body is not one of the two with a number of their own, here roles
        // 005, 010 and 015.
        if (body == 2) responsibles.set("RES_DES", "CRQ IV REGIAO");
        responsibles.endRow();
    }
}

// Writes three small tables from fixed lists and draws no random values, so changes here leave the
// random data of the other tables alone.
void writeConditionsSchedulesAndMotives(DemoTableWriters& writers) {
    struct Condition {
        const char* code;
        const char* description;
        int status;  // C_AT: 0 working, 1 dismissed, 2 away
        const char* accident;
    };
    // The codes come from DemoConditions, so code using those constants agrees with this table.
    // Vacation has status 0, like working, and only the accident leave is marked as an accident.
    const std::array conditions{
        Condition{DemoConditions::working, "TRABALHANDO", 0, "N"},
        Condition{DemoConditions::onVacation, "EM FERIAS", 0, "N"},
        Condition{DemoConditions::accidentLeave, "AFASTADO POR ACIDENTE DE TRABALHO", 2, "S"},
        Condition{DemoConditions::sickLeave, "AFASTADO POR DOENCA", 2, "N"},
        Condition{DemoConditions::maternityLeave, "LICENCA MATERNIDADE", 2, "N"},
        Condition{DemoConditions::dismissed, "DEMITIDO", 1, "N"},
    };
    auto& conditionTable = writers("FOLCONDI");
    for (const auto& condition : conditions) {
        conditionTable.beginRow();
        conditionTable.set("C_CO", condition.code);
        conditionTable.set("C_DE", condition.description);
        conditionTable.set("C_AT", condition.status);
        conditionTable.set("C_ACIDENTE", condition.accident);
        conditionTable.endRow();
    }

    auto& scheduleTable = writers("FOLHORAR");
    for (std::size_t i = 0; i < schedules.size(); ++i) {
        scheduleTable.beginRow();
        scheduleTable.set("H_COD", schedules[i].code);
        scheduleTable.set("H_ENT", schedules[i].entry);
        scheduleTable.set("H_IN1", schedules[i].breakStart);
        scheduleTable.set("H_IN2", schedules[i].breakEnd);
        scheduleTable.set("H_SAI", schedules[i].exit);
        // With five schedules, positions 1 and 4 are pending: codes 002 and 005.
        scheduleTable.set("H_ESOCIAL_STA", referenceStatus(i));
        scheduleTable.endRow();
    }

    auto& motiveTable = writers("FOLMDEMI");
    for (const auto& motive : terminationMotives) {
        motiveTable.beginRow();
        motiveTable.set("D_COD", motive.code);
        motiveTable.set("D_DES", motive.description);
        motiveTable.set("D_ESOCIAL", motive.esocialCode);
        motiveTable.endRow();
    }
}

void writeUnions(DemoTableWriters& writers, DemoRandom& random) {
    const std::array names{"SINDICATO DOS EMPREGADOS NO COMERCIO DE SAO PAULO",
                           "SINDICATO DOS METALURGICOS DE CAMPINAS E REGIAO",
                           "SINDICATO DOS TRABALHADORES NA CONSTRUCAO CIVIL"};
    auto& table = writers("FOLSINDI");
    for (std::size_t i = 0; i < names.size(); ++i) {
        table.beginRow();
        // Gives three characters only up to nine unions; a tenth would become "0010".
        table.set("S_COD", "00" + std::to_string(i + 1));
        table.set("S_NOM", names[i]);
        table.set("S_CNPJ", maskedCnpj(demoCnpj(random, "0001")));
        // Marks the first union alone with "S".
        table.set("S_PRE", i == 0 ? "S" : "N");
        table.endRow();
    }
}

// Each company has its own environment (coded like the company) and a production shed.
void writeEnvironments(DemoTableWriters& writers, const std::vector<DemoCompany>& companies) {
    auto& table = writers("FOLAMBIENTE");
    // Runs on across companies, so the pending rows do not fall on the same environment each time.
    // For three companies the six rows have positions 0 to 5, and 1 and 4 are pending: the shed of
    // the first company and the office of the third.
    std::size_t position = 0;
    for (const auto& company : companies) {
        // The shed has the code "PRD" in every company, so an environment is identified by A_EMP
        // and A_COD together. The list lives until the loop ends, which keeps the bound references
        // valid.
        for (const auto& [code, description, name] :
             {std::array<std::string, 3>{company.code, "ESCRITORIO ADMINISTRATIVO",
                                         "Setor administrativo e comercial"},
              std::array<std::string, 3>{"PRD", "GALPAO DE PRODUCAO",
                                         "Setor de producao, solda e montagem"}}) {
            table.beginRow();
            table.set("A_EMP", company.code);
            table.set("A_COD", code);
            table.set("A_DES", description);
            table.set("A_NOM", name);
            table.set("A_ESOCIAL_STA", referenceStatus(position++));
            table.endRow();
        }
    }
}

// Tax processes of the S-1070 table, two per company; labour lawsuits are written per worker.
void writeAdministrativeProcesses(DemoTableWriters& writers, DemoRandom& random,
                                  const std::vector<DemoCompany>& companies) {
    auto& table = writers("FOLPROCE");
    // Counts over all companies, as in writeEnvironments. With two processes each, the first
    // company's administrative process and the third company's judicial one are pending.
    std::size_t position = 0;
    for (const auto& company : companies) {
        // The flag gives each company one judicial and one administrative process and selects
        // every value that differs between them.
        for (const bool judicial : {true, false}) {
            // Drawn once and kept, because P_NUM and E_NUM must hold the same number. A judicial
            // number has 20 digits, an administrative one 17.
            const std::string number = random.digits(judicial ? 20 : 17);
            table.beginRow();
            table.set("P_EMP", company.code);
            table.set("P_TIPO", 2);
            table.set("P_NUM", number);
            table.set("P_AUTO", judicial ? "MANDADO DE SEGURANCA - CONTRIBUICAO A TERCEIROS"
                                         : "IMPUGNACAO ADMINISTRATIVA - RAT/FAP");
            table.set("E_STA", referenceStatus(position++));
            table.set("E_STA2", 0);
            table.set("E_TIP", judicial ? "2" : "1");
            table.set("E_NUM", number);
            table.set("E_VAL", "2019-01");
            table.set("E_AUD", "1");
            table.set("E_MAT", "1");
            table.set("E_UF", "SP");
            table.set("E_MUN", "3550308");
            table.set("E_IDV", random.digits(2));
            table.set("E_SUS", random.digits(6));
            table.set("E_EXI", judicial ? "92" : "90");
            // A day up to 28 exists in every month, so the date stays valid if the month is
            // changed.
            table.set("E_DAT", makeDate(2019, 3, random.between(1, 28)));
            table.set("E_IND", judicial ? "S" : "N");
            table.endRow();
        }
    }
}

}  // namespace

// These accessors copy nothing: the spans and references point at constants that exist for the
// whole run, so callers may keep them.
std::span<const DemoRole> demoEmployeeRoles() { return employeeRoles; }
const DemoRole& demoPartnerRole() { return partnerRole; }
const DemoRole& demoSelfEmployedRole() { return selfEmployedRole; }
std::span<const DemoCity> demoCities() { return cities; }
std::span<const char* const> demoMaleNames() { return maleNames; }
std::span<const char* const> demoFemaleNames() { return femaleNames; }
std::span<const char* const> demoSurnames() { return surnames; }
std::span<const char* const> demoStreets() { return streets; }
std::span<const char* const> demoDistricts() { return districts; }

// Completes nine random digits to a full CPF and draws again while isValidCpf refuses the result.
// The number of draws can therefore vary, which shifts the values drawn afterwards.
std::string demoCpf(DemoRandom& random) {
    std::string cpf = completeCpf(random.digits(9));
    while (!isValidCpf(cpf)) cpf = completeCpf(random.digits(9));
    return cpf;
}

// Eight random digits and the branch form the twelve that completeCnpj extends with check digits,
// so the branch must have exactly four digits, such as "0001".
std::string demoCnpj(DemoRandom& random, const std::string& branch) {
    return completeCnpj(random.digits(8) + branch);
}

std::vector<DemoCompany> makeDemoCompanies(DemoRandom& random) {
    // The only random draw here; the branches reuse its digits.
    const std::string headOffice = demoCnpj(random, "0001");
    // A head office and its branches share the first eight digits of the CNPJ. Each branch appends
    // its own four and has the number completed again, because the check digits depend on all
    // twelve digits before them.
    const std::string root = headOffice.substr(0, 8);
    const std::string name = "COMERCIAL E INDUSTRIAL PAULISTA LTDA";
    // The head office comes first, then Campinas and Santos; writeCompanies relies on this order
    // for the area codes.
    return {{demoHeadOffice, name, headOffice},
            {"002", name + " - FILIAL CAMPINAS", completeCnpj(root + "0002")},
            {"003", name + " - FILIAL SANTOS", completeCnpj(root + "0003")}};
}

// The order of the calls fixes which random values each table receives.
// writeConditionsSchedulesAndMotives and writeEnvironments take no DemoRandom and could move
// without changing any value; moving one of the others changes the draws of those it passes.
void writeDemoReferenceTables(DemoTableWriters& writers, DemoRandom& random,
                              const std::vector<DemoCompany>& companies) {
    writeCompanies(writers, random, companies);
    writeRubrics(writers, random);
    writeRoles(writers, random);
    writeConditionsSchedulesAndMotives(writers);
    writeUnions(writers, random);
    writeEnvironments(writers, companies);
    writeAdministrativeProcesses(writers, random, companies);
}

}  // namespace payroll
