#pragma once

#include <string>

#include "support/builder_fixture.h"
#include "support/representative_events.h"

namespace test_support {

// A worker of company "001" (unless another is given) in role "001", admitted on 2020-02-03,
// with the representative worker's CPF unless another is given as the payroll keeps it.
inline void insertWorker(BuilderFixture& fixture, const std::string& code, std::string cpf = "",
                         const std::string& role = "001", int person = 0,
                         const std::string& company = "001") {
    const RepresentativeWorker worker = representativeWorker(person);
    fixture.insert("FOLFUNCI", {{"FP_EMP", company},
                                {"FP_COD", code},
                                {"FP_NOM", worker.name},
                                {"FP_CIC", cpf.empty() ? worker.cpf : cpf},
                                {"FP_PIS", worker.nis},
                                {"FP_FUN", role},
                                {"FP_D11", "2020-02-03"},
                                {"F_ESOCIAL_STA", "1"}});
}

// The CPF in the mask 999.999.999-99.
inline std::string maskedCpf(const std::string& digits) {
    return digits.substr(0, 3) + "." + digits.substr(3, 3) + "." + digits.substr(6, 3) + "-" +
           digits.substr(9, 2);
}

}  // namespace test_support
