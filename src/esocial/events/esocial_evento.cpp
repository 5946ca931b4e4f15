/*
 * Turns an event's members into its XML text and back, and signs, checks and validates that text.
 * GenerateXml gathers header and body into one ValueGroup and lets the layout of the version write
 * it; ReadContent takes the same path backwards. Derived events join in through writeIdeEvento,
 * readIdeEvento, writeBody and readBody. TextoXML is the text that is read and saved, while
 * Validate checks TextoAssinado, so Sign or SetDocument must come before it. Settings are read
 * from the owning component at each call, so a change between two steps takes effect.
 */
#include "esocial/events/esocial_evento.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>

#include "esocial/events/document_text.h"
#include "esocial/esocial_component.h"
#include "esocial/esocial_exception.h"
#include "esocial/events/event_files.h"
#include "esocial/model/event_id.h"
#include "esocial/layout/layout_reader.h"
#include "esocial/layout/layout_writer.h"

namespace esocial {

namespace {

constexpr std::string_view namespaceRoot = "http://www.esocial.gov.br/schema/evt/";

// The version tag must stay last: DocumentFacts::version reads it from behind the last slash.
std::string eventNamespace(const EventKindInfo& info, TVersaoeSocial version) {
    return std::string(namespaceRoot) + std::string(info.rootElement) + "/" +
           std::string(versionTag(version));
}

// The identification groups every event starts with, held by typed members.
constexpr std::array<std::string_view, 2> headerGroups{"ideEvento", "ideEmpregador"};

std::string tpAmbCode(TAmbiente ambiente) { return ambiente == TAmbiente::taProducao ? "1" : "2"; }

// The search resumes at the same position, because the text after the erased piece has moved
// there. The text to remove must not be empty, or the loop would never end.
void removeAll(std::string& text, std::string_view what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        text.erase(at, what.size());
    }
}

// Any other kind of value gives an empty text.
std::string textOf(const FieldValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    return {};
}

// Tries the enumerators 0 to count - 1, so they must be consecutive from 0 and the count must grow
// with the enum. With a count of 2, values 0 and 1 are tried. A text that matches no code gives
// enumerator 0 without an error.
template <typename Enum, typename Code>
Enum enumFromCode(const FieldValue& value, Code code, int count) {
    const std::string text = textOf(value);
    for (int i = 0; i < count; ++i) {
        if (code(static_cast<Enum>(i)) == text) return static_cast<Enum>(i);
    }
    return static_cast<Enum>(0);
}

// Built at the first call and shared by the table events afterwards.
const std::map<TTipoEvento, std::string_view>& tableInformationGroups() {
    static const std::map<TTipoEvento, std::string_view> groups{
        {TTipoEvento::teS1000, "infoEmpregador"}, {TTipoEvento::teS1005, "infoEstab"},
        {TTipoEvento::teS1010, "infoRubrica"},    {TTipoEvento::teS1020, "infoLotacao"},
        {TTipoEvento::teS1030, "infoCargo"},      {TTipoEvento::teS1035, "infoCarreira"},
        {TTipoEvento::teS1040, "infoFuncao"},     {TTipoEvento::teS1050, "infoHorContratual"},
        {TTipoEvento::teS1060, "infoAmbiente"},   {TTipoEvento::teS1070, "infoProcesso"},
        {TTipoEvento::teS1080, "infoOperPortuario"},
    };
    return groups;
}

}  // namespace

// The event keeps a reference to the component, which must outlive it.
TeSocialEvento::TeSocialEvento(TeSocialComponent& owner, TTipoEvento kind)
    : owner_(owner), kind_(kind) {}

// Says which optional identification fields an event has under a version. Rows fill the struct by
// position, so reordering its members would change the meaning of every row. For teS1210 an S
// layout gives {true, false, true, true} and an earlier one {true, true, true, false}.
IdeEventoFields ideEventoFields(TTipoEvento kind, TVersaoeSocial version) {
    using T = TTipoEvento;
    const bool sLayout = isSLayout(version);
    switch (kind) {
        case T::teS1200: case T::teS1250: case T::teS1280: case T::teS1300:
            return {true, true, true, sLayout};
        case T::teS1202: case T::teS1207:
            return {true, true, true, false};
        case T::teS1220:
            return {true, false, true, false};
        case T::teS1210: case T::teS1260: case T::teS1270:
            return {true, !sLayout, true, sLayout};
        case T::teS1295: case T::teS1298: case T::teS1299:
            return {false, true, true, sLayout};
        case T::teS2299: case T::teS2399:
            return {true, false, false, sLayout};
        case T::teS2190:
            return {sLayout, false, false, false};
        case T::teS2555: case T::teS3000: case T::teS3500:
            return {};
        default:
            // Among the kinds not listed above, only the non-periodic ones have the first flag on.
            return {eventInfo(kind).group == EventGroup::NaoPeriodicos, false, false, false};
    }
}

// Two conditions guard an optional field: the type of the identification group must have the
// member, settled at compile time so that one template serves all four groups, and the flags for
// kind and version must allow it, settled at run time.
template <typename IdeEventoGroup>
void TEventoCom<IdeEventoGroup>::writeIdeEvento(ValueGroup& group, TVersaoeSocial version) const {
    const IdeEventoFields fields = ideEventoFields(this->kind(), version);
    if constexpr (std::is_base_of_v<TIdeEvento2, IdeEventoGroup>) {
        if (fields.indRetif) {
            group.set("indRetif", indRetifCode(ideEvento.indRetif));
            // The receipt number is written only for a rectification; for an original event it is
            // ignored even when filled.
            if (ideEvento.indRetif == TpIndRetif::ireRetificacao) {
                group.set("nrRecibo", ideEvento.nrRecibo);
            }
        }
    }
    if constexpr (requires { ideEvento.indApuracao; }) {
        if (fields.indApuracao) group.set("indApuracao", indApuracaoCode(ideEvento.indApuracao));
        if (fields.perApur) group.set("perApur", ideEvento.perApur);
    }
    if constexpr (requires { ideEvento.indGuia; }) {
        if (fields.indGuia && !ideEvento.indGuia.empty()) group.set("indGuia", ideEvento.indGuia);
    }
    // The environment comes from the settings and not from the event, which is why readIdeEvento
    // does not read tpAmb back. A rewritten document needs the setting matched to it first.
    group.set("tpAmb", tpAmbCode(this->owner().Configuracoes.WebServices.Ambiente));
    group.set("procEmi", procEmiCode(ideEvento.procEmi));
    group.set("verProc", ideEvento.verProc);
}

template <typename IdeEventoGroup>
void TEventoCom<IdeEventoGroup>::readIdeEvento(const ValueGroup& group) {
    // The counts passed here and below must be kept in step with their enums; a code beyond the
    // count would be read as enumerator 0.
    ideEvento.procEmi = enumFromCode<TpProcEmi>(group.value("procEmi"), procEmiCode, 7);
    ideEvento.verProc = textOf(group.value("verProc"));
    if constexpr (std::is_base_of_v<TIdeEvento2, IdeEventoGroup>) {
        ideEvento.indRetif = enumFromCode<TpIndRetif>(group.value("indRetif"), indRetifCode, 2);
        ideEvento.nrRecibo = textOf(group.value("nrRecibo"));
    }
    if constexpr (requires { ideEvento.indApuracao; }) {
        ideEvento.indApuracao =
            enumFromCode<TpIndApuracao>(group.value("indApuracao"), indApuracaoCode, 2);
        ideEvento.perApur = textOf(group.value("perApur"));
    }
    if constexpr (requires { ideEvento.indGuia; }) {
        ideEvento.indGuia = textOf(group.value("indGuia"));
    }
}

// The template bodies are defined only in this source, so a further identification group needs its
// own line here, or its uses elsewhere fail to link.
template class TEventoCom<TIdeEvento>;
template class TEventoCom<TIdeEvento2>;
template class TEventoCom<TIdeEvento3>;
template class TEventoCom<TIdeEvento4>;

std::string_view TEventoTabela::informationGroup() const {
    // at() throws std::out_of_range for a kind the map does not hold, so a new table event must be
    // entered there.
    return tableInformationGroups().at(kind());
}

void TEventoTabela::writeBody(ValueGroup& content) const {
    // Must come first, because the base method replaces the whole content and would wipe the
    // operation added next.
    TeSocialEvento::writeBody(content);
    // A teS1010 event puts its operation under "infoRubrica/" followed by the group name of its
    // mode.
    content.group(std::string(informationGroup()) + "/" + modoLancamentoGroup(ModoLancamento)) =
        operacao_;
}

void TEventoTabela::readBody(ValueGroup content) {
    ValueGroup& information = content.group(informationGroup());
    // If the document holds more than one operation, the last in this order wins; if none, mode
    // and operation keep their earlier values.
    for (auto modo : {TModoLancamento::mlInclusao, TModoLancamento::mlAlteracao,
                      TModoLancamento::mlExclusao}) {
        if (const ValueGroup* found = information.findGroup(modoLancamentoGroup(modo))) {
            ModoLancamento = modo;
            // Copied before the removal, since found points into the group being removed.
            operacao_ = *found;
            information.remove(modoLancamentoGroup(modo));
        }
    }
    // An information group emptied by the loop is dropped; whatever else it held stays in the body
    // and is written again by writeBody.
    if (information.empty()) content.remove(informationGroup());
    TeSocialEvento::readBody(std::move(content));
}

void TeSocialEvento::writeBody(ValueGroup& content) const { content = body_; }

void TeSocialEvento::readBody(ValueGroup content) { body_ = std::move(content); }

ValueGroup TeSocialEvento::documentContent(TVersaoeSocial version) const {
    ValueGroup content;
    // The body goes in first because writeBody may assign the whole content, losing header groups
    // already there.
    writeBody(content);
    for (std::string_view name : headerGroups) {
        // Header fields as read from a document go in before the typed members, which then
        // overwrite theirs. Fields that no member holds thus survive a rewrite.
        if (const ValueGroup* read = documentHeader_.findGroup(name)) content.group(name) = *read;
    }
    writeIdeEvento(content.group("ideEvento"), version);
    ValueGroup& employer = content.group("ideEmpregador");
    employer.set("tpInsc", tpInscCode(ideEmpregador.tpInsc));
    // A 14-digit number is cut to its first 8 digits for an employer type identified by the root;
    // one of 8 digits stays as it is.
    employer.set("nrInsc", usesRootNumber(owner_.Configuracoes.Geral.TipoEmpregador)
                               ? ideEmpregador.nrInsc.substr(0, 8)
                               : ideEmpregador.nrInsc);
    return content;
}

void TeSocialEvento::GenerateXml() {
    const auto& geral = owner_.Configuracoes.Geral;
    // Fixed here once, so the frame's namespace, content and layout are all of the same version.
    VersaoDF = geral.VersaoDF;
    // A fresh generator each time, so nothing of an earlier generation remains in the output.
    gerador_ = TGerador(TGeradorOpcoes{geral.FormatoAlerta, geral.RetirarAcentos,
                                       geral.RetirarEspacos, geral.IdentarXML, true});
    try {
        // Needed before writeFrame, which writes the Id into the event element. The current Id is
        // passed along with the data for a new one.
        Id = MakeId(Id, localNow(), ideEmpregador.nrInsc, Sequencial, geral.TipoEmpregador,
                    owner_.IdSequence());
        writeFrame();
        TextoXML = gerador_.ArquivoFormatoXML();
    } catch (const std::exception& error) {
        throw EeSocialException("ID: " + Id + "\r\n " + error.what());
    }
}

void TeSocialEvento::writeFrame() {
    const EventKindInfo& kindInfo = info();
    const ValueGroup content = documentContent(VersaoDF);
    // Checked before anything is written, so an unknown path stops the generation with no partial
    // output from this call.
    owner_.requireKnownPaths(kind_, content);
    const Layout& layout = owner_.EventLayout(kind_, VersaoDF);
    gerador_.WriteDeclaration();
    // The attributes travel inside the name given to OpenGroup, so the closing calls below must
    // repeat the bare name after a slash, in reverse order.
    gerador_.OpenGroup("eSocial xmlns=\"" + eventNamespace(kindInfo, VersaoDF) + "\"");
    gerador_.OpenGroup(std::string(kindInfo.rootElement) + " Id=\"" + Id + "\"");
    writeLayoutContent(layout.root(), content, gerador_);
    gerador_.OpenGroup("/" + std::string(kindInfo.rootElement));
    gerador_.OpenGroup("/eSocial");
}

std::string TeSocialEvento::Sign(const std::string& document, std::string_view /*elementName*/) {
    const auto& geral = owner_.Configuracoes.Geral;
    requireSha256Signing(geral.SSLCryptLib, geral.SSLXmlSignLib);
    TextoAssinado = owner_.Signer().sign(document);
    // TextoAssinado keeps the signer's text as it came; only the returned copy loses the XML
    // declaration. The spellings below are matched exactly, so a declaration written otherwise
    // remains.
    std::string signedText = TextoAssinado;
    removeAll(signedText, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>");
    removeAll(signedText, "<?xml version=\"1.0\"?>");
    return signedText;
}

void TeSocialEvento::SetDocument(const std::string& document) {
    const DocumentFacts facts = documentFacts(document);
    if (facts.isSigned) {
        // What Sign has just made needs no second look; any other signature (another
        // program's, or ours from an earlier run) is checked, as a document changed after
        // signing must never be taken, written or sent.
        if (document != TextoAssinado) owner_.Verifier().require(document);
        TextoXML = document;
        // An Id the event already has is kept here, whereas the unsigned branch takes the
        // document's own.
        if (Id.empty()) Id = facts.id;
        TextoAssinado = document;
        return;
    }
    TextoXML = document;
    // The document decides: when it is recognised as another kind than the event's, it is signed
    // and validated as that kind. The event's own kind serves only when recognition fails.
    const TTipoEvento recognised = recognizeDocument(facts, owner_.Configuracoes.Geral.VersaoDF);
    const bool known = recognised != TTipoEvento::teNaoIdentificado;
    TextoXML = Sign(document, known ? eventInfo(recognised).rootElement : info().rootElement);
    Id = facts.id;
    // Comes last, so when it throws, the event already holds the signed text and the document's
    // Id.
    Validate(known ? recognised : kind_);
}

void TeSocialEvento::Validate(TTipoEvento schemaKind) {
    const TVersaoeSocial version = owner_.Configuracoes.Geral.VersaoDF;
    const std::string schemaName = std::string(eventInfo(schemaKind).schemaBaseFor(version)) +
                                   "-" + std::string(versionTag(version));
    const std::string& folder = owner_.Configuracoes.Arquivos.PathSchemas.get();
    // The file name is joined to the folder as plain text, so the configured folder must end in a
    // separator. An empty folder gives an empty path, not a bare file name that would be looked up
    // in the current directory.
    const ValidationResult result = owner_.Validator().validate(
        TextoAssinado, folder.empty() ? std::filesystem::path()
                                      : std::filesystem::path(folder + schemaName + ".xsd"));
    if (result.valid) return;
    // The document's own version is looked up only after a failure, to tell a version mismatch
    // from real schema errors.
    const std::optional<TVersaoeSocial> written = documentFacts(TextoAssinado).version();
    if (written && *written != version) {
        // The schema errors of another version's document say nothing useful.
        MsgValidacao = "A versão do leiaute do documento (" + std::string(versionName(*written)) +
                       ") é diferente da versão configurada (" + std::string(versionName(version)) +
                       ").";
    } else {
        MsgValidacao =
            "Falha na validação dos dados do evento: " + schemaName + "\r\n" + TextoAlertas;
    }
    // Both messages are kept on the event; the setting only chooses which one the exception
    // carries.
    MsgValidacaoCompleta = MsgValidacao + "\r\n" + result.errors;
    throw EeSocialException(owner_.Configuracoes.Geral.ExibirErroSchema ? MsgValidacaoCompleta
                                                                         : MsgValidacao);
}

void TeSocialEvento::SaveToFile(const std::string& fileName) const {
    // The extension is replaced, not appended: "evento.txt" becomes "evento.xml", and a name
    // without one gains it.
    writeDocumentFile(std::filesystem::path(fileName).replace_extension(".xml").string(), TextoXML);
}

void TeSocialEvento::ReadContent() {
    const TVersaoeSocial version = owner_.Configuracoes.Geral.VersaoDF;
    // Reads with the layout of the configured version, so that setting must match the document
    // before the call, as checkDocuments arranges.
    ValueGroup content = readLayoutDocument(TextoXML, owner_.EventLayout(kind_, version));
    readIdeEvento(content.group("ideEvento"));
    const ValueGroup& employer = content.group("ideEmpregador");
    // Read before the loop below removes ideEmpregador from the content, after which this
    // reference would no longer be valid.
    ideEmpregador.tpInsc = enumFromCode<TpTpInsc>(employer.value("tpInsc"), tpInscCode, 6);
    ideEmpregador.nrInsc = textOf(employer.value("nrInsc"));
    if (Id.empty()) Id = documentId(TextoXML);
    documentHeader_ = ValueGroup();
    for (std::string_view name : headerGroups) {
        // The group calls above ensure that both header groups exist, so findGroup can be
        // dereferenced even when the document lacked one. They are kept apart for documentContent
        // and removed, so the body never carries a second copy.
        documentHeader_.group(name) = *content.findGroup(name);
        content.remove(name);
    }
    readBody(std::move(content));
}

// The form of ReadContent that does not raise its errors. A false result can leave some members
// already overwritten, since nothing is rolled back.
bool TeSocialEvento::ReadDocument() {
    try {
        ReadContent();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace esocial
