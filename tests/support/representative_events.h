#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "esocial/esocial_component.h"

namespace test_support {

// Points a component at the schema package of a version and at the test certificate, with
// saving off: what the representative events need to be prepared and loaded.
void configureForVersion(esocial::TeSocialComponent& component, esocial::TVersaoeSocial version);

// The employer of the representative events: a legal entity whose CNPJ root is the test
// certificate's, with its head office and one branch.
struct RepresentativeEmployer {
    std::string headOffice;  // CNPJ, 14 digits
    std::string branch;      // CNPJ of branch 0002
};
const RepresentativeEmployer& representativeEmployer();

// A worker of the representative events. Each index gives another person, with CPF and NIS
// check digits that add up.
struct RepresentativeWorker {
    std::string cpf;
    std::string nis;
    std::string name;
    std::string matricula;
    esocial::Date birth;
};
RepresentativeWorker representativeWorker(int index);

// The event kinds filled here, in container order: S-1000, S-1010, S-2200, S-2230, S-2240,
// S-2299, S-3000, S-1200.
const std::vector<esocial::TTipoEvento>& representativeKinds();

// Whether the configured schema package holds the event's schema for the version.
bool hasEventSchema(esocial::TTipoEvento kind, esocial::TVersaoeSocial version);

// Adds an event of the kind to the component's container, filled with realistic content that
// is valid against the schema of the component's configured version (Geral.VersaoDF). Events
// about a worker are about representativeWorker(worker). The component's employer kind must be
// a legal entity.
esocial::TeSocialEvento& addRepresentativeEvent(esocial::TeSocialComponent& component,
                                                esocial::TTipoEvento kind, int worker = 0);

// Events of content of one's own for what the service holds before a test's sends: the
// employer's S-1000 valid from a month ("2018-08"); an S-1010 of a rubric code and table (the
// payroll's builders use the code as its table) valid from a month; the S-2200 of a person
// with the matricula, admission date and category given.
esocial::TeSocialEvento& addEmployerValidFrom(esocial::TeSocialComponent& component,
                                              const std::string& month);
esocial::TeSocialEvento& addRubricOf(esocial::TeSocialComponent& component, const std::string& code,
                                     const std::string& table, const std::string& validFrom);
esocial::TeSocialEvento& addAdmissionOf(esocial::TeSocialComponent& component,
                                        const RepresentativeWorker& person,
                                        const esocial::Date& admitted, std::int64_t category);
// The rubric codes of the representative events, in the table they use.
std::vector<std::string> representativeRubricCodes();
inline constexpr const char* representativeRubricTable = "FOLHA";

}  // namespace test_support
