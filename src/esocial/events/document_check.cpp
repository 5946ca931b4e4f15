#include "esocial/events/document_check.h"

#include <filesystem>

#include "esocial/events/document_text.h"
#include "esocial/esocial_exception.h"

namespace esocial {

namespace {

// Text between the first <tag> and </tag>, or empty.
std::string elementText(const std::string& document, const std::string& tag) {
    const auto start = document.find("<" + tag + ">");
    if (start == std::string::npos) return {};
    const auto from = start + tag.size() + 2;
    const auto end = document.find("</" + tag + ">", from);
    return end == std::string::npos ? std::string() : document.substr(from, end - from);
}

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The settings a rewritten document must be generated under to come back the same: its own
// environment and, for an employer identified by more than the CNPJ root, the full number.
void matchSettingsToDocument(TeSocialComponent& component, const std::string& document,
                             const TeSocialEvento& event) {
    auto& configuration = component.Configuracoes;
    configuration.WebServices.Ambiente =
        elementText(document, "tpAmb") == "1" ? TAmbiente::taProducao : TAmbiente::taHomologacao;
    configuration.Geral.TipoEmpregador = event.ideEmpregador.nrInsc.size() == 8
                                             ? TEmpregador::tePessoaJuridica
                                             : TEmpregador::tePessoaFisica;
}

std::string rewritten(TeSocialComponent& component, TeSocialEvento& event,
                      const std::string& document) {
    event.TextoXML = document;
    event.Id = documentId(document);
    try {
        event.ReadContent();
    } catch (const std::exception& error) {
        throw EeSocialException("O documento não pôde ser lido no leiaute do evento:\r\n" +
                                std::string(error.what()));
    }
    matchSettingsToDocument(component, document, event);
    event.GenerateXml();
    return event.TextoXML;
}

}  // namespace

std::optional<TVersaoeSocial> documentVersion(const std::string& document) {
    const std::string marker = "http://www.esocial.gov.br/schema/evt/";
    const auto start = document.find(marker);
    if (start == std::string::npos) return std::nullopt;
    const auto slash = document.find('/', start + marker.size());
    const auto end = document.find('"', slash);
    if (slash == std::string::npos || end == std::string::npos) return std::nullopt;
    try {
        return versionFromTag(document.substr(slash + 1, end - slash - 1));
    } catch (const EeSocialException&) {
        return std::nullopt;
    }
}

std::vector<DocumentCheckResult> checkDocuments(TeSocialComponent& component,
                                                const std::string& text,
                                                const DocumentCheckOptions& options) {
    auto& configuration = component.Configuracoes;
    std::vector<DocumentCheckResult> results;
    for (const std::string& document : splitEventDocuments(text)) {
        if (isBlank(document)) continue;
        DocumentCheckResult result;
        const std::optional<TVersaoeSocial> ownVersion = documentVersion(document);
        const TVersaoeSocial version =
            options.version.value_or(ownVersion.value_or(configuration.Geral.VersaoDF));
        if (ownVersion && *ownVersion != version) {
            // Checking or rewriting it under another version would silently convert it.
            result.id = documentId(document);
            result.message = "Documento no leiaute " + std::string(versionName(*ownVersion)) +
                             ", não no leiaute pedido " + std::string(versionName(version)) +
                             ": a versão de um documento não é convertida.";
            results.push_back(std::move(result));
            continue;
        }
        configuration.Geral.VersaoDF = version;
        configuration.Arquivos.PathSchemas.set(
            (std::filesystem::path(options.schemaRoot) / versionName(version)).string());
        result.kind = recognizeDocument(document, version);
        result.id = documentId(document);
        if (result.kind == TTipoEvento::teNaoIdentificado) {
            result.message = "Documento não reconhecido como evento do eSocial no leiaute " +
                             std::string(versionName(version)) + ".";
            results.push_back(std::move(result));
            continue;
        }
        TeSocialEvento& event = component.Eventos().collectionOf(result.kind).addEvent();
        try {
            const std::string source =
                options.regenerate ? rewritten(component, event, document) : document;
            event.SetDocument(isSignedDocument(source)
                                  ? source
                                  : event.Sign(source, event.info().rootElement));
            result.id = event.Id;
            result.signedDocument = event.TextoXML;
            event.Validate(result.kind);
            result.valid = true;
        } catch (const std::exception& error) {
            result.message = error.what();
        }
        results.push_back(std::move(result));
    }
    return results;
}

}  // namespace esocial
