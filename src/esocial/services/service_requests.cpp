/*
 * Builds the request documents for the batch consultation, the three identifier queries and the
 * two kinds of event download. The batch consultation is concatenated by hand, so its protocol
 * number is escaped here; the others go through a TGerador, field by field. Their groups are
 * opened and closed by explicit calls that must stay paired and in order, a leading "/" marking
 * the close. Each query also has a function giving its schema file name, chosen by the same field
 * of the request that selects the body, so the two must change together.
 */
#include "esocial/services/service_requests.h"

#include <cstdint>

#include "esocial/model/inscription.h"
#include "esocial/services/soap_envelope.h"

namespace esocial {

namespace {

std::string schemaNamespace(std::string_view path) {
    return std::string(eSocialNamespaceRoot) + "/schema/" + std::string(path);
}

// Replaces only & and <, the two characters that cannot stand in element content; quotes pass
// unchanged, so the result does not suit an attribute value. One pass over the input keeps the &
// of a new reference from being escaped again.
std::string escaped(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c == '&') {
            result += "&amp;";
        } else if (c == '<') {
            result += "&lt;";
        } else {
            result += c;
        }
    }
    return result;
}

// Gives year and month as yyyy-mm, the seven characters the perApur field asks for: year 2024 and
// month 3 give 2024-03, and year 987 is padded to 0987. The size test comes before the subtraction
// because 4 - size is unsigned and would wrap around for a longer year.
std::string period(const Date& date) {
    std::string text = std::to_string(date.year);
    text.insert(0, text.size() < 4 ? 4 - text.size() : 0, '0');
    return text + "-" + (date.month < 10 ? "0" : "") + std::to_string(date.month);
}

// The employer block shared by the identifier queries and the downloads. queryEmployer derives
// both the inscription type and the number to send from nrInsc, so the number written may differ
// from the one given; it runs before the group is opened.
void writeIdeEmpregador(TGerador& gerador, const std::string& nrInsc) {
    const QueryEmployer employer = queryEmployer(nrInsc);
    gerador.OpenGroup("ideEmpregador");
    gerador.WriteField(FieldKind::integer(), {}, "tpInsc", 1, 1, occurrenceRequired,
                       std::int64_t{employer.tpInsc});
    gerador.WriteField(FieldKind::text(), {}, "nrInsc", 8, 14, occurrenceRequired,
                       employer.nrInsc);
    gerador.OpenGroup("/ideEmpregador");
}

// An unset date-time becomes an empty FieldValue, so the writer receives no value instead of a
// meaningless date and the field's occurrence rule applies.
FieldValue moment(const DateTime& value) {
    return value.isSet() ? FieldValue(value) : FieldValue();
}

}  // namespace

std::string consultaLoteRequest(std::string_view protocolo) {
    return "<eSocial xmlns=\"" +
           schemaNamespace("lote/eventos/envio/consulta/retornoProcessamento/v1_0_0") +
           "\"><consultaLoteEventos><protocoloEnvio>" + escaped(protocolo) +
           "</protocoloEnvio></consultaLoteEventos></eSocial>";
}

std::string_view consultaIdentSufixo(TTipoConsultaIdent tipo) {
    switch (tipo) {
        case TTipoConsultaIdent::tciEmpregador: return "Empregador";
        case TTipoConsultaIdent::tciTabela: return "Tabela";
        case TTipoConsultaIdent::tciTrabalhador: return "Trabalhador";
    }
    // Reached only by a value outside the enumeration; the switch has no default, which lets a
    // compiler point out a kind added later without its case.
    return {};
}

std::string consultaIdentSchema(TTipoConsultaIdent tipo) {
    return "ConsultaIdentificadoresEventos" + std::string(consultaIdentSufixo(tipo)) +
           "-v1_0_0.xsd";
}

std::string consultaIdentRequest(const TConsultaIdentEventosPedido& pedido,
                                 TGeradorOpcoes opcoes) {
    opcoes.IdentarXML = false;  // the request goes inside the SOAP envelope
    // The options are a by-value copy owned by this function, so changing and moving them leaves
    // the caller's own untouched.
    TGerador gerador(std::move(opcoes));
    std::string kind(consultaIdentSufixo(pedido.tipo));
    std::string lowerKind = kind;
    // The namespace path wants the kind with a small first letter, while the wrapper group keeps
    // the capital: Tabela gives tabela and consultaEvtsTabela. The arithmetic needs a non-empty
    // name that starts with an ASCII capital.
    lowerKind.front() = static_cast<char>(lowerKind.front() - 'A' + 'a');
    // The namespace attribute travels inside the group name; the closing call at the end names the
    // bare element.
    gerador.OpenGroup("eSocial xmlns=\"" +
                      schemaNamespace("consulta/identificadores-eventos/" + lowerKind + "/v1_0_0") +
                      "\"");
    gerador.OpenGroup("consultaIdentificadoresEvts");
    writeIdeEmpregador(gerador, pedido.nrInsc);
    const std::string code(eventCode(pedido.tipoEvento));
    gerador.OpenGroup("consultaEvts" + kind);
    // Each kind writes only its own fields. The dates are optional for a table query but required
    // for a worker query, which also sends no event type.
    switch (pedido.tipo) {
        case TTipoConsultaIdent::tciEmpregador:
            gerador.WriteField(FieldKind::text(), {}, "tpEvt", 6, 6, occurrenceRequired, code);
            gerador.WriteField(FieldKind::text(), {}, "perApur", 7, 7, occurrenceRequired,
                               period(pedido.perApur));
            break;
        case TTipoConsultaIdent::tciTabela:
            gerador.WriteField(FieldKind::text(), {}, "tpEvt", 6, 6, occurrenceRequired, code);
            gerador.WriteField(FieldKind::text(), {}, "chEvt", 1, 100, occurrenceOptional,
                               pedido.chEvt);
            gerador.WriteField(FieldKind::dateTime(), {}, "dtIni", 19, 19, occurrenceOptional,
                               moment(pedido.dtIni));
            gerador.WriteField(FieldKind::dateTime(), {}, "dtFim", 19, 19, occurrenceOptional,
                               moment(pedido.dtFim));
            break;
        case TTipoConsultaIdent::tciTrabalhador:
            gerador.WriteField(FieldKind::text(), {}, "cpfTrab", 11, 11, occurrenceRequired,
                               pedido.cpfTrab);
            gerador.WriteField(FieldKind::dateTime(), {}, "dtIni", 19, 19, occurrenceRequired,
                               moment(pedido.dtIni));
            gerador.WriteField(FieldKind::dateTime(), {}, "dtFim", 19, 19, occurrenceRequired,
                               moment(pedido.dtFim));
            break;
    }
    gerador.OpenGroup("/consultaEvts" + kind);
    gerador.OpenGroup("/consultaIdentificadoresEvts");
    gerador.OpenGroup("/eSocial");
    return gerador.ArquivoFormatoXML();
}

std::string_view downloadSufixo(const TDownloadEventosPedido& pedido) {
    return pedido.porId() ? "PorId" : "PorNrRecibo";
}

std::string downloadSchema(const TDownloadEventosPedido& pedido) {
    return "SolicitacaoDownloadEventos" + std::string(downloadSufixo(pedido)) + "-v1_0_0.xsd";
}

std::string downloadRequest(const TDownloadEventosPedido& pedido, TGeradorOpcoes opcoes) {
    opcoes.IdentarXML = false;
    TGerador gerador(std::move(opcoes));
    // The identifier wins when both an identifier and a receipt number are given. porId() also
    // selects the schema and the group below, which keeps the three in agreement.
    gerador.OpenGroup("eSocial xmlns=\"" +
                      schemaNamespace(pedido.porId() ? "download/solicitacao/id/v1_0_0"
                                                     : "download/solicitacao/nrRecibo/v1_0_0") +
                      "\"");
    gerador.OpenGroup("download");
    writeIdeEmpregador(gerador, pedido.nrInsc);
    if (pedido.porId()) {
        gerador.OpenGroup("solicDownloadEvtsPorId");
        gerador.WriteField(FieldKind::text(), {}, "id", 36, 36, occurrenceRequired, pedido.id);
        gerador.OpenGroup("/solicDownloadEvtsPorId");
    } else {
        // This group spells out "Eventos" where the one for identifiers has "Evts", so the names
        // cannot be formed by adding downloadSufixo to a common stem.
        gerador.OpenGroup("solicDownloadEventosPorNrRecibo");
        gerador.WriteField(FieldKind::text(), {}, "nrRec", 1, 40, occurrenceRequired,
                           pedido.nrRecibo);
        gerador.OpenGroup("/solicDownloadEventosPorNrRecibo");
    }
    gerador.OpenGroup("/download");
    gerador.OpenGroup("/eSocial");
    return gerador.ArquivoFormatoXML();
}

}  // namespace esocial
