/*
 * Compiles the published event schemas into layouts and checks the result in breadth and in depth.
 * The parameterized suite over versions runs every event schema of a version through one
 * LayoutCache and counts the files parsed. The table of known declarations then picks single nodes
 * by path and compares kind, lengths and occurrences with the values expected from the schema. The
 * remaining tests cover child order and the message for a schema that does not exist. The schemas
 * are read from the shared folder of each version, so it must be present.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "esocial/esocial_exception.h"
#include "esocial/layout/layout.h"
#include "esocial/layout/layout_writer.h"
#include "support/shared_folder.h"

using namespace esocial;

namespace {

// Accepts names such as evtAdmissao-v_S_01_02_00.xsd, with either capital for the first letter but
// an exact "vt" after it. The length test comes first because the next two conditions index into
// the name. The cast matters because std::tolower is undefined for negative char values.
bool isEventSchema(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    return name.size() > 3 && std::tolower(static_cast<unsigned char>(name[0])) == 'e' &&
           name.compare(1, 2, "vt") == 0 && file.extension() == ".xsd";
}

std::vector<std::filesystem::path> eventSchemas(TVersaoeSocial version) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(test_support::schemaFolder(version))) {
        if (isEventSchema(entry.path())) files.push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting makes failures appear in the same sequence
    // on every run.
    std::ranges::sort(files);
    return files;
}

// Compares ignoring ASCII case. Texts of different length are unequal, so a mere prefix does not
// match.
bool sameLetters(std::string_view left, std::string_view right) {
    return std::ranges::equal(left, right, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

class EverySchemaOfAVersion : public testing::TestWithParam<TVersaoeSocial> {};

// Checks two properties of the cache: a types file shared by many schemas is parsed once, and
// asking again for a compiled layout parses nothing.
TEST_P(EverySchemaOfAVersion, CompilesReadingEachFileOnce) {
    const auto files = eventSchemas(GetParam());
    ASSERT_FALSE(files.empty());
    // Some versions have no shared types file, and the expected count of parsed files depends on
    // it.
    const bool hasSharedTypes =
        std::filesystem::exists(test_support::schemaFolder(GetParam()) / "tipos.xsd");

    LayoutCache cache;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const Layout& layout = cache.layout(file);
        // The schema base names the root element, some with other capitals.
        const std::string base = file.stem().string().substr(0, file.stem().string().find('-'));
        EXPECT_TRUE(sameLetters(layout.root().name, base)) << layout.root().name;
        EXPECT_EQ(layout.document().name, "eSocial");
        // Id is an attribute of the event element, so this also shows that find looks among
        // attributes and not just among child elements.
        EXPECT_NE(layout.root().find("Id"), nullptr);
        EXPECT_FALSE(layout.root().children.empty());
    }
    // With 50 event schemas and a shared types file the count must be 51, not 100: the shared file
    // adds one in total, however many schemas include it.
    EXPECT_EQ(cache.parsedFileCount(), files.size() + (hasSharedTypes ? 1 : 0));
    // The second pass must be served from the cache, which leaves the count as it was.
    for (const auto& file : files) cache.layout(file);
    EXPECT_EQ(cache.parsedFileCount(), files.size() + (hasSharedTypes ? 1 : 0));
}

// The version name becomes part of the test name, so it has to be unique and made of letters,
// digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Versions, EverySchemaOfAVersion, testing::ValuesIn(allVersions),
                         [](const testing::TestParamInfo<TVersaoeSocial>& info) {
                             return std::string(versionName(info.param));
                         });

// One declaration and what it must compile to. The field kind and the two lengths are compared for
// fields alone, so rows for groups fill them with {} and 0.
struct NodeCase {
    const char* name;
    TVersaoeSocial version;
    const char* schemaBase;
    const char* path;  // below the root element
    NodeKind kind;
    FieldKind field;
    int minLength;
    int maxLength;
    int minOccurs;
    int maxOccurs;
};

class KnownDeclarations : public testing::TestWithParam<NodeCase> {};

// Follows a path one name at a time. For "trabalhador/cpfTrab" it finds trabalhador in the given
// element, then cpfTrab in that node; the last name has no slash, so the rest becomes empty and
// the loop ends. A name not found gives nullptr at once, and an empty path gives the element
// itself.
const LayoutNode* nodeAt(const LayoutNode& element, std::string_view path) {
    const LayoutNode* node = &element;
    while (node != nullptr && !path.empty()) {
        const auto slash = path.find('/');
        node = node->find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

TEST_P(KnownDeclarations, CompileToTheirKindLengthsAndOccurrences) {
    const NodeCase& row = GetParam();
    LayoutCache cache;
    const Layout& layout =
        cache.layout(test_support::schemaFolder(row.version), row.schemaBase, row.version);
    const LayoutNode* node = nodeAt(layout.root(), row.path);
    // This must be an ASSERT: the checks below dereference the node, and a mistyped path in the
    // table would otherwise crash the whole run.
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind, row.kind);
    if (row.kind == NodeKind::Field) {
        EXPECT_EQ(node->field, row.field);
        EXPECT_EQ(node->minLength, row.minLength);
        EXPECT_EQ(node->maxLength, row.maxLength);
    }
    EXPECT_EQ(node->minOccurs, row.minOccurs);
    EXPECT_EQ(node->maxOccurs, row.maxOccurs);
}

// Short names that keep the rows of the table below readable.
constexpr auto S0102 = TVersaoeSocial::veS01_02_00;
constexpr auto S0103 = TVersaoeSocial::veS01_03_00;
constexpr auto V0205 = TVersaoeSocial::ve02_05_00;
constexpr auto group = NodeKind::Group;
constexpr auto field = NodeKind::Field;
constexpr int none = noLengthLimit;

// Each row stands for one way a schema can declare a node. Decimal lengths count digits without
// the point, so 14 with two decimals allows twelve digits before it. Alternative patterns yield
// one range from the shortest to the longest, here 8 to 14. A path does not name the choice it
// passes through, and attributes are addressed like child elements.
INSTANTIATE_TEST_SUITE_P(
    Cases, KnownDeclarations,
    testing::Values(
        NodeCase{"CpfFromAPattern", S0102, "evtAdmissao", "trabalhador/cpfTrab", field,
                 FieldKind::text(), 11, 11, 1, 1},
        NodeCase{"Date", S0102, "evtAdmissao", "trabalhador/nascimento/dtNascto", field,
                 FieldKind::date(), 0, none, 1, 1},
        NodeCase{"DecimalDigitsWithoutItsPoint", S0102, "evtAdmissao",
                 "vinculo/infoContrato/remuneracao/vrSalFx", field, FieldKind::decimal(2), 0, 14, 1,
                 1},
        NodeCase{"IntegerFromAPattern", S0102, "evtAdmissao", "vinculo/infoContrato/codCateg",
                 field, FieldKind::integer(), 3, 3, 1, 1},
        NodeCase{"CodeFromAnEnumerationOfNumbers", S0102, "evtInfoEmpregador",
                 "infoEmpregador/inclusao/infoCadastro/indCoop", field, FieldKind::code(), 0, none,
                 0, 1},
        NodeCase{"CodeFromAnEnumerationOfTexts", S0103, "evtAdmissao", "trabalhador/sexo", field,
                 FieldKind::code(), 0, none, 1, 1},
        NodeCase{"RepeatedGroup",
                 S0102,
                 "evtAdmissao",
                 "trabalhador/dependente",
                 group,
                 {},
                 0,
                 0,
                 0,
                 99},
        NodeCase{"AlternativeOfAChoice",
                 S0102,
                 "evtAdmissao",
                 "trabalhador/endereco/exterior",
                 group,
                 {},
                 0,
                 0,
                 1,
                 1},
        NodeCase{"LengthsFromMinAndMaxLength", S0102, "evtAdmissao", "ideEvento/verProc", field,
                 FieldKind::text(), 1, 20, 1, 1},
        NodeCase{"AlternativePatterns", S0102, "evtAdmissao", "ideEmpregador/nrInsc", field,
                 FieldKind::text(), 8, 14, 1, 1},
        NodeCase{"BaseContentOfAnExtension", S0103, "evtDeslig",
                 "infoDeslig/verbasResc/dmDev/infoPerApur/ideEstabLot/detVerbas/vrRubr", field,
                 FieldKind::decimal(2), 0, 14, 1, 1},
        NodeCase{"OwnContentOfAnExtension", S0103, "evtDeslig",
                 "infoDeslig/verbasResc/dmDev/infoPerApur/ideEstabLot/detVerbas/descFolha/nrDoc",
                 field, FieldKind::text(), 2, 15, 1, 1},
        NodeCase{"RequiredAttribute", S0102, "evtContProc", "ideTrab/calcTrib/perRef", field,
                 FieldKind::text(), 7, 7, 1, 1},
        NodeCase{"IntegerAttribute", S0102, "evtContProc", "ideTrab/calcTrib/infoCRContrib/tpCR",
                 field, FieldKind::integer(), 6, 6, 1, 1},
        NodeCase{"OptionalAttribute", S0102, "evtContProc", "ideTrab/infoCRIRRF/infoIR/vrRendTrib",
                 field, FieldKind::decimal(2), 0, 14, 0, 1},
        NodeCase{"UnboundedGroup", S0102, "evtContProc", "ideTrab", group, {}, 0, 0, 1, unbounded},
        NodeCase{"LayoutWithoutSharedTypes", V0205, "evtAdmissao", "trabalhador/nisTrab", field,
                 FieldKind::text(), 1, 11, 1, 1}),
    [](const testing::TestParamInfo<NodeCase>& info) { return info.param.name; });

TEST(LayoutCache, KeepsChildrenInSequenceOrder) {
    LayoutCache cache;
    // The root is a reference into the layout held by the cache, so the cache has to stay alive
    // while it is used.
    const auto& root = cache.layout(test_support::schemaFolder(S0102), "evtAdmissao", S0102).root();
    std::vector<std::string> names;
    for (const auto& child : root.children) names.push_back(child.name);
    // The order is compared as well as the names, because an xs:sequence makes a document with the
    // same elements in another order invalid.
    EXPECT_EQ(names,
              (std::vector<std::string>{"ideEvento", "ideEmpregador", "trabalhador", "vinculo"}));
}

TEST(LayoutCache, MissingSchemaFile) {
    LayoutCache cache;
    const auto folder = test_support::schemaFolder(S0102);
    try {
        cache.layout(folder, "evtInexistente", S0102);
        // Reached when the missing file goes unnoticed. FAIL does not throw, so the handler below
        // cannot swallow it.
        FAIL() << "no exception";
    } catch (const EeSocialException& error) {
        // The full path is part of the message, and it shows how the file name is put together:
        // schema base, a hyphen, then the version as in v_S_01_02_00, and the extension.
        EXPECT_EQ(std::string(error.what()),
                  "Arquivo \r\n" + (folder / "evtInexistente-v_S_01_02_00.xsd").string() +
                      "\r\nNão encontrado");
    }
}

}  // namespace
