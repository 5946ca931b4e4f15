/*
 * Builds S-2240 XML by joining strings from the inside out. The agent functions and responsible()
 * return fragments that s2240Event() places in one evtExpRisco, and s2240Document() or
 * s2240Batch() then wraps such events in an eSocial root. latin1Document() comes last, since it
 * re-encodes finished text. Values are not escaped on the way, so callers pass text that is
 * already valid XML content.
 */
#include "support/s2240_documents.h"

#include <regex>

namespace test_support {

namespace {

// Shared by the whole process, so an event's id depends on how many were built before it.
int sequence = 0;

// The fixed part has 31 characters and the counter is padded to five, making 36: the twelfth event
// ends in 00012. The padding has room for counters up to 99999.
std::string eventId() {
    const std::string number = std::to_string(++sequence);
    return "ID11234567800000020240305140709" + std::string(5 - number.size(), '0') + number;
}

}  // namespace

std::string s2240Event(const std::string& cpf, const std::string& matricula,
                       const std::string& agents, const std::string& responsible) {
    return "<evtExpRisco Id=\"" + eventId() +
           "\">\n"
           "  <ideEvento><indRetif>1</indRetif><tpAmb>2</tpAmb><procEmi>1</procEmi>"
           "<verProc>SST Prev 4.2</verProc></ideEvento>\n"
           "  <ideEmpregador><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc></ideEmpregador>\n"
           "  <ideVinculo><cpfTrab>" +
           cpf + "</cpfTrab><matricula>" + matricula +
           "</matricula></ideVinculo>\n"
           "  <infoExpRisco>\n"
           "    <dtIniCondicao>2024-03-01</dtIniCondicao>\n"
           "    <infoAmb><localAmb>1</localAmb><dscSetor>Caldeiraria e Fundição</dscSetor>"
           "<tpInsc>1</tpInsc><nrInsc>12345678000190</nrInsc></infoAmb>\n"
           "    <infoAtiv><dscAtivDes>Solda e corte de chapas</dscAtivDes></infoAtiv>\n" +
           agents + responsible +
           "  </infoExpRisco>\n"
           "</evtExpRisco>\n";
}

std::string noiseAgent() {
    return "    <agNoc>\n"
           "      <codAgNoc>02.01.001</codAgNoc><tpAval>1</tpAval><intConc>85.5</intConc>"
           "<unMed>1</unMed><tecMedicao>NHO 01</tecMedicao>\n"
           "      <epcEpi>\n"
           "        <utilizEPC>2</utilizEPC><eficEpc>S</eficEpc>"
           "<utilizEPI>2</utilizEPI><eficEpi>N</eficEpi>\n"
           "        <epi><docAval>12345</docAval></epi>\n"
           "        <epi><docAval>67890</docAval></epi>\n"
           "        <epiCompl><medProtecao>S</medProtecao><condFuncto>N</condFuncto>"
           "<usoInint>S</usoInint><przValid>N</przValid><periodicTroca>S</periodicTroca>"
           "<higienizacao>N</higienizacao></epiCompl>\n"
           "      </epcEpi>\n"
           "    </agNoc>\n";
}

// Neither kind of protection is marked as used (utilizEPC 1, utilizEPI 0), so both efficacy
// elements that noiseAgent() writes are left out.
std::string chemicalAgent() {
    return "    <agNoc>\n"
           "      <codAgNoc>01.18.001</codAgNoc><dscAgNoc>Benzeno e seus compostos tóxicos"
           "</dscAgNoc><tpAval>2</tpAval><intConc>1.25</intConc><limTol>2.5</limTol>"
           "<unMed>3</unMed><tecMedicao>NHO 07</tecMedicao>\n"
           "      <epcEpi>\n"
           "        <utilizEPC>1</utilizEPC><utilizEPI>0</utilizEPI>\n"
           "        <epiCompl><medProtecao>N</medProtecao><condFuncto>N</condFuncto>"
           "<usoInint>N</usoInint><przValid>N</przValid><periodicTroca>N</periodicTroca>"
           "<higienizacao>N</higienizacao></epiCompl>\n"
           "      </epcEpi>\n"
           "    </agNoc>\n";
}

std::string noAgent() { return "    <agNoc><codAgNoc>09.01.001</codAgNoc></agNoc>\n"; }

std::string responsible(const std::string& cpf, const std::string& ideOC, const std::string& nrOC,
                        const std::string& dscOC) {
    // An empty dscOC drops the element instead of writing an empty one.
    return "    <respReg><cpfResp>" + cpf + "</cpfResp><ideOC>" + ideOC + "</ideOC>" +
           (dscOC.empty() ? "" : "<dscOC>" + dscOC + "</dscOC>") + "<nrOC>" + nrOC +
           "</nrOC><ufOC>SP</ufOC></respReg>\n";
}

std::string s2240Document(const std::string& event, const std::string& prefix) {
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<eSocial xmlns=\"" +
                                 std::string(s2240Namespace) + "\">\n" + event + "</eSocial>\n";
    if (prefix.empty()) return document;
    // Only a letter, with or without a slash before it, is matched after the opening bracket, so
    // the XML declaration stays unprefixed.
    const std::string prefixed =
        std::regex_replace(document, std::regex("<(/?)([A-Za-z])"), "<$1" + prefix + ":$2");
    // The default namespace must be bound to the prefix instead, or the prefixed names would have
    // no namespace.
    return std::regex_replace(prefixed, std::regex(" xmlns="), " xmlns:" + prefix + "=");
}

std::string s2240Batch(const std::vector<std::string>& events) {
    std::string batch =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1\">\n"
        "<envioLoteEventos grupo=\"2\">\n"
        "<ideEmpregador><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc></ideEmpregador>\n"
        "<ideTransmissor><tpInsc>1</tpInsc><nrInsc>12345678000190</nrInsc></ideTransmissor>\n"
        "<eventos>\n";
    for (const std::string& event : events) {
        // Relies on the first Id being 36 characters long, as eventId() makes it, so that the
        // evento repeats the Id of its event.
        const std::string id = event.substr(event.find("Id=\"") + 4, 36);
        // The inner eSocial declares its own default namespace, or the event would inherit the
        // batch's.
        batch += "<evento Id=\"" + id + "\"><eSocial xmlns=\"" + s2240Namespace + "\">\n" + event +
                 "</eSocial></evento>\n";
    }
    return batch + "</eventos>\n</envioLoteEventos>\n</eSocial>\n";
}

std::string latin1Document(const std::string& utf8Document) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8Document.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8Document[i]);
        // A two-byte sequence becomes one byte: ç is C3 A7, and (03 << 6) | 27 gives E7 in
        // hexadecimal. This fits characters up to U+00FF; longer sequences are copied byte by
        // byte.
        if ((c & 0xE0) == 0xC0 && i + 1 < utf8Document.size()) {
            bytes += static_cast<char>(((c & 0x1F) << 6) |
                                       (static_cast<unsigned char>(utf8Document[++i]) & 0x3F));
        } else {
            bytes += static_cast<char>(c);
        }
    }
    return std::regex_replace(bytes, std::regex("encoding=\"UTF-8\""), "encoding=\"ISO-8859-1\"");
}

}  // namespace test_support
