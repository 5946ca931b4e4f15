/*
 * Produces the registration file in one pass: query the workers, turn each into a
 * semicolon-separated line, write the lines to a partial file and rename that to the final name.
 * Dates and names are brought to the file's form while the records are read, so qualificationLine
 * only joins fields. The query runs before any file is opened, so a failing query leaves the disk
 * untouched.
 */
#include "screens/qualification_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "payroll/ansi_text.h"
#include "payroll/records.h"

namespace screens {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    // Text of blanks alone must leave here, because substr throws when it starts at npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "yyyy-mm-dd" as the records give dates, to "ddmmyyyy"; empty stays empty.
std::string dayMonthYear(const std::string& isoDate) {
    // "1980-07-15" becomes "15071980". Anything after the tenth character, such as a time, is
    // ignored, and shorter text counts as no date.
    if (isoDate.size() < 10) return {};
    return isoDate.substr(8, 2) + isoDate.substr(5, 2) + isoDate.substr(0, 4);
}

[[noreturn]] void cannotWrite(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error("Não foi possível gravar o arquivo " + file.string() + ": " + reason);
}

}  // namespace

std::string qualificationFileName(const std::string& companyCode) {
    return "ESOCIAL_" + companyCode + ".TXT";
}

std::vector<QualificationWorker> qualificationWorkers(payroll::PayrollSession& session,
                                                      const std::string& companyCode,
                                                      const std::string& consolidationFlag) {
    // Every value other than "N", the empty one included, selects all companies.
    const bool oneCompany = consolidationFlag == "N";
    // The NULL test is needed because in SQL a NULL C_AT compared with <> is not true, which would
    // drop the worker. The inner join leaves out workers whose condition has no row in FOLCONDI.
    std::string sql =
        "SELECT F.FP_CIC, F.FP_PIS, F.FP_COMPLETO, F.FP_D13 FROM FOLFUNCI F "
        "JOIN FOLCONDI C ON C.C_CO = F.FP_CON "
        "WHERE F.FP_CAT IN (:cat1, :cat2, :cat3) AND (C.C_AT IS NULL OR C.C_AT <> :dismissed)";
    sql += oneCompany ? " AND F.FP_EMP = :company ORDER BY F.FP_EMP, F.FP_NOM, F.FP_COD"
                      : " ORDER BY F.FP_NOM, F.FP_COD";
    payroll::Query query(session, sql);
    query.bind("101").bind("103").bind("701").bind(1);
    // The fifth value is bound only when the SQL has :company, so this test must match the one
    // that built the text.
    if (oneCompany) query.bind(companyCode);

    std::vector<QualificationWorker> workers;
    for (const payroll::Record& record : query.records()) {
        workers.push_back({record.text("FP_CIC"), record.text("FP_PIS"),
                           trimmed(record.text("FP_COMPLETO")),
                           dayMonthYear(record.text("FP_D13"))});
    }
    return workers;
}

std::string qualificationLine(const QualificationWorker& worker) {
    return worker.cpf + ";" + worker.nis + ";" + worker.name + ";" + worker.birthDate;
}

std::size_t writeQualificationFile(payroll::PayrollSession& session, const std::string& companyCode,
                                   const std::string& consolidationFlag,
                                   const std::filesystem::path& file,
                                   const QualificationProgress& progress) {
    const auto workers = qualificationWorkers(session, companyCode, consolidationFlag);
    // The suffix is appended to the whole name, as in "ESOCIAL_01.TXT.parcial", so both files
    // share a directory and the rename need not cross file systems.
    std::filesystem::path partial = file;
    partial += ".parcial";
    try {
        // Binary mode keeps the explicit CR LF as written; text mode on Windows would add a second
        // CR.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) cannotWrite(file, std::strerror(errno));
        for (std::size_t done = 0; done < workers.size(); ++done) {
            out << payroll::ansiText(qualificationLine(workers[done])) << "\r\n";
            if (progress) progress(done + 1, workers.size());
        }
        // Closing flushes what is still buffered, so the stream is tested after it: an earlier
        // write error is still set and a failed flush shows too.
        out.close();
        if (!out) cannotWrite(file, "falha na escrita");
        std::error_code error;
        std::filesystem::rename(partial, file, error);
        if (error) cannotWrite(file, error.message());
    } catch (...) {
        // The stream is already destroyed, and so closed, when this handler runs. An error of the
        // removal is dropped so that the first exception reaches the caller, including one thrown
        // by the progress callback.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw;
    }
    return workers.size();
}

}  // namespace screens
