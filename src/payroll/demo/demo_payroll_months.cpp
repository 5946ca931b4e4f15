/*
 * Turns one worker's plan and pay into the rows of the demo payroll months. For an employee,
 * monthlyPayroll fills a PayrollRow, addEarnings before addDeductions, since the deductions are
 * worked out from the earnings total; writePayrollRow then spreads its slots over numbered
 * columns. The 13th salary uses the same row and column layout in another table. Partners and
 * self-employed workers skip PayrollRow and are written directly. Random draws are made in a fixed
 * order along the way, so a new one shifts the data drawn after it.
 */
#include "payroll/demo/demo_payroll_months.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "payroll/demo/demo_dates.h"
#include "payroll/demo/demo_pay_calculation.h"
#include "payroll/demo/demo_table_writers.h"

namespace payroll {

namespace {

// addEarnings adds at most six lines and addDeductions at most seven, 13 together. writePayrollRow
// indexes the columns by slot, so a row with more than 14 would read past them.
constexpr int slotsWritten = 14;  // the most items one demo month holds; slots 15 to 40 stay empty

struct Slot {
    const char* code;
    std::int64_t quantity;  // cents
    std::int64_t value;     // cents
};

struct PayrollRow {
    std::string year;
    std::string month;
    std::vector<Slot> slots;
    std::int64_t earnings = 0;
    std::int64_t deductions = 0;
    std::int64_t contributionBase = 0;
    std::int64_t fgtsBase = 0;
    std::string condition;
    bool terminationPayroll = false;
};

// Codes above "500" are deductions; the net pay line is informative and counts in neither total.
void add(PayrollRow& row, const char* code, std::int64_t quantity, std::int64_t value) {
    // Zero lines are dropped here, so callers pass income tax or family allowance without testing
    // whether anything is due.
    if (value <= 0) return;
    row.slots.push_back({code, quantity, value});
    // The std::string makes this compare text, not pointers. The net pay line must stay out of the
    // totals it was computed from.
    if (std::string(code) == DemoRubrics::netPay) return;
    (std::string(code) > "500" ? row.deductions : row.earnings) += value;
}

struct SlotColumns {
    std::vector<std::string> code;
    std::vector<std::string> quantity;
    std::vector<std::string> value;
};

// The names are built once, on the first call, and kept. Index 0 holds slot 1, so F_CV1, F_CH1 and
// F_VA1 share an index.
const SlotColumns& slotColumns() {
    static const SlotColumns columns = [] {
        SlotColumns names;
        for (int slot = 1; slot <= slotsWritten; ++slot) {
            names.code.push_back("F_CV" + std::to_string(slot));
            names.quantity.push_back("F_CH" + std::to_string(slot));
            names.value.push_back("F_VA" + std::to_string(slot));
        }
        return names;
    }();
    return columns;
}

// Shared by FOLMOVIM and FOLDECIM. A column that writePayrollRow sets has to be listed here, as
// the list given on first use fixes what the writer writes.
const std::vector<std::string>& payrollColumns() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> names{"F_EMP", "F_ANO", "F_MES", "F_COD"};
        const SlotColumns& slots = slotColumns();
        for (std::size_t slot = 0; slot < slots.code.size(); ++slot) {
            names.insert(names.end(), {slots.code[slot], slots.quantity[slot], slots.value[slot]});
        }
        for (const char* total : {"F_TPR", "F_TDE", "F_BIN", "F_BIA", "F_BFG", "F_ESPECIAL",
                                  "F_CON", "F_CDE", "F_DDE"}) {
            names.push_back(total);
        }
        return names;
    }();
    return columns;
}

std::int64_t familyAllowanceChildren(const DemoWorker& worker) {
    return std::count_if(worker.dependants.begin(), worker.dependants.end(),
                         [](const auto& dependant) { return dependant.familyAllowance; });
}

// Both ends of the leave count, and a leave without an end goes on. The caller tests the 15th: a
// leave from 10 to 20 October takes the whole month as leave, one from 16 October to 14 November
// takes neither month.
bool onLeaveIn(const DemoWorker& worker, const std::tm& middleOfMonth) {
    const auto& leave = worker.plan.leave;
    return leave && !isBefore(middleOfMonth, leave->start) &&
           (!leave->end || !isBefore(*leave->end, middleOfMonth));
}

// Days of a 30-day pay month. Expects a worker employed at some time in the month, which
// monthlyPayroll has checked. Admission on 11 October gives 20 + 1 = 21 days, since both ends
// count; admission on the first day or termination on the last one takes nothing off.
int daysWorked(const DemoWorker& worker, const std::tm& monthStart, const std::tm& monthEnd) {
    const bool admittedThisMonth = isBefore(monthStart, worker.admission);
    const bool leftThisMonth = worker.isDismissed() && isBefore(*worker.plan.termination, monthEnd);
    if (!admittedThisMonth && !leftThisMonth) return 30;
    const std::tm& first = admittedThisMonth ? worker.admission : monthStart;
    const std::tm& last = leftThisMonth ? *worker.plan.termination : monthEnd;
    return std::min(30, daysBetween(first, last) + 1);
}

void addEarnings(PayrollRow& row, DemoRandom& random, const DemoWorker& worker, int days) {
    // Hourly pay is cut to whole cents first: 220000 gives 1000 an hour, so 10 hours of overtime
    // pay 1000 * 3 / 2 * 10 = 15000 and the rest on it 2500.
    const std::int64_t hourly = worker.monthlyPay / 220;
    // Quantities are in hundredths, so 220 becomes 22000. Pay is multiplied before it is divided
    // by 30, which keeps the loss below one cent.
    add(row, DemoRubrics::salary, (worker.salaryUnit == 0 ? 220 : 30) * 100,
        worker.monthlyPay * days / 30);
    if (random.chance(25)) {
        const int hours = random.between(2, 20);
        const std::int64_t overtime = hourly * 3 / 2 * hours;
        add(row, DemoRubrics::overtime, hours * 100, overtime);
        add(row, DemoRubrics::restOnOvertime, 0, overtime / 6);
    }
    if (worker.schedule == "003") {
        // A fifth of the pay for 154 hours: with 1000 an hour, 30800.
        add(row, DemoRubrics::nightShift, 154 * 100, demoPercentOf(hourly * 154, 20));
    }
    if (worker.role->specialExposure > 0 && !worker.role->driver) {
        add(row, DemoRubrics::insalubrity, 20 * 100, demoPercentOf(demoMinimumWage, 20));
    }
    const std::int64_t children = familyAllowanceChildren(worker);
    add(row, DemoRubrics::familyAllowance, children * 100, demoFamilyAllowancePerChild * children);
}

void writeAlimony(DemoTableWriters& writers, const DemoWorker& worker, const PayrollRow& row,
                  std::int64_t total) {
    auto& table = writers("FOLMOVPENSAO");
    const int beneficiaries = worker.plan.alimonyBeneficiaries;
    for (int sequence = 1; sequence <= beneficiaries; ++sequence) {
        table.beginRow();
        table.set("MP_EMP", worker.company);
        table.set("MP_ANO", row.year);
        table.set("MP_MES", row.month);
        table.set("MP_COD", worker.code);
        table.set("MP_SEQ", sequence);
        // Equal shares, rounded down to the cent. With no beneficiaries the loop body, and so the
        // division, is not reached.
        table.set("MP_VLR", Cents{total / beneficiaries});
        table.endRow();
    }
}

void writePayrollItem(DemoTableWriters& writers, const DemoWorker& worker, const PayrollRow& row,
                      const char* rubric, std::int64_t value) {
    auto& table = writers("FOLFOLHA_EVENTOS");
    table.beginRow();
    table.set("FE_EMP", worker.company);
    table.set("FE_ANO", row.year);
    table.set("FE_MES", row.month);
    table.set("FE_COD", worker.code);
    table.set("FE_EVE", rubric);
    table.set("FE_VLR", Cents{value});
    table.endRow();
}

void addDeductions(DemoTableWriters& writers, DemoRandom& random, const DemoWorker& worker,
                   PayrollRow& row) {
    // The family allowance is a social-security benefit, not pay.
    row.contributionBase =
        row.earnings - demoFamilyAllowancePerChild * familyAllowanceChildren(worker);
    row.fgtsBase = row.contributionBase;
    // The contribution comes first because income tax is due on what it leaves. For a base of
    // 300000 without dependants: 25882, then 3615 on the remaining 274118.
    const std::int64_t inss = demoInssContribution(row.contributionBase);
    const std::int64_t irrf =
        demoIrrfWithheld(row.contributionBase - inss, worker.incomeTaxDependants());
    add(row, DemoRubrics::inss, 0, inss);
    add(row, DemoRubrics::irrf, 0, irrf);
    if (worker.transportVoucher) {
        // The quantity repeats the percentage in hundredths, 600 for 6 percent, and likewise for
        // alimony and the advance.
        add(row, DemoRubrics::transportVoucher, 600, demoPercentOf(worker.monthlyPay, 6));
    }
    if (worker.healthPlan > 0) {
        add(row, DemoRubrics::healthPlan, 100, worker.healthPlan);
        writePayrollItem(writers, worker, row, DemoRubrics::healthPlan, worker.healthPlan);
    }
    if (worker.plan.alimonyBeneficiaries > 0) {
        // Alimony is a share of pay after both taxes but before the other deductions: 300000 -
        // 25882 - 3615 = 270503, of which 20 percent is 54101.
        const std::int64_t alimony = demoPercentOf(row.earnings - inss - irrf, 20);
        add(row, DemoRubrics::alimony, 2000, alimony);
        writeAlimony(writers, worker, row, alimony);
    }
    // The draw is made only for workers who take advances, as && stops before it otherwise.
    if (worker.salaryAdvance && random.chance(90)) {
        add(row, DemoRubrics::salaryAdvance, 4000, demoPercentOf(worker.monthlyPay, 40));
    }
    // Comes last, when both totals are complete. If the deductions reach the earnings, add() drops
    // the line.
    add(row, DemoRubrics::netPay, 0, row.earnings - row.deductions);
}

std::optional<PayrollRow> monthlyPayroll(DemoTableWriters& writers, DemoRandom& random,
                                         const DemoWorker& worker, int month) {
    const std::tm monthStart = makeDate(demoPayrollYear, month, 1);
    // The day before the next month's first, which spares a table of month lengths; December looks
    // to 1 January of the next year.
    const std::tm monthEnd = addDays(
        month == 12 ? makeDate(demoPayrollYear + 1, 1, 1) : makeDate(demoPayrollYear, month + 1, 1),
        -1);
    if (isBefore(monthEnd, worker.admission)) return std::nullopt;
    if (worker.isDismissed() && isBefore(*worker.plan.termination, monthStart)) return std::nullopt;

    PayrollRow row;
    row.year = std::to_string(demoPayrollYear);
    row.month = monthText(month);
    row.condition = DemoConditions::working;
    // The checks above leave a termination on or after the month's first day, so this marks the
    // month it falls in.
    row.terminationPayroll = worker.isDismissed() && !isBefore(monthEnd, *worker.plan.termination);
    // A leave with reason "17" goes on to the normal pay below. The others return without slots or
    // draws, and with a contribution base of 0.
    if (onLeaveIn(worker, addDays(monthStart, 14)) && worker.plan.leave->reason != "17") {
        // Away the whole month: the social security pays; FGTS stays due on accident leave.
        const bool accident = worker.plan.leave->reason == "01";
        row.condition = accident ? DemoConditions::accidentLeave : DemoConditions::sickLeave;
        if (accident) row.fgtsBase = worker.monthlyPay;
        return row;
    }
    addEarnings(row, random, worker, daysWorked(worker, monthStart, monthEnd));
    addDeductions(writers, random, worker, row);
    if (row.terminationPayroll) row.condition = DemoConditions::dismissed;
    return row;
}

PayrollRow thirteenthPayroll(const DemoWorker& worker, const DemoThirteenth& thirteenth) {
    PayrollRow row;
    row.year = std::to_string(demoPayrollYear);
    row.month = "13";
    row.condition = worker.condition();
    add(row, DemoRubrics::thirteenth, thirteenth.months * 100, thirteenth.gross);
    add(row, DemoRubrics::inssThirteenth, 0, thirteenth.inss);
    add(row, DemoRubrics::irrfThirteenth, 0, thirteenth.irrf);
    // Zero, and so dropped, for admissions from November on. net() has already taken it off,
    // leaving what is still to be paid.
    add(row, DemoRubrics::thirteenthAdvance, 0, thirteenth.firstInstallment);
    add(row, DemoRubrics::netPay, 0, thirteenth.net());
    row.contributionBase = thirteenth.gross;
    row.fgtsBase = thirteenth.gross;
    return row;
}

void writePayrollRow(BulkInsert& table, const DemoWorker& worker, const PayrollRow& row) {
    table.beginRow();
    table.set("F_EMP", worker.company);
    table.set("F_ANO", row.year);
    table.set("F_MES", row.month);
    table.set("F_COD", worker.code);
    for (std::size_t i = 0; i < row.slots.size(); ++i) {
        table.set(slotColumns().code[i], row.slots[i].code);
        table.set(slotColumns().quantity[i], Cents{row.slots[i].quantity});
        table.set(slotColumns().value[i], Cents{row.slots[i].value});
    }
    table.set("F_TPR", Cents{row.earnings});
    table.set("F_TDE", Cents{row.deductions});
    table.set("F_BIN", Cents{row.contributionBase});
    table.set("F_BIA", Cents{0});
    table.set("F_BFG", Cents{row.fgtsBase});
    table.set("F_ESPECIAL", worker.role->specialExposure);
    table.set("F_CON", row.condition);
    // The motive is set on the payroll of the termination month only; the date also needs the
    // severance to be reported.
    if (row.terminationPayroll) {
        table.set("F_CDE", worker.plan.terminationMotive);
        if (worker.plan.severanceReported) table.set("F_DDE", *worker.plan.termination);
    }
    table.endRow();
}

void writeEmployeePayroll(DemoTableWriters& writers, DemoRandom& random, const DemoWorker& worker) {
    for (int month = demoFirstPayrollMonth; month <= demoLastPayrollMonth; ++month) {
        if (const auto row = monthlyPayroll(writers, random, worker, month)) {
            writePayrollRow(writers("FOLMOVIM", payrollColumns()), worker, *row);
        }
    }
    if (const auto thirteenth = demoThirteenthSalary(worker)) {
        writePayrollRow(writers("FOLDECIM", payrollColumns()), worker,
                        thirteenthPayroll(worker, *thirteenth));
    }
}

std::int64_t selfEmployedContribution(std::int64_t amount) {
    // Flat 11 percent up to the ceiling, so at most 85646.
    return demoPercentOf(std::min(amount, demoContributionCeiling), 11);
}

void writePartnerPayroll(DemoTableWriters& writers, const DemoWorker& worker) {
    auto& table = writers("FOLPROLA");
    for (int month = demoFirstPayrollMonth; month <= demoLastPayrollMonth; ++month) {
        const std::int64_t inss = selfEmployedContribution(worker.monthlyPay);
        const std::int64_t irrf =
            demoIrrfWithheld(worker.monthlyPay - inss, worker.incomeTaxDependants());
        table.beginRow();
        table.set("P_EMP", worker.company);
        table.set("P_ANO", std::to_string(demoPayrollYear));
        table.set("P_MES", monthText(month));
        table.set("P_COD", worker.code);
        table.set("P_TPR", Cents{worker.monthlyPay});
        table.set("P_TDE", Cents{inss + irrf});
        table.set("P_BIN", Cents{std::min(worker.monthlyPay, demoContributionCeiling)});
        table.set("P_INSS", Cents{inss});
        table.set("P_BIR", Cents{worker.monthlyPay - inss});
        table.set("P_IRRF", Cents{irrf});
        table.set("P_LIQ", Cents{worker.monthlyPay - inss - irrf});
        table.set("P_DPG", month == 12 ? makeDate(demoPayrollYear + 1, 1, 5)
                                       : makeDate(demoPayrollYear, month + 1, 5));
        table.set("P_CV1", DemoRubrics::inss);
        table.set("P_CH1", Cents{1100});
        table.set("P_VA1", Cents{inss});
        if (irrf > 0) {
            table.set("P_CV2", DemoRubrics::irrf);
            table.set("P_CH2", Cents{0});
            table.set("P_VA2", Cents{irrf});
        }
        table.endRow();
    }
}

// Self-employed workers are paid in December and, now and then, in the months before.
void writeSelfEmployedPayments(DemoTableWriters& writers, DemoRandom& random,
                               const DemoWorker& worker) {
    auto& table = writers("FOLAUTONOMO");
    for (int month = demoFirstPayrollMonth; month <= demoLastPayrollMonth; ++month) {
        // The last month is tested first, so it is always paid and uses up no draw.
        if (month != demoLastPayrollMonth && !random.chance(60)) continue;
        // Draws whole hundreds of cents and turns them back into cents: limits of 150000 and
        // 300000 draw from 1500 to 3000.
        const std::int64_t amount =
            random.between(static_cast<int>(worker.role->minimumSalary / 100),
                           static_cast<int>(worker.role->maximumSalary / 100)) *
            std::int64_t{100};
        const std::int64_t inss = selfEmployedContribution(amount);
        table.beginRow();
        table.set("A_EMP", worker.company);
        table.set("A_ANO", std::to_string(demoPayrollYear));
        table.set("A_MES", monthText(month));
        table.set("A_COD", worker.code);
        table.set("A_VLR", Cents{amount});
        table.set("A_INSS", Cents{inss});
        table.set("A_IRRF", Cents{demoIrrfWithheld(amount - inss, 0)});
        table.endRow();
    }
}

}  // namespace

void writeDemoPayrollMonths(DemoTableWriters& writers, DemoRandom& random,
                            const DemoWorker& worker) {
    if (worker.isEmployee()) writeEmployeePayroll(writers, random, worker);
    if (worker.isPartner()) writePartnerPayroll(writers, worker);
    if (worker.isSelfEmployed()) writeSelfEmployedPayments(writers, random, worker);
}

}  // namespace payroll
