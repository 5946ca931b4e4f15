/*
 * Turns the program's arguments into ServerOptions and holds the help text that describes them.
 * Each option that takes a value is an entry in one table of setters, which parseCommandLine looks
 * up and calls with the argument that follows; the help request and the one flag without a value
 * are handled before that lookup. Required options are checked once all arguments are read, so
 * their order does not matter. Errors leave as CommandLineError with a message for the user.
 */
#include "esocial_sim/command_line.h"

#include <charconv>
#include <functional>
#include <map>

namespace esocial_sim {

namespace {

// Accepts a whole, non-negative decimal number and nothing else. from_chars stops at the first
// character it cannot use, so comparing its end with the end of the value is what rejects "12x";
// an empty value, or one with a leading plus sign, fails with an error code, and "-1" parses but
// is refused by the sign test.
long long number(std::string_view option, std::string_view value) {
    long long result = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
    if (error != std::errc() || end != value.data() + value.size() || result < 0) {
        throw CommandLineError("Valor inválido para " + std::string(option) + ": " +
                               std::string(value));
    }
    return result;
}

using Setter = std::function<void(ServerOptions&, std::string_view option, std::string_view)>;

// Built on the first call and shared afterwards. The keys are views of string literals, which live
// as long as the program; a key made from a temporary string would dangle. A new option with a
// value needs an entry here and a line in helpText.
const std::map<std::string_view, Setter>& valueOptions() {
    static const std::map<std::string_view, Setter> options{
        {"--porta",
         [](ServerOptions& o, auto option, auto value) {
             o.port = static_cast<int>(number(option, value));
         }},
        {"--certificado", [](ServerOptions& o, auto, auto value) { o.certificateFile = value; }},
        {"--chave", [](ServerOptions& o, auto, auto value) { o.keyFile = value; }},
        {"--ca-clientes",
         [](ServerOptions& o, auto, auto value) { o.clientAuthorityFile = value; }},
        {"--schemas", [](ServerOptions& o, auto, auto value) { o.schemaRoot = value; }},
        {"--banco", [](ServerOptions& o, auto, auto value) { o.databaseFile = value; }},
        {"--atraso-processamento",
         [](ServerOptions& o, auto option, auto value) {
             // The number counts seconds here but milliseconds for --atraso-resposta, so 5 means
             // very different waits in the two options.
             o.processingDelay = std::chrono::seconds(number(option, value));
         }},
        {"--atraso-resposta",
         [](ServerOptions& o, auto option, auto value) {
             o.faultDelay = std::chrono::milliseconds(number(option, value));
         }},
        {"--falha",
         [](ServerOptions& o, auto, auto value) {
             // An unknown name stops the start of the program instead of running it without the
             // fault that was asked for.
             const auto fault = faultFromName(value);
             if (!fault) throw CommandLineError("Falha desconhecida: " + std::string(value));
             o.fault = *fault;
         }},
    };
    return options;
}

// Checks only that a value was given, for folders as well as files; it does not look at the disk.
void requireFile(const std::filesystem::path& value, std::string_view option) {
    if (value.empty()) throw CommandLineError("Informe " + std::string(option) + ".");
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
    CommandLine command;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string_view argument = arguments[at];
        if (argument == "--help" || argument == "-h") {
            // Returns before the required options are checked, so the help can be asked for alone.
            // An error in an earlier argument is still thrown first.
            command.showHelp = true;
            return command;
        }
        if (argument == "--bloquear-download-inicio-mes") {
            command.options.earlyMonthDownloadRule = true;
            continue;
        }
        const auto option = valueOptions().find(argument);
        if (option == valueOptions().end()) {
            throw CommandLineError("Opção desconhecida: " + std::string(argument));
        }
        // Without this test the read of the next argument below would go past the end of the span.
        if (at + 1 == arguments.size()) {
            throw CommandLineError("Falta o valor de " + std::string(argument));
        }
        // The increment consumes the value, so the loop goes on with the next option. The value is
        // taken as it stands, even if it looks like an option: "--banco --porta" names a database
        // "--porta". When an option is repeated, the last value wins.
        option->second(command.options, argument, arguments[++at]);
    }
    // The first missing option is the one reported, in the order of these calls.
    requireFile(command.options.certificateFile, "--certificado");
    requireFile(command.options.keyFile, "--chave");
    requireFile(command.options.clientAuthorityFile, "--ca-clientes");
    requireFile(command.options.schemaRoot, "--schemas");
    requireFile(command.options.databaseFile, "--banco");
    return command;
}

std::string helpText() {
    // The fault names come from allFaults, so the help lists a new fault without a change to this
    // text.
    std::string faults;
    for (Fault fault : allFaults()) {
        if (!faults.empty()) faults += ", ";
        faults += faultName(fault);
    }
    return "esocial-sim - serviço local do eSocial (produção restrita) para testes e "
           "demonstração\n"
           "\n"
           "Uso: esocial-sim --certificado servidor.pem --chave servidor.key "
           "--ca-clientes ca.pem\n"
           "                 --schemas PASTA --banco estado.db [opções]\n"
           "\n"
           "Atende em https://127.0.0.1:PORTA os quatro serviços do eSocial (envio de lote,\n"
           "consulta de lote, consulta de identificadores e download de eventos) com SOAP 1.1,\n"
           "TLS 1.2 e certificado de cliente obrigatório.\n"
           "\n"
           "Opções:\n"
           "  --porta N                     porta em 127.0.0.1 (0: uma porta livre; padrão 0)\n"
           "  --certificado ARQUIVO         certificado TLS do servidor (PEM); também assina\n"
           "                                recibos e totalizadores\n"
           "  --chave ARQUIVO               chave privada do certificado (PEM, sem senha)\n"
           "  --ca-clientes ARQUIVO         autoridades (PEM) dos certificados de cliente e das\n"
           "                                assinaturas dos eventos\n"
           "  --schemas PASTA               pacote de schemas, uma pasta por versão de leiaute\n"
           "  --banco ARQUIVO               banco SQLite do estado (criado se não existir)\n"
           "  --atraso-processamento SEG    segundos entre a recepção do lote e o seu\n"
           "                                processamento (antes disso a consulta responde 101;\n"
           "                                padrão 0)\n"
           "  --falha MODO                  comportamento defeituoso: " +
           faults +
           "\n"
           "                                (padrão nenhuma)\n"
           "  --atraso-resposta MS          espera da falha 'atraso', em milissegundos\n"
           "                                (padrão 3000)\n"
           "  --bloquear-download-inicio-mes  recusa downloads nos dias 1 a 7 do mês, como o\n"
           "                                serviço real (desligado por padrão)\n"
           "  -h, --help                    mostra esta ajuda\n"
           "\n"
           "Controle em execução (somente de 127.0.0.1, com certificado de cliente):\n"
           "  POST /controle/falha                 corpo: o nome da falha\n"
           "  POST /controle/atraso-processamento  corpo: os segundos\n";
}

}  // namespace esocial_sim
