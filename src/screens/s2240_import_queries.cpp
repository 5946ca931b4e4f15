// "Importar" of the S-2240 import: the details grid into the role tables.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "builders/conversions.h"
#include "payroll/records.h"
#include "screens/s2240_import.h"

namespace screens {

namespace {

using Row = S2240Import::Row;

// An agent's rows: its own, then one per further equipment.
struct AgentRows {
    // Never empty: workersOf creates the entry with the agent's own row, which is what agent()
    // relies on. The pointers lead into the grid's rows, which must not change while they are in
    // use.
    std::vector<const Row*> rows;
    const Row& agent() const { return *rows.front(); }
};

// A worker's rows by agent; the first row holds the worker and the responsible professional.
struct WorkerRows {
    // Set when the worker is created. agents may stay empty, for a worker whose event had no
    // agent.
    const Row* first = nullptr;
    std::vector<AgentRows> agents;
};

// A row holding a CPF other than the previous worker's starts a worker, a row holding an agent
// starts an agent, and the other rows hold the agent's further equipment.
std::vector<WorkerRows> workersOf(const std::vector<const Row*>& rows) {
    // Depends on the order of the grid. Rows (CPF A, agent X), (blank, blank), (blank, agent Y)
    // give one worker A with agent X on two rows and agent Y on one.
    std::vector<WorkerRows> workers;
    for (const Row* row : rows) {
        const std::string& cpf = (*row)[S2240Import::Cpf];
        // Two events in a row for the same CPF are joined into one worker, and the agents of the
        // second are added to those of the first. The same CPF further down, after another worker,
        // starts a new entry.
        if (!cpf.empty() && (workers.empty() || cpf != (*workers.back().first)[S2240Import::Cpf])) {
            workers.push_back({row, {}});
        }
        // A row that comes before any CPF belongs to nobody and is skipped.
        if (workers.empty()) continue;
        auto& agents = workers.back().agents;
        if (!(*row)[S2240Import::AgNocivo].empty()) {
            agents.push_back({{row}});
        } else if (cpf.empty() && !agents.empty()) {
            agents.back().rows.push_back(row);
        }
    }
    return workers;
}

// A decimal cell as the column takes it: 0 when blank.
std::string decimalText(const std::string& cell, const char* column) {
    const std::string value = builders::firstCharacters(cell, 20);
    if (value.empty()) return "0";
    // Digits with at most one point: "85" and "85.5" pass, while "85,5", "-1", "1.2.3" and "." do
    // not.
    const bool number = value.find_first_not_of("0123456789.") == std::string::npos &&
                        value.find_first_of("0123456789") != std::string::npos &&
                        value.find('.') == value.rfind('.');
    // The exception leaves the file's transaction, so one bad number rejects the whole file, and
    // the message names the column.
    if (!number)
        throw std::invalid_argument(std::string(column) + " \"" + value + "\" não é um número.");
    return value;
}

// "12345678901" as "123.456.789-01", as payroll systems also keep it.
std::string maskedCpf(const std::string& cpf) {
    // A CPF of another length cannot be masked, so it is returned unchanged and the query just
    // looks for the same text twice.
    if (cpf.size() != 11) return cpf;
    return cpf.substr(0, 3) + "." + cpf.substr(3, 3) + "." + cpf.substr(6, 3) + "-" +
           cpf.substr(9, 2);
}

// Finds the worker by CPF, plain or masked, and returns the code of the role reached through the
// worker's conditions. With several registrations under one CPF, the lowest company and then the
// lowest worker code decide.
std::optional<std::string> roleOf(payroll::PayrollSession& session, const std::string& cpf) {
    const auto found =
        payroll::Query(session,
                       "SELECT F_CO FROM FOLFUNCI JOIN FOLCONDI ON C_CO = FP_CON JOIN FOLFUNCA ON "
                       "F_CO = FP_FUN WHERE FP_CIC IN (:cpf, :masked) ORDER BY FP_EMP, FP_COD")
            .bind(cpf)
            .bind(maskedCpf(cpf))
            .first();
    if (!found) return std::nullopt;
    return found->text("F_CO");
}

// Each insert below asks this first with the row's key, which is how the import adds rows without
// touching those already there.
bool exists(payroll::Query query) { return query.first().has_value(); }

// What a file adds, counted until it is committed.
struct Added {
    int agents = 0;
    int equipment = 0;
    int responsibles = 0;
};

// Writes the rows of one file. A new object is made for each file, so the counts and `where` start
// clean; messages and workers not found go straight to the shared prompt and report.
class FileImport {
  public:
    FileImport(payroll::PayrollSession& session, builders::UserPrompt& prompt,
               S2240ImportReport& report)
        : session_(session), prompt_(prompt), report_(report) {}

    // Runs in the file's transaction; a failure leaves `where` naming the worker and agent.
    void run(const std::vector<WorkerRows>& workers) {
        for (const WorkerRows& worker : workers) {
            const std::string& cpf = (*worker.first)[S2240Import::Cpf];
            where = "Funcionário " + cpf;
            const auto role = roleOf(session_, cpf);
            // A worker the payroll lacks is not a failure: the remaining workers of the file are
            // still imported. The CPF is already in the report at this point and stays there even
            // if the file fails later.
            if (!role) {
                prompt_.message("Funcionário " + cpf + ": Não localizado.");
                report_.workersNotFound.push_back(cpf);
                continue;
            }
            for (const AgentRows& agent : worker.agents) {
                where = "Funcionário " + cpf + ", agente " + agent.agent()[S2240Import::AgNocivo];
                addAgent(*role, agent);
                addEquipment(*role, agent);
            }
            // The responsible professional is stored only when the worker's own row also holds the
            // first agent. A worker whose first row has no agent gets no responsible row.
            if (!worker.agents.empty() && worker.agents.front().rows.front() == worker.first) {
                where =
                    "Funcionário " + cpf + ", responsável " + (*worker.first)[S2240Import::RespCpf];
                addResponsible(*role, *worker.first);
            }
        }
    }

    // Kept apart from the report, which takes these counts over only once the transaction has
    // succeeded.
    Added added;
    // Updated before each step, so that when an exception arrives it still names what was being
    // written.
    std::string where;

  private:
    void addAgent(const std::string& role, const AgentRows& rows) {
        const Row& row = rows.agent();
        const std::string agent = row[S2240Import::AgNocivo];
        // The key is role and agent, so two workers with the same role share one row and the first
        // one written stays. An agent already there still has its equipment looked at, since run
        // calls addEquipment regardless.
        if (exists(payroll::Query(session_,
                                  "SELECT FF_COD FROM FOLFUNCA_FATOR WHERE FF_COD = :role AND "
                                  "FF_FAT = :agent")
                       .bind(role)
                       .bind(agent))) {
            return;
        }
        // Texts are cut to a fixed length before binding. The number cells go through decimalText,
        // which may throw, and a blank evaluation is stored as 0.
        payroll::Query(session_,
                       "INSERT INTO FOLFUNCA_FATOR (FF_COD, FF_FAT, FF_DES, FF_TIP, FF_INT, "
                       "FF_TOL, FF_DOS, FF_TEC) VALUES (:role, :agent, :description, :evaluation, "
                       ":concentration, :tolerance, :unit, :technique)")
            .bind(role)
            .bind(agent)
            .bind(builders::firstCharacters(row[S2240Import::DescricaoAgNocivo], 200))
            .bind(evaluationCode(row[S2240Import::Tipo]))
            .bind(decimalText(row[S2240Import::Conc], "CONC"))
            .bind(decimalText(row[S2240Import::Intensidade], "INTENSIDADE"))
            .bind(static_cast<int>(builders::zeroPrefixedInteger(
                builders::firstCharacters(row[S2240Import::UnidMed], 2))))
            .bind(builders::firstCharacters(row[S2240Import::TecMed], 40))
            .execute();
        ++added.agents;
    }

    // One row per equipment, numbered from 1 within the agent; the use and efficacy answers are
    // on the agent's row and the complementary answers on its last row, and every equipment
    // row carries them all.
    void addEquipment(const std::string& role, const AgentRows& rows) {
        // The two rows are the same one when the agent has at most one item of equipment.
        const Row& agent = rows.agent();
        const Row& answers = *rows.rows.back();
        // Runs at least once, because the agent's own row counts: an agent without equipment still
        // gets a row with sequence 1 and blank certificate and description.
        for (std::size_t k = 0; k < rows.rows.size(); ++k) {
            // The number comes from the position in the grid, not from what the table holds. If
            // sequence 1 is already stored and the file brings two items, only the second is
            // added, as 2.
            const int sequence = static_cast<int>(k + 1);
            if (exists(payroll::Query(session_,
                                      "SELECT EPI_COD FROM FOLFUNCA_EPI WHERE EPI_COD = :role AND "
                                      "EPI_FAT = :agent AND EPI_SEQ = :sequence")
                           .bind(role)
                           .bind(agent[S2240Import::AgNocivo])
                           .bind(sequence))) {
                continue;
            }
            const Row& equipment = *rows.rows[k];
            payroll::Query insert(
                session_,
                "INSERT INTO FOLFUNCA_EPI (EPI_COD, EPI_FAT, EPI_SEQ, EPI_IMP, EPI_CER, EPI_DES, "
                "EPI_EFI, EPI_PRO, EPI_FUN, EPI_USO, EPI_PRA, EPI_PER, EPI_HIG, EPC_IMP, EPC_EFI) "
                "VALUES (:role, :agent, :sequence, :use, :certificate, :description, :effective, "
                ":protection, :operation, :uninterrupted, :validity, :replacement, :hygiene, "
                ":collective, :collectiveEffective)");
            // The values are bound in the order of the placeholders: the single answers first,
            // then the six complementary ones, then the collective protection.
            insert.bind(role)
                .bind(agent[S2240Import::AgNocivo])
                .bind(sequence)
                .bind(protectionUseCode(agent[S2240Import::EpiUtiliza]))
                .bind(builders::firstCharacters(equipment[S2240Import::EpiDocAval], 255))
                .bind(builders::firstCharacters(equipment[S2240Import::EpiDescricao], 255))
                .bind(answerCode(agent[S2240Import::EpiEfic]));
            // This order must stay that of :protection to :hygiene in the statement; swapping two
            // columns would store the answers under the wrong names without any error.
            for (const auto column :
                 {S2240Import::MedProt, S2240Import::CondFunc, S2240Import::UsuInint,
                  S2240Import::PrazoVal, S2240Import::Periodic, S2240Import::Higiene}) {
                insert.bind(answerCode(answers[column]));
            }
            insert.bind(protectionUseCode(agent[S2240Import::EpcUtiliza]))
                .bind(answerCode(agent[S2240Import::EpcEfic]))
                .execute();
            ++added.equipment;
        }
    }

    void addResponsible(const std::string& role, const Row& row) {
        const std::string cpf = builders::firstCharacters(row[S2240Import::RespCpf], 11);
        // No CPF means the document named no responsible professional, so there is nothing to
        // store.
        if (cpf.empty()) return;
        if (exists(payroll::Query(session_,
                                  "SELECT RES_COD FROM FOLFUNCA_RESP WHERE RES_COD = :role AND "
                                  "RES_CPF = :cpf")
                       .bind(role)
                       .bind(cpf))) {
            return;
        }
        // Without a class body RES_ORG stays empty.
        const std::string& body = row[S2240Import::RespOrgao];
        // The statement leaves the column out instead of binding an empty value, because the cell
        // is converted to a number and a blank has none to give.
        payroll::Query insert(session_,
                              body.empty()
                                  ? "INSERT INTO FOLFUNCA_RESP (RES_COD, RES_CPF, RES_NUM, RES_UF, "
                                    "RES_DES) VALUES (:role, :cpf, :number, :state, :description)"
                                  : "INSERT INTO FOLFUNCA_RESP (RES_COD, RES_CPF, RES_NUM, RES_UF, "
                                    "RES_DES, RES_ORG) VALUES (:role, :cpf, :number, :state, "
                                    ":description, :body)");
        insert.bind(role)
            .bind(cpf)
            .bind(builders::firstCharacters(row[S2240Import::RespNum], 14))
            .bind(builders::firstCharacters(row[S2240Import::RespUf], 2))
            .bind(builders::firstCharacters(row[S2240Import::RespDesc], 20));
        // Bound last since :body is the last placeholder, and only when the longer statement was
        // chosen above.
        if (!body.empty()) insert.bind(static_cast<int>(builders::wholeNumber(body)));
        insert.execute();
        ++added.responsibles;
    }

    payroll::PayrollSession& session_;
    builders::UserPrompt& prompt_;
    S2240ImportReport& report_;
};

}  // namespace

// Takes the files one at a time, gathers their grid rows, groups them by worker and writes them in
// one transaction. The grid itself is only read, so running it again finds the rows stored before
// and adds nothing for them.
S2240ImportReport S2240Import::import(payroll::PayrollSession& session) {
    S2240ImportReport report;
    for (std::size_t file = 0; file < files_.size(); ++file) {
        std::vector<const Row*> rows;
        // Keeps the rows in grid order, which workersOf needs to tell whose agent or equipment a
        // row is.
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (rowFiles_[i] == file) rows.push_back(&rows_[i]);
        }
        // A file that could not be read, or was never assembled, has no rows and opens no
        // transaction.
        if (rows.empty()) continue;
        FileImport import(session, prompt_, report);
        try {
            // An exception thrown inside passes through runWrite to the handler below, and the
            // next file goes on from there. The queries use the session held by the FileImport, so
            // the parameter is left unnamed.
            session.runWrite([&](soci::session&) { import.run(workersOf(rows)); });
        } catch (const std::exception& error) {
            const std::string message = "Arquivo " + files_[file].path +
                                        " não importado: " + import.where + ": " + error.what();
            prompt_.message(message);
            report.rejectedFiles.push_back(message);
            continue;
        }
        // Reached only when the write succeeded, so rows of a rejected file are not counted.
        report.agentsAdded += import.added.agents;
        report.equipmentAdded += import.added.equipment;
        report.responsiblesAdded += import.added.responsibles;
    }
    prompt_.message("Fim da importação.");
    return report;
}

}  // namespace screens
