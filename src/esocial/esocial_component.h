#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "esocial/security/certificate_source.h"
#include "esocial/model/configuracoes.h"
#include "esocial/events/event_files.h"
#include "esocial/model/event_id.h"
#include "esocial/events/eventos.h"
#include "esocial/services/http_transport.h"
#include "esocial/layout/layout.h"
#include "esocial/security/schema_validator.h"
#include "esocial/security/signature_verifier.h"
#include "esocial/services/service_table.h"
#include "esocial/services/web_services.h"
#include "esocial/security/xml_signer.h"

namespace esocial {

// The eSocial component: its configuration, its event container and the services its events
// use — the layouts and schemas of every version, compiled once, the employer's certificate and
// its signer, the identifier sequence and the event-file folders. The application creates one
// and keeps it until the program ends.
class TeSocialComponent {
public:
    // The program's folder, under which the default save and schema folders lie.
    explicit TeSocialComponent(const std::string& programFolder);
    TeSocialComponent(const TeSocialComponent&) = delete;
    TeSocialComponent& operator=(const TeSocialComponent&) = delete;

    TConfiguracoeseSocial Configuracoes;
    TEventos& Eventos() { return eventos_; }

    // PrepareAll on the container, then SaveAll when Geral.Salvar is on.
    void PrepareEvents();
    // Writes the prepared events to the events folder when the settings ask for it.
    void SavePreparedEvents();

    // The layout of an event under a version, from the configured schema folder.
    const Layout& EventLayout(TTipoEvento kind, TVersaoeSocial version);
    // Whether the configured layout version publishes the event: its schema is in the
    // configured schema folder (S-1030, S-1050, S-1060 and S-1250 ended with the 2.x layouts).
    // Without a schema folder nothing can be told, and every event counts as published.
    bool LayoutPublishes(TTipoEvento kind) const;
    // Throws when the content holds a path that no supported layout of the event knows: a
    // builder filling a field the event has in no version is a programming error.
    void requireKnownPaths(TTipoEvento kind, const ValueGroup& content);

    SchemaValidator& Validator() { return validator_; }
    // Checks the signature of a document that arrives signed, by the certificate it carries.
    const SignatureVerifier& Verifier() const { return verifier_; }
    LayoutCache& Layouts() { return layouts_; }
    IdSequenceSource& IdSequence() { return idSequence_; }

    // The configured certificate, loaded once; a change of the certificate settings unloads it.
    std::shared_ptr<const SigningCertificate> Certificate();
    // Drops the loaded certificate, so the next use loads the configured one.
    void UnloadCertificate();
    const XmlSigner& Signer();

    // The event-files folder for a date (created).
    std::string EventFilesFolder(const Date& date);

    // ---- Web services ----
    // Each call returns true when the service answered and its reader read the answer; every
    // failure is raised (EWebServiceException, or the building errors as they are), so false
    // comes only when OnGerarLog marked the failure as handled.

    // Sends the events of the container, already signed (PrepareEvents), as one batch of a
    // group: 1 tables and initial events, 2 non-periodic, 3 periodic.
    bool SendBatch(int grupo);
    // The batch document SendBatch would post for the container's events, already signed
    // (PrepareEvents), without posting it.
    std::string BatchDocument(int grupo);
    // Posts a batch document kept from BatchDocument as it stands: the same events with the
    // same identifiers and signatures, whatever the settings say meanwhile.
    bool SendBatchDocument(int grupo, std::string document);
    bool ConsultBatch(const std::string& protocolo);
    // Only the year and month of the period count.
    bool ConsultIdentifiersByEmployer(const std::string& nrInsc, TTipoEvento tipoEvento,
                                      const Date& periodo);
    bool ConsultIdentifiersByTable(const std::string& nrInsc, TTipoEvento tipoEvento,
                                   const std::string& chave, const DateTime& inicio,
                                   const DateTime& fim);
    bool ConsultIdentifiersByWorker(const std::string& nrInsc, const std::string& cpfTrabalhador,
                                    const DateTime& inicio, const DateTime& fim);
    // By identifier when one is given, otherwise by receipt number; both are trimmed.
    bool DownloadEvents(const std::string& nrInsc, const std::string& id,
                        const std::string& nrRecibo);

    // The service objects, with the texts and answers of their last calls.
    TWebServices& WebServices() { return webServices_; }

    // 0 at rest; the running service's value during a call.
    TStatusWebService Status() const { return status_; }
    // Raised on every change of Status, synchronously on the calling thread.
    std::function<void()> OnStatusChange;
    // One log line of the service calls; the receiver may mark it handled, which for an error
    // line means the error is not raised.
    std::function<void(const std::string& line, bool& handled)> OnGerarLog;
    // Shows a call's summary to the clerk when WebServices.Visualizar is on.
    std::function<void(const std::string& text)> OnExibirMensagem;
    // A line for the log that no call writes, such as a setting the program replaced: it goes
    // to OnGerarLog once, before the next line the service calls write.
    void NoteInLog(std::string line) { pendingNote_ = std::move(line); }
    // Asks for the PIN of the certificate's token when the settings hold none (see
    // CertificateSource); without it such a token cannot be opened.
    PinPrompt OnPedirPin;

    // Posts a SOAP envelope without presenting the client certificate, with the configured TLS,
    // CA bundle, proxy and time-out ("HTTPS sem Certificado" of the settings screen).
    HttpAnswer PostWithoutCertificate(const std::string& url, const std::string& envelope,
                                      const std::string& soapAction);

    // For the service objects: the log, the status, the service table (read at the first call),
    // the transport and how it posts with the client certificate.
    bool GerarLog(const std::string& line);
    void SetStatus(TStatusWebService status);
    void ExibirMensagem(const std::string& text);
    std::string ServiceAddress(std::string_view operationKey);
    HttpTransport& Transport() { return transport_; }
    // Throws "Data de Validade do Certificado já expirou: DD/MM/YYYY" for an expired
    // certificate when Certificados.VerificarValidade is on.
    TransportSettings ServiceTransportSettings();

private:
    CertificateSettings certificateSettings() const;

    std::string pendingNote_;

    TEventos eventos_;
    LayoutCache layouts_;
    SchemaValidator validator_;
    SignatureVerifier verifier_;
    IdSequenceSource idSequence_;
    EventFolderRule eventFolders_;
    CertificateSource certificates_;
    CertificateSettings loadedSettings_;
    std::unique_ptr<XmlSigner> signer_;
    HttpTransport transport_;
    std::optional<ServiceTable> serviceTable_;
    TStatusWebService status_ = TStatusWebService::stIdle;
    TWebServices webServices_{*this};
};

}  // namespace esocial
