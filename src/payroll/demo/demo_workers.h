#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "payroll/demo/demo_catalogue.h"
#include "payroll/demo/demo_random.h"

namespace payroll {

class DemoTableWriters;

// The demo payroll covers October to December of this year, with the 13th salary.
constexpr int demoPayrollYear = 2024;
constexpr int demoFirstPayrollMonth = 10;
constexpr int demoLastPayrollMonth = 12;

struct DemoDependant {
    std::string name;
    std::tm birth{};
    std::string cpf;  // empty: not registered yet
    int kinship = 0;  // D_PAR: 0 spouse, 1 child
    bool male = false;
    bool incomeTax = false;
    bool familyAllowance = false;
};

struct DemoLeave {
    std::tm start{};
    std::optional<std::tm> end;  // none: still away
    std::string reason;          // eSocial Table 18: "01" accident, "03" illness, "17" maternity
};

// What happens to a worker in the demo year, decided before anything of the worker is written.
struct DemoWorkerPlan {
    std::optional<std::tm> termination;
    std::string terminationMotive;
    // The termination payroll's severance items already went with the termination (F_DDE): the
    // payroll leaves the monthly lists.
    bool severanceReported = false;
    bool reinstated = false;
    std::optional<std::tm> accident;
    std::optional<DemoLeave> leave;
    bool otherMovement = false;  // a FOLTROCA row that is neither a leave nor a return
    bool vacation = false;
    bool notice = false;
    bool lawsuit = false;
    bool toxicologicalExam = false;
    bool registrationChange = false;
    bool contractChange = false;
    int alimonyBeneficiaries = 0;
};

struct DemoWorker {
    std::string company;
    std::string code;
    std::string shortName;
    std::string fullName;
    bool male = true;
    int maritalStatus = 0;  // FP_C17: 0 single, 1 married, 2 to 5 other states
    std::string cpf;
    std::string nis;
    std::string category;
    const DemoRole* role = nullptr;
    std::tm birth{};
    std::tm admission{};
    std::optional<std::tm> contractEnd;  // apprentices and fixed-term contracts
    std::int64_t monthlyPay = 0;         // cents
    int salaryUnit = 2;                  // FP_C11: 0 per hour, 1 per day, 2 per month
    std::string schedule;
    int weeklyHours = 44;
    std::string street;  // with the house number, as FP_LOG keeps it
    const DemoCity* city = nullptr;
    std::vector<DemoDependant> dependants;
    std::int64_t healthPlan = 0;  // monthly discount in cents; 0: no plan
    bool transportVoucher = false;
    bool salaryAdvance = false;
    bool admissionSent = true;
    bool workingConditionsSent = true;
    DemoWorkerPlan plan;

    bool isEmployee() const;  // categories 1xx: payroll rows, leaves, terminations, ...
    bool isPartner() const { return category == "721"; }
    bool isSelfEmployed() const { return category == "701"; }
    bool isDismissed() const { return plan.termination && !plan.reinstated; }
    std::string condition() const;
    int incomeTaxDependants() const;
};

// Creates the workers in code order: people, contracts and dependants, without their plans.
std::vector<DemoWorker> makeDemoWorkers(DemoRandom& random, int count,
                                        const std::vector<DemoCompany>& companies);

// FOLFUNCI, FOLDEPEN and FOLPENSAO rows of one worker.
void writeDemoWorker(DemoTableWriters& writers, DemoRandom& random, const DemoWorker& worker);

}  // namespace payroll
