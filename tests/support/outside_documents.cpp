/*
 * Builds whole event documents as plain text, without the component or its layouts, so that tests
 * can read XML the library did not write. Each document function breaks a raw string where an
 * employer or worker value belongs and hands the body to frame(), which adds the declaration, the
 * version's namespace and the root element with its Id. The body is the same for each version; the
 * namespace is what changes. Inserted values are not escaped, so they must hold no markup
 * characters.
 */
#include "support/outside_documents.h"

#include "support/representative_events.h"

namespace test_support {

using namespace esocial;

namespace {

// The eSocial frame around an event's content; sequence: the last 5 digits of its Id.
std::string frame(const std::string& rootElement, TVersaoeSocial version,
                  const std::string& sequence, const std::string& content) {
    // Adds up to 36 characters: "ID1", the first 8 digits of the CNPJ padded with six zeros to 14,
    // a fixed moment of 14 digits and the 5 of the sequence. A longer or shorter sequence would
    // break that length.
    const std::string id = "ID1" + representativeEmployer().headOffice.substr(0, 8) + "000000" +
                           "20240305140709" + sequence;
    // The root element's name appears in the namespace, the opening tag and the closing tag, which
    // must agree. The content brings its own indentation and final line break.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/" +
           rootElement + "/" + std::string(versionTag(version)) + "\">\n  <" + rootElement +
           " Id=\"" + id + "\">\n" + content + "  </" + rootElement + ">\n</eSocial>\n";
}

}  // namespace

std::string lawsuitDocument(TVersaoeSocial version) {
    const RepresentativeEmployer& employer = representativeEmployer();
    // In a raw string all white space is part of the document. The second line of obsProcTrab
    // starts at the margin for that reason: indenting it, or closing up the two blanks in
    // matricula, would change the values that the tests read. The accent relies on this source
    // being UTF-8, as the declaration says. The employer is named by the 8-digit root of its CNPJ,
    // the representative and the establishment by all 14 digits.
    return frame("evtProcTrab", version, "00001", R"(    <ideEvento>
      <indRetif>2</indRetif>
      <nrRecibo>1.2.0000000000001234567</nrRecibo>
      <tpAmb>2</tpAmb>
      <procEmi>1</procEmi>
      <verProc>FolhaX 3.1</verProc>
    </ideEvento>
    <ideEmpregador>
      <tpInsc>1</tpInsc>
      <nrInsc>)" + employer.headOffice.substr(0, 8) + R"(</nrInsc>
      <ideResp>
        <tpInsc>1</tpInsc>
        <nrInsc>)" + employer.branch + R"(</nrInsc>
      </ideResp>
    </ideEmpregador>
    <infoProcesso>
      <origem>1</origem>
      <nrProcTrab>00012345620245020001</nrProcTrab>
      <obsProcTrab>Acordo homologado
em audiência</obsProcTrab>
      <dadosCompl>
        <infoProcJud>
          <dtSent>2024-02-20</dtSent>
          <ufVara>SP</ufVara>
          <codMunic>3550308</codMunic>
          <idVara>20</idVara>
        </infoProcJud>
      </dadosCompl>
    </infoProcesso>
    <ideTrab>
      <cpfTrab>)" + representativeWorker(0).cpf + R"(</cpfTrab>
      <nmTrab>)" + representativeWorker(0).name + R"(</nmTrab>
      <dtNascto>1985-04-12</dtNascto>
      <infoContr>
        <tpContr>1</tpContr>
        <indContr>S</indContr>
        <indCateg>N</indCateg>
        <indNatAtiv>N</indNatAtiv>
        <indMotDeslig>S</indMotDeslig>
        <matricula>EMP  000123</matricula>
        <codCateg>101</codCateg>
        <infoCompl>
          <infoVinc>
            <tpRegTrab>1</tpRegTrab>
            <tpRegPrev>1</tpRegPrev>
            <dtAdm>2020-01-06</dtAdm>
            <tmpParc>0</tmpParc>
            <infoDeslig>
              <dtDeslig>2023-11-30</dtDeslig>
              <mtvDeslig>02</mtvDeslig>
              <pensAlim>0</pensAlim>
            </infoDeslig>
          </infoVinc>
        </infoCompl>
        <ideEstab>
          <tpInsc>1</tpInsc>
          <nrInsc>)" + employer.headOffice + R"(</nrInsc>
          <infoVlr>
            <compIni>2023-01</compIni>
            <compFim>2023-11</compFim>
            <indReperc>1</indReperc>
            <idePeriodo>
              <perRef>2023-01</perRef>
              <baseCalculo>
                <vrBcCpMensal>3120.55</vrBcCpMensal>
                <vrBcCp13>0</vrBcCp13>
              </baseCalculo>
            </idePeriodo>
          </infoVlr>
        </ideEstab>
      </infoContr>
    </ideTrab>
)");
}

std::string internTerminationDocument(TVersaoeSocial version) {
    const RepresentativeEmployer& employer = representativeEmployer();
    // Sequence "00002" keeps this Id apart from the lawsuit's, as the rest of both Ids is equal.
    // Worker 1 is used, so the two documents concern different people, and the intern is
    // identified by CPF and category, without a matricula.
    return frame("evtTSVTermino", version, "00002", R"(    <ideEvento>
      <indRetif>1</indRetif>
      <tpAmb>2</tpAmb>
      <procEmi>1</procEmi>
      <verProc>FolhaX 3.1</verProc>
    </ideEvento>
    <ideEmpregador>
      <tpInsc>1</tpInsc>
      <nrInsc>)" + employer.headOffice.substr(0, 8) + R"(</nrInsc>
    </ideEmpregador>
    <ideTrabSemVinculo>
      <cpfTrab>)" + representativeWorker(1).cpf + R"(</cpfTrab>
      <codCateg>901</codCateg>
    </ideTrabSemVinculo>
    <infoTSVTermino>
      <dtTerm>2024-03-15</dtTerm>
      <pensAlim>0</pensAlim>
      <verbasResc>
        <dmDev>
          <ideDmDev>RESC202403</ideDmDev>
          <ideEstabLot>
            <tpInsc>1</tpInsc>
            <nrInsc>)" + employer.headOffice + R"(</nrInsc>
            <codLotacao>ADM</codLotacao>
            <detVerbas>
              <codRubr>1000</codRubr>
              <ideTabRubr>FOLHA</ideTabRubr>
              <vrRubr>1200.00</vrRubr>
              <indApurIR>0</indApurIR>
            </detVerbas>
          </ideEstabLot>
        </dmDev>
      </verbasResc>
    </infoTSVTermino>
)");
}

}  // namespace test_support
