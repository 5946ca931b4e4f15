#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "esocial/model/common_groups.h"
#include "esocial/model/configuracoes.h"
#include "esocial/model/date_time.h"
#include "esocial/model/versions.h"

namespace builders {

// The identification of the software's maker that S-1000 carries in the 2.x layouts; it comes
// from the settings.
struct SoftwareHouse {
    std::string cnpj;
    std::string razaoSocial;
    std::string contato;
    std::string telefone;
    std::string email;
};

// The hidden grid v_rescisao of the termination items: row 0 is the header "EVENTO", "UNIDADE",
// "VALOR", "ACRESCIMO", rows 1 and below hold rubric code, quantity, value and surcharge factor
// as text. The tag tells whether the items total more than 1.00.
struct SeveranceItemsGrid {
    static constexpr std::size_t rowCount = 52;
    using Row = std::array<std::string, 4>;

    SeveranceItemsGrid() : rows(rowCount) { rows[0] = {"EVENTO", "UNIDADE", "VALOR", "ACRESCIMO"}; }

    std::vector<Row> rows;
    int tag = 0;
};

// The items of the MP 936 box mp936: "", "MP 936 (início)", "MP 936 (fim)".
enum class Mp936Mode { None, Start, End };

// The working-time reduction inputs of the non-periodic tab (panel gr2206).
struct Mp936Inputs {
    Mp936Mode mode = Mp936Mode::None;
    std::optional<esocial::Date> agreementDate;  // mp936_dat
    int agreedDays = 0;                          // mp936_pra
};

// The period inputs of the periodic tab (panel gr1200), as typed: the competence and its kind
// for every periodic event, the dates of the payments, the S-1280 substitution and the S-1299
// payroll relief.
struct PeriodInputs {
    std::string competence;       // comp_1200, "MM/YYYY"
    std::string kind = "Mensal";  // comp_1200_1: "Mensal", "1ª Parc 13º + Mensal", "Anual (13º)"
    std::string firstInstallmentDate;   // data_13_parc1 "dd/mm/yyyy", of "1ª Parc 13º + Mensal"
    std::string paymentDate;            // data_pagto "dd/mm/yyyy": the payroll's payment, S-1210
    std::string thirteenthPaymentDate;  // data_13 "dd/mm/yyyy": the 13th salary's payment, S-1210
    std::string onlyWorker;  // unico_1200: the one worker of the lists, up to 6 characters
    // comp_patrao1 of S-1280: "Integralmente substituída" or "Parcialmente substituída"; empty
    // when nothing is chosen.
    std::string substitution = "Integralmente substituída";
    int notSubstitutedPercent = 0;  // comp_patrao2 of S-1280
    std::optional<bool>
        payrollRelief;  // comp_1299_2 "Desoneração da Folha" of S-1299; unset: not chosen
};

// The block of the periodic events being built (S-1200, S-1210): its number, the key and the
// text of each of its rows of the record grid, in grid order, and the one worker the run is
// limited to ("SOMENTE o Funcionário..."; empty for every worker).
struct BlockRecords {
    int number = 0;
    std::vector<std::pair<std::string, std::string>> rows;
    std::string onlyWorker;
};

// What the S-3000 builder excludes: the event's code ("S-2200") and receipt; for S-1200 and
// S-1210 the period as logged ("yyyymm", or "yyyy13") and its status ("M" monthly, "A" annual).
// The interactive exclusion names the worker by the CPF typed instead of the record key.
struct ExclusionInputs {
    std::string event;
    std::string receipt;
    std::string periodCode;
    std::string periodStatus;
    std::string cpf;
};

// Everything a builder reads besides the database. The caller (the run, the exclusion screen, the
// command line) fills it; builders never look at widgets.
struct BuildContext {
    std::string recordKey;   // column 0 of the current row of the working grid
    std::string recordText;  // column 1: the description the pending list wrote
    BlockRecords block;      // the current block, for the builders of the periodic events
    std::string companyCode;
    std::string consolidationFlag = "N";  // "S": worker queries do not filter the company
    std::string employerNumber;           // edtIdEmpregador exactly as entered
    int operationItem = 0;                // the item chosen in rdgOperacao
    esocial::TVersaoeSocial version = esocial::TVersaoeSocial::veS01_02_00;
    esocial::TAmbiente environment = esocial::TAmbiente::taProducao;  // of the web services
    bool initialRegistration = false;                                 // "Cadastro Inicial"
    std::string companySelectorText;  // the current item of todas_as_empresas
    SeveranceItemsGrid severanceItems;
    Mp936Inputs mp936;
    PeriodInputs period;  // of the periodic events
    SoftwareHouse softwareHouse;
    ExclusionInputs exclusion;  // of the S-3000 builder

    bool consolidated() const { return consolidationFlag == "S"; }
};

// The operation of table events from rdgOperacao: item 1 Alteração, item 2 Exclusão, anything
// else (item 0, or nothing chosen) Inclusão.
esocial::TModoLancamento GetTipoOperacao(const BuildContext& context);

}  // namespace builders
