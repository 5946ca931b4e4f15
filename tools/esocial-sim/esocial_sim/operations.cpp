/*
 * Describes the operations in one static table that routing, SOAP action checks and lookups all
 * read. A request is resolved by path and action together, because one path can serve several
 * operations. The action is not stored: it is put together from a row's namespace, the contract
 * name that goes with its path, and its operation name. The rows view string literals, so
 * references and pointers to them stay valid while the program runs.
 */
#include "esocial_sim/operations.h"

#include <algorithm>

namespace esocial_sim {

namespace {

constexpr std::string_view sendPath =
    "/servicos/empregador/enviarloteeventos/WsEnviarLoteEventos.svc";
constexpr std::string_view consultPath =
    "/servicos/empregador/consultarloteeventos/WsConsultarLoteEventos.svc";
constexpr std::string_view identifiersPath =
    "/servicos/empregador/dwlcirurgico/WsConsultarIdentificadoresEventos.svc";
constexpr std::string_view downloadPath =
    "/servicos/empregador/dwlcirurgico/WsSolicitarDownloadEventos.svc";

constexpr std::string_view sendNamespace =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0";
constexpr std::string_view consultNamespace =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/consulta/"
    "retornoProcessamento/v1_1_0";
constexpr std::string_view identifiersNamespace =
    "http://www.esocial.gov.br/servicos/empregador/consulta/identificadores-eventos/v1_0_0";
constexpr std::string_view downloadNamespace =
    "http://www.esocial.gov.br/servicos/empregador/download/solicitacao/v1_0_0";

// The contract depends on the path alone, so the three identifier queries share one. A path not
// tested here gets the download contract; a new service needs its own test before the last return.
std::string_view serviceContract(const OperationInfo& info) {
    if (info.path == sendPath) return "ServicoEnviarLoteEventos";
    if (info.path == consultPath) return "ServicoConsultarLoteEventos";
    if (info.path == identifiersPath) return "ServicoConsultarIdentificadoresEventos";
    return "ServicoSolicitarDownloadEventos";
}

}  // namespace

// The EnviarLoteEventos row gives sendNamespace followed by
// "/ServicoEnviarLoteEventos/EnviarLoteEventos".
std::string OperationInfo::action() const {
    return std::string(serviceNamespace) + "/" + std::string(serviceContract(*this)) + "/" +
           std::string(name);
}

const std::vector<OperationInfo>& operations() {
    static const std::vector<OperationInfo> table{
        {Operation::SendBatch, sendPath, "EnviarLoteEventos", sendNamespace},
        {Operation::ConsultBatch, consultPath, "ConsultarLoteEventos", consultNamespace},
        {Operation::IdentifiersByEmployer, identifiersPath,
         "ConsultarIdentificadoresEventosEmpregador", identifiersNamespace},
        {Operation::IdentifiersByTable, identifiersPath, "ConsultarIdentificadoresEventosTabela",
         identifiersNamespace},
        {Operation::IdentifiersByWorker, identifiersPath,
         "ConsultarIdentificadoresEventosTrabalhador", identifiersNamespace},
        {Operation::DownloadById, downloadPath, "SolicitarDownloadEventosPorId",
         downloadNamespace},
        {Operation::DownloadByReceipt, downloadPath, "SolicitarDownloadEventosPorNrRecibo",
         downloadNamespace},
    };
    return table;
}

// Each Operation must have a row in the table, since the search result is dereferenced without a
// test for the end.
const OperationInfo& operationInfo(Operation operation) {
    const auto& table = operations();
    return *std::find_if(table.begin(), table.end(),
                         [&](const OperationInfo& row) { return row.operation == operation; });
}

// True for a known path whatever the action, so a request can pass here and still get null from
// findOperation.
bool isServicePath(std::string_view path) {
    const auto& table = operations();
    return std::any_of(table.begin(), table.end(),
                       [&](const OperationInfo& row) { return row.path == path; });
}

const OperationInfo* findOperation(std::string_view path, std::string_view action) {
    for (const OperationInfo& row : operations()) {
        // The comparison is exact. The path alone would not do: both downloads share downloadPath
        // and differ only in their action.
        if (row.path == path && row.action() == action) return &row;
    }
    return nullptr;
}

}  // namespace esocial_sim
