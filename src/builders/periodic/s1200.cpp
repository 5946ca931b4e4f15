#include "builders/periodic/s1200.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "builders/builder_alerts.h"
#include "builders/code_lists.h"
#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/periodic/payroll_demonstration.h"
#include "builders/rubric_factor.h"
#include "builders/worker_codes.h"
#include "payroll/payroll_schema.h"
#include "payroll/records.h"

namespace builders {

namespace {

constexpr const char* lotacao = "001";
constexpr std::int64_t cnpjInscription = 1;
constexpr std::int64_t incomeTaxFromPayroll = 0;  // indApurIR of the S-1.x layouts
constexpr int amountPlaces = 2;
constexpr int factorPlaces = 4;  // E_ACR as GetFatorRubrica reads it
// A surcharge factor of 100 is the rubric's plain value and goes unsent.
const esocial::Decimal plainFactor(100, 0);
constexpr int monthlySlots = 40;
constexpr int partnerSlots = 9;
// FOLPROLA's slots, by position: from its 13th column on, nine runs of three columns each (the
// rubric code, a column not read, the value).
constexpr std::size_t firstPartnerSlotColumn = 13;
constexpr std::size_t columnsPerPartnerSlot = 3;
constexpr std::size_t partnerSlotValueOffset = 2;
// The accident-leave FGTS base goes with this quantity.
const esocial::Decimal fgtsBaseQuantity(1, 1);
const esocial::Decimal oneUnit(1, 0);
constexpr std::size_t receiptLength = 23;
constexpr std::size_t receiptWorkerStart = 25;
constexpr std::size_t workerCodeLength = 6;
constexpr const char* remunerationEvent = "S-1200";  // PD_REG of its receipts
constexpr const char* nonEmployeeStart = "S-2300";   // PR_REG of the registrations
constexpr std::int64_t notExposed = 1;               // grauExp of a worker not exposed

enum class PayrollKind { Monthly, FirstInstallment, Annual };

// The competence and kind of the period inputs; only the kind's first character counts.
struct Period {
    std::string month;  // "11"
    std::string year;   // "2023"
    PayrollKind kind = PayrollKind::Monthly;
};

Period periodOf(const PeriodInputs& inputs) {
    const std::string competence = trimmed(inputs.competence);
    if (competence.size() != 7 || competence[2] != '/') {
        throw std::invalid_argument("Competência inválida: " + inputs.competence);
    }
    Period period{competence.substr(0, 2), competence.substr(3), PayrollKind::Monthly};
    if (inputs.kind.starts_with("1")) period.kind = PayrollKind::FirstInstallment;
    if (inputs.kind.starts_with("A")) period.kind = PayrollKind::Annual;
    return period;
}

// The company's rubrics of the payroll parameters (FOLPARAM of the current company, also when
// the companies are consolidated); blank when the company has none.
struct Parameters {
    std::string excluded;          // P_EVE38, never sent
    std::string fgtsBase;          // P_EVE_FGTS
    std::string firstInstallment;  // P_EVE88A
    std::string proLabore;         // P_AVU11
    std::string selfEmployed;      // P_AVU12
    std::string selfEmployedInss;  // P_EVE8
    std::string selfEmployedIrrf;  // P_EVE9
};

Parameters readParameters(payroll::PayrollSession& session, const std::string& companyCode) {
    const auto row =
        payroll::Query(session,
                       "SELECT P_EVE38, P_EVE_FGTS, P_EVE88A, P_AVU11, P_AVU12, P_EVE8, P_EVE9 "
                       "FROM FOLPARAM WHERE P_EMP = :company")
            .bind(companyCode)
            .first();
    if (!row) return {};
    return {trimmed(row->text("P_EVE38")),  trimmed(row->text("P_EVE_FGTS")),
            trimmed(row->text("P_EVE88A")), trimmed(row->text("P_AVU11")),
            trimmed(row->text("P_AVU12")),  trimmed(row->text("P_EVE8")),
            trimmed(row->text("P_EVE9"))};
}

enum class RowKind { Employee, ProLabore, SelfEmployed };

RowKind kindOfRow(std::string_view text) {
    if (text.starts_with("[P]")) return RowKind::ProLabore;
    if (text.starts_with("[A]")) return RowKind::SelfEmployed;
    return RowKind::Employee;
}

// The payroll row of a grid row: its table and columns, joined with the worker, the active
// companies and the worker's role, for the competence (and the one worker of the run).
struct Source {
    std::string_view table;
    std::string_view prefix;  // of the company, year, month and code columns: "F_", "P_", "A_"
};

Source sourceOf(RowKind kind, PayrollKind payroll) {
    switch (kind) {
        case RowKind::ProLabore:
            return {"FOLPROLA", "P_"};
        case RowKind::SelfEmployed:
            return {"FOLAUTONOMO", "A_"};
        case RowKind::Employee:
            break;
    }
    return {payroll == PayrollKind::Annual ? "FOLDECIM" : "FOLMOVIM", "F_"};
}

// The payroll rows of the block's workers of one kind, by worker code, read with few statements:
// one per worker made the database's round trips most of a month's time.
using SourceRows = std::map<std::string, payroll::Record, std::less<>>;

SourceRows readSources(payroll::PayrollSession& session, const BuildContext& context,
                       const Period& period, RowKind kind, const std::vector<std::string>& codes) {
    const Source source = sourceOf(kind, period.kind);
    const std::string prefix(source.prefix);
    const std::string table(source.table);
    const bool annual = kind == RowKind::Employee && period.kind == PayrollKind::Annual;
    const std::string onlyWorker = trimmed(context.period.onlyWorker);
    const bool limited = kind == RowKind::Employee && !annual && !onlyWorker.empty();
    SourceRows rows;
    for (const CodeSlice& slice : codeSlices(codes)) {
        // The worker joins on the code and the company, as one code can exist in two
        // companies. The role joins to find the worker; of its columns only its exposure grade
        // is read, under a name of its own (the payroll row has an F_ESPECIAL too).
        std::string sql =
            "SELECT " + table +
            ".*, FP_COD, FP_CIC, FP_CAT, FP_DT1, FP_DT2, FP_F30, FP_F31, FP_NOM, FP_COMPLETO, "
            "FP_D13, FP_CBO, FOLFUNCA.F_ESPECIAL AS FUNCAO_ESPECIAL FROM " +
            table + " INNER JOIN FOLFUNCI ON FP_COD = " + prefix + "COD AND FP_EMP = " + prefix +
            "EMP INNER JOIN CTBEMPR2 ON E_CO = " + prefix +
            "EMP INNER JOIN FOLFUNCA ON F_CO = FP_FUN WHERE E_ATIVA2 = :active AND " + prefix +
            "ANO = :year AND " + prefix + "MES = :month AND " + prefix + "COD IN (" +
            slice.placeholders + ")";
        if (limited) sql += " AND " + prefix + "COD = :only";
        if (!context.consolidated()) sql += " AND " + prefix + "EMP = :company";

        payroll::Query query(session, sql);
        query.bind("S").bind(period.year).bind(annual ? "13" : period.month);
        for (const std::string& code : slice.codes) query.bind(code);
        if (limited) query.bind(onlyWorker);
        if (!context.consolidated()) query.bind(context.companyCode);
        // The first row of a worker counts, as when each worker was read on their own.
        for (payroll::Record& record : query.records()) {
            rows.try_emplace(trimmed(record.text(prefix + "COD")), std::move(record));
        }
    }
    return rows;
}

// The payroll rows of every worker of the block (of its one worker, when it has one), by kind.
std::map<RowKind, SourceRows> readBlockSources(payroll::PayrollSession& session,
                                               const BuildContext& context, const Period& period) {
    const std::string onlyWorker = trimmed(context.block.onlyWorker);
    std::map<RowKind, std::vector<std::string>> codesOfKind;
    for (const auto& [key, text] : context.block.rows) {
        const std::string code = trimmed(key);
        if (onlyWorker.empty() || code == onlyWorker) codesOfKind[kindOfRow(text)].push_back(code);
    }
    std::map<RowKind, SourceRows> sources;
    for (const auto& [kind, codes] : codesOfKind) {
        sources[kind] = readSources(session, context, period, kind, codes);
    }
    return sources;
}

// One itensRemun; quantity and factor are sent only when positive.
struct Item {
    std::string code;
    esocial::Decimal quantity;
    esocial::Decimal value;
    esocial::Decimal factor;
};

esocial::Decimal amount(const payroll::Record& record, std::string_view column) {
    return decimalOf(record, column, amountPlaces);
}

bool isPositive(const esocial::Decimal& number) { return number.units() > 0; }

// The slots of a monthly (or 13th) payroll row, less the excluded rubric and the rubrics kept
// out of S-1200.
void addSlotItems(std::vector<Item>& items, RubricFactors& factors, const payroll::Record& row,
                  const Parameters& parameters) {
    for (int slot = 1; slot <= monthlySlots; ++slot) {
        const std::string number = std::to_string(slot);
        const std::string code = trimmed(row.text("F_CV" + number));
        const esocial::Decimal value = amount(row, "F_VA" + number);
        if (code.empty() || code == parameters.excluded || !isPositive(value)) continue;
        const esocial::Decimal& factor = factors.of(code);
        if (factor.units() < 0) continue;
        items.push_back({code, amount(row, "F_CH" + number), value,
                         factor == plainFactor ? esocial::Decimal() : factor});
    }
}

// The rubrics in the slots of the payroll rows, whose factors are read together.
std::vector<std::string> slotRubrics(const SourceRows& rows) {
    std::vector<std::string> codes;
    for (const auto& [worker, row] : rows) {
        for (int slot = 1; slot <= monthlySlots; ++slot) {
            std::string code = trimmed(row.text("F_CV" + std::to_string(slot)));
            if (!code.empty()) codes.push_back(std::move(code));
        }
    }
    return codes;
}

// "#,##0.00" as the grid shows amounts: "1.350,00".
std::string shownAmount(const esocial::Decimal& value) {
    const std::string text = value.withPlaces(amountPlaces).toText();
    const bool negative = text.starts_with('-');
    const std::string digits = text.substr(negative ? 1 : 0, text.size() - (negative ? 4 : 3));
    std::string grouped;
    for (std::size_t index = 0; index < digits.size(); ++index) {
        if (index > 0 && (digits.size() - index) % 3 == 0) grouped += '.';
        grouped += digits[index];
    }
    return (negative ? "-" : "") + grouped + "," + text.substr(text.size() - 2);
}

// The 13th salary's first installment paid with the month: FP_DT2 less FP_F31 and FP_F30, for
// the worker whose FP_DT1 is the installment's date.
std::optional<Item> firstInstallmentItem(const payroll::Record& row, const Parameters& parameters,
                                         const PeriodInputs& inputs) {
    if (parameters.firstInstallment.empty() || trimmed(inputs.firstInstallmentDate).empty()) {
        return std::nullopt;
    }
    const esocial::Decimal value(amount(row, "FP_DT2").units() - amount(row, "FP_F31").units() -
                                     amount(row, "FP_F30").units(),
                                 amountPlaces);
    if (!isPositive(value)) return std::nullopt;
    if (row.text("FP_DT1").empty() ||
        dateOf(row, "FP_DT1") != gridDate(trimmed(inputs.firstInstallmentDate))) {
        return std::nullopt;
    }
    return Item{parameters.firstInstallment, {}, value, {}};
}

struct RowResult {
    std::vector<Item> items;
    std::optional<esocial::Decimal> firstInstallment;  // shown in the grid's text
};

RowResult employeeItems(RubricFactors& factors, const payroll::Record& row,
                        const Parameters& parameters, const BuildContext& context,
                        const Period& period) {
    RowResult result;
    if (isPositive(amount(row, "F_TPR"))) {
        addSlotItems(result.items, factors, row, parameters);
        // A month whose slots already pay the installment's rubric sends it once, as it stands.
        const bool installmentInSlots =
            std::any_of(result.items.begin(), result.items.end(),
                        [&](const Item& item) { return item.code == parameters.firstInstallment; });
        if (period.kind == PayrollKind::FirstInstallment && !installmentInSlots) {
            if (auto item = firstInstallmentItem(row, parameters, context.period)) {
                result.firstInstallment = item->value;
                result.items.push_back(std::move(*item));
            }
        }
    } else if (const esocial::Decimal fgtsBase = amount(row, "F_BFG"); isPositive(fgtsBase)) {
        // A worker on accident leave earns nothing but keeps the FGTS deposit on this base.
        result.items.push_back({parameters.fgtsBase, fgtsBaseQuantity, fgtsBase, {}});
    }
    return result;
}

// The code and value columns of each partner slot, as the payroll's FOLPROLA holds them.
struct PartnerSlot {
    std::string code;
    std::string value;
};

const std::vector<PartnerSlot>& partnerSlotColumns() {
    static const std::vector<PartnerSlot> slots = [] {
        const auto& columns = payroll::payrollTable("FOLPROLA").columns;
        std::vector<PartnerSlot> found;
        for (std::size_t slot = 0; slot < partnerSlots; ++slot) {
            const std::size_t code = firstPartnerSlotColumn - 1 + slot * columnsPerPartnerSlot;
            found.push_back(
                {columns.at(code).name, columns.at(code + partnerSlotValueOffset).name});
        }
        return found;
    }();
    return slots;
}

std::vector<Item> proLaboreItems(const payroll::Record& row, const Parameters& parameters) {
    std::vector<Item> items{{parameters.proLabore, oneUnit, amount(row, "P_TPR"), {}}};
    for (const PartnerSlot& slot : partnerSlotColumns()) {
        const std::string code = trimmed(row.text(slot.code));
        const esocial::Decimal value = amount(row, slot.value);
        if (!code.empty() && isPositive(value)) items.push_back({code, oneUnit, value, {}});
    }
    return items;
}

std::vector<Item> selfEmployedItems(const payroll::Record& row, const Parameters& parameters) {
    std::vector<Item> items{{parameters.selfEmployed, oneUnit, amount(row, "A_VLR"), {}}};
    if (const auto inss = amount(row, "A_INSS"); isPositive(inss)) {
        items.push_back({parameters.selfEmployedInss, oneUnit, inss, {}});
    }
    if (const auto irrf = amount(row, "A_IRRF"); isPositive(irrf)) {
        items.push_back({parameters.selfEmployedIrrf, oneUnit, irrf, {}});
    }
    return items;
}

// The receipt of the worker's S-1200 of the period already accepted; a worker without one sends
// an original event.
struct Rectification {
    bool rectifies = false;
    std::string receipt;
};

// The receipts of the period's S-1200 the payroll log keeps per worker (FOLESOCIAL_PROTOCOL_DET,
// period "yyyymm", or "yyyy13" for the 13th salary), by worker code.
std::map<std::string, std::string, std::less<>> loggedReceipts(payroll::PayrollSession& session,
                                                               const BuildContext& context,
                                                               const Period& period) {
    const std::string periodCode =
        period.year + (period.kind == PayrollKind::Annual ? "13" : period.month);
    std::map<std::string, std::string, std::less<>> receipts;
    for (const payroll::Record& row :
         payroll::Query(session,
                        "SELECT PD_FUN, PD_RECIBO FROM FOLESOCIAL_PROTOCOL_DET WHERE PD_EMP = "
                        ":company AND PD_REG = :event AND PD_COD = :period")
             .bind(context.companyCode)
             .bind(remunerationEvent)
             .bind(periodCode)
             .records()) {
        const std::string receipt = trimmed(row.text("PD_RECIBO"));
        if (!receipt.empty()) receipts.emplace(trimmed(row.text("PD_FUN")), receipt);
    }
    return receipts;
}

// The worker's receipt as the payroll log keeps it, else as the installation lists it for the
// competence; none, and the event is an original.
Rectification rectificationOf(const std::map<std::string, std::string, std::less<>>& logged,
                              const RectificationLists& lists, const std::string& competence,
                              const std::string& workerCode) {
    if (const auto found = logged.find(workerCode); found != logged.end()) {
        return {true, found->second};
    }
    for (const RectifiedCompetence& list : lists) {
        if (list.competence != competence) continue;
        for (const std::string& line : list.lines) {
            const std::string receipt = trimmed(characterRange(line, 1, receiptLength));
            if (!receipt.empty() &&
                trimmed(characterRange(line, receiptWorkerStart, workerCodeLength)) == workerCode) {
                return {true, receipt};
            }
        }
    }
    return {};
}

// Digits beyond the layout's two places of fatorRubr are lost in the document: the clerk is told
// before sending.
void alertOnCutFactor(esocial::TEvtRemun& event, const Item& item) {
    if (item.factor.withPlaces(factorPlaces) == item.factor.withPlaces(amountPlaces)) return;
    addBuilderAlert(event, "fatorRubr",
                    "Rubrica " + item.code + ": fator " + item.factor.toText() +
                        " enviado com duas casas decimais (" +
                        item.factor.withPlaces(amountPlaces).toText() + ").");
}

void fillItems(esocial::TEvtRemun& event, esocial::ValueGroup& remuneration,
               const std::vector<Item>& items, esocial::TVersaoeSocial version) {
    for (const Item& item : items) {
        esocial::ValueGroup& group = remuneration.add("itensRemun");
        group.set("codRubr", item.code).set("ideTabRubr", item.code);
        // The layout takes only positive quantities: a negative one (a payroll correction) would
        // have the whole remuneration refused, so the item goes with its value alone.
        if (isPositive(item.quantity)) group.set("qtdRubr", item.quantity);
        if (isPositive(item.factor) && item.factor != plainFactor) {
            group.set("fatorRubr", item.factor);
            alertOnCutFactor(event, item);
        }
        group.set("vrRubr", item.value);
        if (esocial::isSLayout(version)) group.set("indApurIR", incomeTaxFromPayroll);
    }
}

// The categories whose remuneration must tell the worker's exposure to harmful agents:
// employees, public servants and casual workers (1XX to 3XX) and the cooperative members 731,
// 734 and 738. Any other category must not.
bool tellsExposure(std::int64_t category) {
    return (category >= 100 && category < 400) || category == 731 || category == 734 ||
           category == 738;
}

// grauExp of the payroll row's F_ESPECIAL (of the role's, for the rows of a payroll without
// one): 1 to 4 as they stand, 0 or empty a worker not exposed; any other value refuses the row.
std::int64_t exposureGrade(const payroll::Record& row, RowKind kind) {
    const char* column = kind == RowKind::Employee ? "F_ESPECIAL" : "FUNCAO_ESPECIAL";
    const std::string value = trimmed(row.text(column));
    if (value.empty()) return notExposed;
    const bool digits = std::all_of(value.begin(), value.end(), [](char character) {
        return character >= '0' && character <= '9';
    });
    const std::int64_t grade = digits ? zeroPrefixedInteger(value) : -1;
    if (grade == 0) return notExposed;
    if (grade < 1 || grade > 4) {
        refuseUncodedValue(workerRecordName(trimmed(row.text("FP_COD"))),
                           kind == RowKind::Employee
                               ? "grau de exposição a agentes nocivos (F_ESPECIAL)"
                               : "grau de exposição a agentes nocivos da função (F_ESPECIAL)",
                           value);
    }
    return grade;
}

// The categories whose remuneration, without the worker's S-2300 nor matricula, must say the
// worker's occupation (infoComplCont).
bool needsOccupation(std::int64_t category) {
    const std::int64_t group = category / 100;
    return group == 2 || group == 4 || group == 5 || group == 7 || category == 304 ||
           category == 305 || category == 902;
}

// Who the worker is, for the service that has no registration of them (partners and
// self-employed without an S-2300): the name, the birth date and, for the categories that need
// it, the occupation. A value the payroll lacks refuses the row.
struct Identification {
    std::string name;
    esocial::Date birth;
    std::string occupation;  // CBO; empty when the category does not need it
};

Identification identificationOf(const payroll::Record& row, std::int64_t category) {
    const std::string worker = workerRecordName(trimmed(row.text("FP_COD")));
    Identification identification;
    identification.name = trimmed(row.text("FP_COMPLETO"));
    if (identification.name.empty()) identification.name = trimmed(row.text("FP_NOM"));
    if (identification.name.empty()) {
        throw BuildRefused(worker +
                           ": sem o nome (FP_COMPLETO/FP_NOM), exigido na remuneração "
                           "de quem não tem o evento S-2300.");
    }
    identification.birth = dateOf(row, "FP_D13");
    if (!identification.birth.isSet()) {
        throw BuildRefused(worker +
                           ": sem a data de nascimento (FP_D13), exigida na "
                           "remuneração de quem não tem o evento S-2300.");
    }
    if (needsOccupation(category)) {
        identification.occupation = trimmed(row.text("FP_CBO"));
        if (identification.occupation.empty()) {
            throw BuildRefused(worker +
                               ": sem o CBO (FP_CBO), exigido na remuneração de quem "
                               "não tem o evento S-2300.");
        }
    }
    return identification;
}

void addEvent(esocial::TEventos& eventos, const BuildContext& context, const Period& period,
              const Rectification& rectification, const payroll::Record& row, RowKind kind,
              const std::vector<Item>& items, bool registered) {
    // What can refuse the row or end the run is read before the event is added.
    const std::string cpf = workerCpf(row.text("FP_CIC"), row.text("FP_COD"));
    const std::int64_t category = requiredIntegerOf(row, "FP_CAT");
    const std::optional<std::int64_t> grade =
        tellsExposure(category) ? std::optional(exposureGrade(row, kind)) : std::nullopt;
    const std::optional<Identification> identification =
        kind != RowKind::Employee && !registered ? std::optional(identificationOf(row, category))
                                                 : std::nullopt;

    auto& event = eventos.Periodicos.S1200.Add();
    event.Origem = trimmed(row.text("FP_COD"));
    fillHeader(event, context);
    event.ideEvento.indRetif = rectification.rectifies ? esocial::TpIndRetif::ireRetificacao
                                                       : esocial::TpIndRetif::ireOriginal;
    event.ideEvento.nrRecibo = rectification.receipt;
    const bool annual = period.kind == PayrollKind::Annual;
    event.ideEvento.indApuracao =
        annual ? esocial::TpIndApuracao::iapuAnual : esocial::TpIndApuracao::iapuMensal;
    event.ideEvento.perApur = annual ? period.year : period.year + "-" + period.month;

    esocial::ValueGroup& body = event.body();
    body.set("ideTrabalhador/cpfTrab", cpf);
    // The layout of version 2.4.1 keeps the occupation with the identification; the later ones
    // in the demonstration.
    const bool occupationWithIdentification =
        context.version == esocial::TVersaoeSocial::ve02_04_01;
    if (identification) {
        esocial::ValueGroup& complement = body.group("ideTrabalhador/infoComplem");
        complement.set("nmTrab", identification->name).set("dtNascto", identification->birth);
        if (occupationWithIdentification && !identification->occupation.empty()) {
            complement.set("codCBO", identification->occupation);
        }
    }
    esocial::ValueGroup& demonstration = body.add("dmDev");
    demonstration.set("ideDmDev", payrollDemonstrationId()).set("codCateg", category);
    esocial::ValueGroup& estabLot = demonstration.add("infoPerApur/ideEstabLot");
    estabLot.set("tpInsc", cnpjInscription)
        .set("nrInsc", context.employerNumber)
        .set("codLotacao", lotacao);
    esocial::ValueGroup& remuneration = estabLot.add("remunPerApur");
    if (kind == RowKind::Employee) remuneration.set("matricula", row.text("FP_COD"));
    fillItems(event, remuneration, items, context.version);
    if (grade) remuneration.set("infoAgNocivo/grauExp", *grade);
    if (identification && !occupationWithIdentification && !identification->occupation.empty()) {
        demonstration.set("infoComplCont/codCBO", identification->occupation);
    }
}

// Whether the payroll log keeps the receipt of the person's S-2300 (their registration as a
// worker without employment bond), sent for the person's code.
bool registeredWithoutBond(payroll::PayrollSession& session, const BuildContext& context,
                           const std::string& code) {
    const auto rows = payroll::Query(session,
                                     "SELECT PR_RECIBO FROM FOLESOCIAL_PROTOCOL WHERE PR_EMP = "
                                     ":company AND PR_REG = :event AND PR_COD = :code")
                          .bind(context.companyCode)
                          .bind(nonEmployeeStart)
                          .bind(code)
                          .records();
    return std::any_of(rows.begin(), rows.end(), [](const payroll::Record& row) {
        return !trimmed(row.text("PR_RECIBO")).empty();
    });
}

}  // namespace

const RectificationLists& installedRectifications() {
    static const RectificationLists lists{{"02/2022", {}}, {"03/2022", {}}};
    return lists;
}

void MontarS1200(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    buildRemunerations(context, session, eventos, installedRectifications());
}

void buildRemunerations(BuildContext& context, payroll::PayrollSession& session,
                        esocial::TEventos& eventos, const RectificationLists& rectifications) {
    const Period period = periodOf(context.period);
    const Parameters parameters = readParameters(session, context.companyCode);
    const std::string onlyWorker = trimmed(context.block.onlyWorker);
    std::vector<std::string> notices;
    std::map<RowKind, SourceRows> sources = readBlockSources(session, context, period);
    const auto receipts = loggedReceipts(session, context, period);
    RubricFactors factors(session, "S-1200");
    factors.read(slotRubrics(sources[RowKind::Employee]));

    for (auto& [key, text] : context.block.rows) {
        const std::string code = trimmed(key);
        if (!onlyWorker.empty() && code != onlyWorker) continue;
        const RowKind kind = kindOfRow(text);
        if (kind == RowKind::ProLabore && parameters.proLabore.empty()) {
            notices.push_back(
                "Provento para Prolabore não definido no cadastro de Parâmetros da "
                "Folha de Pagamento");
            break;
        }
        if (kind == RowKind::SelfEmployed && parameters.selfEmployed.empty()) {
            notices.push_back(
                "Provento para Autônomo não definido no cadastro de Parâmetros da "
                "Folha de Pagamento");
            break;
        }
        const auto found = sources[kind].find(code);
        if (found == sources[kind].end()) {
            notices.push_back("Registro " + code + " não Localizado.");
            continue;
        }
        const payroll::Record& row = found->second;
        RowResult result;
        switch (kind) {
            case RowKind::Employee:
                result = employeeItems(factors, row, parameters, context, period);
                break;
            case RowKind::ProLabore:
                result.items = proLaboreItems(row, parameters);
                break;
            case RowKind::SelfEmployed:
                result.items = selfEmployedItems(row, parameters);
                break;
        }
        try {
            const bool registered =
                kind != RowKind::Employee && registeredWithoutBond(session, context, code);
            addEvent(
                eventos, context, period,
                rectificationOf(receipts, rectifications, trimmed(context.period.competence), code),
                row, kind, result.items, registered);
        } catch (const BuildRefused& refusal) {
            notices.push_back(refusal.what());
            continue;
        }
        if (result.firstInstallment) {
            text += "  (Dec.Terc: " + shownAmount(*result.firstInstallment) + ")";
        }
    }
    if (!notices.empty()) throw BuildIncomplete(std::move(notices));
}

}  // namespace builders
