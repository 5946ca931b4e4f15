/*
 * Takes a text apart into event documents and puts each through an event of the component's
 * container: facts first, then version and kind, and only then an added event that is signed or
 * verified and validated. The event methods take their settings from the component's
 * configuration, so the layout version, the schema folder and, when rewriting, the environment and
 * employer type are written there first; they stay as the last document left them. A failure ends
 * only its own document and becomes the message of its result.
 */
#include "esocial/events/document_check.h"

#include <filesystem>
#include <optional>

#include "esocial/events/document_text.h"
#include "esocial/esocial_exception.h"

namespace esocial {

namespace {

// Text between the first <tag> and </tag>, or empty.
std::string elementText(const std::string& document, const std::string& tag) {
    // Only a bare start tag matches, without attributes or prefix. In "<tpAmb>1</tpAmb>" the
    // content starts at 0 + 5 + 2 = 7 and the end tag lies at 8, which gives "1".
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
    // A missing tpAmb, like any value but "1", selects homologação. documentContent writes tpAmb
    // from this setting, not from the event read.
    configuration.WebServices.Ambiente =
        elementText(document, "tpAmb") == "1" ? TAmbiente::taProducao : TAmbiente::taHomologacao;
    // documentContent passes this type to usesRootNumber to decide whether nrInsc is cut to 8
    // characters.
    configuration.Geral.TipoEmpregador = event.ideEmpregador.nrInsc.size() == 8
                                             ? TEmpregador::tePessoaJuridica
                                             : TEmpregador::tePessoaFisica;
}

std::string rewritten(TeSocialComponent& component, TeSocialEvento& event,
                      const std::string& document) {
    // Both are set before reading: ReadContent parses TextoXML, and an Id already present is the
    // one GenerateXml hands to MakeId.
    event.TextoXML = document;
    event.Id = documentId(document);
    try {
        event.ReadContent();
    } catch (const std::exception& error) {
        throw EeSocialException("O documento não pôde ser lido no leiaute do evento:\r\n" +
                                std::string(error.what()));
    }
    // Must stand between the two calls: it needs the employer number ReadContent has filled, and
    // GenerateXml reads the settings it changes.
    matchSettingsToDocument(component, document, event);
    event.GenerateXml();
    return event.TextoXML;
}

// Signs the document when it arrives unsigned (after rewriting it, if asked), checks the
// signature it arrived with otherwise, and validates it; the signed text is kept only when valid.
void check(TeSocialComponent& component, TeSocialEvento& event, const std::string& document,
           const DocumentFacts& facts, const DocumentCheckOptions& options,
           DocumentCheckResult& result) {
    // A rewritten document is signed again: the signature it came with must hold first.
    if (facts.isSigned && options.regenerate) component.Verifier().require(document);
    const std::string source =
        options.regenerate ? rewritten(component, event, document) : document;
    // A rewritten text carries no signature whatever came in, so a signed document with regenerate
    // on goes through Sign again.
    const bool arrivedSigned = facts.isSigned && !options.regenerate;
    // The text is signed in both cases, so SetDocument takes its signed branch, which does not
    // validate; hence the explicit Validate below.
    event.SetDocument(arrivedSigned ? source : event.Sign(source, event.info().rootElement));
    result.id = event.Id;
    event.Validate(result.kind);
    // Reached only when Validate has not thrown, which keeps signedDocument empty for a refused
    // document.
    result.signedDocument = event.TextoXML;
    result.valid = true;
}

}  // namespace

std::filesystem::path versionSchemaFolder(const std::filesystem::path& schemas,
                                          TVersaoeSocial version) {
    if (std::filesystem::is_directory(schemas / versionName(version))) {
        return schemas / versionName(version);
    }
    // Matches the file names Validate builds, which end in "-", the version tag and ".xsd". One
    // such file is enough to accept the folder; it does not prove that the schema of a given event
    // is there.
    const std::string suffix = "-" + std::string(versionTag(version)) + ".xsd";
    if (std::filesystem::is_directory(schemas)) {
        for (const auto& entry : std::filesystem::directory_iterator(schemas)) {
            if (entry.path().filename().string().ends_with(suffix)) return schemas;
        }
    }
    throw EeSocialException("A pasta de esquemas " + schemas.string() +
                            " não tem os esquemas da versão " + std::string(versionName(version)) +
                            ".");
}

std::vector<DocumentCheckResult> checkDocuments(TeSocialComponent& component,
                                                const std::string& text,
                                                const DocumentCheckOptions& options) {
    auto& configuration = component.Configuracoes;
    std::vector<DocumentCheckResult> results;
    for (const std::string& document : splitEventDocuments(text)) {
        if (isBlank(document)) continue;
        // Added before any work, so a document that fails still has its result. The reference
        // holds only until the next emplace_back, in the next turn.
        DocumentCheckResult& result = results.emplace_back();
        try {
            const DocumentFacts facts = documentFacts(document);
            result.id = facts.id;
            const std::optional<TVersaoeSocial> ownVersion = facts.version();
            // The requested version comes first, then the one in the document's namespace, then
            // the configured one. The two can therefore differ below only when a version was
            // requested.
            const TVersaoeSocial version =
                options.version.value_or(ownVersion.value_or(configuration.Geral.VersaoDF));
            if (ownVersion && *ownVersion != version) {
                // Checking or rewriting it under another version would silently convert it.
                result.message = "Documento no leiaute " + std::string(versionName(*ownVersion)) +
                                 ", não no leiaute pedido " + std::string(versionName(version)) +
                                 ": a versão de um documento não é convertida.";
                continue;
            }
            // Reading, generation, recognition in SetDocument and validation all take the version
            // from here, so it must be set before the event is used.
            configuration.Geral.VersaoDF = version;
            result.kind = recognizeDocument(facts, version);
            if (result.kind == TTipoEvento::teNaoIdentificado) {
                result.message = "Documento não reconhecido como evento do eSocial no leiaute " +
                                 std::string(versionName(version)) + ".";
                continue;
            }
            configuration.Arquivos.PathSchemas.set(
                versionSchemaFolder(options.schemaRoot, version).string());
            TeSocialCollectionBase& collection = component.Eventos().collectionOf(result.kind);
            // The inner handler only takes the event back out; rethrowing lets the outer one
            // record the message.
            try {
                check(component, collection.addEvent(), document, facts, options, result);
            } catch (...) {
                collection.removeLast();  // a refused document leaves no event to be sent
                throw;
            }
        } catch (const std::exception& error) {
            result.message = error.what();
        }
    }
    return results;
}

}  // namespace esocial
