#pragma once

#include <map>
#include <string>
#include <string_view>

#include "esocial/model/configuracoes.h"

namespace esocial {

// The addresses of the eSocial web services: one section per environment ("eSocial_P"
// production, "eSocial_H" restricted production), one key per operation ("EnviarLoteEventos",
// "ConsultarLoteEventos", "ConsultarIdentificadoresEventos", "DownloadEventos") whose value is
// the full HTTPS address. Section and key names are compared without letter case, as in any INI
// file. Only https:// addresses are taken: a table with another one throws EWebServiceException
// when it is read, so the certificate and the events never travel in clear.
class ServiceTable {
public:
    // The table built into the program: the government's hosts.
    static ServiceTable builtIn();
    // The table of an INI file; the built-in one when the file does not exist.
    static ServiceTable fromFile(const std::string& fileName);
    // The table of an INI text.
    static ServiceTable fromText(std::string_view text);

    // The address of an operation in an environment, or empty when the table has none.
    std::string address(TAmbiente ambiente, std::string_view operationKey) const;

private:
    // Keys are "section/key" in lower case.
    std::map<std::string, std::string> addresses_;
};

}  // namespace esocial
