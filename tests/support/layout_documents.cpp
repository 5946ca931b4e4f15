/*
 * Provides complete sets of event values and writes them as documents through a layout. The value
 * functions build a tree of groups whose names and slash-separated paths have to match the
 * elements of the layout, and layoutDocument wraps the written tree in the eSocial element with
 * the layout's namespace. Values and layout are passed separately, so the same values can be
 * written under several layouts.
 */
#include "support/layout_documents.h"

#include "esocial/layout/layout_writer.h"

namespace test_support {

using namespace esocial;

// The values are fixed, Id and dates included, so repeated runs give the same tree. Numbers are
// passed as std::int64_t, the integer type of a field value, while codes with leading zeros such
// as "07" must be strings to keep them.
ValueGroup admissionValues() {
    ValueGroup root;
    root.set("Id", "ID1123456780000002024030514070900042");
    root.group("ideEvento")
        .set("indRetif", std::int64_t{1})
        .set("tpAmb", std::int64_t{2})
        .set("procEmi", std::int64_t{1})
        .set("verProc", "1.0");
    root.group("ideEmpregador").set("tpInsc", std::int64_t{1}).set("nrInsc", "12345678");

    auto& trabalhador = root.group("trabalhador");
    trabalhador.set("cpfTrab", "12345678909")
        .set("nmTrab", "MARIA DA CONCEIÇÃO")
        .set("sexo", "F")
        .set("racaCor", std::int64_t{1})
        .set("grauInstr", "07")
        .set("nascimento/dtNascto", Date{1990, 1, 31})
        .set("nascimento/paisNascto", "105")
        .set("nascimento/paisNac", "105");
    // The street has doubled spaces and accents and the complement an ampersand, which XML allows
    // in text only when escaped, so this address exercises the writer's treatment of text.
    trabalhador.group("endereco/brasil")
        .set("tpLograd", "R")
        .set("dscLograd", "Rua  São  João")
        .set("nrLograd", "100")
        .set("complemento", "Apto 5 & 6")
        .set("bairro", "Centro")
        .set("cep", "01001000")
        .set("codMunic", std::int64_t{3550308})
        .set("uf", "SP");
    // add is used instead of group because the element repeats: each pass makes a further
    // dependente. PEDRO before ANA is not alphabetical, so a document that keeps the order of
    // insertion can be told from a sorted one.
    for (const char* name : {"PEDRO", "ANA"}) {
        trabalhador.add("dependente")
            .set("tpDep", "03")
            .set("nmDep", name)
            .set("dtNascto", Date{2015, 6, 1})
            .set("depIRRF", "S")
            .set("depSF", "N");
    }

    auto& vinculo = root.group("vinculo");
    vinculo.set("matricula", "000123")
        .set("tpRegTrab", std::int64_t{1})
        .set("tpRegPrev", std::int64_t{1})
        .set("cadIni", "N");
    vinculo.group("infoRegimeTrab/infoCeletista")
        .set("dtAdm", Date{2024, 3, 1})
        .set("tpAdmissao", std::int64_t{1})
        .set("indAdmissao", std::int64_t{1})
        .set("tpRegJor", std::int64_t{1})
        .set("natAtividade", std::int64_t{1})
        .set("cnpjSindCategProf", "12345678000190");
    auto& contrato = vinculo.group("infoContrato");
    // The salary is given with one decimal place and the weekly hours with none; these are the
    // digits of the input text, not a format demanded by the layout.
    contrato.set("nmCargo", "AUXILIAR ADMINISTRATIVO")
        .set("CBOCargo", "411005")
        .set("codCateg", std::int64_t{101})
        .set("remuneracao/vrSalFx", Decimal::fromText("2500.5"))
        .set("remuneracao/undSalFixo", std::int64_t{5})
        .set("duracao/tpContr", std::int64_t{1})
        .set("localTrabalho/localTrabGeral/tpInsc", std::int64_t{1})
        .set("localTrabalho/localTrabGeral/nrInsc", "12345678000190")
        .set("horContratual/qtdHrsSem", Decimal::fromText("44"))
        .set("horContratual/tpJornada", std::int64_t{2})
        .set("horContratual/tmpParc", std::int64_t{0})
        .set("horContratual/dscJorn", "Segunda a sexta, das 8h às 17h");
    return root;
}

ValueGroup processContributionValues() {
    ValueGroup root;
    root.set("Id", "ID1123456780000002024030514070900043");
    root.group("ideEvento")
        .set("indRetif", std::int64_t{1})
        .set("tpAmb", std::int64_t{2})
        .set("procEmi", std::int64_t{1})
        .set("verProc", "1.0");
    root.group("ideEmpregador").set("tpInsc", std::int64_t{1}).set("nrInsc", "12345678");
    root.group("ideProc").set("nrProcTrab", "12345678901234567890").set("perApurPgto", "2024-03");
    // set returns the group it was called on and add the new group, so the chain ends in calcTrib,
    // not ideTrab. The infoCRContrib added below therefore lands inside calcTrib. vrBcCp13 is
    // given a default Decimal, which makes it a value that is set and not one left out.
    auto& calcTrib = root.add("ideTrab")
                         .set("cpfTrab", "12345678909")
                         .add("calcTrib")
                         .set("perRef", "2024-02")
                         .set("vrBcCpMensal", Decimal::fromText("3000"))
                         .set("vrBcCp13", Decimal());
    calcTrib.add("infoCRContrib").set("tpCR", std::int64_t{113851}).set("vrCR", Decimal(33000, 2));
    return root;
}

// The calls must keep this order, as the generator writes one after the other: declaration,
// opening tag, event, closing tag. The caller owns the generator and can still examine it after
// the call.
std::string layoutDocument(const Layout& layout, const ValueGroup& rootValues, TGerador& gerador) {
    gerador.WriteDeclaration();
    gerador.OpenGroup("eSocial xmlns=\"" + layout.targetNamespace() + "\"");
    writeLayoutElement(layout.root(), rootValues, gerador);
    // The closing tag also goes through OpenGroup, as a name with a leading slash, and has to be
    // written before the text is fetched.
    gerador.OpenGroup("/eSocial");
    return gerador.ArquivoFormatoXML();
}

// For callers that do not need the generator: each call uses a new one, so nothing carries over
// between documents.
std::string layoutDocument(const Layout& layout, const ValueGroup& rootValues) {
    TGerador gerador;
    return layoutDocument(layout, rootValues, gerador);
}

}  // namespace test_support
