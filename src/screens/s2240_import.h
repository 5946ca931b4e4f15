#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "builders/user_prompt.h"
#include "esocial/esocial_component.h"
#include "payroll/payroll_session.h"

namespace screens {

// The display codes of the details grid, as the clerk reads them and as the role tables keep
// them. A label is empty for a code the table lacks.

// tpAval "1" "Quantitativo", "2" "Qualitativo"; FF_TIP 0 and 1 (0 for anything else).
std::string evaluationLabel(std::string_view tpAval);
int evaluationCode(std::string_view label);
// utilizEPC / utilizEPI "0" "Não se aplica", "1" "Não Implementa", "2" "Implementa";
// EPC_IMP and EPI_IMP 0, 1, 2 (0 for anything else).
std::string protectionUseLabel(std::string_view code);
int protectionUseCode(std::string_view label);
// "S" "Sim", "N" "Não"; stored "N" for "Não", otherwise "S".
std::string answerLabel(std::string_view answer);
std::string answerCode(std::string_view label);
// ideOC "1" "0", "4" "1", "9" "2": RES_ORG as shown.
std::string classBodyLabel(std::string_view ideOC);

// What an import did: rows added per role table and what it left out.
struct S2240ImportReport {
    int agentsAdded = 0;
    int equipmentAdded = 0;
    int responsiblesAdded = 0;
    std::vector<std::string> workersNotFound;  // CPFs
    std::vector<std::string> rejectedFiles;    // one message per file left out whole
};

// The S-2240 XML import window without its widgets (TCarregar_XML): the files chosen, their
// S-2240 events read into the details grid one row per worker, agent and protective equipment,
// and the import of what the grid shows into FOLFUNCA_FATOR, FOLFUNCA_EPI and FOLFUNCA_RESP.
// The import only adds rows: a row already there is never changed.
class S2240Import {
  public:
    static constexpr std::size_t columnCount = 29;
    enum Column : std::size_t {
        Cpf,
        Reg,
        Inicio,
        Setor,
        Atividade,
        AgNocivo,
        DescricaoAgNocivo,
        Tipo,
        Conc,
        Intensidade,
        UnidMed,
        TecMed,
        EpcUtiliza,
        EpcEfic,
        EpiUtiliza,
        EpiEfic,
        EpiDocAval,
        EpiDescricao,
        MedProt,
        CondFunc,
        UsuInint,
        PrazoVal,
        Periodic,
        Higiene,
        RespCpf,
        RespOrgao,
        RespDesc,
        RespNum,
        RespUf
    };
    using Row = std::vector<std::string>;

    // A file of the files grid and its state: "Ok" once read, "..." when it could not be.
    struct File {
        std::string path;
        std::string status;
    };

    static const std::vector<std::string>& headings();

    // The documents are read by the layouts of the component's schema folder.
    S2240Import(esocial::TeSocialComponent& component, builders::UserPrompt& prompt);

    // "Carregar": the files chosen replace the list; the grid and the import wait for "Montar...".
    void choose(std::vector<std::string> paths);
    // "Montar...": every file read into the details grid; a file that cannot be read is shown to
    // the clerk by file and line, marked "..." and left out whole. Ends with
    // "Fim do Carregamento".
    void assemble();
    // "Importar": each file in a transaction of its own, so that a file the database refuses
    // leaves nothing behind and is reported; workers whose CPF the payroll lacks are reported one
    // by one and left out. Ends with "Fim da importação.".
    S2240ImportReport import(payroll::PayrollSession& session);

    bool canAssemble() const { return !files_.empty(); }
    bool canImport() const { return !rows_.empty() && !rows_.front()[Cpf].empty(); }

    const std::vector<File>& files() const { return files_; }
    const std::vector<Row>& rows() const { return rows_; }
    // The files-grid row of the file being read, then of the last one read.
    std::size_t selectedFile() const { return selectedFile_; }

    // Called after each file is read, so the window can show it.
    std::function<void()> repaint;

  private:
    esocial::TeSocialComponent& component_;
    builders::UserPrompt& prompt_;
    std::vector<File> files_;
    std::vector<Row> rows_;
    std::vector<std::size_t> rowFiles_;  // the file each details row came from
    std::size_t selectedFile_ = 0;
};

}  // namespace screens
