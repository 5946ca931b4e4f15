/*
 * Reads and stores the ESOCIAL_PARAM row of one company. Saving tries an UPDATE first and lets the
 * number of rows it touched decide whether an INSERT follows, so a caller need not know whether
 * the row exists.
 */
#include "payroll/company_parameters.h"

#include "payroll/payroll_session.h"

namespace payroll {

std::optional<CompanyParameters> readCompanyParameters(PayrollSession& session,
                                                       const std::string& companyCode) {
    soci::rowset<soci::row> rows =
        (session.sql().prepare << "SELECT ESP_ID_EMP, ESP_ID_TRA, ESP_CE_SER, ESP_CE_HAS, "
                                  "ESP_CE_SEN, ESP_AR_ESO, ESP_AR_EVE FROM ESOCIAL_PARAM "
                                  "WHERE ESP_EMP = :company",
         soci::use(companyCode));
    // Returns from the first pass, so at most one row is used; with no row the body is not entered
    // and nullopt follows.
    for (const soci::row& row : rows) {
        // Values are taken by position, so the SELECT list and the members of CompanyParameters
        // must keep the same order. Null columns come back as empty strings.
        return CompanyParameters{row.get<std::string>(0, ""), row.get<std::string>(1, ""),
                                 row.get<std::string>(2, ""), row.get<std::string>(3, ""),
                                 row.get<std::string>(4, ""), row.get<std::string>(5, ""),
                                 row.get<std::string>(6, "")};
    }
    return std::nullopt;
}

void saveCompanyParameters(PayrollSession& session, const std::string& companyCode,
                           const CompanyParameters& parameters) {
    // Lives outside the lambda because the choice to insert is made after the first transaction
    // has ended.
    long long updated = 0;
    session.runWrite([&](soci::session& sql) {
        soci::statement update =
            (sql.prepare << "UPDATE ESOCIAL_PARAM SET ESP_ID_EMP = :employer, "
                            "ESP_ID_TRA = :transmitter, ESP_CE_SER = :serial, ESP_CE_HAS = :hash, "
                            "ESP_CE_SEN = :password, ESP_AR_ESO = :esocial, ESP_AR_EVE = :events "
                            "WHERE ESP_EMP = :company",
             soci::use(parameters.employerId), soci::use(parameters.transmitterId),
             soci::use(parameters.certificateSerial), soci::use(parameters.hashText),
             soci::use(parameters.certificatePassword), soci::use(parameters.esocialFolder),
             soci::use(parameters.eventFolder), soci::use(companyCode));
        update.execute(true);
        updated = update.get_affected_rows();
    });
    if (updated > 0) return;
    session.runWrite([&](soci::session& sql) {
        // Binding is by position: the company code comes first here but last in the UPDATE, where
        // it belongs to the WHERE clause.
        sql << "INSERT INTO ESOCIAL_PARAM (ESP_EMP, ESP_ID_EMP, ESP_ID_TRA, ESP_CE_SER, "
               "ESP_CE_HAS, ESP_CE_SEN, ESP_AR_ESO, ESP_AR_EVE) VALUES (:company, :employer, "
               ":transmitter, :serial, :hash, :password, :esocial, :events)",
            soci::use(companyCode), soci::use(parameters.employerId),
            soci::use(parameters.transmitterId), soci::use(parameters.certificateSerial),
            soci::use(parameters.hashText), soci::use(parameters.certificatePassword),
            soci::use(parameters.esocialFolder), soci::use(parameters.eventFolder);
    });
}

}  // namespace payroll
