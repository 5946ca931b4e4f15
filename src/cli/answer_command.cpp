/*
 * Prints a saved answer of the eSocial services as indented label lines. The command looks for the
 * root element of each known answer in the document and hands the text to the matching printer,
 * which parses it, prints its fields and returns the reason when the reading stopped early. The
 * printers share helpers for status, occurrences and value trees, and pass each other a small
 * printer object whose only state is its depth. That reason goes to stderr after the fields, so a
 * partly read answer still shows what was read. The exit status tells whether the answer could be
 * read, not whether the service accepted the request: a refusal read to the end gives 0.
 */
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "esocial/events/text_encoding.h"
#include "esocial/answers/answer_group.h"
#include "esocial/answers/ret_consulta_ident_evt.h"
#include "esocial/answers/ret_consulta_lote.h"
#include "esocial/answers/ret_download_evt.h"
#include "esocial/answers/ret_envio_lote.h"
#include "esocial/services/soap_answer.h"

namespace cli {

namespace {

using namespace esocial;

// Prints "label.......: value" lines, indented by the depth of the record being printed.
class RecordPrinter {
  public:
    // Starts at depth 0; deeper printers come from nested(), as the constructor that takes a depth
    // is private.
    RecordPrinter() = default;

    // The text goes out with an explicit length because a string_view need not end in a null
    // character.
    void heading(std::string_view title) const {
        std::printf("%s%.*s\n", indent().c_str(), static_cast<int>(title.size()), title.data());
    }
    void field(std::string_view label, std::string_view value) const {
        // Labels are padded by characters, and accented ones take two bytes.
        const auto characters = std::count_if(label.begin(), label.end(), [](char c) {
            // Continuation bytes of UTF-8 have the form 10xxxxxx and are not counted, so "Código",
            // 7 bytes long, counts as 6 characters.
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        // Labels are filled up to 22 columns: "Código" gets 16 dots, a label of 22 characters or
        // more gets none. Without the lower bound of 0 a longer label would turn a negative number
        // into a huge string length.
        const std::string dots(static_cast<std::size_t>(std::max<long>(0, 22 - characters)), '.');
        std::printf("%s%.*s%s: %.*s\n", indent().c_str(), static_cast<int>(label.size()),
                    label.data(), dots.c_str(), static_cast<int>(value.size()), value.data());
    }
    void field(std::string_view label, long long value) const {
        field(label, std::to_string(value));
    }
    // A moment that is not set keeps the text empty, so the label is still printed with nothing
    // after the colon. 5 March 2024 at 14:07:09 gives "05/03/2024 14:07:09".
    void field(std::string_view label, const DateTime& moment) const {
        char text[32] = "";
        if (moment.isSet()) {
            std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", moment.date.day,
                          moment.date.month, moment.date.year, moment.hour, moment.minute,
                          moment.second);
        }
        field(label, std::string_view(text));
    }
    // The printer of a record inside this one.
    RecordPrinter nested() const { return RecordPrinter(depth_ + 1); }

  private:
    explicit RecordPrinter(int depth) : depth_(depth) {}
    // Two spaces for each level: depth 2 indents by four.
    std::string indent() const { return std::string(static_cast<std::size_t>(depth_) * 2, ' '); }

    int depth_ = 0;
};

std::string inscricaoText(const TInscricao& inscricao) {
    return tpInscCode(inscricao.tpInsc) + " - " + inscricao.nrInsc;
}

// Occurrences are numbered from 1 in the order of the answer; an empty collection prints nothing,
// not even a heading.
void printOcorrencias(const RecordPrinter& out, const TOcorrenciasCollection& ocorrencias) {
    for (std::size_t i = 0; i < ocorrencias.size(); ++i) {
        out.heading("Ocorrência " + std::to_string(i + 1));
        const RecordPrinter item = out.nested();
        item.field("Código", ocorrencias[i].codigo);
        item.field("Descrição", ocorrencias[i].descricao);
        item.field("Tipo", ocorrencias[i].tipo);
        item.field("Localização", ocorrencias[i].localizacao);
    }
}

// The occurrences go out at the same depth as the code and description, so they read as part of
// the status of whichever record the caller is printing.
void printStatus(const RecordPrinter& out, const TStatus& status) {
    out.field("Código de resposta", status.cdResposta);
    out.field("Descrição", status.descResposta);
    printOcorrencias(out, status.ocorrencias);
}

// The part that the sending and the consultation answers have in common. It takes the pieces one
// by one because the two answers are separate classes.
void printBatchHead(const RecordPrinter& out, const TIdeEmpregador& ideEmpregador,
                    const TIdeTransmissor& ideTransmissor, const TStatus& status,
                    const TDadosRecepcaoLote& recepcao) {
    out.field("Empregador", inscricaoText(ideEmpregador));
    out.field("Transmissor", inscricaoText(ideTransmissor));
    printStatus(out, status);
    out.field("Recebimento", recepcao.dhRecepcao);
    out.field("Versão do aplicativo", recepcao.versaoAplicativoRecepcao);
    out.field("Protocolo", recepcao.protocoloEnvio);
}

// Every value of a tree, repeated groups item by item.
void printValues(const RecordPrinter& out, const ValueGroup& values) {
    // Gathers the first-level names, each once and in order of first appearance: the paths "a/b",
    // "a/c" and "d" give a, d. The linear search keeps that order, which a sorted set would lose.
    std::vector<std::string> names;
    values.forEachValuePath([&names](const std::string& path) {
        // A path without a slash is kept whole, since find then returns npos.
        const std::string name = path.substr(0, path.find('/'));
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    });
    for (const std::string& name : names) {
        // A name without items is a plain value, printed on one line. It must hold text, as
        // std::get throws for another type.
        const std::vector<ValueGroup>& items = values.items(name);
        if (items.empty()) {
            out.field(name, std::get<std::string>(values.value(name)));
            continue;
        }
        // Each repetition gets its own heading with the same name, and its content is printed one
        // level deeper by the same function.
        for (const ValueGroup& item : items) {
            out.heading(name);
            printValues(out.nested(), item);
        }
    }
}

void printTotalizer(const RecordPrinter& out, const TtotCollectionItem& tot) {
    out.heading("Totalizador " + tot.tipo);
    const RecordPrinter body = out.nested();
    // Without a parsed event there is only the raw document to show. The return also protects the
    // dereferences of tot.evento below.
    if (!tot.evento) {
        body.field("Documento", tot.documento);
        return;
    }
    const TEvtTotalizador& record = tot.evento->evento();
    body.field("Id", record.Id);
    if (record.versao) body.field("Versão do leiaute", versionName(*record.versao));
    body.field("nrRecArqBase", tot.evento->nrRecArqBase());
    // The mark comes before the values, so whoever reads the output knows that the tree that
    // follows may lack some.
    if (!tot.evento->lido()) body.field("Leitura", "incompleta");
    printValues(body, record.conteudo);
}

void printEvento(const RecordPrinter& out, const TRetEventosCollectionItem& evento) {
    out.heading("Evento " + evento.Id);
    const RecordPrinter item = out.nested();
    item.field("Duplicado", evento.evtDupl ? "sim" : "não");
    item.field("Empregador", inscricaoText(evento.ideEmpregador));
    // Anything other than taProducao is shown as restricted production.
    item.field("Ambiente", evento.recepcao.tpAmb == TAmbiente::taProducao
                               ? "1 - Produção"
                               : "2 - Produção restrita");
    item.field("Recebimento", evento.recepcao.dhRecepcao);
    item.field("Versão de recepção", evento.recepcao.versaoAppRecepcao);
    item.field("Protocolo do lote", evento.recepcao.protocoloEnvioLote);
    item.field("Código de resposta", evento.processamento.cdResposta);
    item.field("Descrição", evento.processamento.descResposta);
    item.field("Versão de processamento", evento.processamento.versaoAppProcessamento);
    item.field("Processamento", evento.processamento.dhProcessamento);
    printOcorrencias(item, evento.processamento.ocorrencias);
    item.field("Recibo", evento.recibo.nrRecibo);
    item.field("Hash", evento.recibo.hash);
    // The contract block appears only when the receipt brings one, while the receipt lines above
    // are printed even when empty.
    if (!evento.recibo.contrato.empty()) {
        item.heading("Contrato");
        printValues(item.nested(), evento.recibo.contrato);
    }
    for (const TtotCollectionItem& tot : evento.tot) printTotalizer(item, tot);
}

// ReadAnswer has to run before the fields are used, since the constructor is only given the text.
// The other three printers follow the same order and also ask for the failure last.
std::string printSendAnswer(const std::string& text) {
    TRetEnvioLote answer(text);
    answer.ReadAnswer();
    const RecordPrinter out;
    out.heading("Retorno do envio do lote");
    printBatchHead(out.nested(), answer.ideEmpregador, answer.ideTransmissor, answer.status,
                   answer.dadosRecepcaoLote);
    return answer.failure();
}

std::string printConsultationAnswer(const std::string& text) {
    TRetConsultaLote answer(text);
    answer.ReadAnswer();
    const RecordPrinter out;
    out.heading("Retorno do processamento do lote");
    const RecordPrinter batch = out.nested();
    printBatchHead(batch, answer.ideEmpregador, answer.ideTransmissor, answer.status,
                   answer.dadosRecepcaoLote);
    // The estimated time and the processing version are printed here and not in printBatchHead, so
    // the sending answer does not show them.
    batch.field("Tempo estimado (s)", answer.status.tempoEstimadoConclusao);
    batch.field("Versão de processamento",
                answer.dadosProcessamentoLote.versaoAplicativoProcessamentoLote);
    for (const TRetEventosCollectionItem& evento : answer.retornoEventos)
        printEvento(batch, evento);
    return answer.failure();
}

std::string printIdentifierAnswer(const std::string& text) {
    TRetConsultaIdentEvt answer(text);
    answer.ReadAnswer();
    const RecordPrinter out;
    out.heading("Retorno da consulta de identificadores");
    const RecordPrinter list = out.nested();
    printStatus(list, answer.status);
    list.field("Total de eventos", answer.retornoIdentificadoresEvts.qtdeTotEvtsConsulta);
    list.field("Último evento", answer.retornoIdentificadoresEvts.dhUltimoEvtRetornado);
    for (const TRetIdentEvtsCollectionItem& item : answer.retornoIdentificadoresEvts.items) {
        // The identifier is part of the label, so from 15 characters on it fills the 22 columns
        // together with "Evento " and no dots are printed.
        list.field("Evento " + item.id, "recibo " + item.nrRec);
    }
    return answer.failure();
}

std::string printDownloadAnswer(const std::string& text) {
    TRetDownloadEvt answer(text);
    answer.ReadAnswer();
    const RecordPrinter out;
    out.heading("Retorno da solicitação de download");
    const RecordPrinter files = out.nested();
    printStatus(files, answer.status);
    for (const TArquivoCollectionItem& arquivo : answer.arquivos) {
        // A file without a receipt number is headed by its Id. Each file also has its own status,
        // apart from that of the whole answer printed above.
        files.heading("Arquivo " + (arquivo.nrRec.empty() ? arquivo.Id : arquivo.nrRec));
        const RecordPrinter file = files.nested();
        printStatus(file, arquivo.status);
        file.field("Id", arquivo.Id);
        file.field("Recibo", arquivo.nrRec);
        file.field("Evento", arquivo.XML);
        file.field("Documento do recibo", arquivo.XMLRecibo);
    }
    return answer.failure();
}

// Each printer prints what it read and returns why the answer could not be read to the end
// (empty when it was).
struct AnswerKind {
    // Element whose presence in the document selects this entry.
    std::string_view rootElement;
    std::string (*print)(const std::string& text);
};

// Tried from top to bottom, and the first root element found decides. A new kind of answer needs
// its printer and a row here.
constexpr AnswerKind answerKinds[] = {
    {TRetEnvioLote::rootElement, printSendAnswer},
    {TRetConsultaLote::rootElement, printConsultationAnswer},
    {TRetConsultaIdentEvt::rootElement, printIdentifierAnswer},
    {TRetDownloadEvt::rootElement, printDownloadAnswer},
};

}  // namespace

// Takes exactly one path. A wrong number of arguments throws, while a file that is no answer, or
// one read only in part, returns 1.
int runAnswerCommand(const std::vector<std::string>& arguments, const CommandContext&) {
    if (arguments.size() != 1) {
        throw std::runtime_error("informe um retorno: esocial-cli resposta <retorno.xml>");
    }
    // A saved SOAP answer is read as the calls read it, its result as elements or escaped text.
    const std::string text = savedAnswerDocument(esocial::readDocumentFile(arguments.front()));
    for (const AnswerKind& kind : answerKinds) {
        if (!holdsAnswerElement(text, kind.rootElement)) continue;
        const std::string failure = kind.print(text);
        // The first matching kind ends the search either way; a failed reading is not tried again
        // with the next printer.
        if (failure.empty()) return 0;
        std::fprintf(stderr, "O retorno não pôde ser lido até o fim: %s\n", failure.c_str());
        return 1;
    }
    // Reached only when none of the root elements is in the document.
    std::fputs("O arquivo não é um retorno dos serviços do eSocial.\n", stderr);
    return 1;
}

}  // namespace cli
