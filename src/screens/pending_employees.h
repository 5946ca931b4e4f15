#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "payroll/payroll_session.h"
#include "screens/text_table.h"

namespace screens {

// An active worker whose admission (S-2200) has no receipt in the protocol log.
struct PendingEmployee {
    std::string code;  // FP_COD
    std::string name;  // FP_NOM
    std::string role;  // F_DE, the role's description
};

// The line of func_pendentes: the code, two blanks, the name padded with blanks or cut to 40
// characters, two blanks, the role as stored; after a 6-character code the role starts at
// character 51, under its caption.
std::string pendingEmployeeLine(const PendingEmployee& employee);

// The list as a table with the captions "CÓD", "NOME" and "FUNÇÃO", for a CSV file.
TextTable pendingEmployeesTable(const std::vector<PendingEmployee>& employees);

// What the panel does as the search goes; every part may be left unset.
struct PendingEmployeesProgress {
    // The number of workers to look at, read before the first (the progress bar's maximum).
    std::function<void(std::size_t workers)> started;
    // A worker's turn: the progress advances by 1 and the window may handle the clerk's clicks.
    std::function<void()> advanced;
    // Asked before each worker: false (the panel was closed) ends the search there.
    std::function<bool()> goOn;
    // A pending worker found, in the list's order.
    std::function<void(const PendingEmployee&)> found;
};

// The message that ends every search, also one the clerk stopped.
inline constexpr std::string_view searchEndMessage = "Fim da Busca.";

// The search of tela4: the workers of categories 101 and 103 with a role (FOLFUNCA) and a
// condition (FOLCONDI) that does not exclude them (C_AT 1), of the company unless the flag is
// other than "N", ordered by company, name and code; of them, those without a receipt in any
// S-2200 row the company logged (trial sends to restricted production never count). The log
// is read once, in one statement.
std::vector<PendingEmployee> searchPendingEmployees(payroll::PayrollSession& session,
                                                    const std::string& companyCode,
                                                    const std::string& consolidationFlag,
                                                    const PendingEmployeesProgress& progress = {});

}  // namespace screens
