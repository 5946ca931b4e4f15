/*
 * Checks the fixed table that links each event kind to its code, class, schema name and root
 * element. Lookups go both ways: from a kind to its data, and from a root element plus layout
 * version back to a kind. The version matters because events come, go and are renamed between
 * layouts.
 */
#include "esocial/model/event_kinds.h"

#include <gtest/gtest.h>

using namespace esocial;
using V = TVersaoeSocial;

namespace {

TEST(EventTable, HoldsTheFiftyThreeEventsInContainerOrder) {
    const auto& table = eventTable();
    ASSERT_EQ(table.size(), 53u);
    EXPECT_EQ(table.front().code, "S-1000");
    EXPECT_EQ(table[2].code, "S-1010");
    EXPECT_EQ(table[11].code, "S-2190");
    EXPECT_EQ(table[40].code, "S-1200");
    EXPECT_EQ(table.back().code, "S-1300");
    // The table runs by group, not by code: S-1200 comes after S-2190, and S-1300 is last. An
    // entry placed outside its group breaks this order.
    for (std::size_t i = 1; i < table.size(); ++i) {
        EXPECT_LE(static_cast<int>(table[i - 1].group), static_cast<int>(table[i].group))
            << table[i].code;
    }
}

TEST(EventTable, CodesAndSchemaBases) {
    EXPECT_EQ(eventCode(TTipoEvento::teS2231), "S-2231");
    EXPECT_EQ(eventCode(TTipoEvento::teNaoIdentificado), "NaoIdentificado");
    EXPECT_EQ(eventInfo(TTipoEvento::teS2200).className, "TEvtAdmissao");
    // The schema name starts with a capital although the root element is evtToxic, so one cannot
    // stand in for the other.
    EXPECT_EQ(eventInfo(TTipoEvento::teS2221).schemaBase, "EvtToxic");
    EXPECT_EQ(eventInfo(TTipoEvento::teS1298).schemaBase, "evtReabreEvper");
    EXPECT_EQ(eventInfo(TTipoEvento::teS1207).schemaBaseFor(V::ve02_05_00), "evtCdBenPrRP");
    EXPECT_EQ(eventInfo(TTipoEvento::teS1207).schemaBaseFor(V::veS01_02_00), "evtBenPrRP");
    // teNaoIdentificado has a printable code, but teErro has no table entry and the lookup throws.
    EXPECT_THROW(eventInfo(TTipoEvento::teErro), std::out_of_range);
}

TEST(EventTable, RecognisesRootElementsOnlyInTheirVersions) {
    // The pairs sit on either side of a change: evtToxic is unknown in S-1.1 and known in S-1.2,
    // while evtTabCargo is known in 2.5 and unknown in S-1.0. S-1207 is reached through two root
    // names, each in its own layout. Unknown and empty names give teNaoIdentificado, not an
    // exception.
    const struct {
        const char* root;
        V version;
        TTipoEvento kind;
    } cases[] = {
        {"evtAdmissao", V::veS01_02_00, TTipoEvento::teS2200},
        {"evtAdmissao", V::ve02_05_00, TTipoEvento::teNaoIdentificado},
        {"evtAdmissao", V::ve02_04_01, TTipoEvento::teNaoIdentificado},
        {"evtTabCargo", V::ve02_05_00, TTipoEvento::teS1030},
        {"evtTabCargo", V::veS01_00_00, TTipoEvento::teNaoIdentificado},
        {"evtToxic", V::veS01_01_00, TTipoEvento::teNaoIdentificado},
        {"evtToxic", V::veS01_02_00, TTipoEvento::teS2221},
        {"evtConsolidContProc", V::veS01_03_00, TTipoEvento::teS2555},
        {"evtCdBenPrRP", V::ve02_05_00, TTipoEvento::teS1207},
        {"evtBenPrRP", V::veS01_00_00, TTipoEvento::teS1207},
        {"evtInfoIR", V::veS01_03_00, TTipoEvento::teNaoIdentificado},
        {"", V::veS01_02_00, TTipoEvento::teNaoIdentificado},
    };
    for (const auto& expected : cases) {
        EXPECT_EQ(kindOfRootElement(expected.root, expected.version), expected.kind)
            << expected.root << " in " << versionName(expected.version);
    }
}

}  // namespace
