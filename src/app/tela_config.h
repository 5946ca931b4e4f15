/*
 * Declares the settings panel: public pointers to its controls, grouped by tab, and private
 * helpers that build the tabs and tie controls to fields of SettingsScreen. The binding helpers
 * take a pointer to a member, so one function serves many fields of the same type. Bindings are
 * kept as two lists of functions, one that copies a settings screen into the controls and one that
 * copies the controls back. Between the two, shown_ holds the values of the last filling, the
 * point of comparison for telling a newer load from edits the user has not saved.
 */
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/panel_title_strip.h"
#include "settings/option_lists.h"
#include "settings/settings_screen.h"
#include "settings/settings_store.h"

namespace app {

class TMenuPrinc;

// tela_config, "CONFIGURAÇÕES": the settings screen's controls over the application's
// SettingsScreen, with the certificate tools. "Salvar Configurações" saves, loads again and
// closes the panel; "X" closes it and keeps unsaved edits until the next load.
class TelaConfig : public QWidget {
    Q_OBJECT

  public:
    // Keeps a reference to the window, so the window must outlive the panel.
    explicit TelaConfig(TMenuPrinc& window);

    // The settings screen into the controls, as last loaded.
    void showSettings();

    PanelTitleStrip* titulo;
    QTabWidget* pgConfig;
    QPushButton* btnSalvarConfig;

    // "Geral"
    QLineEdit* edtPathLogs;
    QToolButton* sbPathLogs;
    QLineEdit* edtFormatoAlerta;
    QComboBox* cbVersaoDF;
    QLineEdit* edtPathSchemas;
    QToolButton* sbPathSchemas;
    QCheckBox* ckSalvar;
    QCheckBox* cbxExibirErroSchema;
    QCheckBox* cbxRetirarAcentos;
    QCheckBox* consolida_empresas;
    QLineEdit* edtIdEmpregador;
    QLineEdit* edtIdTransmissor;
    QComboBox* cbTEmpregador;
    QGroupBox* rdgOperacao;
    QGroupBox* rgGrupo;
    QCheckBox* cbxLimparPastaDocs;
    QLineEdit* edtSoftHouseCnpj;
    QLineEdit* edtSoftHouseRazao;
    QLineEdit* edtSoftHouseContato;
    QLineEdit* edtSoftHouseTelefone;
    QLineEdit* edtSoftHouseEmail;

    // "Certificado"
    QLineEdit* edtCaminho;
    QToolButton* sbtCaminhoCert;
    QLineEdit* edtSenha;
    QLineEdit* edtNumSerie;
    QToolButton* sbtnGetCert;
    QToolButton* sbtnListaCert;
    QLineEdit* edtRepositorio;
    QToolButton* sbRepositorio;
    QLineEdit* edtPkcs11Modulo;  // an A3 certificate on a token
    QLineEdit* edtPkcs11Token;
    QLineEdit* edtPkcs11Chave;
    QCheckBox* cbxVerificarValidade;
    QPushButton* btnDataValidade;
    QPushButton* btnNumSerie;
    QPushButton* btnSubjectName;
    QPushButton* btnCNPJ;
    QPushButton* btnIssuerName;
    QLineEdit* edtCalcHash;
    QPushButton* btnSha256;
    QCheckBox* ckAssinar;
    QPushButton* btnHTTPS;
    QPushButton* btnLeituraX509;
    QComboBox* cbSSLLib;
    QComboBox* cbCryptLib;
    QComboBox* cbHttpLib;
    QComboBox* cbXmlSignLib;

    // "WebService"
    QSpinBox* seTimeOut;
    QComboBox* cbSSLType;
    QCheckBox* cbxVisualizar;
    QGroupBox* rgTipoAmb;
    QCheckBox* cbxSalvarSOAP;
    QSpinBox* seEsperaAposEnvio;
    QSpinBox* seTamanhoMaximoResposta;
    QLineEdit* edtArquivoCA;
    QToolButton* sbArquivoCA;
    QLineEdit* edtUrlTesteHttps;
    QLineEdit* edtProxyHost;
    QLineEdit* edtProxyPorta;
    QLineEdit* edtProxyUser;
    QLineEdit* edtProxySenha;
    QLineEdit* edtTentativas;
    QLineEdit* edtIntervalo;
    QLineEdit* edtAguardar;
    QCheckBox* cbxAjustarAut;

    // "Arquivos"
    QLineEdit* edtPatheSocial;
    QToolButton* sbPatheSocial;
    QLineEdit* edtPathEvento;
    QToolButton* sbPathEvento;
    QCheckBox* cbxSalvarArqs;
    QCheckBox* cbxPastaMensal;
    QCheckBox* cbxAdicionaLiteral;
    QCheckBox* cbxEmissaoPatheSocial;
    QCheckBox* cbxSalvaPathEvento;
    QCheckBox* cbxSepararPorCNPJ;
    QLineEdit* edtIniServicos;
    QToolButton* sbIniServicos;

  protected:
    // Runs at each showing of the panel, not just the first, which makes it the point where
    // settings loaded in the meantime can reach the controls.
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* createGeral();
    QWidget* createCertificado();
    QWidget* createWebService();
    QWidget* createArquivos();

    // The last argument is a pointer to a data member, not to a value: it names the std::string
    // field, and the screen to read or write is supplied later, when a binding runs. A field of
    // another type does not compile here, so each helper below fits one kind of setting.
    QLineEdit* text(const char* name, std::string settings::SettingsScreen::*value);
    QCheckBox* check(const char* name, const QString& caption,
                     bool settings::SettingsScreen::*value);
    // The bound field is an int, so what is stored is a number and not the text of the chosen
    // option. Changing the order or content of an option list can therefore change the meaning of
    // settings already saved.
    QComboBox* options(const char* name, settings::OptionList list,
                       int settings::SettingsScreen::*value);
    // A QSpinBox forces its value into minimum to maximum, so a setting outside the range would
    // show as the nearest limit: with a range of 1 to 10, a stored 25 shows as 10.
    QSpinBox* number(const char* name, int minimum, int maximum, int step,
                     int settings::SettingsScreen::*value);
    QGroupBox* radioGroup(const char* name, const QString& title, const QStringList& items,
                          int settings::SettingsScreen::*value);
    // The edit passed here is the box the button works for, so it has to be created before its
    // button.
    QToolButton* folderButton(const char* name, QLineEdit* edit);
    QToolButton* fileButton(const char* name, QLineEdit* edit, const QString& title,
                            const QString& filter);

    void takeSettings();
    void SalvarConfigClick();
    void chooseLibrary(settings::SettingsStore::LibraryList list, int item);
    void chooseSSLType(int item);
    void showLibraries();
    void PathClick(QLineEdit* edit);
    void chooseCertificateFile();
    void chooseFromStore();
    // Takes a plain function pointer, so a free function or a lambda without captures fits, but
    // not a lambda that captures. Whatever the message needs must come from the component it is
    // given.
    void showCertificateData(std::string (*message)(esocial::TeSocialComponent&));
    void Sha256Click();
    void HttpsClick();
    void LeituraX509Click();
    void showToolAnswer(const QStringList& lines);
    std::string programFolder() const;

    TMenuPrinc& window_;
    // What the controls showed when last filled: a later load (another company, a save) is
    // shown when the panel opens again; otherwise the unsaved edits stay.
    settings::SettingsScreen shown_;
    // Each control's binding: fills it from the screen and takes it back.
    std::vector<std::function<void(const settings::SettingsScreen&)>> fillers_;
    // Takes the screen by plain reference because these functions write to it, while the fillers
    // get it const and cannot alter the settings. A control added to the panel needs an entry in
    // both lists: without a filler it shows no stored value, and without a taker its edits are
    // lost.
    std::vector<std::function<void(settings::SettingsScreen&)>> takers_;
};

}  // namespace app
