#pragma once

#include <optional>
#include <string>

namespace payroll {

class PayrollSession;

// A company's eSocial parameters (ESOCIAL_PARAM), which override the settings file whenever the
// company is chosen. The certificate password arrives here already protected.
struct CompanyParameters {
    std::string employerId;           // ESP_ID_EMP
    std::string transmitterId;        // ESP_ID_TRA
    std::string certificateSerial;    // ESP_CE_SER
    std::string hashText;             // ESP_CE_HAS
    std::string certificatePassword;  // ESP_CE_SEN, protected
    std::string esocialFolder;        // ESP_AR_ESO
    std::string eventFolder;          // ESP_AR_EVE

    bool operator==(const CompanyParameters&) const = default;
};

// The company's row, if it has one.
std::optional<CompanyParameters> readCompanyParameters(PayrollSession& session,
                                                       const std::string& companyCode);

// Updates the company's row in a transaction of its own; when there was none, inserts it in a
// second transaction.
void saveCompanyParameters(PayrollSession& session, const std::string& companyCode,
                           const CompanyParameters& parameters);

}  // namespace payroll
