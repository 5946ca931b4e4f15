/*
 * Checks the helpers that fill groups shared by several events and turn enumeration values into
 * the text used in the XML. The worker's identification is judged by which paths appear in the
 * group and in what order, not by their values.
 */
#include "esocial/model/common_groups.h"

#include <gtest/gtest.h>

using namespace esocial;

namespace {

// Collects the paths in the order in which the group visits them, so a comparison also notices
// fields that have changed places.
std::vector<std::string> paths(const ValueGroup& group) {
    std::vector<std::string> found;
    group.forEachValuePath([&](const std::string& path) { found.push_back(path); });
    return found;
}

TEST(IdeVinculo, LeavesOutWhatAnEventDoesNotCarry) {
    const TIdeVinculo worker{"12345678909", "12345678901", "M-77", 101};
    const TIdeVinculo intern{"12345678909", "", "E-1", 901};
    const struct {
        TTipoEvento kind;
        TIdeVinculo values;
        std::vector<std::string> paths;
    } cases[] = {
        {TTipoEvento::teS2230, worker, {"cpfTrab", "nisTrab", "matricula", "codCateg"}},
        {TTipoEvento::teS2299, worker, {"cpfTrab", "nisTrab", "matricula"}},
        {TTipoEvento::teS2231, worker, {"cpfTrab", "matricula"}},
        {TTipoEvento::teS2206, worker, {"cpfTrab", "nisTrab", "matricula"}},
        {TTipoEvento::teS2206, intern, {"cpfTrab", "nisTrab"}},
    };
    for (const auto& expected : cases) {
        ValueGroup group;
        setIdeVinculo(group, expected.values, expected.kind);
        EXPECT_EQ(paths(group), expected.paths) << eventCode(expected.kind);
    }
}

TEST(CommonGroups, CodesOfTheEnumerations) {
    EXPECT_EQ(procEmiCode(TpProcEmi::peAplicGovMEI), "22");
    EXPECT_EQ(procEmiCode(TpProcEmi::peAplicGovEsocial), "8");
    EXPECT_EQ(tpInscCode(TpTpInsc::tiCEI), "6");
    // This one gives the name of an XML group instead of a numeric code.
    EXPECT_EQ(modoLancamentoGroup(TModoLancamento::mlExclusao), "exclusao");
    EXPECT_EQ(indRetifCode(TpIndRetif::ireRetificacao), "2");
}

}  // namespace
