/*
 * Builds the workers of a demonstration payroll from random draws and writes them as rows of three
 * tables. makeDemoWorkers creates each worker in memory, where later steps read what earlier ones
 * stored, and then adds the dependants. writeDemoWorker turns a finished worker into one main row
 * followed by the rows of dependants and alimony beneficiaries. The event plan has to be settled
 * between the two, since condition, dismissal and alimony rows are read from it. Both halves draw
 * from the generator passed in, so adding, removing or moving a draw changes the values that come
 * after it. Money is held in cents.
 */
#include "payroll/demo/demo_workers.h"

#include <algorithm>
#include <array>

#include "payroll/demo/demo_dates.h"
#include "payroll/demo/demo_pay_calculation.h"
#include "payroll/demo/demo_table_writers.h"
#include "payroll/document_numbers.h"

namespace payroll {

namespace {

// Pads with zeros to six digits, so 7 becomes "000007". The min keeps the unsigned subtraction
// from wrapping when the number is longer, in which case the digits stay whole.
std::string workerCode(int number) {
    std::string digits = std::to_string(number);
    return std::string(6 - std::min<std::size_t>(6, digits.size()), '0') + digits;
}

// Caps the day at 28 so that the date exists in whatever month and year result: 29 February 2004
// plus 18 years gives 28 February 2022. The result can therefore fall up to three days before the
// anniversary. A negative count goes back in time.
std::tm yearsAfter(const std::tm& date, int years) {
    return makeDate(yearOf(date) + years, date.tm_mon + 1, std::min(date.tm_mday, 28));
}

std::tm later(const std::tm& first, const std::tm& second) {
    return isBefore(first, second) ? second : first;
}

// The first workers cover every category the payroll knows; the others follow its usual mix.
std::string categoryOf(DemoRandom& random, int index) {
    constexpr std::array firstCategories{"101", "103", "105", "102", "701", "721"};
    // The first six indexes return without a draw, so even a payroll of six workers holds each
    // category once.
    if (index < static_cast<int>(firstCategories.size())) return firstCategories[index];
    // The thresholds are cumulative: 84% get 101, 4% each get 103, 105 and 701, 3% get 102 and the
    // remaining 1% get 721.
    const int draw = random.between(1, 100);
    if (draw <= 84) return "101";
    if (draw <= 88) return "103";
    if (draw <= 92) return "105";
    if (draw <= 95) return "102";
    if (draw <= 99) return "701";
    return "721";
}

// Returns a reference whose address makeWorker keeps in the worker, so the role has to outlive the
// workers.
const DemoRole& roleOf(DemoRandom& random, const std::string& category) {
    if (category == "721") return demoPartnerRole();
    if (category == "701") return demoSelfEmployedRole();
    const auto roles = demoEmployeeRoles();
    // Apprentices learn office, sales or cashier work.
    if (category == "103") return roles[random.pick({0, 5, 6})];
    return random.pick(roles);
}

std::string givenName(DemoRandom& random, bool male) {
    return random.pick(male ? demoMaleNames() : demoFemaleNames());
}

void nameWorker(DemoRandom& random, DemoWorker& worker) {
    const std::string first = givenName(random, worker.male);
    std::string middle;
    if (random.chance(30)) {
        // Draws again until the middle name differs from the first, which needs at least two
        // different names in the list. The separating space is added only afterwards, because it
        // would spoil the comparison.
        do middle = givenName(random, worker.male);
        while (middle == first);
        middle = " " + middle;
    }
    const std::string mother = random.pick(demoSurnames());
    const std::string father = random.pick(demoSurnames());
    // The father's surname comes last in both names. addDependants relies on this when it takes
    // the family surname from the end of the short name.
    worker.shortName = first + " " + father;
    worker.fullName = first + middle + " " + mother + " " + father;
}

// Birth, admission and, for apprentices and fixed-term contracts, the contract's end.
void dateContract(DemoRandom& random, DemoWorker& worker) {
    const std::tm recentStart = makeDate(demoPayrollYear, 9, 1);
    const std::tm recentEnd = makeDate(demoPayrollYear, 12, 13);
    const std::tm settledEnd = makeDate(demoPayrollYear, 8, 31);
    std::tm admissionFrom = makeDate(1998, 1, 5);
    if (worker.category == "103") {
        worker.birth = random.dateBetween(makeDate(2004, 1, 1), makeDate(2009, 6, 30));
        // The later of two limits wins. An apprentice born on 10 March 2005 turned 14 in 2019, so
        // admission starts from 1 February 2023; one born on 10 May 2009 starts from 10 May 2023.
        admissionFrom = later(makeDate(2023, 2, 1), yearsAfter(worker.birth, 14));
    } else if (worker.category == "105") {
        worker.birth = random.dateBetween(makeDate(1965, 1, 1), makeDate(2005, 12, 31));
        admissionFrom = makeDate(demoPayrollYear, 5, 1);
    } else if (worker.isPartner()) {
        worker.birth = random.dateBetween(makeDate(1960, 1, 1), makeDate(1985, 12, 31));
        admissionFrom = makeDate(2005, 1, 3);
    } else {
        worker.birth = random.dateBetween(makeDate(1959, 1, 1), makeDate(2005, 12, 31));
        admissionFrom = later(admissionFrom, yearsAfter(worker.birth, 18));
    }
    // An admission still to be sent has to be a recent one, so it falls between 1 September and 13
    // December. The same range serves workers whose earliest admission is not before 31 August, as
    // the settled range would be empty or reversed for them.
    const bool recent = !worker.admissionSent || !isBefore(admissionFrom, settledEnd);
    worker.admission = recent ? random.dateBetween(recentStart, recentEnd)
                              : random.dateBetween(admissionFrom, settledEnd);
    // The admission day counts as the first day of the contract, so adding 729 days gives 730 days
    // in all, and 179 below gives 180.
    if (worker.category == "103") worker.contractEnd = addDays(worker.admission, 729);
    if (worker.category == "105") worker.contractEnd = addDays(worker.admission, 179);
}

void payWorker(DemoRandom& random, DemoWorker& worker) {
    const DemoRole& role = *worker.role;
    const std::int64_t reais = worker.category == "103"
                                   ? random.between(950, 1100)
                                   : random.between(static_cast<int>(role.minimumSalary / 100),
                                                    static_cast<int>(role.maximumSalary / 100));
    // Draws are in whole reais and become cents here. The minimum wage is a floor for everyone but
    // apprentices, whose range is drawn separately above.
    worker.monthlyPay = std::max(reais * 100, worker.category == "103" ? 0 : demoMinimumWage);
    if (!worker.isEmployee()) return;
    const int unit = random.between(1, 100);
    // Of 100 draws, 7 give hourly pay (0), 3 daily pay (1) and 90 monthly pay (2). Other workers
    // have returned already and keep the default unit.
    worker.salaryUnit = unit <= 7 ? 0 : unit <= 10 ? 1 : 2;
    // Rounds down to a multiple of 220 hours, or of 30 days below, so that fixedSalaryValue
    // divides without remainder. For example, 200000 cents become 199980, which is exactly 909 an
    // hour or 6666 a day.
    if (worker.salaryUnit == 0) worker.monthlyPay = worker.monthlyPay / 220 * 220;
    if (worker.salaryUnit == 1) worker.monthlyPay = worker.monthlyPay / 30 * 30;
}

void scheduleWorker(DemoRandom& random, DemoWorker& worker) {
    if (worker.category == "103") {
        worker.schedule = "004";
    } else if (worker.role->weekends) {
        worker.schedule = random.chance(50) ? "003" : "004";
    } else {
        worker.schedule = random.pick({"001", "002", "005"});
    }
    // The weekly hours follow from the schedule alone; 001 and 002 share the final 44.
    worker.weeklyHours = worker.schedule == "003"   ? 36
                         : worker.schedule == "004" ? 30
                         : worker.schedule == "005" ? 40
                                                    : 44;
}

void addressWorker(DemoRandom& random, DemoWorker& worker, std::size_t companyIndex) {
    const auto cities = demoCities();
    // Three workers in four live in the city at their company's index. That index reaches 2 before
    // any wrapping, so the list needs at least three cities. The worker keeps a pointer into it,
    // so the cities must outlive the workers.
    worker.city = random.chance(75) ? &cities[companyIndex] : &random.pick(cities);
    const std::string street = random.pick(demoStreets());
    worker.street = random.chance(5) ? street + " S/N"
                                     : street + ", " + std::to_string(random.between(1, 2999));
}

// Reads the marital status, birth, short name and monthly pay, so all of them must be set before
// the call.
void addDependants(DemoRandom& random, DemoWorker& worker) {
    const std::string surname = worker.shortName.substr(worker.shortName.rfind(' ') + 1);
    if (worker.maritalStatus == 1 && random.chance(70)) {
        DemoDependant spouse;
        spouse.male = !worker.male;
        spouse.name =
            givenName(random, spouse.male) + " " + random.pick(demoSurnames()) + " " + surname;
        spouse.birth =
            random.dateBetween(yearsAfter(worker.birth, -5), yearsAfter(worker.birth, 5));
        spouse.cpf = demoCpf(random);
        spouse.kinship = 0;
        spouse.incomeTax = random.chance(40);
        worker.dependants.push_back(spouse);
    }
    if (!random.chance(50)) return;
    const int children = random.between(1, 3);
    const std::tm firstPossible = later(yearsAfter(worker.birth, 18), makeDate(1995, 1, 1));
    const std::tm lastPossible = makeDate(demoPayrollYear, 11, 30);
    // A worker who turns 18 too late for the range gets no children, which also keeps dateBetween
    // from receiving reversed limits.
    if (!isBefore(firstPossible, lastPossible)) return;
    for (int i = 0; i < children; ++i) {
        DemoDependant child;
        child.male = random.chance(50);
        child.name = givenName(random, child.male) + " " + surname;
        child.birth = random.dateBetween(firstPossible, lastPossible);
        // This is the age reached during the payroll year, whatever the month: a child born in
        // November counts as a year older from January on.
        const int age = demoPayrollYear - yearOf(child.birth);
        // Children under two lack a CPF half of the time. It then stays empty, and writeDependants
        // leaves the column out.
        if (age >= 2 || random.chance(50)) child.cpf = demoCpf(random);
        child.kinship = 1;
        child.incomeTax = age < 21 && random.chance(80);
        child.familyAllowance = age < 14 && worker.monthlyPay <= demoFamilyAllowanceLimit;
        worker.dependants.push_back(child);
    }
}

// The order of the steps matters: the role depends on the category, the dates on the category and
// admissionSent, and pay and schedule on the role. Marital status and dependants are left to
// makeDemoWorkers.
DemoWorker makeWorker(DemoRandom& random, int index, const std::vector<DemoCompany>& companies) {
    DemoWorker worker;
    const int share = random.between(1, 100);
    // Shares the workers 60%, 30% and 10% among three companies. With fewer companies the modulo
    // below wraps the index, so with two of them index 2 goes to the first. The list must not be
    // empty, or the modulo would divide by zero.
    const std::size_t companyIndex = share <= 60 ? 0 : share <= 90 ? 1 : 2;
    worker.company = companies[companyIndex % companies.size()].code;
    worker.code = workerCode(index + 1);
    worker.category = categoryOf(random, index);
    worker.role = &roleOf(random, worker.category);
    worker.male = random.chance(55);
    nameWorker(random, worker);
    worker.cpf = demoCpf(random);
    worker.nis = completeNis("1" + random.digits(9));
    // Employees at indexes 0, 16, 32 and so on are always pending, so even the smallest payroll
    // has an admission to send; another 4% are pending by chance. Workers who are not employees
    // always count as sent.
    worker.admissionSent = !worker.isEmployee() || !(index % 16 == 0 || random.chance(4));
    // The working conditions (S-2240) follow the admission: the workers whose admission is still
    // to be sent have theirs to send too, after it.
    worker.workingConditionsSent = worker.admissionSent;
    dateContract(random, worker);
    payWorker(random, worker);
    scheduleWorker(random, worker);
    addressWorker(random, worker, companyIndex);
    if (worker.isEmployee()) {
        // A third of the staff, every third worker, has joined the health plan.
        worker.healthPlan = index % 3 == 0 ? random.between(150, 450) * 100 : 0;
        worker.transportVoucher = random.chance(45);
        worker.salaryAdvance = random.chance(25);
    }
    return worker;
}

// Gives 40% status 0, 45% status 1, 2% status 2 and spreads the other 13% over 3 to 5. Status 1 is
// the one for which addDependants may create a spouse.
int maritalStatusOf(DemoRandom& random) {
    const int draw = random.between(1, 100);
    if (draw <= 40) return 0;
    if (draw <= 85) return 1;
    if (draw <= 87) return 2;
    return random.between(3, 5);
}

// FP_DT1/FP_DT2 (first installment), FP_DT4/FP_DT7 (payment date and net of the 13th salary).
void setThirteenthColumns(BulkInsert& table, const DemoWorker& worker) {
    const auto thirteenth = demoThirteenthSalary(worker);
    // Without a thirteenth salary the columns stay unset instead of receiving zeros.
    if (!thirteenth) return;
    if (thirteenth->firstInstallment > 0) {
        table.set("FP_DT1", makeDate(demoPayrollYear, 11, demoThirteenthFirstInstallmentDay));
        table.set("FP_DT2", Cents{thirteenth->firstInstallment});
        table.set("FP_F30", Cents{0});
        table.set("FP_F31", Cents{0});
    }
    table.set("FP_DT4", makeDate(demoPayrollYear, 12, demoThirteenthPaymentDay));
    table.set("FP_DT7", Cents{thirteenth->net()});
}

// Turns the monthly pay back into the value of one hour, day or month, matching the unit written
// beside it.
std::int64_t fixedSalaryValue(const DemoWorker& worker) {
    switch (worker.salaryUnit) {
        case 0:
            return worker.monthlyPay / 220;
        case 1:
            return worker.monthlyPay / 30;
        default:
            return worker.monthlyPay;
    }
}

void writeDependants(DemoTableWriters& writers, const DemoWorker& worker) {
    auto& table = writers("FOLDEPEN");
    // Numbering restarts at 1 for each worker, so a row is identified by company, worker and
    // sequence together.
    int sequence = 0;
    for (const auto& dependant : worker.dependants) {
        table.beginRow();
        table.set("D_EMP", worker.company);
        table.set("D_COD", worker.code);
        table.set("D_SEQ", ++sequence);
        table.set("D_NOM", dependant.name);
        table.set("D_NAS", dependant.birth);
        if (!dependant.cpf.empty()) table.set("D_CPF", dependant.cpf);
        table.set("D_PAR", dependant.kinship);
        table.set("D_SEX", dependant.male ? 0 : 1);
        table.set("D_DIR", dependant.incomeTax ? "S" : "N");
        table.set("D_DSF", dependant.familyAllowance ? "S" : "N");
        table.set("D_INCAPAZ", "N");
        table.endRow();
    }
}

// Beneficiaries exist only as a count in the plan; their details are drawn while writing and are
// not kept. A count of zero writes no rows.
void writeAlimonyBeneficiaries(DemoTableWriters& writers, DemoRandom& random,
                               const DemoWorker& worker) {
    auto& table = writers("FOLPENSAO");
    for (int sequence = 1; sequence <= worker.plan.alimonyBeneficiaries; ++sequence) {
        const bool male = random.chance(50);
        table.beginRow();
        table.set("P_EMP", worker.company);
        table.set("P_COD", worker.code);
        table.set("P_SEQ", sequence);
        table.set("P_NOM", givenName(random, male) + " " + random.pick(demoSurnames()));
        table.set("P_CPF", demoCpf(random));
        table.set("P_NAS", random.dateBetween(makeDate(2008, 1, 1), makeDate(2020, 12, 31)));
        table.endRow();
    }
}

}  // namespace

// Categories starting with 1 (101, 102, 103, 105) are employees, while 701 and 721 are not. An
// empty category gives false.
bool DemoWorker::isEmployee() const { return !category.empty() && category.front() == '1'; }

// Dismissal takes precedence over leave. A leave counts only while it has no end date, so someone
// who has already returned is reported as working. Reasons other than 01 and 17 are treated as
// sick leave.
std::string DemoWorker::condition() const {
    if (isDismissed()) return DemoConditions::dismissed;
    if (plan.leave && !plan.leave->end) {
        if (plan.leave->reason == "01") return DemoConditions::accidentLeave;
        if (plan.leave->reason == "17") return DemoConditions::maternityLeave;
        return DemoConditions::sickLeave;
    }
    return DemoConditions::working;
}

int DemoWorker::incomeTaxDependants() const {
    return static_cast<int>(
        std::count_if(dependants.begin(), dependants.end(),
                      [](const auto& dependant) { return dependant.incomeTax; }));
}

std::vector<DemoWorker> makeDemoWorkers(DemoRandom& random, int count,
                                        const std::vector<DemoCompany>& companies) {
    std::vector<DemoWorker> workers;
    // The count must not be negative: the cast would turn it into a huge size and reserve would
    // throw.
    workers.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        DemoWorker worker = makeWorker(random, index, companies);
        // Has to come before addDependants, which decides on a spouse by this status.
        worker.maritalStatus = maritalStatusOf(random);
        if (worker.isEmployee() || worker.isPartner()) addDependants(random, worker);
        workers.push_back(std::move(worker));
    }
    return workers;
}

// Some columns, such as colour, schooling and document numbers, are drawn here and not stored in
// the worker, so writing the same worker twice gives different rows.
void writeDemoWorker(DemoTableWriters& writers, DemoRandom& random, const DemoWorker& worker) {
    auto& table = writers("FOLFUNCI");
    table.beginRow();
    table.set("FP_EMP", worker.company);
    table.set("FP_COD", worker.code);
    table.set("FP_NOM", worker.shortName);
    table.set("FP_COMPLETO", worker.fullName);
    table.set("FP_CIC", worker.cpf);
    table.set("FP_PIS", worker.nis);
    table.set("FP_D13", worker.birth);
    table.set("FP_C16", worker.male ? 0 : 1);
    table.set("FP_COR", random.between(0, 5));
    table.set("FP_C17", worker.maritalStatus);
    table.set("FP_C15", random.between(4, 11));
    table.set("FP_PAIS", "105");
    const bool deficiency = random.chance(3);
    table.set("FP_DEF", deficiency ? "S" : "N");
    table.set("FP_DEFICIENCIA", deficiency ? std::to_string(random.between(1, 6)) : "0");
    const int streetType = random.between(1, 100);
    table.set("FP_TLOG", streetType <= 70 ? "R" : streetType <= 95 ? "AV" : "TV");
    table.set("FP_LOG", worker.street);
    table.set("FP_BAI", random.pick(demoDistricts()));
    table.set("FP_CEP", maskedCep(worker.city->cepPrefix + random.digits(3)));
    table.set("FP_END_MUN", worker.city->municipality);
    table.set("FP_EST", worker.city->state);
    table.set("FP_NCT", random.digits(7));
    table.set("FP_SCT", random.digits(5));
    table.set("FP_UCT", worker.city->state);
    if (worker.role->driver) {
        // Drivers always get a D or E licence; of the others, 40% get B and the rest leave the
        // column unset.
        table.set("FP_HAB2", random.chance(50) ? "D" : "E");
    } else if (random.chance(40)) {
        table.set("FP_HAB2", "B");
    }
    table.set("FP_CAT", worker.category);
    table.set("FP_FUN", worker.role->code);
    table.set("FP_CBO", worker.role->cbo);
    table.set("FP_CON", worker.condition());
    table.set("FP_D11", worker.admission);
    table.set("FP_SAT", Cents{fixedSalaryValue(worker)});
    table.set("FP_C11", worker.salaryUnit);
    table.set("FP_C12", worker.weeklyHours);
    table.set("FP_C13", worker.schedule);
    if (worker.contractEnd) {
        table.set("FP_D_MENOR1", *worker.contractEnd);
        table.set("FP_D_CLAUSU", random.chance(30) ? "S" : "N");
    }
    table.set("FP_DIR", worker.incomeTaxDependants());
    setThirteenthColumns(table, worker);
    if (worker.isDismissed()) {
        // The termination date is dereferenced unchecked, so the plan must hold one whenever
        // isDismissed is true.
        table.set("FP_DDE", *worker.plan.termination);
        table.set("FP_MDE", worker.plan.terminationMotive);
    }
    // Groups of the working-time reduction agreements, named by their percentage.
    if ((worker.category == "101" || worker.category == "103") && random.chance(8)) {
        table.set("FP_FILTRO", random.pick({"25", "50", "70"}));
    }
    table.set("F_ESOCIAL_STA", worker.admissionSent ? 1 : 0);
    table.set("F_S2240_STA", worker.workingConditionsSent ? 1 : 0);
    // The worker's own row is closed before the rows that refer to it by company and code are
    // begun.
    table.endRow();

    writeDependants(writers, worker);
    writeAlimonyBeneficiaries(writers, random, worker);
}

}  // namespace payroll
