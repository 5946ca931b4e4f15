#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace esocial_sim {

enum class Operation {
    SendBatch,
    ConsultBatch,
    IdentifiersByEmployer,
    IdentifiersByTable,
    IdentifiersByWorker,
    DownloadById,
    DownloadByReceipt,
};

// One operation of the four published services: where it is served and how it is called.
struct OperationInfo {
    Operation operation;
    std::string_view path;              // of the service (.svc)
    std::string_view name;              // "EnviarLoteEventos"; the answer wraps ...Response/...Result
    std::string_view serviceNamespace;  // of the wrapper elements and the SOAP action

    // serviceNamespace + "/Servico.../" + name, as the WSDLs publish it.
    std::string action() const;
};

const std::vector<OperationInfo>& operations();
const OperationInfo& operationInfo(Operation operation);

// Whether one of the services lives at that path.
bool isServicePath(std::string_view path);

// The operation of a service path called with a SOAP action (quotes already removed), or null.
const OperationInfo* findOperation(std::string_view path, std::string_view action);

}  // namespace esocial_sim
