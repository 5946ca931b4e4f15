#pragma once

#include <string>
#include <vector>

#include "builders/build_context.h"
#include "esocial/esocial_component.h"
#include "payroll/connection_strings.h"
#include "screens/main_screen.h"
#include "settings/settings_screen.h"
#include "settings/settings_store.h"

namespace shell {

// What the window and the command line share: the one eSocial component, the settings (file,
// screen and company overlay) and the main screen with its database connection, wired the way
// the program runs them.
class Application {
public:
    Application(settings::SettingsLocation location, payroll::OdbcProviderSettings odbc = {});
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Window creation: the settings are loaded into the screen and the component.
    void create();

    // First activation: start arguments, connection, session and counters. A company with an
    // ESOCIAL_PARAM row brings its values into the settings file and the component.
    screens::MainScreen::StartResult start(const std::vector<std::string>& arguments);

    // "Salvar Configurações": the screen to the settings file and the company's row, then
    // loaded again.
    void saveSettings();

    // What the builders read of the window: company, consolidation, employer number, operation,
    // layout version, company box and software house; the record and the tab inputs are the
    // caller's.
    builders::BuildContext buildContext() const;

    esocial::TeSocialComponent& component() { return component_; }
    settings::SettingsScreen& settingsScreen() { return settingsScreen_; }
    settings::SettingsStore& settingsStore() { return settingsStore_; }
    screens::MainScreen& mainScreen() { return mainScreen_; }

private:
    void loadSettings();
    void takeCompanyParameters(const payroll::CompanyParameters& parameters);

    settings::SettingsStore settingsStore_;
    esocial::TeSocialComponent component_;
    settings::SettingsScreen settingsScreen_;
    screens::MainScreen mainScreen_;
    bool connected_ = false;
};

}  // namespace shell
