/*
 * Checks that a zero which is a code from a schema list reaches the XML and is not dropped as if
 * it were an empty amount. The table of fields is crossed with the two layout versions, and each
 * pair becomes a named test. A test builds an event, sets the field to the integer 0, prepares all
 * events and looks for the element in the resulting text. The paths in the table must therefore
 * exist in both versions.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "esocial/esocial_component.h"
#include "support/outside_documents.h"
#include "support/representative_events.h"

using namespace esocial;

namespace {

// A field whose schema type lists codes, set with the integer 0 as the payroll's rows give it.
struct CodedField {
    TTipoEvento kind;
    const char* path;  // below the event's content; of a table event, below its operation group
    void (*prepare)(TeSocialEvento& event) = nullptr;  // gives the event the field's group
};

// The statutory regime of an S-2200, where the segregation plan of the regime is declared.
void makeStatutory(TeSocialEvento& event) {
    // Changes the sample from one employment regime to the other: infoCeletista is removed before
    // infoEstatutario is filled, so the two groups do not stand side by side. The regime codes and
    // the category are changed along with them, because the complete document has to validate and
    // not just the field under test.
    ValueGroup& vinculo = event.body().group("vinculo");
    vinculo.set("tpRegTrab", std::int64_t{2}).set("tpRegPrev", std::int64_t{2});
    vinculo.group("infoRegimeTrab").remove("infoCeletista");
    vinculo.group("infoRegimeTrab/infoEstatutario")
        .set("tpProv", std::int64_t{1})
        .set("dtExercicio", Date{2024, 3, 1});
    vinculo.set("infoContrato/codCateg", std::int64_t{301});
}

constexpr TVersaoeSocial codedVersions[] = {TVersaoeSocial::veS01_02_00,
                                            TVersaoeSocial::veS01_03_00};

// Ten fields in two versions give twenty tests. A row without a third value leaves prepare null,
// and its event is used as it was built.
constexpr CodedField codedFields[] = {
    {TTipoEvento::teS1000, "infoCadastro/indCoop"},
    {TTipoEvento::teS1000, "infoCadastro/indConstr"},
    {TTipoEvento::teS1200, "dmDev/infoPerApur/ideEstabLot/remunPerApur/itensRemun/indApurIR"},
    {TTipoEvento::teS2299,
     "infoDeslig/verbasResc/dmDev/infoPerApur/ideEstabLot/detVerbas/indApurIR"},
    {TTipoEvento::teS2299, "infoDeslig/pensAlim"},
    {TTipoEvento::teS2399, "infoTSVTermino/verbasResc/dmDev/ideEstabLot/detVerbas/indApurIR"},
    {TTipoEvento::teS2399, "infoTSVTermino/pensAlim"},
    {TTipoEvento::teS2500, "ideTrab/infoContr/infoCompl/infoVinc/infoDeslig/pensAlim"},
    {TTipoEvento::teS2500, "ideTrab/infoContr/infoCompl/infoVinc/tmpParc"},
    {TTipoEvento::teS2200, "vinculo/infoRegimeTrab/infoEstatutario/tpPlanRP", makeStatutory},
};

struct CodedCase {
    TVersaoeSocial version;
    CodedField field;
};

// Goes through the versions in the outer loop, so the tests of one version run together.
std::vector<CodedCase> codedCases() {
    std::vector<CodedCase> cases;
    for (TVersaoeSocial version : codedVersions) {
        for (const CodedField& field : codedFields) cases.push_back({version, field});
    }
    return cases;
}

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// CodedCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CodedCase& row, std::ostream* out) {
    *out << versionName(row.version) << " " << eventCode(row.field.kind) << " " << row.field.path;
}

// Gives indCoop for infoCadastro/indCoop. A path without a slash comes back whole, because npos
// plus one wraps around to zero.
std::string leafName(std::string_view path) {
    return std::string(path.substr(path.rfind('/') + 1));
}

// The events the representative samples do not fill come as another program wrote them.
TeSocialEvento& addEvent(TeSocialComponent& component, TTipoEvento kind, TVersaoeSocial version) {
    if (kind != TTipoEvento::teS2399 && kind != TTipoEvento::teS2500) {
        return test_support::addRepresentativeEvent(component, kind);
    }
    TeSocialEvento& event = component.Eventos().collectionOf(kind).addEvent();
    // The text must be in place before ReadContent, which fills the event's values from it. From
    // then on the event can be changed and written like one built in code.
    event.TextoXML = kind == TTipoEvento::teS2500
                         ? test_support::lawsuitDocument(version)
                         : test_support::internTerminationDocument(version);
    event.ReadContent();
    return event;
}

// Table events such as S-1000 keep their content below the group of the operation, others directly
// in the body. Choosing the start here lets the table give its paths without naming the operation.
ValueGroup& contentOf(TeSocialEvento& event) {
    if (auto* table = dynamic_cast<TEventoTabela*>(&event)) return table->operacao();
    return event.body();
}

class CodedValueTest : public testing::TestWithParam<CodedCase> {
  protected:
    // The version has to be set before an event is added. component_ is already constructed when
    // this body runs, and GoogleTest makes GetParam available in constructors.
    CodedValueTest() { test_support::configureForVersion(component_, GetParam().version); }

    TeSocialComponent component_{"/nonexistent-program-folder"};
};

TEST_P(CodedValueTest, ZeroIsWrittenAsItsCodeAndTheDocumentValidates) {
    const auto [version, field] = GetParam();
    TeSocialEvento& event = addEvent(component_, field.kind, version);
    // Runs before the field is set, because it creates the group that the field belongs to.
    if (field.prepare != nullptr) field.prepare(event);
    contentOf(event).set(field.path, std::int64_t{0});

    // An event that fails validation makes PrepareAll throw, and the XML is then printed to show
    // what was refused.
    ASSERT_NO_THROW(component_.Eventos().PrepareAll()) << event.TextoXML;

    const std::string name = leafName(field.path);
    // The whole element is searched for, with both tags, so a zero in another field or a longer
    // element name cannot satisfy the check.
    EXPECT_NE(event.TextoXML.find("<" + name + ">0</" + name + ">"), std::string::npos)
        << event.TextoXML;
}

INSTANTIATE_TEST_SUITE_P(SLayouts, CodedValueTest, testing::ValuesIn(codedCases()),
                         [](const testing::TestParamInfo<CodedCase>& info) {
                             std::string code(eventCode(info.param.field.kind));
                             // GoogleTest allows letters, digits and underscores in these names,
                             // so the hyphen of the event code goes. A name then reads
                             // veS01_02_00_S1000_indCoop. The code is needed for uniqueness, as
                             // pensAlim occurs in three events.
                             std::erase(code, '-');
                             return std::string(versionName(info.param.version)) + "_" + code +
                                    "_" + leafName(info.param.field.path);
                         });

}  // namespace
