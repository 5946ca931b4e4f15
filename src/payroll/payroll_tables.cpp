// The one description of the payroll tables: names, column order, types, keys and indexes.

#include <string>
#include <utility>
#include <vector>

#include "payroll/payroll_schema.h"

namespace payroll {

namespace {

// The fields of a ColumnType are filled in the order kind, width, precision, scale, and those a
// kind does not use stay 0: text(6) gives {Text, 6, 0, 0} and decimal(15, 2) gives {Decimal, 0,
// 15, 2}.
ColumnType text(int width) { return {ColumnKind::Text, width, 0, 0}; }
ColumnType integer() { return {ColumnKind::Integer, 0, 0, 0}; }
ColumnType date() { return {ColumnKind::Date, 0, 0, 0}; }
ColumnType decimal(int precision, int scale) { return {ColumnKind::Decimal, 0, precision, scale}; }

// The shapes the payroll repeats across its tables.
ColumnType companyCode() { return text(3); }
// Columns that repeat a code across tables take their width from one function, so widening this
// one widens FP_COD, D_COD, F_COD and RE_FUN together. A column declared with a literal text(6),
// such as PD_COD, does not follow.
ColumnType workerCode() { return text(6); }
ColumnType rubricCode() { return text(4); }
ColumnType roleCode() { return text(3); }
ColumnType statusFlag() { return integer(); }
ColumnType yesNo() { return text(1); }
ColumnType yearText() { return text(4); }
// Text compares character by character, so months sort in calendar order only with two digits:
// "09" comes before "10", but "9" comes after it.
ColumnType monthText() { return text(2); }
ColumnType yearMonthText() { return text(7); }  // "yyyy-mm"
// Precision counts all digits, so 15 with scale 2 leaves 13 before the decimal point.
ColumnType money() { return decimal(15, 2); }
ColumnType quantity() { return decimal(15, 2); }
// Four decimals instead of two leave 11 digits before the point.
ColumnType rate() { return decimal(15, 4); }
ColumnType clockTime() { return text(5); }  // "hh:mm"
ColumnType timeOfDay() { return text(8); }  // "hh:mm:ss"
// The width is that of the masked form, so either form fits and one number can be stored in two
// ways. An equality test on such a column finds only the rows written in the form it was given.
ColumnType cpf() { return text(14); }       // 11 digits, or masked 999.999.999-99
ColumnType cnpj() { return text(18); }      // 14 digits, or masked 99.999.999/9999-99
ColumnType state() { return text(2); }
ColumnType municipality() { return text(7); }    // IBGE code
ColumnType processNumber() { return text(25); }  // masked: "1234567-89.2023.4.03.6100"
ColumnType eventCode() { return text(20); }      // "S-2200", "S-2230-Férias"
ColumnType receipt() { return text(40); }
// Width 0 stands for text without a declared length, not for an empty column.
ColumnType longText() { return text(0); }
// The parts run from year to second with fixed widths, so comparing two values as text also
// compares them in time: "20240131 23:59:59" sorts before "20240201 00:00:00".
ColumnType moment() { return text(17); }  // "yyyymmdd hh:nn:ss", as PR_SEQ

// Pads to at least two digits: 7 gives "07" and 12 gives "12", while 100 would stay three digits
// long.
std::string twoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

// Collects one TableDefinition through chained calls. Each setter returns the same builder, so a
// chain can run on a temporary: the temporary lives until the end of the full expression, and
// build() hands the table out by value before it goes. There is no call for foreign keys, so links
// between tables exist here only as columns of matching type.
class TableBuilder {
  public:
    explicit TableBuilder(std::string name) { table_.name = std::move(name); }

    // Appends at the end, so the order of the calls is the column order of the table. Nothing
    // checks for a repeated name.
    TableBuilder& column(std::string name, ColumnType type) {
        table_.columns.push_back({std::move(name), type});
        return *this;
    }

    // prefix + 01 .. prefix + last, e.g. RE_VC01 to RE_VC20.
    TableBuilder& numbered(const std::string& prefix, int last, ColumnType type) {
        // The bounds are inclusive and start at 1, so a last of 3 adds three columns and a last of
        // 0 adds none.
        for (int number = 1; number <= last; ++number) column(prefix + twoDigits(number), type);
        return *this;
    }

    // Rubric slots of a payroll row: code, quantity and value of each slot, slot after slot.
    TableBuilder& rubricSlots(const std::string& codePrefix, const std::string& quantityPrefix,
                              const std::string& valuePrefix, int slots) {
        // Adds three columns per slot. The number is not padded here, unlike in numbered(): the
        // first slot of FOLMOVIM is F_CV1, F_CH1, F_VA1, not F_CV01.
        for (int slot = 1; slot <= slots; ++slot) {
            const std::string number = std::to_string(slot);
            column(codePrefix + number, rubricCode());
            column(quantityPrefix + number, quantity());
            column(valuePrefix + number, money());
        }
        return *this;
    }

    // Replaces the whole key rather than adding to it, so a composite key must be given in one
    // call, leading column first. A table that never calls this is built with an empty key list.
    TableBuilder& primaryKey(std::vector<std::string> columns) {
        table_.primaryKey = std::move(columns);
        return *this;
    }

    // The number in the name is the count of indexes so far plus one, so FOLFUNCI gets
    // IX_FOLFUNCI_1, IX_FOLFUNCI_2 and so on. The order of the calls therefore fixes the names: an
    // index inserted before others shifts the names of those after it, while one added at the end
    // leaves them alone.
    TableBuilder& index(std::vector<std::string> columns, bool unique = false) {
        const std::string name =
            "IX_" + table_.name + "_" + std::to_string(table_.indexes.size() + 1);
        table_.indexes.push_back({name, std::move(columns), unique});
        return *this;
    }

    // Moves the table out of the builder, so this must be the last call; the builder has no usable
    // table afterwards.
    TableDefinition build() { return std::move(table_); }

  private:
    TableDefinition table_;
};

// E_CO alone is the key, so a company code occurs once. The two cpf() columns and E_CGC have room
// for the masked forms.
TableDefinition companies() {
    return TableBuilder("CTBEMPR2")
        .column("E_CO", companyCode())
        .column("E_NO", text(60))
        .column("E_CGC", cnpj())
        .column("E_ATIVA2", yesNo())
        .column("ESOCIAL_T21", text(4))
        .column("ESOCIAL_T08", text(2))
        .column("E_RNO", text(60))
        .column("E_RCI", cpf())
        .column("E_NOC", text(60))
        .column("E_CIC", cpf())
        .column("E_DDD", text(4))
        .column("E_TEL", text(12))
        .column("E_EMAIL", text(80))
        .primaryKey({"E_CO"})
        .build();
}

// P_EMP has a plain index and no primary key, so the schema itself does not limit a company to one
// row. The rubric columns use the same rubricCode() type as E_COD in FOLEVENT, so the codes they
// hold fit that key.
TableDefinition payrollParameters() {
    return TableBuilder("FOLPARAM")
        .column("P_EMP", companyCode())
        .column("P_FPAS", text(3))
        .column("P_CTER", text(4))
        .column("P_DTBASE", monthText())
        .column("P_EVE38", rubricCode())
        .column("P_EVE39", rubricCode())
        .column("P_EVE88A", rubricCode())
        .column("P_EVE_FGTS", rubricCode())
        .column("P_RES_EVE", rubricCode())
        .column("P_AVU11", rubricCode())
        .column("P_AVU12", rubricCode())
        .column("P_EVE8", rubricCode())
        .column("P_EVE9", rubricCode())
        // Rubric codes of the termination deductions FOLRESCI keeps without a code (RE_DV04 to
        // RE_DV06, the last being the alimony withheld from the severance pay).
        .column("P_RES_DV04", rubricCode())
        .column("P_RES_DV05", rubricCode())
        .column("P_RES_DV06", rubricCode())
        .index({"P_EMP"})
        .build();
}

// The company code is the whole key, so each company has at most one row of these settings.
TableDefinition esocialParameters() {
    return TableBuilder("ESOCIAL_PARAM")
        .column("ESP_EMP", companyCode())
        .column("ESP_ID_EMP", cnpj())
        .column("ESP_ID_TRA", cnpj())
        .column("ESP_CE_SER", text(60))
        .column("ESP_CE_HAS", text(255))
        .column("ESP_CE_SEN", text(255))
        .column("ESP_AR_ESO", text(255))
        .column("ESP_AR_EVE", text(255))
        .primaryKey({"ESP_EMP"})
        .build();
}

// The outbox: every batch the run sends, committed before it is posted, so that a batch whose
// answer or receipts were lost can be settled again with the very document that was signed.
TableDefinition outboxBatches() {
    // LO_NUM identifies a batch, and LE_LOTE and LF_LOTE in the next two tables carry the same
    // integer type to refer to it. The first index finds the batches of a company in a given
    // situation; the second finds a batch by its protocol and is not unique. LO_IDS and
    // LO_DOCUMENTO are long text because their size grows with the number of events in the batch.
    return TableBuilder("ESOCIAL_LOTE")
        .column("LO_NUM", integer())
        .column("LO_EMP", companyCode())
        .column("LO_REG", eventCode())
        .column("LO_COD", text(25))
        .column("LO_COD_I", text(20))
        .column("LO_COD_F", text(20))
        .column("LO_BLOCO", integer())
        .column("LO_STATUS", text(1))
        .column("LO_GRUPO", integer())
        .column("LO_AMBIENTE", integer())
        .column("LO_SITUACAO", text(20))
        .column("LO_PROTOCOL", text(30))
        .column("LO_CD_RESPOSTA", integer())
        .column("LO_ENVIOS", integer())
        .column("LO_CRIADO", moment())
        .column("LO_RESPONDIDO", moment())
        .column("LO_RECEBIDO", moment())
        .column("LO_DONO", text(80))
        .column("LO_DONO_ATE", moment())
        .column("LO_PROXIMA", moment())
        .column("LO_IDS", longText())
        .column("LO_DOCUMENTO", longText())
        .primaryKey({"LO_NUM"})
        .index({"LO_EMP", "LO_SITUACAO"})
        .index({"LO_PROTOCOL"})
        .build();
}

// The events of each outbox batch, in document order, with the worker of a block each came from:
// an answer's event is paired with its record by its Id, never by its position.
TableDefinition outboxEvents() {
    // The position is unique only together with the batch, so numbering can restart in each one:
    // (12, 1) and (13, 1) are different rows. LE_ID is outside the key, so the table does not
    // enforce its uniqueness.
    return TableBuilder("ESOCIAL_LOTE_EVENTO")
        .column("LE_LOTE", integer())
        .column("LE_ORDEM", integer())
        .column("LE_ID", text(40))
        .column("LE_FUN", workerCode())
        .primaryKey({"LE_LOTE", "LE_ORDEM"})
        .build();
}

// One row per record (or block worker) an open outbox batch is sending: its key keeps a second
// session from sending the same record at the same time.
TableDefinition outboxClaims() {
    // The batch number is deliberately not part of the key: with (LF_FONTE, LF_LOTE) as key, two
    // batches could both claim one record. As it stands, the second insert of a source fails
    // whatever its batch, and the row has to be removed before another batch can claim that
    // source. The index on LF_LOTE finds all the claims of one batch without scanning the table.
    return TableBuilder("ESOCIAL_LOTE_FONTE")
        .column("LF_FONTE", text(100))
        .column("LF_LOTE", integer())
        .primaryKey({"LF_FONTE"})
        .index({"LF_LOTE"})
        .build();
}

// T3_COD has five characters, the same width as E_ESOCIAL_COD in FOLEVENT, so the two can hold the
// same codes. If one is widened, the other needs the same change, since both are literal widths.
TableDefinition rubricNatures() {
    return TableBuilder("ESOCIAL_TABELA3")
        .column("T3_COD", text(5))
        .column("T3_DES", text(200))
        .column("T3_VAL", date())
        .primaryKey({"T3_COD"})
        .build();
}

// The table has no company column, so its rubrics are common to all companies and the status index
// needs only the flag. Tables that belong to a company add the company code to that index. E_ACR
// is a rate and keeps four decimals, where a money column would keep two.
TableDefinition rubrics() {
    return TableBuilder("FOLEVENT")
        .column("E_COD", rubricCode())
        .column("E_DES", text(40))
        .column("E_ESOCIAL_COD", text(5))
        .column("E_CLASS1", integer())
        .column("E_INS", yesNo())
        .column("E_IRR", yesNo())
        .column("E_FGT", yesNo())
        .column("E_ACR", rate())
        .column("E_ESOCIAL_S1200", yesNo())
        .column("E_ESOCIAL_S2299", yesNo())
        .column("E_PS_CNPJ", cnpj())
        .column("E_PS_ANS", text(6))
        .column("E_ESOCIAL_STA", statusFlag())
        .primaryKey({"E_COD"})
        .index({"E_ESOCIAL_STA"})
        .build();
}

// F_SUM1 to F_SUM5 are listed one by one because numbered() would pad them to F_SUM01 to F_SUM05.
// Like the rubrics, roles carry no company code, so a change to one applies wherever its code is
// used.
TableDefinition roles() {
    return TableBuilder("FOLFUNCA")
        .column("F_CO", roleCode())
        .column("F_DE", text(60))
        .column("F_CB", text(6))
        .column("F_REGIME", integer())
        .column("F_GR", integer())
        .column("F_ESPECIAL", integer())
        .column("F_SUM1", text(80))
        .column("F_SUM2", text(80))
        .column("F_SUM3", text(80))
        .column("F_SUM4", text(80))
        .column("F_SUM5", text(80))
        .column("F_ESOCIAL_STA", statusFlag())
        .primaryKey({"F_CO"})
        .index({"F_ESOCIAL_STA"})
        .build();
}

// C_CO is two characters wide, as are FP_CON in FOLFUNCI and F_CON in the monthly payroll tables.
TableDefinition conditions() {
    return TableBuilder("FOLCONDI")
        .column("C_CO", text(2))
        .column("C_DE", text(40))
        .column("C_AT", integer())
        .column("C_ACIDENTE", yesNo())
        .primaryKey({"C_CO"})
        .build();
}

// The four times are text, so they compare correctly only with a leading zero: "08:00" sorts
// before "17:30", but "8:00" sorts after it. Nothing in the table requires them to be in ascending
// order.
TableDefinition schedules() {
    return TableBuilder("FOLHORAR")
        .column("H_COD", text(3))
        .column("H_ENT", clockTime())
        .column("H_IN1", clockTime())
        .column("H_IN2", clockTime())
        .column("H_SAI", clockTime())
        .column("H_ESOCIAL_STA", statusFlag())
        .primaryKey({"H_COD"})
        .index({"H_ESOCIAL_STA"})
        .build();
}

// The code is unique only within its company, so "001" can exist once in each, and a lookup needs
// both columns. The index turns the order round, flag first, because a search for rows of one
// status is not helped by a key that starts with the company.
TableDefinition workEnvironments() {
    return TableBuilder("FOLAMBIENTE")
        .column("A_EMP", companyCode())
        .column("A_COD", text(3))
        .column("A_DES", text(60))
        .column("A_NOM", text(100))
        .column("A_ESOCIAL_STA", statusFlag())
        .primaryKey({"A_EMP", "A_COD"})
        .index({"A_ESOCIAL_STA", "A_EMP"})
        .build();
}

// S_EMP is outside the key, so a union code is unique across all companies and one union cannot
// have a second row for another company.
TableDefinition unions() {
    return TableBuilder("FOLSINDI")
        .column("S_COD", text(3))
        .column("S_NOM", text(60))
        .column("S_CNPJ", cnpj())
        .column("S_PRE", yesNo())
        .column("S_EMP", companyCode())  // the company whose category it represents; empty: any
        .primaryKey({"S_COD"})
        .build();
}

// Only D_COD is unique. Several motives of the payroll may share one D_ESOCIAL, so going back from
// that code to a motive can give more than one row.
TableDefinition terminationMotives() {
    return TableBuilder("FOLMDEMI")
        .column("D_COD", text(2))
        .column("D_DES", text(60))
        .column("D_ESOCIAL", text(2))
        .primaryKey({"D_COD"})
        .build();
}

// A worker is identified by company and code together; the same FP_COD may occur in two companies.
// FP_COD has its own index because the key starts with the company and does not serve a search by
// code alone. The index on FP_CIC is not unique, so one CPF may have several rows. The two status
// flags start with F_, not FP_, and each leads an index of its own, so either can be searched
// without the other.
TableDefinition workers() {
    return TableBuilder("FOLFUNCI")
        .column("FP_EMP", companyCode())
        .column("FP_COD", workerCode())
        .column("FP_NOM", text(40))
        .column("FP_COMPLETO", text(70))
        .column("FP_CIC", cpf())
        .column("FP_PIS", text(11))
        .column("FP_D13", date())
        .column("FP_C16", integer())
        .column("FP_COR", integer())
        .column("FP_C17", integer())
        .column("FP_C15", integer())
        .column("FP_PAIS", text(3))
        .column("FP_DEF", yesNo())
        .column("FP_DEFICIENCIA", text(1))
        .column("FP_TLOG", text(5))
        .column("FP_LOG", text(80))
        .column("FP_BAI", text(60))
        .column("FP_CEP", text(10))
        .column("FP_END_MUN", municipality())
        .column("FP_EST", state())
        .column("FP_NCT", text(11))
        .column("FP_SCT", text(5))
        .column("FP_UCT", state())
        .column("FP_HAB2", text(2))
        .column("FP_CAT", text(3))
        .column("FP_FUN", roleCode())
        .column("FP_CBO", text(7))  // "782305" or masked "7823-05"
        .column("FP_CON", text(2))
        .column("FP_D11", date())
        .column("FP_SAT", money())
        .column("FP_C11", integer())
        .column("FP_C12", integer())
        .column("FP_C13", text(3))
        .column("FP_D_MENOR1", date())
        .column("FP_D_CLAUSU", yesNo())
        .column("FP_APR_ENT", cnpj())  // apprentice: CNPJ of the qualifying entity
        .column("FP_APR_PRA", cnpj())  // apprentice: CNPJ of the practice establishment
        .column("FP_DIR", integer())
        .column("FP_DT1", date())
        .column("FP_DT2", money())
        .column("FP_F30", money())
        .column("FP_F31", money())
        .column("FP_DT4", date())
        .column("FP_DT7", money())
        .column("FP_DDE", date())
        .column("FP_MDE", text(2))
        .column("FP_FILTRO", text(3))
        .column("F_ESOCIAL_STA", statusFlag())
        .column("F_S2240_STA", statusFlag())
        .primaryKey({"FP_EMP", "FP_COD"})
        .index({"FP_COD"})
        .index({"FP_CIC"})
        .index({"F_ESOCIAL_STA", "FP_EMP"})
        .index({"F_S2240_STA", "FP_EMP", "FP_CAT"})
        .build();
}

// D_SEQ tells the dependants of one worker apart, so its numbers can repeat from worker to worker.
// The index on D_COD serves searches that do not give the company, which the key cannot serve
// because D_EMP comes first.
TableDefinition dependants() {
    return TableBuilder("FOLDEPEN")
        .column("D_EMP", companyCode())
        .column("D_COD", workerCode())
        .column("D_SEQ", integer())
        .column("D_NOM", text(70))
        .column("D_NAS", date())
        .column("D_CPF", cpf())
        .column("D_PAR", integer())
        .column("D_SEX", integer())
        .column("D_DIR", yesNo())
        .column("D_DSF", yesNo())
        .column("D_INCAPAZ", yesNo())
        .primaryKey({"D_EMP", "D_COD", "D_SEQ"})
        .index({"D_COD"})
        .build();
}

// P_SEQ separates several beneficiaries of one worker. The prefix P_ also occurs in FOLPARAM,
// FOLPROLA and FOLPROCE, and P_EMP in all four, so a query that joins them has to qualify the
// column names.
TableDefinition alimonyBeneficiaries() {
    return TableBuilder("FOLPENSAO")
        .column("P_EMP", companyCode())
        .column("P_COD", workerCode())
        .column("P_SEQ", integer())
        .column("P_NOM", text(70))
        .column("P_CPF", cpf())
        .column("P_NAS", date())
        .primaryKey({"P_EMP", "P_COD", "P_SEQ"})
        .build();
}

// MP_EMP, MP_COD and MP_SEQ match the key of FOLPENSAO, and year and month complete this one. A
// beneficiary therefore has at most one amount per month, and a second payment in that month has
// to go into the same row.
TableDefinition alimonyPayments() {
    return TableBuilder("FOLMOVPENSAO")
        .column("MP_EMP", companyCode())
        .column("MP_ANO", yearText())
        .column("MP_MES", monthText())
        .column("MP_COD", workerCode())
        .column("MP_SEQ", integer())
        .column("MP_VLR", money())
        .primaryKey({"MP_EMP", "MP_ANO", "MP_MES", "MP_COD", "MP_SEQ"})
        .build();
}

// FOLMOVIM (monthly) and FOLDECIM (13th salary, month "13") share their columns.
TableDefinition payrollMonth(const std::string& name) {
    // The 40 slots make 120 columns, at positions 5 to 124 counting from 1, so changing the number
    // of slots moves F_TPR and everything after it. Because both tables come from this one
    // function, a column added here appears in both. The second index leaves out the company, so
    // one period can be searched across companies, which the key does not serve well.
    return TableBuilder(name)
        .column("F_EMP", companyCode())
        .column("F_ANO", yearText())
        .column("F_MES", monthText())
        .column("F_COD", workerCode())
        .rubricSlots("F_CV", "F_CH", "F_VA", 40)
        .column("F_TPR", money())
        .column("F_TDE", money())
        .column("F_BIN", money())
        .column("F_BIA", money())
        .column("F_BFG", money())
        .column("F_ESPECIAL", integer())
        .column("F_CON", text(2))
        .column("F_CDE", text(2))
        .column("F_DDE", date())
        .primaryKey({"F_EMP", "F_ANO", "F_MES", "F_COD"})
        .index({"F_ANO", "F_MES", "F_COD"})
        .build();
}

// This holds one rubric per row, where the monthly tables hold one worker per row. FE_EVE is in
// the key, so a rubric can appear once per worker and month; two amounts of the same rubric have
// to be summed into one row.
TableDefinition payrollItems() {
    return TableBuilder("FOLFOLHA_EVENTOS")
        .column("FE_EMP", companyCode())
        .column("FE_ANO", yearText())
        .column("FE_MES", monthText())
        .column("FE_COD", workerCode())
        .column("FE_EVE", rubricCode())
        .column("FE_VLR", money())
        .primaryKey({"FE_EMP", "FE_ANO", "FE_MES", "FE_COD", "FE_EVE"})
        .build();
}

// Columns 13 to 39 are the nine rubric slots; readers address them by position.
TableDefinition partnersRemuneration() {
    // Twelve columns come before the slots, so slot n starts at position 13 + 3 * (n - 1),
    // counting from 1: slot 1 takes 13 to 15 and slot 9 takes 37 to 39. A column added or removed
    // before rubricSlots would shift them all and make readers take the wrong values; a new column
    // belongs after the slots.
    return TableBuilder("FOLPROLA")
        .column("P_EMP", companyCode())
        .column("P_ANO", yearText())
        .column("P_MES", monthText())
        .column("P_COD", workerCode())
        .column("P_TPR", money())
        .column("P_TDE", money())
        .column("P_BIN", money())
        .column("P_INSS", money())
        .column("P_BIR", money())
        .column("P_IRRF", money())
        .column("P_LIQ", money())
        .column("P_DPG", date())
        .rubricSlots("P_CV", "P_CH", "P_VA", 9)
        .primaryKey({"P_EMP", "P_ANO", "P_MES", "P_COD"})
        .build();
}

// The key allows one row per worker and month, so several payments in a month share a row and its
// A_VLR, A_INSS and A_IRRF.
TableDefinition selfEmployedPayments() {
    return TableBuilder("FOLAUTONOMO")
        .column("A_EMP", companyCode())
        .column("A_ANO", yearText())
        .column("A_MES", monthText())
        .column("A_COD", workerCode())
        .column("A_VLR", money())
        .column("A_INSS", money())
        .column("A_IRRF", money())
        .primaryKey({"A_EMP", "A_ANO", "A_MES", "A_COD"})
        .build();
}

// There is no primary key, and neither index is unique, so a worker may have two rows for the same
// date. Code that updates one leave has to use enough columns to single it out. The first index
// serves a search by status within a company, the second the leaves of one worker in date order.
TableDefinition leaves() {
    return TableBuilder("FOLTROCA")
        .column("T_EMP", companyCode())
        .column("T_COD", workerCode())
        .column("T_DAT", date())
        .column("T_TIP", text(1))
        .column("T_ESOCIAL", text(2))
        .column("T_ESOCIAL_ANT", yesNo())
        .column("T_ESOCIAL_TIP", integer())
        .column("T_OBS1", text(255))
        .column("T_ESOCIAL_STA", statusFlag())
        .index({"T_ESOCIAL_STA", "T_EMP"})
        .index({"T_COD", "T_DAT"})
        .build();
}

// The worker column is RF_FUN here, not a name ending in COD, although it has the same
// workerCode() type as FP_COD. No key is declared, so a worker can have several rows for one
// RF_ANO, for example when the days are taken in parts.
TableDefinition vacations() {
    return TableBuilder("FOLFERIA")
        .column("RF_EMP", companyCode())
        .column("RF_FUN", workerCode())
        .column("RF_ANO", yearText())
        .column("RF_GO1", date())
        .column("RF_GO2", date())
        .column("RF_ESOCIAL_STA", statusFlag())
        .index({"RF_ESOCIAL_STA", "RF_EMP"})
        .index({"RF_FUN"})
        .build();
}

// The flag is named AV_STA, without the ESOCIAL part most other tables use, so a query cannot
// build the flag's name from the prefix alone.
TableDefinition notices() {
    return TableBuilder("FOLAVISOPREVIO")
        .column("AV_EMP", companyCode())
        .column("AV_COD", workerCode())
        .column("AV_AVI", date())
        .column("AV_STA", statusFlag())
        .index({"AV_STA", "AV_EMP"})
        .index({"AV_COD"})
        .build();
}

// R_PRO has the type of P_NUM and E_NUM in FOLPROCE, so a full masked process number of 25
// characters fits here too.
TableDefinition reinstatements() {
    return TableBuilder("FOLREINTEGRACAO")
        .column("R_EMP", companyCode())
        .column("R_COD", workerCode())
        .column("R_REI", date())
        .column("R_TIP", text(1))
        .column("R_PRO", processNumber())
        .column("R_REM", yesNo())
        .column("R_ESOCIAL_STA", statusFlag())
        .index({"R_ESOCIAL_STA", "R_EMP"})
        .index({"R_COD"})
        .build();
}

// Severance items: earnings (code, quantity, value), deductions (code, value) and further items.
TableDefinition terminations() {
    // Columns are grouped by kind, all codes, then all quantities, then all values, so item 5 is
    // spread over RE_PC05, RE_PU05 and RE_PV05, unlike the slots of rubricSlots(). The groups
    // differ in length: quantities stop at RE_PU11, so earnings 12 to 19 have only a code and a
    // value, and deductions have codes up to RE_DC03 but values up to RE_DV07. A loop over the
    // items must use the limit of each group. The items 09X and 41 fall outside the numbering and
    // are read by name.
    return TableBuilder("FOLRESCI")
        .column("RE_EMP", companyCode())
        .column("RE_FUN", workerCode())
        .column("RE_AFA", date())
        .column("RE_APR", date())
        .column("RE_DES", text(2))
        .column("RE_ESOCIAL_STA", statusFlag())
        .numbered("RE_PC", 19, rubricCode())
        .column("RE_PC09X", rubricCode())
        .column("RE_PC41", rubricCode())
        .numbered("RE_PU", 11, quantity())
        .column("RE_PU09X", quantity())
        .column("RE_PU41", quantity())
        .numbered("RE_PV", 19, money())
        .column("RE_PV09X", money())
        .column("RE_PV41", money())
        .numbered("RE_DC", 3, rubricCode())
        .numbered("RE_DV", 7, money())
        .numbered("RE_VC", 20, rubricCode())
        .numbered("RE_VV", 20, money())
        .column("RE_ARR2", money())
        .index({"RE_ESOCIAL_STA", "RE_EMP"})
        .index({"RE_FUN"})
        .build();
}

// The index on worker and date is not unique, so two accidents on one day can both be stored.
// A_ULT_CAT has the receipt() type, the same as PR_RECIBO, so a receipt copied from the protocol
// log fits without being cut.
TableDefinition accidents() {
    return TableBuilder("FOLACIDENTE")
        .column("A_EMP", companyCode())
        .column("A_COD", workerCode())
        .column("A_DAT", date())
        .column("A_HOR", clockTime())
        .column("A_TRA", clockTime())
        .column("A_CLA", text(1))
        .column("A_CAT", text(1))
        .column("A_OBI", date())
        .column("A_POL", yesNo())
        .column("A_GER", text(9))
        .column("A_LOC", text(1))
        .column("A_LOC_LOC", text(80))
        .column("A_LOC_LOG", text(80))
        .column("A_LOC_NUM", text(10))
        .column("A_LOC_CEP", text(10))
        .column("A_LOC_CMU", municipality())
        .column("A_LOC_UF", state())
        .column("A_PAR", text(9))
        .column("A_LATE", text(1))
        .column("A_AGE", text(9))
        .column("A_ATE_DAT", date())
        .column("A_ATE_HOR", clockTime())
        .column("A_ATE_INT", integer())
        .column("A_ATE_AFA", integer())
        .column("A_ATE_DUR", integer())
        .column("A_LES", text(9))
        .column("A_ATE_CID", text(6))  // "S620" or masked "S62.0"
        .column("A_MED_NOM", text(70))
        .column("A_MED_ORG", integer())
        .column("A_MED_NUM", text(14))
        .column("A_MED_UF", state())
        .column("A_ULT_CAT", receipt())
        .column("A_ESOCIAL_STA", statusFlag())
        .index({"A_ESOCIAL_STA", "A_EMP"})
        .index({"A_COD", "A_DAT"})
        .build();
}

// The second index uses T_DCOLET, not T_DATA, so it helps searches by the first date only. The
// prefix T_ is shared with FOLTROCA, where T_EMP, T_COD and T_ESOCIAL_STA also exist; a join of
// the two must qualify them.
TableDefinition toxicologicalExams() {
    return TableBuilder("FOLTOXICOLOGICO")
        .column("T_EMP", companyCode())
        .column("T_COD", workerCode())
        .column("T_DCOLET", date())
        .column("T_TIPO", integer())
        .column("T_DATA", date())
        .column("T_CNPJ", cnpj())
        .column("T_NLAUDO", text(20))
        .column("T_NOME", text(70))
        .column("T_CRM", text(20))
        .column("T_EST", state())
        .column("T_ESOCIAL_STA", statusFlag())
        .index({"T_ESOCIAL_STA", "T_EMP"})
        .index({"T_COD", "T_DCOLET"})
        .build();
}

// Administrative and judicial processes (S-1070) and labour lawsuits (P_TIPO 1, S-2500/S-2501).
TableDefinition processes() {
    // One row carries two independent flags, E_STA and E_STA2, each with its own index, so a row
    // can be pending under one and settled under the other. Periods are "yyyy-mm" text and compare
    // in date order: "2023-11" is less than "2024-02". Of the two process numbers only E_NUM is
    // indexed, so a search by P_NUM is not helped by an index here.
    return TableBuilder("FOLPROCE")
        .column("P_EMP", companyCode())
        .column("P_TIPO", integer())
        .column("P_NUM", processNumber())
        .column("P_AUTO", text(60))
        .column("P_CODIGO", workerCode())
        .column("E_STA", statusFlag())
        .column("E_STA2", statusFlag())
        .column("E_TIP", text(1))
        .column("E_NUM", processNumber())
        .column("E_VAL", yearMonthText())
        .column("E_VAL2", yearMonthText())
        .column("E_AUD", text(1))
        .column("E_MAT", text(1))
        .column("E_UF", state())
        .column("E_MUN", municipality())
        .column("E_IDV", text(4))
        .column("E_SUS", text(14))
        .column("E_EXI", text(2))
        .column("E_DAT", date())
        .column("E_IND", yesNo())
        .column("E_REPER", integer())
        .column("E_VLR_REM", money())
        .column("E_VLR_API", money())
        .column("E_VLR_13API", money())
        .column("E_VLR_IND", money())
        .column("E_VLR_BFGTS", money())
        .column("E_PAG_FGTS", yesNo())
        .column("E_PAG_PER", yearMonthText())
        .column("E_PAG_BINSS", money())
        .column("E_PAG_BDECI", money())
        .column("E_PAG_IR", money())
        .column("E_PAG_IR13", money())
        .column("E_PAG_IN_CREC", text(6))
        .column("E_PAG_IN_VREC", money())
        .column("E_PAG_IR_CREC", text(6))
        .column("E_PAG_IR_VREC", money())
        .index({"E_STA", "P_EMP"})
        .index({"E_STA2", "P_EMP"})
        .index({"E_NUM"})
        .build();
}

// FOLALTERA_FUNC (prefix AF_) and FOLALTERA_CONTRATO (prefix AC_): one row per changed field,
// written by a trigger of the payroll database.
TableDefinition capturedChanges(const std::string& name, const std::string& prefix) {
    // The prefix must include its underscore, since it is joined directly to each name: "AF_" +
    // "EMP" gives AF_EMP, in the columns and in the indexes alike. The old and new values are text
    // whatever the type of the changed field, so readers have to convert dates and amounts. The
    // second index stops at the date; changes made on the same day are told apart by the time
    // column.
    return TableBuilder(name)
        .column(prefix + "EMP", companyCode())
        .column(prefix + "REG", text(6))
        .column(prefix + "ESOCIAL_STA", statusFlag())
        .column(prefix + "DAT", date())
        .column(prefix + "HOR", timeOfDay())
        .column(prefix + "COD", workerCode())
        .column(prefix + "CAMPO", text(30))
        .column(prefix + "ANT", text(100))
        .column(prefix + "NOV", text(100))
        .index({prefix + "ESOCIAL_STA", prefix + "REG", prefix + "EMP"})
        .index({prefix + "COD", prefix + "DAT"})
        .build();
}

// The key allows an agent once per role. FF_INT and FF_TOL share the rate() type, so both keep
// four decimals and can be compared without rounding either.
TableDefinition roleAgents() {
    return TableBuilder("FOLFUNCA_FATOR")
        .column("FF_COD", roleCode())
        .column("FF_FAT", text(9))
        .column("FF_DES", text(200))
        .column("FF_TIP", integer())
        .column("FF_INT", rate())
        .column("FF_TOL", rate())
        .column("FF_DOS", integer())
        .column("FF_TEC", text(40))
        .primaryKey({"FF_COD", "FF_FAT"})
        .build();
}

// The key begins with the role and agent of FOLFUNCA_FATOR and adds EPI_SEQ, so one agent of a
// role can have several items of equipment. The two EPC_ columns are stored on every such row, so
// a change to them concerns all the rows of that role and agent.
TableDefinition roleProtectiveEquipment() {
    return TableBuilder("FOLFUNCA_EPI")
        .column("EPI_COD", roleCode())
        .column("EPI_FAT", text(9))
        .column("EPI_SEQ", integer())
        .column("EPI_IMP", integer())
        .column("EPI_CER", text(255))
        .column("EPI_DES", text(255))
        .column("EPI_EFI", yesNo())
        .column("EPI_PRO", yesNo())
        .column("EPI_FUN", yesNo())
        .column("EPI_USO", yesNo())
        .column("EPI_PRA", yesNo())
        .column("EPI_PER", yesNo())
        .column("EPI_HIG", yesNo())
        .column("EPC_IMP", integer())
        .column("EPC_EFI", yesNo())
        .primaryKey({"EPI_COD", "EPI_FAT", "EPI_SEQ"})
        .build();
}

// RES_CPF is text(11) instead of cpf(), so it has room for the digits but not for the 14
// characters of the masked form. The punctuation has to be removed before a masked CPF is stored
// here or compared with it.
TableDefinition roleResponsibles() {
    return TableBuilder("FOLFUNCA_RESP")
        .column("RES_COD", roleCode())
        .column("RES_CPF", text(11))
        .column("RES_ORG", integer())
        .column("RES_NUM", text(14))
        .column("RES_UF", state())
        .column("RES_DES", text(20))
        .primaryKey({"RES_COD", "RES_CPF"})
        .build();
}

// No key is declared, so the same record can be logged many times. The first index ends in date
// and time, which puts the entries of one record in the order they were made and the latest at the
// end. The second is not unique, so several rows may share a protocol.
TableDefinition protocolLog() {
    return TableBuilder("FOLESOCIAL_PROTOCOL")
        .column("PR_EMP", companyCode())
        .column("PR_REG", eventCode())
        .column("PR_COD", text(25))
        .column("PR_DAT", date())
        .column("PR_HOR", timeOfDay())
        .column("PR_SEQ", text(17))
        .column("PR_PROTOCOL", receipt())
        .column("PR_STATUS", text(1))
        .column("PR_RECIBO", receipt())
        .column("PR_BLOCO", integer())
        .column("PR_COD_I", text(20))
        .column("PR_COD_F", text(20))
        .index({"PR_EMP", "PR_REG", "PR_COD", "PR_DAT", "PR_HOR"})
        .index({"PR_EMP", "PR_REG", "PR_PROTOCOL"})
        .build();
}

// Unlike the log above, this has a key, and the protocol is not part of it: a worker has one row
// per company, event and PD_COD. Sending the same again has to update that row, since a second
// insert would fail.
TableDefinition protocolLogPerWorker() {
    return TableBuilder("FOLESOCIAL_PROTOCOL_DET")
        .column("PD_EMP", companyCode())
        .column("PD_REG", eventCode())
        .column("PD_COD", text(6))
        .column("PD_FUN", workerCode())
        .column("PD_PROTOCOL", receipt())
        .column("PD_RECIBO", receipt())
        .primaryKey({"PD_EMP", "PD_REG", "PD_COD", "PD_FUN"})
        .build();
}

// One row per worker of a returned qualification file; the result columns follow the file.
TableDefinition qualificationResults() {
    // The builder has a name here because the loop below interrupts the chain; a temporary would
    // be gone after the first statement.
    TableBuilder builder("ESOQUALIFICACAO");
    builder.column("Q_EMP", companyCode())
        .column("Q_CPF", cpf())
        .column("Q_NIS", text(14))
        .column("Q_NOM", text(70))
        .column("Q_NAS", date());
    // The order of this list is the order of the columns, at positions 6 to 19 counting from 1. A
    // name inserted in the middle shifts those after it.
    for (const char* result :
         {"NIS_INV", "CPF_INV", "NOME_INV", "DN_INV", "CNIS_NIS", "CNIS_DN", "CNIS_OBITO",
          "CNIS_CPF", "CNIS_CPF_NI", "CNIS_CPF_NC", "CPF_NULO", "CPF_CANC", "CPF_SUSP", "CPF_DN"}) {
        // The std::string is needed because two plain character pointers cannot be added with +.
        builder.column(std::string("Q_") + result, text(10));
    }
    // Q_CPF_NOME stays out of the loop because it is 100 wide, not 10. The index is not unique, so
    // a CPF may occur in several rows of a company.
    return builder.column("Q_CPF_NOME", text(100))
        .column("Q_ORIENT_CPF", text(10))
        .column("Q_ORIENT_NIS", text(10))
        .index({"Q_EMP", "Q_CPF"})
        .build();
}

std::vector<TableDefinition> allTables() {
    // A table takes part in the schema only if its function is called here. The two shared layouts
    // are called twice, with different names; the change tables also need different prefixes.
    return {companies(),
            payrollParameters(),
            esocialParameters(),
            outboxBatches(),
            outboxEvents(),
            outboxClaims(),
            rubricNatures(),
            rubrics(),
            roles(),
            conditions(),
            schedules(),
            workEnvironments(),
            unions(),
            terminationMotives(),
            workers(),
            dependants(),
            alimonyBeneficiaries(),
            alimonyPayments(),
            payrollMonth("FOLMOVIM"),
            payrollMonth("FOLDECIM"),
            payrollItems(),
            partnersRemuneration(),
            selfEmployedPayments(),
            leaves(),
            vacations(),
            notices(),
            reinstatements(),
            terminations(),
            accidents(),
            toxicologicalExams(),
            processes(),
            capturedChanges("FOLALTERA_FUNC", "AF_"),
            capturedChanges("FOLALTERA_CONTRATO", "AC_"),
            roleAgents(),
            roleProtectiveEquipment(),
            roleResponsibles(),
            protocolLog(),
            protocolLogPerWorker(),
            qualificationResults()};
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid and later
// calls cost nothing. The language makes this first construction safe when several threads call at
// once.
const std::vector<TableDefinition>& payrollTables() {
    static const std::vector<TableDefinition> tables = allTables();
    return tables;
}

}  // namespace payroll
