/*
 * Runs the web-service commands: sending a batch, consulting one, listing event identifiers and
 * downloading events. Each command checks its argument shape, builds a WebServiceRun and calls the
 * service through its component. The answer stays in the component's WebServices, so it is read
 * after the call and while the run is alive. It is then printed to stdout as labelled lines, and
 * the returned exit status is derived from it. Bad arguments are thrown as runtime_error, not
 * returned as a status.
 */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/batch_exit_status.h"
#include "cli/certificate_option.h"
#include "cli/commands.h"
#include "esocial/model/field_value.h"
#include "esocial/events/text_encoding.h"
#include "shell/application.h"

namespace cli {

namespace {

using namespace esocial;

void printLine(const std::string& label, const std::string& value) {
    std::printf("%s: %s\n", label.c_str(), value.c_str());
}

void printStatus(const TStatus& status) {
    printLine("Status", std::to_string(status.cdResposta) + " - " + status.descResposta);
    for (const TOcorrenciasCollectionItem& ocorrencia : status.ocorrencias) {
        // The location goes in parentheses only when there is one, so an occurrence without it
        // ends at its description.
        printLine("  Ocorrência", std::to_string(ocorrencia.codigo) + " - " + ocorrencia.descricao +
                                      (ocorrencia.localizacao.empty() ? "" : " (" + ocorrencia.localizacao + ")"));
    }
}

// Looks the code up in the event table by exact comparison, so letter case matters: "S-1200" can
// match where "s-1200" does not. A code outside the table throws; no default kind is returned.
TTipoEvento eventKind(const std::string& code) {
    for (const EventKindInfo& info : eventTable()) {
        if (info.code == code) return info.kind;
    }
    throw std::runtime_error("evento desconhecido: " + code + " (use o código, como S-1200)");
}

// An option that was not given becomes the default DateTime, while a given one must parse or the
// command stops. The option name is passed only so that the error can say which value was wrong.
DateTime moment(const std::optional<std::string>& text, const char* option) {
    if (!text) return {};
    const auto value = parseDateTime(*text);
    if (!value) {
        throw std::runtime_error(std::string("data e hora inválida em ") + option +
                                 ": use AAAA-MM-DDTHH:MM:SS");
    }
    return *value;
}

// A component with the settings of the command line's context, answering on this terminal.
class WebServiceRun {
public:
    // The PIN prompt is assigned before create(), so it is already in place for whatever create()
    // sets up. Keep this order when adding other callbacks.
    explicit WebServiceRun(const CommandContext& context) : application_(context.settings) {
        application_.component().OnPedirPin = terminalPinPrompt();
        application_.create();
    }
    // The reference points into application_, so neither it nor an answer taken from it may be
    // used once the run is destroyed.
    TeSocialComponent& component() { return application_.component(); }

private:
    shell::Application application_;
};

}  // namespace

int runSendBatchCommand(const std::vector<std::string>& arguments, const CommandContext& context) {
    const Options options(arguments, certificateOptions, {});
    const auto& positional = options.positional();
    // The first positional argument is the group and the rest are files, so two is the smallest
    // valid count: a group and one document.
    if (positional.size() < 2) {
        throw std::runtime_error("informe o grupo e os arquivos: esocial-cli lote-enviar <grupo> <arquivo.xml>...");
    }
    const std::string& grupoText = positional[0];
    // Accepting only these three one-character texts is what makes the digit arithmetic at
    // SendBatch valid: "2" gives '2' - '0' = 2. A two-digit group would need a real conversion
    // there.
    if (grupoText != "1" && grupoText != "2" && grupoText != "3") {
        throw std::runtime_error("grupo inválido: use 1, 2 ou 3");
    }
    WebServiceRun run(context);
    useCertificateOption(options, run.component());
    TEventos& eventos = run.component().Eventos();
    // Starts at 1 because position 0 holds the group. All files are loaded before SendBatch is
    // called, so one file without an event stops the command with nothing sent.
    for (std::size_t i = 1; i < positional.size(); ++i) {
        // Unsigned documents are signed and validated as they are loaded.
        if (!eventos.LoadFromText(esocial::readDocumentFile(positional[i]))) {
            throw std::runtime_error("Nenhum evento do eSocial encontrado em " + positional[i]);
        }
    }
    // Runs over the complete collection, after the last file is loaded and before sending, so an
    // exception here also prevents the batch from going out.
    eventos.ValidateAll();
    run.component().SendBatch(grupoText.front() - '0');
    const TRetEnvioLote& retorno = run.component().WebServices().EnvioLote.RetEnvioLote();
    // Counts the items of the batch held by the sending service, not the files named on the
    // command line.
    printLine("Eventos", std::to_string(run.component().WebServices().EnvioLote.Lote.Items.size()));
    printStatus(retorno.status);
    printLine("Protocolo", retorno.dadosRecepcaoLote.protocoloEnvio);
    return answerExitStatus(retorno.status);
}

int runConsultBatchCommand(const std::vector<std::string>& arguments,
                           const CommandContext& context) {
    // The single argument is taken as the protocol without going through Options, so this command
    // accepts no options, and an empty argument list is rejected here.
    if (arguments.size() != 1) {
        throw std::runtime_error("informe o protocolo: esocial-cli lote-consultar <protocolo>");
    }
    WebServiceRun run(context);
    run.component().ConsultBatch(arguments[0]);
    const TRetConsultaLote& retorno = run.component().WebServices().ConsultaLote.RetConsultaLote();
    printStatus(retorno.status);
    // An estimate missing from the answer reads as 0, so 0 means there is nothing to show.
    if (retorno.status.tempoEstimadoConclusao > 0) {
        printLine("Tempo estimado (s)", std::to_string(retorno.status.tempoEstimadoConclusao));
    }
    for (const TRetEventosCollectionItem& evento : retorno.retornoEventos) {
        printLine("Evento", evento.Id + (evento.evtDupl ? " (duplicado)" : ""));
        // Each event carries its own result code and occurrences, separate from the batch status
        // printed above.
        printLine("  Resultado", std::to_string(evento.processamento.cdResposta) + " - " +
                                     evento.processamento.descResposta);
        if (!evento.recibo.nrRecibo.empty()) printLine("  Recibo", evento.recibo.nrRecibo);
        for (const TOcorrenciasCollectionItem& ocorrencia : evento.processamento.ocorrencias) {
            printLine("  Ocorrência", std::to_string(ocorrencia.codigo) + " - " + ocorrencia.descricao);
        }
        for (const TtotCollectionItem& tot : evento.tot) printLine("  Totalizador", tot.tipo);
    }
    // Receives the whole answer rather than its status alone, so the exit status can also depend
    // on the results of the single events.
    return batchExitStatus(retorno);
}

int runIdentifiersCommand(const std::vector<std::string>& arguments,
                          const CommandContext& context) {
    // One option list serves all three queries. An option that the chosen query does not read is
    // still accepted and has no effect, such as --cpf with empregador.
    Options options(arguments, {"--evento", "--periodo", "--chave", "--inicio", "--fim", "--cpf"}, {});
    const auto& positional = options.positional();
    if (positional.size() != 2) {
        throw std::runtime_error(
            "use: esocial-cli identificadores empregador|tabela|trabalhador <inscricao> ...");
    }
    WebServiceRun run(context);
    TeSocialComponent& component = run.component();
    const std::string& kind = positional[0];
    const std::string& inscricao = positional[1];
    // Turns a missing option into an error naming it. Each branch calls it only for what its own
    // query needs, so an option can be mandatory in one query and optional in another.
    const auto required = [&options](const char* name) {
        const auto value = options.value(name);
        if (!value) throw std::runtime_error(std::string("informe ") + name);
        return *value;
    };
    if (kind == "empregador") {
        // The query takes a full date, so the month is completed with its first day: "2024-05"
        // becomes "2024-05-01" before parsing. A text that already has a day, such as
        // "2024-05-10", becomes "2024-05-10-01" instead.
        const auto period = parseDate(required("--periodo") + "-01");
        if (!period) throw std::runtime_error("período inválido: use AAAA-MM");
        component.ConsultIdentifiersByEmployer(inscricao, eventKind(required("--evento")), *period);
    } else if (kind == "tabela") {
        // Only the event is mandatory here. A missing key is passed as empty text and a missing
        // start or end as the default moment.
        component.ConsultIdentifiersByTable(inscricao, eventKind(required("--evento")),
                                            options.value("--chave").value_or(""),
                                            moment(options.value("--inicio"), "--inicio"),
                                            moment(options.value("--fim"), "--fim"));
    } else if (kind == "trabalhador") {
        // Unlike the table query, both moments are mandatory: required throws before moment could
        // turn an absent one into the default.
        component.ConsultIdentifiersByWorker(inscricao, required("--cpf"),
                                             moment(required("--inicio"), "--inicio"),
                                             moment(required("--fim"), "--fim"));
    } else {
        throw std::runtime_error("consulta desconhecida: " + kind +
                                 " (use empregador, tabela ou trabalhador)");
    }
    const TRetConsultaIdentEvt& retorno =
        component.WebServices().ConsultaIdentEventos.RetConsultaIdentEvt();
    printStatus(retorno.status);
    // This total is the count stated in the answer, not the number of items received, so it can
    // exceed the number of events listed below.
    printLine("Total na consulta", std::to_string(retorno.retornoIdentificadoresEvts.qtdeTotEvtsConsulta));
    for (const TRetIdentEvtsCollectionItem& item : retorno.retornoIdentificadoresEvts.items) {
        printLine("Evento", item.id + "  recibo " + item.nrRec);
    }
    return answerExitStatus(retorno.status);
}

int runDownloadCommand(const std::vector<std::string>& arguments, const CommandContext& context) {
    Options options(arguments, {"--id", "--recibo", "--inscricao"}, {});
    // At least one of the two is needed, and giving both is accepted; each one left out is passed
    // on as empty text.
    if (!options.value("--id") && !options.value("--recibo")) {
        throw std::runtime_error("use: esocial-cli download --id ID | --recibo RECIBO [--inscricao N]");
    }
    WebServiceRun run(context);
    TeSocialComponent& component = run.component();
    // Without --inscricao the employer from the loaded configuration is used, which is why the run
    // must be built before this value is worked out.
    component.DownloadEvents(
        options.value("--inscricao").value_or(component.Configuracoes.Geral.IdEmpregador),
        options.value("--id").value_or(""), options.value("--recibo").value_or(""));
    const TRetDownloadEvt& retorno = component.WebServices().DownloadEventos.RetDownloadEvt();
    printStatus(retorno.status);
    // Every file has its own status, printed here only. The exit status comes from the status of
    // the answer as a whole.
    for (const TArquivoCollectionItem& arquivo : retorno.arquivos) {
        printLine("Arquivo", arquivo.Id + "  recibo " + arquivo.nrRec + "  " +
                                 std::to_string(arquivo.status.cdResposta) + " - " +
                                 arquivo.status.descResposta);
    }
    // The folder is shown only when saving is switched on and the answer brought files; it is read
    // from the configuration.
    if (component.Configuracoes.Arquivos.Salvar && !retorno.arquivos.empty()) {
        printLine("Gravados em", component.Configuracoes.Arquivos.PathSalvar.get());
    }
    return answerExitStatus(retorno.status);
}

}  // namespace cli
