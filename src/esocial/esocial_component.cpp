#include "esocial/esocial_component.h"

#include <filesystem>

#include "esocial/esocial_exception.h"
#include "esocial/layout_writer.h"

namespace esocial {

namespace fs = std::filesystem;

TeSocialComponent::TeSocialComponent(const std::string& programFolder)
    : Configuracoes(programFolder), eventos_(*this) {}

void TeSocialComponent::PrepareEvents() {
    eventos_.PrepareAll();
    if (Configuracoes.Geral.Salvar) eventos_.SaveAll();
}

const Layout& TeSocialComponent::EventLayout(TTipoEvento kind, TVersaoeSocial version) {
    return layouts_.layout(Configuracoes.Arquivos.PathSchemas.get(),
                           eventInfo(kind).schemaBaseFor(version), version);
}

void TeSocialComponent::requireKnownPaths(TTipoEvento kind, const ValueGroup& content) {
    // The configured folder is one version's; its siblings hold the other versions.
    const fs::path configuredFolder = fs::path(Configuracoes.Arquivos.PathSchemas.get()).parent_path();
    std::vector<const Layout*> layouts;
    for (TVersaoeSocial version : allVersions) {
        const std::string_view base = eventInfo(kind).schemaBaseFor(version);
        const fs::path folder = version == Configuracoes.Geral.VersaoDF
                                    ? configuredFolder
                                    : configuredFolder.parent_path() / versionName(version);
        const fs::path file = folder / (std::string(base) + "-" + std::string(versionTag(version)) + ".xsd");
        if (fs::exists(file)) layouts.push_back(&layouts_.layout(file));
    }
    if (const auto unknown = firstUnknownPath(content, layouts)) {
        throw EeSocialException("o campo " + *unknown + " não existe em nenhum leiaute do evento " +
                                std::string(eventInfo(kind).code));
    }
}

CertificateSettings TeSocialComponent::certificateSettings() const {
    const auto& certificados = Configuracoes.Certificados;
    return {certificados.ArquivoPFX, certificados.Senha, certificados.NumeroSerie,
            certificados.PastaRepositorio.get()};
}

std::shared_ptr<const SigningCertificate> TeSocialComponent::Certificate() {
    const CertificateSettings settings = certificateSettings();
    if (settings.pfxFile != loadedSettings_.pfxFile || settings.password != loadedSettings_.password ||
        settings.serialNumber != loadedSettings_.serialNumber ||
        settings.storeFolder != loadedSettings_.storeFolder) {
        certificates_.configure(settings);
        loadedSettings_ = settings;
        signer_.reset();
    }
    return certificates_.certificate();
}

void TeSocialComponent::UnloadCertificate() {
    certificates_.unload();
    signer_.reset();
}

const XmlSigner& TeSocialComponent::Signer() {
    auto certificate = Certificate();
    if (!signer_ || &signer_->certificate() != certificate.get()) {
        signer_ = std::make_unique<XmlSigner>(std::move(certificate));
    }
    return *signer_;
}

std::string TeSocialComponent::EventFilesFolder(const Date& date) {
    const std::string& employer = Configuracoes.Geral.IdEmpregador;
    std::string certificateCnpj;
    if (Configuracoes.Arquivos.SepararPorCNPJ &&
        employer.find_first_of("0123456789") == std::string::npos) {
        try {
            certificateCnpj = Certificate()->certificate().cnpj();
        } catch (const EeSocialException&) {
            // Without a usable certificate the folder has no CNPJ level.
        }
    }
    return eventFolders_.folderFor(Configuracoes.Arquivos, date, employer, certificateCnpj);
}

}  // namespace esocial
