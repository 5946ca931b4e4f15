#include "builders/builder_alerts.h"

#include <string>

namespace builders {

void addBuilderAlert(esocial::TeSocialEvento& event, std::string_view tag,
                     std::string_view message) {
    if (!event.TextoAlertas.empty()) event.TextoAlertas += "\r\n";
    event.TextoAlertas += std::string(tag) + ": " + std::string(message);
}

}  // namespace builders
