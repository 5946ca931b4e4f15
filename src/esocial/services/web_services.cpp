/*
 * Gives each of the four eSocial calls the parts in which it differs: its SOAP operation, request
 * document, copy names, summary lines and derived files. A public call stores its arguments in
 * members and runs Executar, which calls back the overridden hooks; since those hooks take no
 * arguments, the members must be set first and stay unchanged until it returns. Once the answer is
 * read, the summary and derived copies draw on reader(), which holds the last call's answer.
 * Sending is the one call with a detour: Montar can assemble a batch without posting it, and
 * EnviarDocumento can post that kept text later.
 */
#include "esocial/services/web_services.h"

#include <cstdio>
#include <filesystem>

#include "esocial/esocial_component.h"
#include "esocial/esocial_exception.h"
#include "esocial/services/inscription_letters.h"
#include "esocial/services/service_files.h"

namespace esocial {

namespace {

std::string root(std::string_view path) { return std::string(eSocialNamespaceRoot) + std::string(path); }

// Built on the first use and kept for the life of the process, so the returned reference stays
// valid. The send operation and its error text share it, which keeps the address in the message
// equal to the action posted.
const std::string& sendAction() {
    static const std::string action =
        root("/servicos/empregador/lote/eventos/envio/v1_1_0/ServicoEnviarLoteEventos/EnviarLoteEventos");
    return action;
}

// An unset moment gives an empty text, so the summary shows a blank after its label instead of a
// date of zeros. 5 March 2024 at 9:07 gives "05/03/2024 09:07:00": 19 characters, well within the
// buffer.
std::string displayMoment(const DateTime& moment) {
    if (!moment.isSet()) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", moment.date.day,
                  moment.date.month, moment.date.year, moment.hour, moment.minute, moment.second);
    return text;
}

// "mm-yyyy"
std::string periodName(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%04d", date.month, date.year);
    return text;
}

std::string statusLines(const TStatus& status) {
    return "Status Código: " + std::to_string(status.cdResposta) +
           " \r\nStatus Descrição: " + status.descResposta + " \r\n";
}

std::string batchSummary(const std::string& head, const TStatus& status,
                         const TDadosRecepcaoLote& recepcao) {
    return head + "Versão Aplicativo: " + recepcao.versaoAplicativoRecepcao + " \r\n" +
           statusLines(status) + "Recebimento: " + displayMoment(recepcao.dhRecepcao) + " \r\n";
}

// The values are matched by position, so a change in the field order of TGeradorOpcoes must be
// repeated here.
TGeradorOpcoes writerOptions(const TGeralConfeSocial& geral) {
    return {geral.FormatoAlerta, geral.RetirarAcentos, geral.RetirarEspacos, false, true};
}

// The last two texts tag the request copy and the answer copy, in that order. The identities hold
// views of literals, so copying one into a service leaves nothing dangling.
constexpr TServiceIdentity envioLoteIdentity{"TEnvioLote", "EnviarLoteEventos",
                                             TStatusWebService::stEnvLoteEventos, "env-lot", "rec"};
constexpr TServiceIdentity consultaLoteIdentity{"TConsultaLote", "ConsultarLoteEventos",
                                                TStatusWebService::stConsultaLote, "ped-sit", "sit"};
constexpr TServiceIdentity consultaIdentIdentity{"TConsultaIdentEventos",
                                                 "ConsultarIdentificadoresEventos",
                                                 TStatusWebService::stConsultaIdentEventos,
                                                 "ped-con", "con"};
constexpr TServiceIdentity downloadIdentity{"TDownloadEventos", "DownloadEventos",
                                            TStatusWebService::stDownloadEventos, "ped-dow", "dow"};

}  // namespace

// ---- send ----

TEnvioLote::TEnvioLote(TeSocialComponent& owner)
    : TeSocialWebServiceCom(owner, envioLoteIdentity) {}

// Montar empties Lote too, but a call that fails before the request is built would otherwise still
// show the items of an earlier batch. Clearing documento_ matters because an exception out of
// EnviarDocumento skips the clear at its end, and a text left there would be posted in place of
// the new batch.
bool TEnvioLote::Enviar(int grupo) {
    Lote.Clear();
    grupo_ = grupo;
    documento_.clear();
    return Executar();
}

// Lote is left alone here, so the items of an earlier Montar can still be matched with the answer.
bool TEnvioLote::EnviarDocumento(int grupo, std::string documento) {
    grupo_ = grupo;
    documento_ = std::move(documento);
    const bool answered = Executar();
    documento_.clear();
    return answered;
}

SoapOperation TEnvioLote::operation() const {
    return {loteNamespace(), "EnviarLoteEventos", "loteEventos", sendAction()};
}

// A kept document goes out without being assembled or validated again. An empty one counts as
// none, so the batch is then built from the container.
std::string TEnvioLote::buildRequest() { return documento_.empty() ? Montar(grupo_) : documento_; }

std::string TEnvioLote::Montar(int grupo) {
    auto& configuracoes = owner().Configuracoes;
    // The order matters: old items must go before the container is loaded, or they would be sent
    // again, and Identify works on the loaded items before GerarXML writes them out.
    Lote.Clear();
    Lote.LoadFromContainer(owner().Eventos());
    Lote.Identify(configuracoes.Geral);
    const std::string& lote = Lote.GerarXML(grupo);
    const std::string& folder = configuracoes.Arquivos.PathSchemas.get();
    // The folder and file name are joined as plain text, so the folder must end with its
    // separator. Without a configured folder the validator receives an empty path.
    const std::filesystem::path schema =
        folder.empty() ? std::filesystem::path()
                       : std::filesystem::path(folder + "EnvioLoteEventos-v1_1_1.xsd");
    const ValidationResult result = owner().Validator().validate(lote, schema);
    if (result) return lote;
    // The service holds the batch's own groups to the same schema: a batch refused for the
    // letters of an alphanumeric CNPJ is never sent, whatever ExibirErroSchema says.
    refuseLettersTheSchemaDoesNotTake(owner().Validator(), schema, lote, "O lote");
    // Without ExibirErroSchema an invalid batch is sent anyway: the service's answer says what
    // is wrong with it.
    if (configuracoes.Geral.ExibirErroSchema) {
        // During a send this leaves the building step of Executar, so nothing is posted and the
        // caller gets the exception as raised.
        throw EeSocialException("Houve erro na validação do Lote: " + result.errors);
    }
    return lote;
}

std::string TEnvioLote::filePrefix() const { return fileMoment(callMoment()); }

std::string TEnvioLote::summary() const {
    return batchSummary(summaryHead(), reader().status, reader().dadosRecepcaoLote);
}

// Executar puts this text before the message when the service did not serve the call.
std::string TEnvioLote::errorText() const {
    return "WebService:  " + sendAction() + "\r\n- Inativo ou Inoperante tente novamente.";
}

// ---- batch consultation ----

TConsultaLote::TConsultaLote(TeSocialComponent& owner)
    : TeSocialWebServiceCom(owner, consultaLoteIdentity) {}

bool TConsultaLote::Consultar(const std::string& protocolo) {
    protocolo_ = protocolo;
    return Executar();
}

SoapOperation TConsultaLote::operation() const {
    // The consultation keeps the send namespace for its wrappers.
    return {loteNamespace(), "ConsultarLoteEventos", "loteEventos",
            root("/servicos/empregador/lote/eventos/envio/consulta/retornoProcessamento/v1_1_0"
                 "/ServicoConsultarLoteEventos/ConsultarLoteEventos")};
}

std::string TConsultaLote::buildRequest() { return consultaLoteRequest(protocolo_); }

// Repeated consultations of one protocol ask for the same prefix; the base class then adds a
// sequence to keep their copies apart. Without a protocol the start of the call names them.
std::string TConsultaLote::filePrefix() const {
    return protocolo_.empty() ? fileMoment(callMoment()) : protocolo_;
}

std::string TConsultaLote::summary() const {
    return batchSummary(summaryHead(), reader().status, reader().dadosRecepcaoLote);
}

// Each totalizer that carries a document becomes a file of its own, named by event and type: Id
// "ID1" with tipo "S5001" gives "ID1-S5001.xml".
void TConsultaLote::saveDerivedCopies() {
    for (const TRetEventosCollectionItem& evento : reader().retornoEventos) {
        for (const TtotCollectionItem& tot : evento.tot) {
            if (!tot.documento.empty()) saveCopy(evento.Id + "-" + tot.tipo + ".xml", tot.documento);
        }
    }
}

// ---- identifier queries ----

TConsultaIdentEventos::TConsultaIdentEventos(TeSocialComponent& owner)
    : TeSocialWebServiceCom(owner, consultaIdentIdentity) {}

// The query is copied because the address, the request and the copy names are all derived from it
// at different steps of the call. It stays readable through Pedido() afterwards.
bool TConsultaIdentEventos::Consultar(const TConsultaIdentEventosPedido& pedido) {
    pedido_ = pedido;
    return Executar();
}

// The suffix of the query kind goes on the method, its wrapper element and the action alike, while
// the namespace is the same for every kind. The three must agree, so they take it from one value.
SoapOperation TConsultaIdentEventos::operation() const {
    const std::string sufixo(consultaIdentSufixo(pedido_.tipo));
    return {root("/servicos/empregador/consulta/identificadores-eventos/v1_0_0"),
            "ConsultarIdentificadoresEventos" + sufixo, "consultaEventos" + sufixo,
            root("/servicos/empregador/consulta/identificadores-eventos/v1_0_0"
                 "/ServicoConsultarIdentificadoresEventos/ConsultarIdentificadoresEventos") +
                sufixo};
}

// Unlike a batch, an invalid query is never sent, whatever ExibirErroSchema says, because
// signedAndValidated raises.
std::string TConsultaIdentEventos::buildRequest() {
    return signedAndValidated(
        consultaIdentRequest(pedido_, writerOptions(owner().Configuracoes.Geral)),
        consultaIdentSchema(pedido_.tipo));
}

// The worker query names no event kind and no period: its copies carry the suffix and the
// month of its start instead.
std::string TConsultaIdentEventos::queryName(std::string_view separator) const {
    // An employer query is dated by perApur, the table and worker queries by the month of dtIni.
    // For inscription 12345678 and March 2024 the name ends in "-12345678-03-2024" with a hyphen
    // as separator and in "1234567803-2024" with an empty one, since the period keeps its own
    // hyphen.
    const bool porTrabalhador = pedido_.tipo == TTipoConsultaIdent::tciTrabalhador;
    const bool porEmpregador = pedido_.tipo == TTipoConsultaIdent::tciEmpregador;
    const std::string kind(porTrabalhador ? consultaIdentSufixo(pedido_.tipo)
                                          : eventCode(pedido_.tipoEvento));
    return kind + std::string(separator) + pedido_.nrInsc + std::string(separator) +
           periodName(porEmpregador ? pedido_.perApur : pedido_.dtIni.date);
}

std::string TConsultaIdentEventos::filePrefix() const {
    return queryName("-") + "-" + fileMoment(callMoment());
}

std::string TConsultaIdentEventos::summary() const {
    return summaryHead() + statusLines(reader().status);
}

// Every identifier found gets a file holding the whole answer, not just its own part; the files
// differ in the item id that starts their names.
void TConsultaIdentEventos::saveDerivedCopies() {
    if (TextoRetorno.empty()) return;
    for (const TRetIdentEvtsCollectionItem& item : reader().retornoIdentificadoresEvts.items) {
        saveCopy(item.id + "-" + queryName("") + ".xml", TextoRetorno);
    }
}

// ---- download ----

TDownloadEventos::TDownloadEventos(TeSocialComponent& owner)
    : TeSocialWebServiceCom(owner, downloadIdentity) {}

bool TDownloadEventos::Baixar(const TDownloadEventosPedido& pedido) {
    pedido_ = pedido;
    return Executar();
}

// Here the suffix goes on the method and the action only; the wrapper element is "solicitacao" for
// both ways of asking.
SoapOperation TDownloadEventos::operation() const {
    const std::string sufixo(downloadSufixo(pedido_));
    return {root("/servicos/empregador/download/solicitacao/v1_0_0"),
            "SolicitarDownloadEventos" + sufixo, "solicitacao",
            root("/servicos/empregador/download/solicitacao/v1_0_0"
                 "/ServicoSolicitarDownloadEventos/SolicitarDownloadEventos") +
                sufixo};
}

std::string TDownloadEventos::buildRequest() {
    return signedAndValidated(downloadRequest(pedido_, writerOptions(owner().Configuracoes.Geral)),
                              downloadSchema(pedido_));
}

std::string TDownloadEventos::filePrefix() const { return fileMoment(callMoment()); }

std::string TDownloadEventos::summary() const {
    return summaryHead() + statusLines(reader().status);
}

void TDownloadEventos::saveDerivedCopies() {
    for (const TArquivoCollectionItem& arquivo : reader().arquivos) {
        // The receipt number names the files when there is one, otherwise the event's Id does.
        // Event and receipt are saved independently, so either may be missing: nrRec "1.2" gives
        // "1.2-down.xml" and "1.2-down-recibo.xml".
        const std::string name = arquivo.nrRec.empty() ? arquivo.Id : arquivo.nrRec;
        if (!arquivo.XML.empty()) saveCopy(name + "-down.xml", arquivo.XML);
        if (!arquivo.XMLRecibo.empty()) saveCopy(name + "-down-recibo.xml", arquivo.XMLRecibo);
    }
}

}  // namespace esocial
