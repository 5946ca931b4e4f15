/*
 * Turns the chosen S-2240 files into the rows of the details grid and holds the code and label
 * tables that the grid and the import share. choose sets the list of files, assemble reads each
 * through readS2240Events, and appendEvent and appendAgent spread every event over rows. A row
 * leaves blank the cells that belong to an earlier row: a blank CPF continues the worker and a
 * blank agent adds equipment. The import rebuilds workers and agents from those blanks, so row
 * order and blank cells are part of the data. rows_ and rowFiles_ run in parallel and must change
 * together.
 */
#include "screens/s2240_import.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "builders/conversions.h"
#include "screens/s2240_documents.h"

namespace screens {

namespace {

using esocial::ValueGroup;
using Row = S2240Import::Row;

struct Label {
    std::string_view code;
    std::string_view label;
};

// positionOf stores the index of a label, so the order here is data: "Quantitativo" is kept as 0
// and "Qualitativo" as 1, one below their document codes. Reordering the entries would change what
// is written to the database.
constexpr std::array evaluationLabels{Label{"1", "Quantitativo"}, Label{"2", "Qualitativo"}};
// Here index and document code agree, 0 to 2, so label and stored code convert both ways without a
// shift.
constexpr std::array protectionUseLabels{Label{"0", "Não se aplica"}, Label{"1", "Não Implementa"},
                                         Label{"2", "Implementa"}};
constexpr std::array answerLabels{Label{"S", "Sim"}, Label{"N", "Não"}};
// These labels are digits themselves: document code "4" is shown as "1", and the import turns that
// cell into a number as it stands.
constexpr std::array classBodyLabels{Label{"1", "0"}, Label{"4", "1"}, Label{"9", "2"}};

template <std::size_t Size>
std::string labelOf(const std::array<Label, Size>& labels, std::string_view code) {
    for (const Label& item : labels) {
        if (item.code == code) return std::string(item.label);
    }
    return {};
}

// The position of the label in its table: the stored code of the labels listed from 0.
template <std::size_t Size>
int positionOf(const std::array<Label, Size>& labels, std::string_view label) {
    // An unknown or blank label gives 0, the same as the first entry, so the caller cannot tell
    // the two apart.
    for (std::size_t i = 0; i < Size; ++i) {
        if (labels[i].label == label) return static_cast<int>(i);
    }
    return 0;
}

// The agent that stands for "no harmful agent": its row holds its code only.
constexpr std::string_view noHarmfulAgent = "09.01.001";
// The generic agents of table 24, the only ones whose description the document must give.
constexpr std::array<std::string_view, 18> genericAgents{
    "01.01.001", "01.02.001", "01.03.001", "01.04.001", "01.05.001", "01.06.001",
    "01.07.001", "01.08.001", "01.09.001", "01.10.001", "01.12.001", "01.13.001",
    "01.14.001", "01.15.001", "01.16.001", "01.17.001", "01.18.001", "05.01.001"};
// The agents whose tolerance limit the document gives.
constexpr std::array<std::string_view, 2> agentsWithTolerance{"01.18.001", "02.01.014"};

template <std::size_t Size>
bool listed(const std::array<std::string_view, Size>& codes, std::string_view code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The value at path as the document wrote it; empty when absent.
std::string text(const ValueGroup& group, std::string_view path) {
    const std::string* written = group.documentText(path);
    return written ? *written : std::string();
}

// "yyyy-mm-dd" as "dd/mm/yyyy"; anything else as it came.
std::string displayDate(const std::string& date) {
    // Only the length and the two dashes are tested: "2024-03-05" becomes "05/03/2024", while a
    // date with a time zone after it is longer than 10 and is left alone.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return date;
    return date.substr(8, 2) + "/" + date.substr(5, 2) + "/" + date.substr(0, 4);
}

// Pairs each answer column with its element under epiCompl, so that appendAgent can fill the six
// in one loop.
constexpr std::array<std::pair<S2240Import::Column, std::string_view>, 6> complementaryAnswers{{
    {S2240Import::MedProt, "medProtecao"},
    {S2240Import::CondFunc, "condFuncto"},
    {S2240Import::UsuInint, "usoInint"},
    {S2240Import::PrazoVal, "przValid"},
    {S2240Import::Periodic, "periodicTroca"},
    {S2240Import::Higiene, "higienizacao"},
}};

// The agent's rows from rows[at] on: the agent's own and one more per further equipment; the
// complementary answers go on the last of them.
void appendAgent(const ValueGroup& agent, std::vector<Row>& rows, std::size_t at) {
    // Nine characters is the full length of a code such as "09.01.001", the form the lists above
    // are compared with.
    const std::string code = builders::firstCharacters(text(agent, "codAgNoc"), 9);
    rows[at][S2240Import::AgNocivo] = code;
    if (code == noHarmfulAgent) return;
    // For the other agents the cell stays blank, even when the document carries a description.
    if (listed(genericAgents, code)) {
        rows[at][S2240Import::DescricaoAgNocivo] = text(agent, "dscAgNoc");
    }
    rows[at][S2240Import::Tipo] = evaluationLabel(text(agent, "tpAval"));
    rows[at][S2240Import::Conc] = text(agent, "intConc");
    rows[at][S2240Import::Intensidade] =
        listed(agentsWithTolerance, code) ? text(agent, "limTol") : "0";
    rows[at][S2240Import::UnidMed] = text(agent, "unMed");
    rows[at][S2240Import::TecMed] = text(agent, "tecMedicao");

    const ValueGroup* protection = agent.findGroup("epcEpi");
    if (protection == nullptr) return;
    const std::string collective = text(*protection, "utilizEPC");
    rows[at][S2240Import::EpcUtiliza] = protectionUseLabel(collective);
    // Efficacy is copied only when the protection is in use, code "2"; otherwise the cell stays
    // blank. The same holds for the individual equipment below.
    if (collective == "2")
        rows[at][S2240Import::EpcEfic] = answerLabel(text(*protection, "eficEpc"));
    const std::string individual = text(*protection, "utilizEPI");
    rows[at][S2240Import::EpiUtiliza] = protectionUseLabel(individual);
    if (individual == "2")
        rows[at][S2240Import::EpiEfic] = answerLabel(text(*protection, "eficEpi"));

    // The row at `at` must be the last of rows when this is called, since further equipment is
    // appended at the end and has to follow its agent directly. With at 5 and three items, rows 5,
    // 6 and 7 are used and the complementary answers land on 7. Rows are reached by index because
    // emplace_back may move them.
    std::size_t last = at;
    const auto& equipment = protection->items("epi");
    for (std::size_t k = 0; k < equipment.size(); ++k) {
        if (k > 0) {
            rows.emplace_back(S2240Import::columnCount);
            last = rows.size() - 1;
        }
        const std::string document = text(equipment[k], "docAval");
        rows[last][S2240Import::EpiDocAval] = document;
        // The free description is taken only when the equipment has no approval document, so one
        // of the two identifies it.
        if (builders::trimmed(document).empty()) {
            rows[last][S2240Import::EpiDescricao] = text(equipment[k], "dscEPI");
        }
    }
    // With no equipment listed, `last` is still the agent's own row and the answers go there.
    if (const ValueGroup* answers = protection->findGroup("epiCompl")) {
        for (const auto& [column, element] : complementaryAnswers) {
            rows[last][column] = answerLabel(text(*answers, element));
        }
    }
}

// The rows of one event: the worker's first row, then one per further agent and equipment.
void appendEvent(const ValueGroup& event, std::vector<Row>& rows) {
    const std::size_t first = rows.size();
    // This reference is good only until the next row is appended, which may reallocate the vector;
    // that is why the worker and responsible cells are all filled before the loop over the agents.
    Row& worker = rows.emplace_back(S2240Import::columnCount);
    worker[S2240Import::Cpf] = text(event, "ideVinculo/cpfTrab");
    worker[S2240Import::Reg] = text(event, "ideVinculo/matricula");
    worker[S2240Import::Inicio] = displayDate(text(event, "infoExpRisco/dtIniCondicao"));
    const ValueGroup* risk = event.findGroup("infoExpRisco");
    // An event without this group still leaves one row with the worker's CPF and registration.
    if (risk == nullptr) return;
    worker[S2240Import::Setor] = text(*risk, "infoAmb/dscSetor");
    worker[S2240Import::Atividade] = text(*risk, "infoAtiv/dscAtivDes");
    if (const ValueGroup* responsible = risk->findGroup("respReg")) {
        const std::string body = text(*responsible, "ideOC");
        worker[S2240Import::RespCpf] = text(*responsible, "cpfResp");
        worker[S2240Import::RespOrgao] = classBodyLabel(body);
        // The name of the class body is needed only for code "9", which has none of its own in the
        // table.
        if (body == "9") worker[S2240Import::RespDesc] = text(*responsible, "dscOC");
        worker[S2240Import::RespNum] = text(*responsible, "nrOC");
        worker[S2240Import::RespUf] = text(*responsible, "ufOC");
    }
    const auto& agents = risk->items("agNoc");
    for (std::size_t i = 0; i < agents.size(); ++i) {
        // The first agent shares the worker's row and each later one opens a row. Two agents, the
        // first with two items of equipment, give three rows: worker with agent 1 and item 1, item
        // 2 alone, then agent 2.
        if (i > 0) rows.emplace_back(S2240Import::columnCount);
        appendAgent(agents[i], rows, i == 0 ? first : rows.size() - 1);
    }
}

}  // namespace

std::string evaluationLabel(std::string_view tpAval) { return labelOf(evaluationLabels, tpAval); }

int evaluationCode(std::string_view label) { return positionOf(evaluationLabels, label); }

std::string protectionUseLabel(std::string_view code) { return labelOf(protectionUseLabels, code); }

int protectionUseCode(std::string_view label) { return positionOf(protectionUseLabels, label); }

std::string answerLabel(std::string_view answer) { return labelOf(answerLabels, answer); }

// A blank cell gives "S" too, since only the exact label "Não" is stored as "N".
std::string answerCode(std::string_view label) { return label == "Não" ? "N" : "S"; }

std::string classBodyLabel(std::string_view ideOC) { return labelOf(classBodyLabels, ideOC); }

const std::vector<std::string>& S2240Import::headings() {
    // The order has to match the Column enumeration, entry for entry, with columnCount names in
    // all, because cells are addressed by those positions.
    static const std::vector<std::string> names{"CPF",
                                                "REG",
                                                "INÍCIO",
                                                "DESCRIÇÃO DO SETOR",
                                                "DESCRIÇÃO DA ATIVIDADE",
                                                "AG NOCIVO",
                                                "DESCRIÇÃO AG NOCIVO",
                                                "TIPO",
                                                "CONC",
                                                "INTENSIDADE",
                                                "UNID MED",
                                                "TEC MED",
                                                "EPC UTILIZA",
                                                "EPC EFIC",
                                                "EPI UTILIZA",
                                                "EPI EFIC",
                                                "EPI DOC AVAL",
                                                "EPI DESCRIÇÃO",
                                                "MED PROT",
                                                "COND FUNC",
                                                "USU ININT",
                                                "PRAZO VAL",
                                                "PERIODIC",
                                                "HIGIENE",
                                                "RESP CPF",
                                                "RESP ORGAO",
                                                "RESP DESC",
                                                "RESP NUM",
                                                "RESP UF"};
    return names;
}

// Both are kept as references, so they must outlive this object.
S2240Import::S2240Import(esocial::TeSocialComponent& component, builders::UserPrompt& prompt)
    : component_(component), prompt_(prompt) {}

// Clears the rows with the files, because rowFiles_ holds indexes into the old list and would
// point at the wrong files.
void S2240Import::choose(std::vector<std::string> paths) {
    files_.clear();
    rows_.clear();
    rowFiles_.clear();
    selectedFile_ = 0;
    for (std::string& path : paths) files_.push_back({std::move(path), {}});
}

// Starts from an empty grid each time, so assembling twice does not double the rows.
void S2240Import::assemble() {
    rows_.clear();
    rowFiles_.clear();
    for (std::size_t index = 0; index < files_.size(); ++index) {
        File& file = files_[index];
        if (file.path.empty()) continue;
        // Set before the read, so a window that looks during the clerk's message already sees the
        // file concerned.
        selectedFile_ = index;
        try {
            // A file goes into the grid whole or not at all.
            std::vector<Row> rows;
            for (const ValueGroup& event : readS2240Events(component_, file.path)) {
                appendEvent(event, rows);
            }
            rows_.insert(rows_.end(), rows.begin(), rows.end());
            // Only the new places get this index: going from 4 to 7 rows adds three entries for
            // this file and leaves the earlier ones as they were.
            rowFiles_.resize(rows_.size(), index);
            file.status = "Ok";
        } catch (const std::exception& error) {
            // The exception ends here, so one unreadable file does not stop the others. Its rows
            // were still in the local vector and are dropped with it.
            file.status = "...";
            prompt_.message("Arquivo " + file.path + ": " + error.what());
        }
        // Optional: calling an empty std::function would throw. It runs after a failed file as
        // well, so its status is shown.
        if (repaint) repaint();
    }
    prompt_.message("Fim do Carregamento");
}

}  // namespace screens
