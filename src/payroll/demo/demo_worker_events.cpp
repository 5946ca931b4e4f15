/*
 * Decides which workers meet which event of the year and writes the rows of those events.
 * planDemoWorkerEvents marks each worker's plan from samples of index pools;
 * DemoEventWriter::write later turns the marks into rows. The planning steps build on each other:
 * leaves, vacations and alimony look at terminations already planned, lawsuits at dismissals. Each
 * kind of event has its own status counter, apart from the others. The same DemoRandom serves both
 * phases, so the order of the draws decides the data.
 */
#include "payroll/demo/demo_worker_events.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <numeric>
#include <utility>

#include "payroll/demo/demo_dates.h"
#include "payroll/demo/demo_table_writers.h"
#include "payroll/document_numbers.h"

namespace payroll {

namespace {

const std::tm yearStart = makeDate(demoPayrollYear, 1, 1);
const std::tm firstPayrollDay = makeDate(demoPayrollYear, demoFirstPayrollMonth, 1);
// Upper limit for the draws that run to the end of the year; a leave that would end on this day or
// later is left open.
const std::tm lastEventDay = makeDate(demoPayrollYear, 12, 20);

using Pool = std::vector<std::size_t>;

// `count` workers of the pool (all of them when it is smaller), in code order.
Pool sample(DemoRandom& random, Pool pool, std::size_t count) {
    // Capping the count lets callers pass a pool that is too small or empty: the loop then asks
    // for no draw from an empty range, which between() would refuse with an exception.
    count = std::min(count, pool.size());
    for (std::size_t i = 0; i < count; ++i) {
        // A partial shuffle: position i takes one of the workers not yet chosen, its own included,
        // so nobody is chosen twice and the loop makes one draw for each worker wanted.
        const auto chosen = static_cast<std::size_t>(
            random.between(static_cast<int>(i), static_cast<int>(pool.size()) - 1));
        std::swap(pool[i], pool[chosen]);
    }
    pool.resize(count);
    // The shuffle loses the order, which the merges and set differences on pools rely on.
    std::sort(pool.begin(), pool.end());
    return pool;
}

// At least `minimum` workers, otherwise `perMille` thousandths of the pool.
std::size_t quota(const Pool& pool, std::size_t minimum, std::size_t perMille) {
    // 60 workers at 30 per mille give 1, so a minimum of 4 wins; 1000 workers give 30. The result
    // may exceed the pool, which sample() caps.
    return std::max(minimum, pool.size() * perMille / 1000);
}

// Copies the matching indexes in their order, so a sorted pool stays sorted. The condition sees
// the plans as they are at the call, so a pool built earlier misses later marks.
Pool where(const std::vector<DemoWorker>& workers, const Pool& pool, auto condition) {
    Pool result;
    std::copy_if(pool.begin(), pool.end(), std::back_inserter(result),
                 [&](std::size_t index) { return condition(workers[index]); });
    return result;
}

// A sample of `count` workers of the pool, one of them singled out to show its case in the
// month the demonstration sends: the head office's payroll, so one of the head office when the
// pool has any there.
struct FeaturedSample {
    Pool featured;  // one, or none of an empty pool
    Pool others;

    Pool all() const {
        Pool workers;
        std::ranges::merge(featured, others, std::back_inserter(workers));
        return workers;
    }
};

// Pools are kept in code order.
FeaturedSample sampleFeaturingHeadOffice(DemoRandom& random, const std::vector<DemoWorker>& workers,
                                         const Pool& pool, std::size_t count) {
    Pool candidates =
        where(workers, pool, [](const auto& w) { return w.company == demoHeadOffice; });
    if (candidates.empty()) candidates = pool;
    FeaturedSample chosen;
    chosen.featured = sample(random, candidates, 1);
    Pool rest;
    // Takes the featured worker out so that it cannot be drawn a second time; both ranges must be
    // sorted.
    std::ranges::set_difference(pool, chosen.featured, std::back_inserter(rest));
    // Callers ask for at least one; with a count of 0 the unsigned subtraction would wrap round
    // and take the whole rest.
    chosen.others = sample(random, rest, count - chosen.featured.size());
    return chosen;
}

std::tm dateAfterAdmission(DemoRandom& random, const DemoWorker& worker, const std::tm& from,
                           const std::tm& to) {
    const std::tm start = isBefore(from, worker.admission) ? addDays(worker.admission, 1) : from;
    // With nothing left of the range the start itself is returned, without a draw, even past the
    // end: admission on 20 December with a range to 20 December gives the 21st.
    return isBefore(to, start) ? start : random.dateBetween(start, to);
}

std::string terminationMotive(DemoRandom& random, const DemoWorker& worker) {
    // Workers with a contract end get this motive in half the cases; the rest fall through to the
    // common shares of 50, 25, 10, 8, 5 and 2 percent.
    if (worker.contractEnd && random.chance(50)) return "04";
    const int draw = random.between(1, 100);
    if (draw <= 50) return "02";
    if (draw <= 75) return "05";
    if (draw <= 85) return "07";
    if (draw <= 93) return "01";
    if (draw <= 98) return "03";
    return "06";
}

void planTerminations(DemoRandom& random, std::vector<DemoWorker>& workers, const Pool& employees) {
    const FeaturedSample terminated =
        sampleFeaturingHeadOffice(random, workers, employees, quota(employees, 4, 30));
    // One leaves in the last payroll month, whose payroll then pays the termination; its
    // severance is still to be reported.
    for (const std::size_t index : terminated.featured) {
        DemoWorker& worker = workers[index];
        // The range starts with the last payroll month, so that monthlyPayroll marks that month as
        // the termination payroll. severanceReported is not set here, unlike for the others.
        worker.plan.termination = dateAfterAdmission(
            random, worker, makeDate(demoPayrollYear, demoLastPayrollMonth, 1), lastEventDay);
        worker.plan.terminationMotive = terminationMotive(random, worker);
    }
    for (const std::size_t index : terminated.others) {
        DemoWorker& worker = workers[index];
        worker.plan.termination = dateAfterAdmission(random, worker, firstPayrollDay, lastEventDay);
        worker.plan.terminationMotive = terminationMotive(random, worker);
        worker.plan.severanceReported = random.chance(50);
    }
    for (const std::size_t index : sample(random, terminated.others, quota(employees, 2, 3))) {
        workers[index].plan.reinstated = true;
    }
}

DemoLeave leaveFrom(DemoRandom& random, const std::tm& start, const std::string& reason,
                    int minimumDays, int maximumDays) {
    DemoLeave leave{start, std::nullopt, reason};
    // Drawn even when the end is then dropped. A leave from 1 December with 30 days would end on
    // the 31st, so it is stored without an end.
    const std::tm end = addDays(start, random.between(minimumDays, maximumDays));
    if (isBefore(end, lastEventDay)) leave.end = end;
    return leave;
}

void planLeaves(DemoRandom& random, std::vector<DemoWorker>& workers, const Pool& settled) {
    // Nobody gets both a termination and a leave, which is why the terminations are planned first.
    const Pool staying = where(workers, settled, [](const auto& w) { return !w.plan.termination; });
    const FeaturedSample injured =
        sampleFeaturingHeadOffice(random, workers, staying, quota(settled, 2, 10));
    // Somebody is still away after an accident, paid by the social security alone.
    for (const std::size_t index : injured.featured) {
        DemoWorker& worker = workers[index];
        worker.plan.accident =
            random.dateBetween(makeDate(demoPayrollYear, 8, 1), makeDate(demoPayrollYear, 9, 30));
        // The accident falls after the pool's admissions, which end in May. The leave starts the
        // next day and has no end, so onLeaveIn finds it in every month whose 15th comes later.
        worker.plan.leave = DemoLeave{addDays(*worker.plan.accident, 1), std::nullopt, "01"};
    }
    for (const std::size_t index : injured.others) {
        DemoWorker& worker = workers[index];
        worker.plan.accident = random.dateBetween(makeDate(demoPayrollYear, 6, 1), lastEventDay);
        worker.plan.leave = leaveFrom(random, addDays(*worker.plan.accident, 1), "01", 15, 150);
    }
    // Selected again, after the accident leaves, because a plan holds one leave and a second would
    // overwrite it.
    const Pool healthy = where(workers, staying, [](const auto& w) { return !w.plan.leave; });
    bool first = true;
    for (const std::size_t index : sample(random, healthy, quota(settled, 4, 40))) {
        DemoWorker& worker = workers[index];
        // The first is long back at work; the others may still be away.
        const std::tm latestStart =
            std::exchange(first, false) ? makeDate(demoPayrollYear, 5, 31) : lastEventDay;
        // A start by 31 May with the longest length, 119 days, ends by 27 September, while a later
        // start can leave the end open.
        const std::tm start = random.dateBetween(makeDate(demoPayrollYear, 3, 1), latestStart);
        // The draw for reason "17" is made for women alone. Its 119 days after the start make 120
        // counting both ends, and monthlyPayroll goes on paying them.
        worker.plan.leave = !worker.male && random.chance(30)
                                ? leaveFrom(random, start, "17", 119, 119)
                                : leaveFrom(random, start, "03", 16, 90);
    }
}

// Makes sure some employees drive, so that toxicological exams exist.
void assignDrivers(DemoRandom& random, std::vector<DemoWorker>& workers, const Pool& employees) {
    const auto roles = demoEmployeeRoles();
    const auto driverRole =
        std::find_if(roles.begin(), roles.end(), [](const auto& r) { return r.driver; });
    const Pool drivers = where(workers, employees, [](const auto& w) { return w.role->driver; });
    // The early return also keeps 2 - drivers.size() below from wrapping round.
    if (drivers.size() >= 2) return;
    const Pool others = where(workers, employees,
                              [](const auto& w) { return !w.role->driver && w.category == "101"; });
    for (const std::size_t index : sample(random, others, 2 - drivers.size())) {
        // The role list must hold a driver role, since the search result is dereferenced; the
        // worker keeps the pointer, so the roles must outlive it.
        workers[index].role = &*driverRole;
    }
}

}  // namespace

void planDemoWorkerEvents(DemoRandom& random, std::vector<DemoWorker>& workers) {
    // Pools hold indexes into workers, so workers must not be reordered or resized while planning.
    Pool all(workers.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    // The later pools are all drawn from the employees, so workers who are not employees get no
    // events here.
    const Pool employees = where(workers, all, [](const auto& w) { return w.isEmployee(); });
    const Pool admittedBeforeJune = where(workers, employees, [](const auto& w) {
        return isBefore(w.admission, makeDate(demoPayrollYear, 6, 1));
    });

    // Comes first, because the pools for leaves, vacations, lawsuits and alimony depend on who has
    // left.
    planTerminations(random, workers, employees);
    planLeaves(random, workers, admittedBeforeJune);
    for (const std::size_t index : sample(random, employees, quota(employees, 2, 10))) {
        workers[index].plan.otherMovement = true;
    }
    const Pool staying =
        where(workers, admittedBeforeJune, [](const auto& w) { return !w.plan.termination; });
    // The quota is taken from all employees but the sample from those staying: 60 employees give
    // 7.
    for (const std::size_t index : sample(random, staying, quota(employees, 4, 120))) {
        workers[index].plan.vacation = true;
    }
    for (const std::size_t index : sample(random, employees, quota(employees, 3, 20))) {
        workers[index].plan.notice = true;
    }
    // Lawsuits come from dismissed employees: the lawsuit reports the contract with its end.
    const Pool plaintiffs =
        where(workers, employees, [](const auto& w) { return w.isDismissed(); });
    for (const std::size_t index : sample(random, plaintiffs, quota(employees, 3, 5))) {
        workers[index].plan.lawsuit = true;
    }
    // Runs before the drivers are selected below, so that the newly assigned ones are in that
    // pool.
    assignDrivers(random, workers, employees);
    const Pool drivers = where(workers, employees, [](const auto& w) { return w.role->driver; });
    for (const std::size_t index : sample(random, drivers, quota(drivers, 2, 600))) {
        workers[index].plan.toxicologicalExam = true;
    }
    for (const std::size_t index : sample(random, employees, quota(employees, 4, 40))) {
        workers[index].plan.registrationChange = true;
    }
    for (const std::size_t index : sample(random, employees, quota(employees, 3, 20))) {
        workers[index].plan.contractChange = true;
    }
    // Alimony is withheld from pay, so its payers are at work.
    const Pool paid = where(workers, employees,
                            [](const auto& w) { return !w.plan.leave && !w.plan.termination; });
    // The pool of paid workers leaves out planned leaves and terminations, so it must be built
    // after both.
    const FeaturedSample payers =
        sampleFeaturingHeadOffice(random, workers, paid, quota(employees, 2, 10));
    for (const std::size_t index : payers.all()) {
        workers[index].plan.alimonyBeneficiaries = random.between(1, 2);
    }
}

// The optional parts of the plan are tested here and dereferenced in the methods called. A
// reinstatement reads the termination date, which planning ensures by drawing the reinstated from
// the terminated. Changing the order of the calls changes the draws.
void DemoEventWriter::write(const DemoWorker& worker) {
    writeMovements(worker);
    if (worker.plan.vacation) writeVacation(worker);
    if (worker.plan.notice) writeNotice(worker);
    if (worker.plan.termination) writeTermination(worker);
    if (worker.plan.reinstated) writeReinstatement(worker);
    if (worker.plan.accident) writeAccident(worker);
    if (worker.plan.toxicologicalExam) writeToxicologicalExam(worker);
    if (worker.plan.lawsuit) writeLawsuit(worker);
    if (worker.plan.registrationChange) writeRegistrationChanges(worker);
    if (worker.plan.contractChange) writeContractChanges(worker);
}

// FOLTROCA: a departure "A" and, when the worker is back, a return "R"; "C" marks a change of
// condition that is no leave.
void DemoEventWriter::writeMovements(const DemoWorker& worker) {
    auto& table = writers_("FOLTROCA");
    // The counter is passed in, so that leaves and other movements advance separate ones; a leave
    // with its return takes two steps.
    auto movement = [&](const std::tm& date, const char* type, const std::string& reason,
                        StatusCycle& statuses) {
        table.beginRow();
        table.set("T_EMP", worker.company);
        table.set("T_COD", worker.code);
        table.set("T_DAT", date);
        table.set("T_TIP", type);
        if (!reason.empty()) {
            table.set("T_ESOCIAL", reason);
            table.set("T_ESOCIAL_ANT", "N");
            table.set("T_ESOCIAL_TIP", 0);
        }
        table.set("T_ESOCIAL_STA", statuses.next());
        table.endRow();
    };
    if (const auto& leave = worker.plan.leave) {
        movement(leave->start, "A", leave->reason, leaves_);
        // The return repeats the reason of the departure; an open leave has no second row.
        if (leave->end) movement(*leave->end, "R", leave->reason, leaves_);
    }
    if (worker.plan.otherMovement) {
        movement(dateAfterAdmission(random_, worker, yearStart, lastEventDay), "C", "",
                 otherMovements_);
    }
}

void DemoEventWriter::writeVacation(const DemoWorker& worker) {
    // The latest start, 20 November, plus 29 days is 19 December, so the vacation ends before the
    // last event day.
    const std::tm start =
        dateAfterAdmission(random_, worker, yearStart, makeDate(demoPayrollYear, 11, 20));
    auto& table = writers_("FOLFERIA");
    table.beginRow();
    table.set("RF_EMP", worker.company);
    table.set("RF_FUN", worker.code);
    table.set("RF_ANO", std::to_string(demoPayrollYear - 1));
    table.set("RF_GO1", start);
    // Both days count, so these offsets make vacations of 10, 15, 20 and 30 days.
    table.set("RF_GO2", addDays(start, random_.pick({9, 14, 19, 29})));
    table.set("RF_ESOCIAL_STA", vacations_.next());
    table.endRow();
}

// Notices: 0 pending, 1 sent, 4 pending again after a change in the payroll.
void DemoEventWriter::writeNotice(const DemoWorker& worker) {
    const int position = notices_++;
    auto& table = writers_("FOLAVISOPREVIO");
    table.beginRow();
    table.set("AV_EMP", worker.company);
    table.set("AV_COD", worker.code);
    // With a termination the notice is tied to it, 30 days before, and no date is drawn.
    table.set("AV_AVI", worker.plan.termination
                            ? addDays(*worker.plan.termination, -30)
                            : dateAfterAdmission(random_, worker, firstPayrollDay, lastEventDay));
    // The counter runs through a cycle of six: 0, 1, 4, 1, 1, 1, then again from the start.
    table.set("AV_STA", position % 6 == 0 ? 0 : position % 6 == 2 ? 4 : 1);
    table.endRow();
}

void DemoEventWriter::writeTermination(const DemoWorker& worker) {
    const std::tm& date = *worker.plan.termination;
    const std::int64_t pay = worker.monthlyPay;
    // The day of the month gives the days to pay, and the month of termination counts in full: 15
    // October gives 15 days and 10 months.
    const int days = date.tm_mday;
    const int monthsThisYear = date.tm_mon + 1;
    const bool indemnifiedNotice = worker.plan.terminationMotive == "02";
    auto& table = writers_("FOLRESCI");
    table.beginRow();
    table.set("RE_EMP", worker.company);
    table.set("RE_FUN", worker.code);
    table.set("RE_AFA", date);
    // Motive "05" has this date without a draw; the others have it in 30 percent of the cases.
    if (worker.plan.terminationMotive == "05" || random_.chance(30)) {
        table.set("RE_APR", addDays(date, -30));
    }
    table.set("RE_DES", worker.plan.terminationMotive);
    table.set("RE_ESOCIAL_STA", terminations_.next());
    auto earning = [&](const char* number, const char* rubric, std::int64_t quantity,
                       std::int64_t value) {
        table.set(std::string("RE_PC") + number, rubric);
        // Comparing text works because the numbers have two digits. A quantity of 0, as for the
        // vacation third, writes no quantity column.
        if (quantity > 0 && std::string(number) <= "11") {
            table.set(std::string("RE_PU") + number, Cents{quantity * 100});
        }
        table.set(std::string("RE_PV") + number, Cents{value});
    };
    // For pay of 300000 and a termination on 15 October: 150000 of salary, 250000 each of 13th and
    // vacation, and 83333 for the vacation third, as 36 is 12 * 3.
    earning("01", DemoRubrics::salaryBalance, days, pay * days / 30);
    if (indemnifiedNotice) earning("02", DemoRubrics::noticeIndemnity, 30, pay);
    earning("03", DemoRubrics::thirteenthOnTermination, monthsThisYear, pay * monthsThisYear / 12);
    earning("04", DemoRubrics::vacationOnTermination, monthsThisYear, pay * monthsThisYear / 12);
    earning("05", DemoRubrics::vacationThirdOnTermination, 0, pay * monthsThisYear / 36);
    const std::int64_t inss = pay * days / 30 * 9 / 100;
    table.set("RE_DC01", DemoRubrics::inss);
    table.set("RE_DV01", Cents{inss});
    if (worker.plan.alimonyBeneficiaries > 0) table.set("RE_DV06", Cents{pay / 5});
    if (random_.chance(20)) table.set("RE_ARR2", Cents{pay});
    if (random_.chance(20)) {
        table.set("RE_VC01", DemoRubrics::overtime);
        table.set("RE_VV01", Cents{pay / 220 * 3 / 2 * random_.between(2, 12)});
    }
    table.endRow();
}

void DemoEventWriter::writeReinstatement(const DemoWorker& worker) {
    // One draw decides both the type, "1" to "6", and the process number, which type "1" alone
    // has.
    const int position = random_.between(0, 5);
    auto& table = writers_("FOLREINTEGRACAO");
    table.beginRow();
    table.set("R_EMP", worker.company);
    table.set("R_COD", worker.code);
    table.set("R_REI", addDays(*worker.plan.termination, random_.between(5, 10)));
    table.set("R_TIP", std::to_string(position + 1));
    if (position == 0) table.set("R_PRO", random_.digits(20));
    table.set("R_REM", random_.chance(50) ? "S" : "N");
    table.set("R_ESOCIAL_STA", reinstatements_.next());
    table.endRow();
}

// Codes of the eSocial tables of generating situations (15), body parts (13), causing agents (14)
// and lesions (17), and of the international classification of diseases.
void DemoEventWriter::writeAccident(const DemoWorker& worker) {
    const std::tm& date = *worker.plan.accident;
    const bool commuting = random_.chance(20);
    // Ties the medical care to the planned leave: being away decides both A_ATE_AFA and the range
    // of A_ATE_DUR.
    const bool away = worker.plan.leave && worker.plan.leave->reason == "01";
    auto& table = writers_("FOLACIDENTE");
    table.beginRow();
    table.set("A_EMP", worker.company);
    table.set("A_COD", worker.code);
    table.set("A_DAT", date);
    const int hour = random_.between(7, 17);
    // Gives "07:10" to "17:50": the hour is padded to two digits and the minutes are whole tens.
    table.set("A_HOR", (hour < 10 ? "0" : "") + std::to_string(hour) + ":" +
                           std::to_string(random_.between(1, 5)) + "0");
    table.set("A_TRA",
              random_.chance(10) ? "  :  " : "0" + std::to_string(random_.between(1, 8)) + ":00");
    table.set("A_CLA", commuting ? "2" : "0");
    table.set("A_CAT", "1");
    table.set("A_POL", commuting ? "S" : "N");
    table.set("A_GER", random_.pick({"200004300", "200012200", "200016300", "200040300"}));
    table.set("A_LOC", commuting ? "3" : "1");
    table.set("A_LOC_LOC", commuting ? "VIA PUBLICA" : "SETOR DE PRODUCAO");
    // The part before the comma goes here and a new number is drawn for the next column; without a
    // comma the whole street is taken.
    table.set("A_LOC_LOG", worker.street.substr(0, worker.street.find(',')));
    table.set("A_LOC_NUM", std::to_string(random_.between(1, 2999)));
    table.set("A_LOC_CEP", worker.city->cepPrefix + random_.digits(3));
    table.set("A_LOC_CMU", worker.city->municipality);
    table.set("A_LOC_UF", worker.city->state);
    table.set("A_PAR", random_.pick({"753030000", "755010000", "756010000", "751010000"}));
    table.set("A_LATE", std::to_string(random_.between(0, 3)));
    table.set("A_AGE", random_.pick({"302010600", "303005000", "305008000", "310010000"}));
    table.set("A_ATE_DAT", date);
    table.set("A_ATE_HOR", "1" + std::to_string(random_.between(0, 8)) + ":30");
    table.set("A_ATE_INT", 1);             // 0 would mean hospitalised
    table.set("A_ATE_AFA", away ? 0 : 1);  // 0: the worker had to stop working
    table.set("A_ATE_DUR", away ? random_.between(15, 90) : random_.between(1, 3));
    table.set("A_LES", random_.pick({"702005000", "702010000", "702035000", "706050000"}));
    table.set("A_ATE_CID", random_.pick({"S610", "S824", "T141", "S934"}));
    table.set("A_MED_NOM", "DR. " + std::string(random_.pick(demoMaleNames())) + " " +
                               random_.pick(demoSurnames()));
    table.set("A_MED_ORG", 0);
    table.set("A_MED_NUM", random_.digits(6));
    table.set("A_MED_UF", worker.city->state);
    table.set("A_ESOCIAL_STA", accidents_.next());
    table.endRow();
}

// Kinds 0, 1 and 2: the exam taken on admission, a periodic one, the one on dismissal.
void DemoEventWriter::writeToxicologicalExam(const DemoWorker& worker) {
    int kind = 1;
    // Drawn before the cases are told apart, so a draw is used even when the date is then
    // replaced.
    std::tm collected = random_.dateBetween(makeDate(demoPayrollYear, 1, 10), lastEventDay);
    // Admission is tested first, so somebody both admitted and dismissed in the year gets the
    // admission exam, taken 3 to 15 days before starting.
    if (!isBefore(worker.admission, yearStart)) {
        kind = 0;
        collected = addDays(worker.admission, -random_.between(3, 15));
    } else if (worker.isDismissed()) {
        kind = 2;
        collected = addDays(*worker.plan.termination, -random_.between(1, 5));
    }
    auto& table = writers_("FOLTOXICOLOGICO");
    table.beginRow();
    table.set("T_EMP", worker.company);
    table.set("T_COD", worker.code);
    table.set("T_DCOLET", collected);
    table.set("T_TIPO", kind);
    table.set("T_DATA", addDays(collected, random_.between(5, 15)));
    table.set("T_CNPJ", maskedCnpj(demoCnpj(random_, "0001")));
    table.set("T_NLAUDO",
              // Some laboratories keep a longer code that ends with the exam's sequence code.
              (random_.chance(20) ? "LAB" + random_.digits(3) + "TX" + random_.digits(9)
                                  : "TX" + random_.digits(9)));
    table.set("T_NOME", "DRA. " + std::string(random_.pick(demoFemaleNames())) + " " +
                            random_.pick(demoSurnames()));
    table.set("T_CRM", random_.digits(6));
    table.set("T_EST", worker.city->state);
    table.set("T_ESOCIAL_STA", exams_.next());
    table.endRow();
}

// Labour lawsuits keep the court's number both as the process number and as the lawsuit number.
void DemoEventWriter::writeLawsuit(const DemoWorker& worker) {
    // The parts have 7, 2, 4, 1, 2 and 4 digits, 20 together.
    const std::string number = random_.digits(7) + random_.digits(2) +
                               std::to_string(demoPayrollYear - 1) + "5" + "02" + random_.digits(4);
    const std::int64_t pay = worker.monthlyPay;
    // Taken once and stored twice; a second call to next() would advance the counter and could
    // part the two statuses.
    const int sent = lawsuits_.next();
    const bool withContribution = random_.chance(75);
    auto& table = writers_("FOLPROCE");
    table.beginRow();
    table.set("P_EMP", worker.company);
    table.set("P_TIPO", 1);
    table.set("P_NUM", number);
    table.set("P_AUTO", ("RECLAMACAO TRABALHISTA - " + worker.shortName).substr(0, 60));
    table.set("P_CODIGO", worker.code);
    table.set("E_STA", sent);
    // The taxes of a lawsuit go to eSocial together with the lawsuit.
    table.set("E_STA2", sent);
    table.set("E_TIP", "2");
    table.set("E_NUM", number);
    // A pending lawsuit is listed for S-1070 too: the worker is the author, no suspension.
    table.set("E_AUD", "2");
    table.set("E_MAT", "1");
    table.set("E_SUS", number.substr(number.size() - 6));
    table.set("E_EXI", "90");
    table.set("E_IND", "N");
    table.set("E_DAT", random_.dateBetween(makeDate(demoPayrollYear, 3, 1),
                                           makeDate(demoPayrollYear, 11, 29)));
    table.set("E_UF", worker.city->state);
    table.set("E_MUN", worker.city->municipality);
    table.set("E_IDV", std::to_string(random_.between(1, 90)));
    const std::tm coveredFrom = makeDate(demoPayrollYear - 3, 1, 1);
    // The period starts with the later of the admission and 1 January three years before the
    // payroll year.
    table.set("E_VAL", yearMonthText(isBefore(worker.admission, coveredFrom) ? coveredFrom
                                                                             : worker.admission));
    table.set("E_VAL2", std::to_string(demoPayrollYear - 1) + "-12");
    table.set("E_REPER", random_.between(0, 1));
    table.set("E_VLR_REM", Cents{pay * random_.between(2, 12)});
    table.set("E_VLR_API", Cents{0});
    table.set("E_VLR_13API", Cents{0});
    table.set("E_VLR_IND", Cents{pay});
    table.set("E_VLR_BFGTS", Cents{pay});
    table.set("E_PAG_FGTS", random_.chance(30) ? "S" : "N");
    table.set("E_PAG_PER", yearMonthText(makeDate(demoPayrollYear, 11, 1)));
    table.set("E_PAG_BINSS", Cents{pay * 3});
    table.set("E_PAG_BDECI", Cents{pay / 4});
    table.set("E_PAG_IR", Cents{pay * 3});
    table.set("E_PAG_IR13", Cents{pay / 4});
    table.set("E_PAG_IN_CREC", "113851");
    // For pay of 300000 the base is 900000: 180000 of contribution, or 0 in about a quarter of the
    // lawsuits, and 135000 of income tax below.
    table.set("E_PAG_IN_VREC", Cents{withContribution ? pay * 3 * 20 / 100 : 0});
    table.set("E_PAG_IR_CREC", "593656");
    table.set("E_PAG_IR_VREC", Cents{pay * 3 * 15 / 100});
    table.endRow();
}

// A trigger logs one row per changed field; fields changed together share date and status.
void DemoEventWriter::writeRegistrationChanges(const DemoWorker& worker) {
    struct Change {
        const char* field;
        std::string before;
        std::string after;
    };
    const std::string formerStreet =
        std::string(random_.pick(demoStreets())) + ", " + std::to_string(random_.between(1, 2999));
    // All four changes are built although at most three are written, so the draws made here do not
    // depend on which ones are chosen.
    const std::array changes{
        Change{"Logradouro", formerStreet, worker.street},
        Change{"Nome",
               worker.fullName.substr(0, worker.fullName.rfind(' ')) + " " +
                   random_.pick(demoSurnames()),
               worker.fullName},
        Change{"Estado Civil", "0", std::to_string(worker.maritalStatus)},
        Change{"Número da CTPS", random_.digits(7), random_.digits(7)},
    };
    const std::tm date =
        dateAfterAdmission(random_, worker, makeDate(demoPayrollYear, 6, 1), lastEventDay);
    // Fetched before the loop, so that the rows of one group cannot differ and the counter moves
    // one step per group.
    const int status = registrationChanges_.next();
    const auto first = static_cast<std::size_t>(random_.between(0, 3));
    const int count = random_.between(1, 3);
    auto& table = writers_("FOLALTERA_FUNC");
    for (int i = 0; i < count; ++i) {
        // Wraps round the array: a first of 3 with a count of 3 takes changes 3, 0 and 1. As the
        // count stays below four, no field repeats.
        const auto& change = changes[(first + static_cast<std::size_t>(i)) % changes.size()];
        table.beginRow();
        table.set("AF_EMP", worker.company);
        table.set("AF_REG", "S-2205");
        table.set("AF_ESOCIAL_STA", status);
        table.set("AF_DAT", date);
        // The row's position goes into the minutes, so the rows of a group follow each other in
        // time: 14:30, 14:31, 14:32.
        table.set("AF_HOR",
                  "14:3" + std::to_string(i) + ":0" + std::to_string(random_.between(0, 9)));
        table.set("AF_COD", worker.code);
        table.set("AF_CAMPO", change.field);
        table.set("AF_ANT", change.before);
        table.set("AF_NOV", change.after);
        table.endRow();
    }
}

void DemoEventWriter::writeContractChanges(const DemoWorker& worker) {
    const auto roles = demoEmployeeRoles();
    const bool roleChange = random_.chance(40);
    // A tenth of the present pay, so 300000 is logged as a raise from 270000 to 300000 and the new
    // value matches what the worker earns.
    const std::int64_t raise = worker.monthlyPay / 10;
    auto& table = writers_("FOLALTERA_CONTRATO");
    table.beginRow();
    table.set("AC_EMP", worker.company);
    table.set("AC_REG", "S-2206");
    table.set("AC_ESOCIAL_STA", contractChanges_.next());
    table.set("AC_DAT",
              dateAfterAdmission(random_, worker, makeDate(demoPayrollYear, 5, 1), lastEventDay));
    table.set("AC_HOR", "09:1" + std::to_string(random_.between(0, 9)) + ":00");
    table.set("AC_COD", worker.code);
    if (roleChange) {
        table.set("AC_CAMPO", "Funcao");
        table.set("AC_ANT", random_.pick(roles).code);
        table.set("AC_NOV", worker.role->code);
    } else {
        // The trigger logs salaries as whole hundredths.
        table.set("AC_CAMPO", "Salario Atual");
        table.set("AC_ANT", std::to_string(worker.monthlyPay - raise));
        table.set("AC_NOV", std::to_string(worker.monthlyPay));
    }
    table.endRow();
}

}  // namespace payroll
