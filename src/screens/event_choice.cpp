/*
 * Decides where an action button leads and how the send bar starts out. chooseEvent runs its
 * checks in a fixed order and returns at the first one that settles the matter, with either a
 * refusal and its message or the next screen. sendGroup and sentInBlocks classify an event by the
 * first six characters of its code, and prepareSendBar uses the latter to pick the start items.
 */
#include "screens/event_choice.h"

#include <algorithm>
#include <array>

#include "builders/conversions.h"

namespace screens {

namespace {

// The events the chooser offers without a pending list: pressing an action button does nothing.
constexpr std::array<std::string_view, 16> eventsWithoutList{
    "S-1035", "S-1040", "S-1080", "S-1202", "S-1207", "S-1250", "S-1260", "S-1270",
    "S-1300", "S-2220", "S-2245", "S-2260", "S-2300", "S-2306", "S-2399", "S-2400"};

constexpr std::array<std::string_view, 6> periodicEvents{"S-1200", "S-1210", "S-1280",
                                                         "S-1295", "S-1298", "S-1299"};

bool oneOf(std::string_view code, const auto& codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// An input of spaces alone counts as missing, just like an empty one.
bool blank(std::string_view text) { return builders::trimmed(text).empty(); }

EventChoice refused(std::string message) {
    return {EventChoice::Next::Refused, std::move(message), RunMode::Generate};
}

// The check of the periodic inputs, or nothing when they are complete.
std::optional<std::string> periodicInputsMissing(std::string_view code,
                                                 const builders::PeriodInputs& periodic) {
    if (blank(periodic.competence)) return "Informe a Competência.";
    if (periodic.kind == "1ª Parc 13º + Mensal" && blank(periodic.firstInstallmentDate)) {
        return "Informe a Data de Competencia da 1ª parcela do 13º.";
    }
    if (code == "S-1210" && blank(periodic.paymentDate)) {
        return "Informe a Data de Pagamento da Folha.";
    }
    if (code == "S-1299" && !periodic.payrollRelief) {
        return "Informe se há desoneração da Folha de Pagamento.";
    }
    return std::nullopt;
}

}  // namespace

std::string_view runModeCode(RunMode mode) { return mode == RunMode::Send ? "GE" : "GA"; }

EventChoice chooseEvent(const EventChoiceInputs& inputs) {
    // In a CNPJ the four digits after the eight-digit root number the establishment, and 0001 is
    // the head office. Any other value is refused before the event is looked at.
    if (builders::characterRange(inputs.employerNumber, 9, 4) != "0001") {
        return refused("Empresa não é Matriz.");
    }
    // The cut makes "S-2230-Férias" count as "S-2230". Without an event the code is empty, matches
    // none of the cases below and so reaches the refusal near the end.
    const std::string code = inputs.event ? inputs.event->substr(0, 6) : std::string();
    EventChoice choice{EventChoice::Next::PendingList, {}, inputs.mode};
    if (code == "S-2240") {
        choice.next = EventChoice::Next::S2240Window;
        return choice;
    }
    if (code == "S-2206" && inputs.mp936.mode != builders::Mp936Mode::None) {
        if (!inputs.mp936.agreementDate) return refused("Indique a data do acordo de Redução.");
        if (inputs.mp936.agreedDays < 1) {
            return refused("Indique o prazo pactuado para a referida redução");
        }
    }
    if (code == "S-3000") {
        choice.next = EventChoice::Next::ExclusionScreen;
        return choice;
    }
    if (oneOf(code, periodicEvents)) {
        if (auto missing = periodicInputsMissing(code, inputs.periodic)) return refused(*missing);
    }
    if (!inputs.event) return refused("Nenhum evento selecionado.");
    if (oneOf(code, eventsWithoutList)) choice.next = EventChoice::Next::Nothing;
    return choice;
}

// Codes are compared as text, which orders them like numbers because they share one form: S-1000
// gives 1, S-1210 gives 3, S-2200 gives 2, and so does S-3000.
int sendGroup(std::string_view event) {
    const std::string_view code = event.substr(0, 6);
    if (code < "S-1200") return 1;
    if (code < "S-2000") return 3;
    return 2;
}

bool sentInBlocks(std::string_view event) {
    const std::string_view code = event.substr(0, 6);
    return code == "S-1200" || code == "S-1210";
}

// Choosing an item again also drops the typed worker code, so no earlier code lingers behind a
// hidden box.
void SendBar::choose(std::size_t item) {
    chosen = item;
    unico.clear();
    unicoVisible = item == OnlyWorker;
}

void SendBar::typeWorker(std::string_view code) { unico = code.substr(0, unicoLength); }

SendBar prepareSendBar(std::string_view event, RunMode mode, const RecordGrid& records) {
    SendBar bar;
    // The items must keep the order of SendBar::Start, because choose compares positions; the
    // third position exists only for events sent in blocks.
    bar.apartir.emplace_back("<todos>");
    if (sentInBlocks(event)) {
        bar.apartir.emplace_back("A partir do BLOCO selecionado");
        bar.apartir.emplace_back("SOMENTE o Funcionário...");
    } else {
        bar.apartir.emplace_back("A partir do REGISTRO selecionado");
    }
    // The test for an empty list has to come first, since row(0) needs a row to read.
    bar.enviarAgoraEnabled = !records.rows().empty() && !records.row(0)[RecordGrid::Key].empty();
    bar.enviarAgoraCaption = mode == RunMode::Send ? "Enviar Agora" : "Gerar Agora";
    return bar;
}

}  // namespace screens
