#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "esocial/esocial_component.h"
#include "payroll/company_parameters.h"
#include "payroll/database_text.h"
#include "settings/secret_protection.h"
#include "settings/settings_screen.h"

namespace payroll {
class PayrollSession;
}

namespace settings {

// A non-numeric "Aguardar", "Tentativas" or "Intervalo": shown to the clerk; the rest of that
// load is not applied.
class SettingsConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Where the settings live: the settings file beside the program, the key file that protects
// its passwords, and the program's folder for the default folders.
struct SettingsLocation {
    std::filesystem::path settingsFile;
    std::filesystem::path keyFile;
    std::string programFolder;

    // The settings file "esocial.ini" in the given folder (the program's, or another one named
    // on the command line), and the key file of the user's profile.
    static SettingsLocation inFolder(const std::string& folder, const std::string& programFolder);

    // The folder named by ESOCIAL_CONFIG_DIR when it is set, else the program's.
    static std::string settingsFolder(const std::string& programFolder);
};

// The settings screen's loading and saving: the settings file into the screen and on to the
// eSocial component, and the screen back to the file and the company's parameters.
class SettingsStore {
  public:
    explicit SettingsStore(SettingsLocation location);

    // Reads the settings file into the screen and applies it to the component; the
    // consolidation flag becomes the first character of "Consolidar". A missing file or key
    // takes its default. Throws SettingsConversionError for a non-numeric wait, count or
    // interval or an unknown database code page, SecretError for a password that does not open.
    void LoadSettings(SettingsScreen& screen, esocial::TeSocialComponent& component,
                      std::string& consolidationFlag) const;

    // Writes the screen to the settings file; with a session, then also the company's part to
    // ESOCIAL_PARAM (update, else insert), after the file is written.
    void SaveSettings(const SettingsScreen& screen, payroll::PayrollSession* session,
                      const std::string& companyCode) const;

    // Stores the certificate password in the settings file, protected under the configured key,
    // leaving the rest of the file as it is.
    void StoreCertificatePassword(std::string_view password) const;

    // The company's parameters as the screen holds them (password protected), and the inverse.
    payroll::CompanyParameters companyParameters(const SettingsScreen& screen) const;
    void showCompanyParameters(const payroll::CompanyParameters& parameters,
                               SettingsScreen& screen) const;

    // The code page of "[Banco] PaginaCodigo" as the screen holds it; throws
    // SettingsConversionError for one it does not know.
    static payroll::CodePage databaseCodePage(const SettingsScreen& screen);

    // The four library lists and whether the SSL type can be chosen, from the component.
    static void SyncLibraryCombos(SettingsScreen& screen,
                                  const esocial::TeSocialComponent& component);

    // The clerk picks an item of one of the four library lists: a valid item sets that library
    // in the component; then the lists show the component's choices again, which may have
    // changed with it.
    enum class LibraryList { SSLLib, CryptLib, HttpLib, XmlSignLib };
    static void chooseLibrary(SettingsScreen& screen, esocial::TeSocialComponent& component,
                              LibraryList list, int item);

    const SettingsLocation& location() const { return location_; }

  private:
    SettingsLocation location_;
};

}  // namespace settings
