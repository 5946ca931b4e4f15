#pragma once

#include <memory>
#include <string>

#include "esocial/certificate_source.h"
#include "esocial/configuracoes.h"
#include "esocial/event_files.h"
#include "esocial/event_id.h"
#include "esocial/eventos.h"
#include "esocial/layout.h"
#include "esocial/schema_validator.h"
#include "esocial/xml_signer.h"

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

    // The layout of an event under a version, from the configured schema folder.
    const Layout& EventLayout(TTipoEvento kind, TVersaoeSocial version);
    // Throws when the content holds a path that no supported layout of the event knows: a
    // builder filling a field the event has in no version is a programming error.
    void requireKnownPaths(TTipoEvento kind, const ValueGroup& content);

    SchemaValidator& Validator() { return validator_; }
    LayoutCache& Layouts() { return layouts_; }
    IdSequenceSource& IdSequence() { return idSequence_; }

    // The configured certificate, loaded once; a change of the certificate settings unloads it.
    std::shared_ptr<const SigningCertificate> Certificate();
    // Drops the loaded certificate, so the next use loads the configured one.
    void UnloadCertificate();
    const XmlSigner& Signer();

    // The event-files folder for a date (created).
    std::string EventFilesFolder(const Date& date);

private:
    CertificateSettings certificateSettings() const;

    TEventos eventos_;
    LayoutCache layouts_;
    SchemaValidator validator_;
    IdSequenceSource idSequence_;
    EventFolderRule eventFolders_;
    CertificateSource certificates_;
    CertificateSettings loadedSettings_;
    std::unique_ptr<XmlSigner> signer_;
};

}  // namespace esocial
