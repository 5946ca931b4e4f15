/*
 * Joins the settings store, the eSocial component and the main screen, and moves values between
 * them. Settings travel from the store into the settings screen and the component, while the
 * consolidation flag is taken from the main screen and written back to it. The constructor hangs a
 * callback on the main screen, through which company parameters found there are shown, saved and
 * loaded again. create() belongs before start(), which reads the database code page from the
 * settings screen.
 */
#include "shell/application.h"

namespace shell {

Application::Application(settings::SettingsLocation location, payroll::OdbcProviderSettings odbc)
    : settingsStore_(std::move(location)),
      component_(settingsStore_.location().programFolder),
      mainScreen_(std::move(odbc)) {
    mainScreen_.companyParametersFound = [this](const payroll::CompanyParameters& parameters) {
        takeCompanyParameters(parameters);
    };
}

void Application::create() { loadSettings(); }

screens::MainScreen::StartResult Application::start(const std::vector<std::string>& arguments) {
    mainScreen_.setDatabaseCodePage(settings::SettingsStore::databaseCodePage(settingsScreen_));
    const auto result = mainScreen_.start(arguments);
    connected_ = result == screens::MainScreen::StartResult::Started;
    return result;
}

void Application::saveSettings() {
    // The session goes along only when the last start returned Started; otherwise the store gets a
    // null pointer.
    settingsStore_.SaveSettings(settingsScreen_, connected_ ? &mainScreen_.session() : nullptr,
                                mainScreen_.companyCode());
    loadSettings();
}

builders::BuildContext Application::buildContext() const {
    builders::BuildContext context;
    context.companyCode = mainScreen_.companyCode();
    context.consolidationFlag = mainScreen_.consolidationFlag();
    context.employerNumber = settingsScreen_.edtIdEmpregador;
    context.operationItem = settingsScreen_.rdgOperacao;
    context.version = component_.Configuracoes.Geral.VersaoDF;
    context.environment = component_.Configuracoes.WebServices.Ambiente;
    // With no company selected, companySelectorText keeps its default value.
    if (const auto selected = mainScreen_.selectedCompany()) {
        context.companySelectorText = mainScreen_.companyItems()[*selected];
    }
    context.softwareHouse = {settingsScreen_.edtSoftHouseCnpj, settingsScreen_.edtSoftHouseRazao,
                             settingsScreen_.edtSoftHouseContato,
                             settingsScreen_.edtSoftHouseTelefone,
                             settingsScreen_.edtSoftHouseEmail};
    return context;
}

void Application::loadSettings() {
    std::string consolidationFlag = mainScreen_.consolidationFlag();
    settingsStore_.LoadSettings(settingsScreen_, component_, consolidationFlag);
    mainScreen_.setConsolidationFlag(consolidationFlag);
}

void Application::takeCompanyParameters(const payroll::CompanyParameters& parameters) {
    settingsStore_.showCompanyParameters(parameters, settingsScreen_);
    // The session is passed without a look at connected_, which start() sets only after the main
    // screen's own start has returned.
    settingsStore_.SaveSettings(settingsScreen_, &mainScreen_.session(), mainScreen_.companyCode());
    loadSettings();
}

}  // namespace shell
