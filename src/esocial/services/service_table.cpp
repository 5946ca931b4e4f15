/*
 * Reads INI text into a map from "section/key" to address and answers lookups by environment and
 * operation. The built-in addresses, a file and a given text all pass through fromText, so the
 * same parsing and https rule hold for each source. Lookup builds its key the same way as the
 * parser, in lower case, which is what makes section and key names match in any letter case. A
 * file replaces the built-in table as a whole: an operation it leaves out has no address.
 */
#include "esocial/services/service_table.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "esocial/esocial_exception.h"

namespace esocial {

namespace {

// Kept as INI text so that it goes through the same parser as a file. Adjacent literals join into
// one line, so the line break belongs only after the path half of each address.
constexpr std::string_view builtInTable =
    "[eSocial_P]\n"
    "EnviarLoteEventos=https://webservices.envio.esocial.gov.br"
    "/servicos/empregador/enviarloteeventos/WsEnviarLoteEventos.svc\n"
    "ConsultarLoteEventos=https://webservices.consulta.esocial.gov.br"
    "/servicos/empregador/consultarloteeventos/WsConsultarLoteEventos.svc\n"
    "ConsultarIdentificadoresEventos=https://webservices.download.esocial.gov.br"
    "/servicos/empregador/dwlcirurgico/WsConsultarIdentificadoresEventos.svc\n"
    "DownloadEventos=https://webservices.download.esocial.gov.br"
    "/servicos/empregador/dwlcirurgico/WsSolicitarDownloadEventos.svc\n"
    "[eSocial_H]\n"
    "EnviarLoteEventos=https://webservices.producaorestrita.esocial.gov.br"
    "/servicos/empregador/enviarloteeventos/WsEnviarLoteEventos.svc\n"
    "ConsultarLoteEventos=https://webservices.producaorestrita.esocial.gov.br"
    "/servicos/empregador/consultarloteeventos/WsConsultarLoteEventos.svc\n"
    "ConsultarIdentificadoresEventos=https://webservices.producaorestrita.esocial.gov.br"
    "/servicos/empregador/dwlcirurgico/WsConsultarIdentificadoresEventos.svc\n"
    "DownloadEventos=https://webservices.producaorestrita.esocial.gov.br"
    "/servicos/empregador/dwlcirurgico/WsSolicitarDownloadEventos.svc\n";

// Also drops the carriage return that a file with Windows line ends leaves before each line feed,
// as the file is opened in binary mode.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string lowerCase(std::string_view text) {
    std::string result(text);
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which bytes above 127 can be where char is signed.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Anything other than production maps to the restricted section. The names are written in lower
// case to match the stored keys.
std::string sectionOf(TAmbiente ambiente) {
    return ambiente == TAmbiente::taProducao ? "esocial_p" : "esocial_h";
}

}  // namespace

ServiceTable ServiceTable::builtIn() { return fromText(builtInTable); }

ServiceTable ServiceTable::fromFile(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    // An empty name, a missing file and one that cannot be opened all give the built-in table.
    if (fileName.empty() || !std::filesystem::exists(fileName) || !file) return builtIn();
    return fromText(std::string(std::istreambuf_iterator<char>(file), {}));
}

ServiceTable ServiceTable::fromText(std::string_view text) {
    ServiceTable table;
    std::string section;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // The rest of the text is cut off before any of the skips below, so a continue cannot loop
        // on the same line; a last line without a line feed leaves nothing.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = lowerCase(trimmed(line.substr(1, line.size() - 2)));
            continue;
        }
        const auto equals = line.find('=');
        // Lines without an equals sign, and keys that come before the first section, are ignored.
        if (equals == std::string_view::npos || section.empty()) continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view address = trimmed(line.substr(equals + 1));
        // An empty address is accepted and stored; address() then returns empty, just as for a
        // missing key.
        if (!address.empty() && !lowerCase(address).starts_with("https://")) {
            throw EWebServiceException("Tabela de serviços: o endereço de " + std::string(key) +
                                       " precisa começar com https:// (" + std::string(address) +
                                       ")");
        }
        // A key repeated within a section overwrites the earlier one, so the last line wins.
        table.addresses_[section + "/" + lowerCase(key)] = std::string(address);
    }
    return table;
}

std::string ServiceTable::address(TAmbiente ambiente, std::string_view operationKey) const {
    const auto found = addresses_.find(sectionOf(ambiente) + "/" + lowerCase(operationKey));
    return found == addresses_.end() ? std::string() : found->second;
}

}  // namespace esocial
