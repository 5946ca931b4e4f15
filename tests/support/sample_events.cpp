/*
 * Returns one fixed exclusion event as a single line of XML, with no whitespace between elements.
 */
#include "support/sample_events.h"

namespace test_support {

std::string sampleExclusionEvent() {
    // The Id is constant, so every call gives the same document. The text S-2200 occurs once, so
    // replacing it changes only tpEvento.
    return R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/evtExclusao/v_S_01_02_00">)"
           R"(<evtExclusao Id="ID1123456780000002024030514070900001">)"
           R"(<ideEvento><tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>1.0</verProc></ideEvento>)"
           R"(<ideEmpregador><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc></ideEmpregador>)"
           R"(<infoExclusao><tpEvento>S-2200</tpEvento><nrRecEvt>1.2.0000000000000000001</nrRecEvt>)"
           R"(<ideTrabalhador><cpfTrab>12345678909</cpfTrab></ideTrabalhador></infoExclusao>)"
           R"(</evtExclusao></eSocial>)";
}

}  // namespace test_support
