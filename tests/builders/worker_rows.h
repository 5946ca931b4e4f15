#pragma once

#include <string>

#include "support/builder_fixture.h"

namespace test_support {

// A working worker of company "001" with what the worker events read around it: the company's
// parameters, the union of the category, the job and the schedule. Tests change a column by
// giving it again in `changes` (the last value of a column wins).
inline constexpr const char* workerCode = "000123";
inline constexpr const char* workerCpf = "529.982.247-25";
inline constexpr const char* unionCnpj = "11.222.333/0001-81";

struct SurroundingChanges {
    PayrollRow parameters{};     // FOLPARAM of company "001"
    PayrollRow categoryUnion{};  // the FOLSINDI row marked "S"
    PayrollRow job{};            // FOLFUNCA "010"
    PayrollRow schedule{};       // FOLHORAR "001"
};
void insertWorkerSurroundings(payroll::PayrollSession& session,
                              const SurroundingChanges& changes = {});
void insertWorker(payroll::PayrollSession& session, const PayrollRow& changes = {});
inline void insertWorkerSurroundings(BuilderFixture& fixture,
                                     const SurroundingChanges& changes = {}) {
    insertWorkerSurroundings(fixture.session(), changes);
}
inline void insertWorker(BuilderFixture& fixture, const PayrollRow& changes = {}) {
    insertWorker(fixture.session(), changes);
}
void insertDependant(BuilderFixture& fixture, int sequence, const PayrollRow& changes);

// Builds the event of the worker under the version and returns its signed document, after
// checking that the builder said nothing and that the one document is valid ("" when not).
std::string validDocument(BuilderFixture& fixture, std::string_view event,
                          esocial::TVersaoeSocial version, const std::string& text = "");

// The row with the changes applied.
PayrollRow withChanges(PayrollRow row, const PayrollRow& changes);

}  // namespace test_support
