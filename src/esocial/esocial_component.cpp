/*
 * Joins the configuration, the events, the layouts, the certificate and the web services behind
 * one component. Requests pass through it to the service objects, while signing, transport
 * settings and the choice of folder get the certificate from Certificate(), which compares the
 * current settings with the loaded ones on each call. The signer and the service table are made on
 * first need and kept. The callbacks for log, status and messages may be left unset, and each is
 * tested before it is called.
 */
#include "esocial/esocial_component.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "esocial/esocial_exception.h"
#include "esocial/layout/layout_writer.h"
#include "esocial/model/inscription.h"

namespace esocial {

namespace fs = std::filesystem;

namespace {

// DD/MM/YYYY of a moment, by the calendar of UTC, in which certificates state their validity.
std::string displayDate(Certificate::Clock::time_point moment) {
    // floor goes to the start of the UTC day, also for moments before the epoch, where a plain
    // cast would round up to the next day.
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(moment)};
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    // Both ends count, hence the + 1: in " 12 " the first is 1 and the last is 2, which gives 2
    // characters.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

TeSocialComponent::TeSocialComponent(const std::string& programFolder)
    : Configuracoes(programFolder), eventos_(*this) {}

void TeSocialComponent::PrepareEvents() {
    eventos_.PrepareAll();
    SavePreparedEvents();
}

void TeSocialComponent::SavePreparedEvents() {
    if (Configuracoes.Geral.Salvar) eventos_.SaveAll();
}

// The schema's base name can differ between versions, so it is asked for with the same version the
// layout is loaded for.
const Layout& TeSocialComponent::EventLayout(TTipoEvento kind, TVersaoeSocial version) {
    return layouts_.layout(Configuracoes.Arquivos.PathSchemas.get(),
                           eventInfo(kind).schemaBaseFor(version), version);
}

bool TeSocialComponent::LayoutPublishes(TTipoEvento kind) const {
    const std::string& folder = Configuracoes.Arquivos.PathSchemas.get();
    // Without a schema folder there is nothing to judge by, so the event counts as published. Only
    // an existing folder that lacks the event's file gives false.
    if (folder.empty() || !fs::is_directory(folder)) return true;
    const TVersaoeSocial version = Configuracoes.Geral.VersaoDF;
    return fs::exists(fs::path(folder) / (std::string(eventInfo(kind).schemaBaseFor(version)) +
                                          "-" + std::string(versionTag(version)) + ".xsd"));
}

// Throws when the content has a field that none of the layouts found for the event knows. A field
// that only another version has is accepted here, not just those of the configured version.
void TeSocialComponent::requireKnownPaths(TTipoEvento kind, const ValueGroup& content) {
    // The configured folder is one version's; its siblings hold the other versions.
    const fs::path configuredFolder =
        fs::path(Configuracoes.Arquivos.PathSchemas.get()).parent_path();
    // Holds pointers to what layouts_ returns, so loading a later version must not move or drop a
    // layout loaded before it. The folder above relies on PathSchemas ending in a separator:
    // parent_path of "schemas/a/" is "schemas/a", but of "schemas/a" it is "schemas".
    std::vector<const Layout*> layouts;
    for (TVersaoeSocial version : allVersions) {
        const std::string_view base = eventInfo(kind).schemaBaseFor(version);
        const fs::path folder = version == Configuracoes.Geral.VersaoDF
                                    ? configuredFolder
                                    : configuredFolder.parent_path() / versionName(version);
        const fs::path file =
            folder / (std::string(base) + "-" + std::string(versionTag(version)) + ".xsd");
        // Versions whose schema is not installed, or that lack this event, are passed over.
        if (fs::exists(file)) layouts.push_back(&layouts_.layout(file));
    }
    if (const auto unknown = firstUnknownPath(content, layouts)) {
        throw EeSocialException("o campo " + *unknown + " não existe em nenhum leiaute do evento " +
                                std::string(eventInfo(kind).code));
    }
}

CertificateSettings TeSocialComponent::certificateSettings() const {
    const auto& certificados = Configuracoes.Certificados;
    return {certificados.ArquivoPFX,
            certificados.Senha,
            certificados.NumeroSerie,
            certificados.PastaRepositorio.get(),
            {certificados.Pkcs11Modulo, certificados.Pkcs11Token, certificados.Pkcs11Chave}};
}

std::shared_ptr<const SigningCertificate> TeSocialComponent::Certificate() {
    const CertificateSettings settings = certificateSettings();
    // Changed settings take effect at the next call without an explicit unload. They are recorded
    // after configure, so if that throws, the next call tries again. The signer goes too, since it
    // was built with the former certificate.
    if (settings != loadedSettings_) {
        certificates_.configure(settings);
        loadedSettings_ = settings;
        signer_.reset();
    }
    return certificates_.certificate(OnPedirPin);
}

// The signer was given shared ownership of the certificate, so it is dropped as well.
// loadedSettings_ stays, and the next Certificate() call does not configure the same settings
// again.
void TeSocialComponent::UnloadCertificate() {
    certificates_.unload();
    signer_.reset();
}

const XmlSigner& TeSocialComponent::Signer() {
    // Comes before the test of signer_, because this call may itself reset it.
    auto certificate = Certificate();
    // Compares addresses, not contents: a certificate loaded anew gets a new signer even if it is
    // the same one. The returned reference therefore holds only until the certificate is changed
    // or unloaded.
    if (!signer_ || &signer_->certificate() != certificate.get()) {
        signer_ = std::make_unique<XmlSigner>(std::move(certificate));
    }
    return *signer_;
}

std::string TeSocialComponent::EventFilesFolder(const Date& date) {
    const std::string& employer = Configuracoes.Geral.IdEmpregador;
    std::string certificateCnpj;
    // The certificate is needed only when folders are split by CNPJ and the configured employer
    // has no inscription characters. In other cases it is not touched, so finding a folder does
    // not bring up a PIN request.
    if (Configuracoes.Arquivos.SepararPorCNPJ && inscriptionCharacters(employer).empty()) {
        try {
            certificateCnpj = Certificate()->certificate().cnpj();
        } catch (const EeSocialException&) {
            // Without a usable certificate the folder has no CNPJ level.
        }
    }
    return eventFolders_.folderFor(Configuracoes.Arquivos, date, employer, certificateCnpj);
}

bool TeSocialComponent::SendBatch(int grupo) { return webServices_.EnvioLote.Enviar(grupo); }

std::string TeSocialComponent::BatchDocument(int grupo) {
    return webServices_.EnvioLote.Montar(grupo);
}

bool TeSocialComponent::SendBatchDocument(int grupo, std::string document) {
    return webServices_.EnvioLote.EnviarDocumento(grupo, std::move(document));
}

bool TeSocialComponent::ConsultBatch(const std::string& protocolo) {
    return webServices_.ConsultaLote.Consultar(protocolo);
}

bool TeSocialComponent::ConsultIdentifiersByEmployer(const std::string& nrInsc,
                                                     TTipoEvento tipoEvento, const Date& periodo) {
    TConsultaIdentEventosPedido pedido;
    pedido.tipo = TTipoConsultaIdent::tciEmpregador;
    pedido.nrInsc = nrInsc;
    pedido.tipoEvento = tipoEvento;
    // The query is by month, so the day given is replaced: day 17 of month 5 goes out as day 1 of
    // month 5.
    pedido.perApur = {periodo.year, periodo.month, 1};
    return webServices_.ConsultaIdentEventos.Consultar(pedido);
}

bool TeSocialComponent::ConsultIdentifiersByTable(const std::string& nrInsc, TTipoEvento tipoEvento,
                                                  const std::string& chave, const DateTime& inicio,
                                                  const DateTime& fim) {
    TConsultaIdentEventosPedido pedido;
    pedido.tipo = TTipoConsultaIdent::tciTabela;
    pedido.nrInsc = nrInsc;
    pedido.tipoEvento = tipoEvento;
    pedido.chEvt = chave;
    pedido.dtIni = inicio;
    pedido.dtFim = fim;
    return webServices_.ConsultaIdentEventos.Consultar(pedido);
}

bool TeSocialComponent::ConsultIdentifiersByWorker(const std::string& nrInsc,
                                                   const std::string& cpfTrabalhador,
                                                   const DateTime& inicio, const DateTime& fim) {
    // This query sets neither an event type nor a period; the worker's CPF and the two moments
    // select the events.
    TConsultaIdentEventosPedido pedido;
    pedido.tipo = TTipoConsultaIdent::tciTrabalhador;
    pedido.nrInsc = nrInsc;
    pedido.cpfTrab = cpfTrabalhador;
    pedido.dtIni = inicio;
    pedido.dtFim = fim;
    return webServices_.ConsultaIdentEventos.Consultar(pedido);
}

bool TeSocialComponent::DownloadEvents(const std::string& nrInsc, const std::string& id,
                                       const std::string& nrRecibo) {
    // Id and receipt lose surrounding blanks and line breaks, and one made only of these becomes
    // empty. The inscription goes as given.
    return webServices_.DownloadEventos.Baixar({nrInsc, trimmed(id), trimmed(nrRecibo)});
}

bool TeSocialComponent::GerarLog(const std::string& line) {
    // A pending note goes out before the line. exchange empties it before the callback runs, so a
    // callback that logs again does not repeat it. Without a callback the note stays pending.
    if (!pendingNote_.empty() && OnGerarLog) {
        bool noted = false;
        OnGerarLog(std::exchange(pendingNote_, {}), noted);
    }
    bool handled = false;
    if (OnGerarLog) OnGerarLog(line, handled);
    // Only the answer for the line itself is returned; the one for the note is discarded.
    return handled;
}

void TeSocialComponent::SetStatus(TStatusWebService status) {
    if (status == status_) return;
    // Stored before the callback, so that a handler already finds the new status. Setting the
    // current status again calls nothing.
    status_ = status;
    if (OnStatusChange) OnStatusChange();
}

void TeSocialComponent::ExibirMensagem(const std::string& text) {
    if (OnExibirMensagem) OnExibirMensagem(text);
}

std::string TeSocialComponent::ServiceAddress(std::string_view operationKey) {
    // The file is read on first use and the table kept, so while it is held a change of
    // IniServicos has no effect here, whereas the environment is taken anew on each call.
    if (!serviceTable_) serviceTable_ = ServiceTable::fromFile(Configuracoes.Arquivos.IniServicos);
    return serviceTable_->address(Configuracoes.WebServices.Ambiente, operationKey);
}

namespace {

// The part common to both kinds of request; it leaves clientCertificate unset for the caller to
// add.
TransportSettings transportSettings(const TWebServicesConfeSocial& webServices) {
    TransportSettings settings;
    settings.sslType = webServices.SSLType;
    settings.timeoutMilliseconds = webServices.TimeOut;
    settings.maxAnswerMegabytes = webServices.TamanhoMaximoResposta;
    settings.caFile = webServices.ArquivoCA;
    settings.proxyHost = webServices.ProxyHost;
    settings.proxyPort = webServices.ProxyPort;
    settings.proxyUser = webServices.ProxyUser;
    settings.proxyPass = webServices.ProxyPass;
    return settings;
}

}  // namespace

TransportSettings TeSocialComponent::ServiceTransportSettings() {
    TransportSettings settings = transportSettings(Configuracoes.WebServices);
    settings.clientCertificate = Certificate();
    const auto& certificate = settings.clientCertificate->certificate();
    // An expired certificate is stopped here, before any connection, but only if VerificarValidade
    // is on.
    if (Configuracoes.Certificados.VerificarValidade && certificate.isExpired()) {
        throw EeSocialException("Data de Validade do Certificado já expirou: " +
                                displayDate(certificate.notAfter()));
    }
    return settings;
}

// Uses the same time limit, proxy and CA file as the other requests, but never calls
// Certificate(), so it works without one configured.
HttpAnswer TeSocialComponent::PostWithoutCertificate(const std::string& url,
                                                     const std::string& envelope,
                                                     const std::string& soapAction) {
    return transport_.post(url, envelope, soapAction, transportSettings(Configuracoes.WebServices));
}

}  // namespace esocial
