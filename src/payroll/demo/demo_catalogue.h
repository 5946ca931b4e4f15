#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "payroll/demo/demo_random.h"

namespace payroll {

class DemoTableWriters;

// Fixed reference data of the demo payroll: the codes its workers and payroll rows refer to.

struct DemoRubrics {
    static constexpr const char* salary = "001";
    static constexpr const char* overtime = "002";
    static constexpr const char* restOnOvertime = "004";
    static constexpr const char* nightShift = "005";
    static constexpr const char* insalubrity = "006";
    static constexpr const char* thirteenth = "013";
    static constexpr const char* thirteenthFirstInstallment = "014";
    static constexpr const char* familyAllowance = "020";
    static constexpr const char* proLabore = "030";
    static constexpr const char* selfEmployedService = "031";
    static constexpr const char* noticeIndemnity = "040";
    static constexpr const char* thirteenthOnTermination = "041";
    static constexpr const char* vacationOnTermination = "042";
    static constexpr const char* vacationThirdOnTermination = "043";
    static constexpr const char* salaryBalance = "044";
    static constexpr const char* lateTerminationFine = "045";
    static constexpr const char* fgtsBaseOnLeave = "050";
    static constexpr const char* inss = "501";
    static constexpr const char* irrf = "502";
    static constexpr const char* inssThirteenth = "503";
    static constexpr const char* irrfThirteenth = "504";
    static constexpr const char* transportVoucher = "510";
    static constexpr const char* alimony = "515";
    static constexpr const char* healthPlan = "520";
    static constexpr const char* salaryAdvance = "540";
    static constexpr const char* thirteenthAdvance = "541";
    static constexpr const char* netPay = "950";  // informative; kept out of eSocial (P_EVE38)
};

struct DemoConditions {
    static constexpr const char* working = "01";
    static constexpr const char* onVacation = "02";
    static constexpr const char* accidentLeave = "03";
    static constexpr const char* sickLeave = "04";
    static constexpr const char* maternityLeave = "05";
    static constexpr const char* dismissed = "09";
};

struct DemoRole {
    const char* code;
    const char* description;
    const char* cbo;
    std::int64_t minimumSalary;  // cents per month
    std::int64_t maximumSalary;
    int specialExposure;  // F_ESPECIAL: 0 none, 1 to 4 exposure grade
    bool weekends;        // F_GR
    bool driver;          // takes toxicological exams
    const char* activity;
};

struct DemoCity {
    const char* name;
    const char* municipality;  // IBGE code
    const char* state;
    const char* cepPrefix;  // first five digits
};

std::span<const DemoRole> demoEmployeeRoles();
const DemoRole& demoPartnerRole();
const DemoRole& demoSelfEmployedRole();
std::span<const DemoCity> demoCities();
std::span<const char* const> demoMaleNames();
std::span<const char* const> demoFemaleNames();
std::span<const char* const> demoSurnames();
std::span<const char* const> demoStreets();
std::span<const char* const> demoDistricts();

// Registration numbers with right check digits: a person's CPF, a CNPJ of the given branch.
std::string demoCpf(DemoRandom& random);
std::string demoCnpj(DemoRandom& random, const std::string& branch);

// The three demo companies: a head office ("001", branch 0001) and two branches of it.
inline constexpr const char* demoHeadOffice = "001";
struct DemoCompany {
    std::string code;
    std::string name;
    std::string cnpj;  // 14 digits
};
std::vector<DemoCompany> makeDemoCompanies(DemoRandom& random);

// Writes companies, parameters, rubrics and their natures, roles with their agents, protective
// equipment and responsible persons, conditions, schedules, environments, unions, termination
// motives and the administrative processes of each company.
void writeDemoReferenceTables(DemoTableWriters& writers, DemoRandom& random,
                              const std::vector<DemoCompany>& companies);

}  // namespace payroll
