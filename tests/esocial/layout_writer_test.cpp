/*
 * Writes ValueGroup objects as XML through a layout and checks both the text and the alerts raised
 * on the way. The first half builds tiny layouts by hand with field, group and choice, so that one
 * rule of writing shows at a time, and write returns the XML and the alerts together. The second
 * half takes the published schemas through a shared LayoutCache and has libxml2 validate the
 * documents written from the sample values. Alerts do not stop the writing, so a test may expect
 * complete XML and alerts at once.
 */
#include "esocial/layout/layout_writer.h"

#include <gtest/gtest.h>
#include <libxml/xmlschemas.h>

#include <string>
#include <vector>

#include "esocial/xml/xml_handles.h"
#include "esocial/xml/xml_runtime.h"
#include "support/layout_documents.h"
#include "support/shared_folder.h"

using namespace esocial;

namespace {

// --- Small hand-made layouts: each test shows one rule of writing groups. ---

LayoutNode field(std::string name, FieldKind kind, int minOccurs = 1, int minLength = 0,
                 int maxLength = noLengthLimit) {
    // Parameters run from the most to the least often changed, so a call can stop early: by
    // default a field is required and has no length limit. The greatest number of occurrences
    // stays as LayoutNode sets it.
    LayoutNode node;
    node.name = std::move(name);
    node.kind = NodeKind::Field;
    node.field = kind;
    node.minOccurs = minOccurs;
    node.minLength = minLength;
    node.maxLength = maxLength;
    return node;
}

// Sets no kind and so depends on LayoutNode starting out as a group; a change of that default
// would break the hand-made layouts here.
LayoutNode group(std::string name, std::vector<LayoutNode> children, int minOccurs = 1,
                 int maxOccurs = 1) {
    LayoutNode node;
    node.name = std::move(name);
    node.children = std::move(children);
    node.minOccurs = minOccurs;
    node.maxOccurs = maxOccurs;
    return node;
}

// A choice has no name because it is no element of the document: its alternatives appear directly
// inside the parent.
LayoutNode choice(std::vector<LayoutNode> alternatives) {
    LayoutNode node;
    node.kind = NodeKind::Choice;
    node.children = std::move(alternatives);
    return node;
}

struct Written {
    std::string xml;
    std::vector<std::string> alerts;
};

// Writes what lies inside the element, not its own tags, which is why "evt" never shows up in the
// expected texts below. The alert format puts tag, message and description in one line, so a
// single string comparison covers all three.
Written write(const LayoutNode& element, const ValueGroup& values) {
    TGeradorOpcoes opcoes;
    opcoes.FormatoAlerta = "%TAG%: %MSG% (%DESCRICAO%)";
    TGerador gerador(opcoes);
    writeLayoutContent(element, values, gerador);
    return {gerador.ArquivoFormatoXML(), gerador.ListaDeAlertas()};
}

TEST(LayoutWriter, OptionalGroupOnlyWhenItHoldsAValue) {
    const LayoutNode root = group("evt", {group("contato",
                                                {field("fonePrinc", FieldKind::text(), 0),
                                                 field("emailPrinc", FieldKind::text(), 0)},
                                                0)});
    ValueGroup values;
    // Blanks count as no value, so this field alone must not bring the optional group into the
    // document. It stays blank in the second half too, where the group is written without it.
    values.group("contato").set("fonePrinc", "  ");
    EXPECT_EQ(write(root, values).xml, "");
    values.group("contato").set("emailPrinc", "a@b.com");
    EXPECT_EQ(write(root, values).xml, "<contato><emailPrinc>a@b.com</emailPrinc></contato>");
}

TEST(LayoutWriter, RequiredGroupWithoutValuesNamesWhatIsMissing) {
    const LayoutNode root =
        group("evt", {group("ideEmpregador", {field("tpInsc", FieldKind::integer(), 1, 1, 1),
                                              field("nrInsc", FieldKind::text(), 1, 8, 14),
                                              field("obs", FieldKind::text(), 0, 1, 10)})});
    const Written written = write(root, ValueGroup());
    // A missing required integer is written as 0 without an alert, while a missing required text
    // leaves an empty element and raises one. The optional field is left out silently. The
    // parentheses are empty because this tag has no description.
    EXPECT_EQ(written.xml, "<ideEmpregador><tpInsc>0</tpInsc><nrInsc/></ideEmpregador>");
    EXPECT_EQ(written.alerts, std::vector<std::string>{"nrInsc: Nenhum valor informado ()"});
}

TEST(LayoutWriter, OnlyTheChoiceAlternativeHoldingValues) {
    const LayoutNode root = group(
        "evt",
        {group("endereco", {choice({group("brasil", {field("cep", FieldKind::text())}),
                                    group("exterior", {field("nmCid", FieldKind::text())})})})});
    ValueGroup values;
    // Setting a value by path creates the groups on the way, so exterior holds a value and brasil
    // does not exist. The writer chooses the alternative by that, although both are declared as
    // required.
    values.set("endereco/exterior/nmCid", "Lisboa");
    EXPECT_EQ(write(root, values).xml,
              "<endereco><exterior><nmCid>Lisboa</nmCid></exterior></endereco>");
}

TEST(LayoutWriter, EveryItemOfAListAndItsLimit) {
    const auto list = [](const char* name) {
        return group(name, {field("nome", FieldKind::text())}, 0, 2);
    };
    const LayoutNode root = group("evt", {list("dependente"), list("outraLista")});
    ValueGroup values;
    // Three items against a limit of two: all three are still written, since the limit warns and
    // does not cut data off.
    for (const char* name : {"dependente", "outraLista"}) {
        for (const char* value : {"A", "B", "C"}) values.add(name).set("nome", value);
    }
    const Written written = write(root, values);
    EXPECT_EQ(written.xml,
              "<dependente><nome>A</nome></dependente><dependente><nome>B</nome></dependente>"
              "<dependente><nome>C</nome></dependente><outraLista><nome>A</nome></outraLista>"
              "<outraLista><nome>B</nome></outraLista><outraLista><nome>C</nome></outraLista>");
    const std::string tooMany = "Número de ocorrências maior que o máximo permitido - Máximo 2";
    // One alert is raised for the whole list, not one for each extra item. The description is a
    // prepared text for dependente and falls back to the element's name for outraLista.
    EXPECT_EQ(written.alerts,
              (std::vector<std::string>{"dependente: " + tooMany + " (Lista de Dependentes)",
                                        "outraLista: " + tooMany + " (Lista de outraLista)"}));
}

TEST(LayoutWriter, AttributesInTheStartTagThenTheChildren) {
    LayoutNode calcTrib = group("calcTrib", {group("infoCR", {}, 0, 99)}, 0, 999);
    // Attributes and the nested node are completed before the layout is used below, because the
    // braced list copies calcTrib into the new group.
    calcTrib.attributes = {field("perRef", FieldKind::text(), 1, 7, 7),
                           field("vrBc", FieldKind::decimal(2), 1, 0, 14)};
    calcTrib.children[0].attributes = {field("tpCR", FieldKind::integer(), 1, 6, 6)};
    ValueGroup values;
    // The reference is essential: set returns the item it was called on, so infoCR is added to the
    // item inside values. A copy would receive it instead and the document would lack it.
    auto& item = values.add("calcTrib").set("perRef", "2024-03").set("vrBc", Decimal(150, 0));
    item.add("infoCR").set("tpCR", std::int64_t{113851});
    // The decimal kind fixes the number of places, so 150 becomes 150.00. An element with
    // attributes and no children gets a separate end tag here, unlike the short form of an empty
    // field.
    EXPECT_EQ(
        write(group("evt", {calcTrib}), values).xml,
        R"(<calcTrib perRef="2024-03" vrBc="150.00"><infoCR tpCR="113851"></infoCR></calcTrib>)");
}

// --- The published layouts. ---

LayoutCache& cache() {
    // Shared by the tests below, so a schema used more than once is compiled once and the layouts
    // returned by reference live until the program ends.
    static LayoutCache layouts;
    return layouts;
}

const Layout& layoutOf(TVersaoeSocial version, const char* schemaBase) {
    return cache().layout(test_support::schemaFolder(version), schemaBase, version);
}

// libxml2's validation errors, one per line; empty for a valid document.
std::string validationErrors(const std::string& document, const Layout& layout) {
    // The runtime is prepared before the first call into libxml2. The capture comes next so that
    // errors from parsing the schema are already collected.
    ensureXmlRuntime();
    XmlErrorLog errors;
    const ScopedXmlErrorCapture capture(errors);
    const XmlSchemaParserCtxtPtr parser(xmlSchemaNewParserCtxt(layout.file().string().c_str()));
    const XmlSchemaPtr schema(xmlSchemaParse(parser.get()));
    const XmlDocPtr parsed = parseXml(document, errors);
    // A schema or document that cannot be parsed must not be validated; the messages gathered so
    // far are returned instead.
    if (!schema || !parsed) return errors.text();
    // Declared after the schema and the document, so it is destroyed before them; a validation
    // context refers to both.
    const XmlSchemaValidCtxtPtr validation(xmlSchemaNewValidCtxt(schema.get()));
    // Sends validation errors into the same log as the parse errors, so the returned text covers
    // all the stages.
    xmlSchemaSetValidStructuredErrors(validation.get(), XmlErrorLog::collect, &errors);
    xmlSchemaValidateDoc(validation.get(), parsed.get());
    return errors.text();
}

// The schemas require the signature, which signing appends to eSocial; an unsigned document
// written right misses exactly that.
const std::string onlyTheSignatureMissing =
    "Missing child element(s). Expected is ( {http://www.w3.org/2000/09/xmldsig#}Signature ).";

// No line break means at most one error, and the ending fixes which one. An empty result fails as
// well, because an unsigned document cannot be valid under these schemas.
void expectValidButUnsigned(const std::string& document, const Layout& layout) {
    const std::string errors = validationErrors(document, layout);
    EXPECT_EQ(errors.find('\n'), std::string::npos) << errors;
    EXPECT_TRUE(errors.ends_with(onlyTheSignatureMissing)) << errors;
}

TEST(LayoutWriter, AdmissionValidatesAgainstItsSchema) {
    const Layout& layout = layoutOf(TVersaoeSocial::veS01_02_00, "evtAdmissao");
    TGerador gerador;
    const std::string document =
        test_support::layoutDocument(layout, test_support::admissionValues(), gerador);
    expectValidButUnsigned(document, layout);
    EXPECT_TRUE(gerador.ListaDeAlertas().empty());
    // These samples cover what a schema error would not reveal: accents reduced to plain letters,
    // the ampersand escaped, two decimals filled up, and a zero written instead of left out.
    EXPECT_NE(document.find("<dscLograd>Rua Sao Joao</dscLograd>"), std::string::npos);
    EXPECT_NE(document.find("<complemento>Apto 5 &amp; 6</complemento>"), std::string::npos);
    EXPECT_NE(document.find("<vrSalFx>2500.50</vrSalFx>"), std::string::npos);
    EXPECT_NE(document.find("<tmpParc>0</tmpParc>"), std::string::npos);
}

TEST(LayoutWriter, AttributeLayoutValidatesAgainstItsSchema) {
    const Layout& layout = layoutOf(TVersaoeSocial::veS01_02_00, "evtContProc");
    TGerador gerador;
    const std::string document =
        test_support::layoutDocument(layout, test_support::processContributionValues(), gerador);
    expectValidButUnsigned(document, layout);
    EXPECT_TRUE(gerador.ListaDeAlertas().empty());
    // All of the attributes are checked in one piece, which also fixes their order and shows that
    // a zero amount is written as 0.00.
    EXPECT_NE(
        document.find(R"(<calcTrib perRef="2024-02" vrBcCpMensal="3000.00" vrBcCp13="0.00">)"),
        std::string::npos)
        << document;
}

TEST(LayoutWriter, DecimalDigitsAreCountedOnce) {
    const Layout& layout = layoutOf(TVersaoeSocial::veS01_02_00, "evtAdmissao");
    // The chain dereferences each result of find, so all three names must exist in this version's
    // layout. Writing starts at remuneracao, and the value names below are relative to it.
    const LayoutNode& remuneracao =
        *layout.root().find("vinculo")->find("infoContrato")->find("remuneracao");
    ValueGroup values;
    // Twelve digits and two decimals make exactly the 14 allowed, although the text has 15
    // characters with the point; counting the point would raise a false alert.
    values.set("vrSalFx", Decimal::fromText("999999999999.99")).set("undSalFixo", std::int64_t{5});
    EXPECT_TRUE(write(remuneracao, values).alerts.empty());
    // As written, 1000000000000.00 has 13 and 2 digits, 15 in all and one too many. The message
    // quotes the formatted value, not the shorter text that was set.
    values.set("vrSalFx", Decimal::fromText("1000000000000"));
    EXPECT_EQ(write(remuneracao, values).alerts,
              std::vector<std::string>{"vrSalFx: Tamanho maior que o máximo permitido "
                                       "[1000000000000.00] (Salário base do trabalhador, "
                                       "correspondente à parte fixa da remuneração.)"});
}

// The same values serve several versions: the writer walks the layout, so a value the layout does
// not know is left out without an error. firstUnknownPath exists to find such values beforehand.
TEST(LayoutWriter, ValuesFollowTheVersionsLayout) {
    const Layout& s12 = layoutOf(TVersaoeSocial::veS01_02_00, "evtAdmissao");
    const Layout& v25 = layoutOf(TVersaoeSocial::ve02_05_00, "evtAdmissao");
    ValueGroup values = test_support::admissionValues();
    values.set("trabalhador/nisTrab", "12345678901");  // only the 2.x layouts have it

    const std::string document = test_support::layoutDocument(s12, values);
    EXPECT_EQ(document.find("nisTrab"), std::string::npos);
    EXPECT_NE(test_support::layoutDocument(v25, values).find("<nisTrab>12345678901</nisTrab>"),
              std::string::npos);

    const std::vector<const Layout*> both{&s12, &v25};
    EXPECT_TRUE(isKnownPath(s12.root(), "vinculo/infoContrato/nmCargo"));
    EXPECT_FALSE(isKnownPath(s12.root(), "trabalhador/nisTrab"));
    // A path counts as unknown when none of the given layouts has it. nisTrab is missing from the
    // newer layout but present in the older one, so nothing is reported.
    EXPECT_EQ(firstUnknownPath(values, both), std::nullopt);
    // The misspelt name is in neither layout. The reported path names the list without the
    // position of the item.
    values.group("trabalhador").add("dependente").set("nmDepe", "X");
    EXPECT_EQ(firstUnknownPath(values, both), "trabalhador/dependente/nmDepe");
}

}  // namespace
