#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "payroll/payroll_session.h"

namespace screens {

// "Arquivo de Saída (Empresa)" of tela2: the file of the workers' registration data that the
// employer submits to the government's registration check.
inline constexpr std::string_view qualificationFileDone =
    "Fim do Processo. Arquivo Gerado com Sucesso!";

// The name the file-name box starts with: "ESOCIAL_" + company code + ".TXT".
std::string qualificationFileName(const std::string& companyCode);

// One worker of the file, as its line carries it.
struct QualificationWorker {
    std::string cpf;        // FP_CIC as stored
    std::string nis;        // FP_PIS as stored
    std::string name;       // FP_COMPLETO, trimmed
    std::string birthDate;  // FP_D13 as "ddmmyyyy"
};

// The workers of categories 101, 103 and 701 whose condition is not dismissed (C_AT 1): of the
// company, ordered by company, short name and code, when the consolidation flag is "N"; of
// every company, ordered by short name and code, otherwise.
std::vector<QualificationWorker> qualificationWorkers(payroll::PayrollSession& session,
                                                      const std::string& companyCode,
                                                      const std::string& consolidationFlag);

// The worker's line: CPF;NIS;name;birth date, without quotes and without the line end.
std::string qualificationLine(const QualificationWorker& worker);

// Called after each line with the lines written and the total: the progress bar, and the point
// where the window repaints.
using QualificationProgress = std::function<void(std::size_t done, std::size_t total)>;

// "Gerar Arquivo": writes the workers' lines, each ended by CR LF, in the ANSI code page. The
// file is written beside its place and put there when complete, so that a failure leaves the
// previous file (or none) rather than half of one. Returns the number of workers; throws
// std::runtime_error naming the file when it cannot be written.
std::size_t writeQualificationFile(payroll::PayrollSession& session, const std::string& companyCode,
                                   const std::string& consolidationFlag,
                                   const std::filesystem::path& file,
                                   const QualificationProgress& progress = {});

}  // namespace screens
