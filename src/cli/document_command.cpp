/*
 * Checks the eSocial events in one XML file with the configured component, prints a line for each,
 * and writes the signed valid ones to the output folder. The options first adjust the schema root,
 * version and certificate, and checkDocuments() then does the work with that component. The exit
 * status sums up all the results.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "cli/certificate_option.h"
#include "cli/commands.h"
#include "esocial/events/document_check.h"
#include "esocial/events/event_files.h"
#include "esocial/events/text_encoding.h"
#include "shell/application.h"

namespace cli {

int runDocumentCommand(const std::vector<std::string>& arguments, const CommandContext& context) {
    std::set<std::string> valued{"--versao", "--schemas", "--saida"};
    valued.insert(certificateOptions.begin(), certificateOptions.end());
    Options options(arguments, valued, {"--regerar"});
    if (options.positional().size() != 1) {
        throw std::runtime_error("informe um arquivo XML: esocial-cli documento <arquivo.xml>");
    }
    shell::Application application(context.settings);
    application.create();
    esocial::TeSocialComponent& component = application.component();
    esocial::DocumentCheckOptions check;
    // The configured schema folder is one version's; the package around it holds every version.
    const auto configuredSchemas =
        std::filesystem::path(component.Configuracoes.Arquivos.PathSchemas.get()).parent_path();
    // Goes up from the configured folder to the package: for "pkg/v1/" the first parent_path()
    // just drops the ending separator and this one gives "pkg".
    check.schemaRoot = options.value("--schemas").value_or(configuredSchemas.parent_path().string());
    check.regenerate = options.flag("--regerar");
    if (const auto version = options.value("--versao")) {
        check.version = esocial::versionFromName(*version);
    }
    // Has to come before checkDocuments(), which receives the component with the certificate
    // already chosen.
    useCertificateOption(options, component);
    const std::string output = options.value("--saida").value_or(".");

    const auto results =
        esocial::checkDocuments(component, esocial::readDocumentFile(options.positional().front()), check);
    // Counts the written documents of each kind; a kind not seen yet starts at 0.
    std::map<esocial::TTipoEvento, std::size_t> positions;
    // Starts false for an empty result, so a file without events ends with status 1.
    bool allValid = !results.empty();
    for (const auto& result : results) {
        const std::string code(esocial::eventCode(result.kind));
        std::printf("%s  %s  %s\n", code.c_str(), result.id.c_str(),
                    result.valid ? "válido" : result.message.c_str());
        allValid = allValid && result.valid;
        // Only a valid document goes to the folder: a name there means it can be sent.
        if (!result.valid) continue;
        std::filesystem::create_directories(output);
        // The position rises for valid documents alone: if the second of three events of one kind
        // is invalid, the other two get positions 0 and 1.
        const auto name = esocial::eventFileName(result.id, code, positions[result.kind]++);
        esocial::writeDocumentFile((std::filesystem::path(output) / (name + ".xml")).string(),
                                   result.signedDocument);
    }
    if (results.empty()) std::puts("Nenhum evento do eSocial encontrado no arquivo.");
    return allValid ? 0 : 1;
}

}  // namespace cli
