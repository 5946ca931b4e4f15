/*
 * Checks what happens between picking an event and starting a run. Complete inputs are built for
 * an event, one detail is changed, and the choice must name the next window or refuse with an
 * exact message. The remaining tests cover the send group of an event and the bar shown over a
 * list, whose options, caption and worker field depend on the event, the run mode, the listed rows
 * and the user's choice.
 */
#include "screens/event_choice.h"

#include <gtest/gtest.h>

#include <functional>

using screens::EventChoice;
using screens::EventChoiceInputs;
using screens::RunMode;
using screens::SendBar;

namespace {

// In a CNPJ the four digits before the last two number the establishment: 0001 here, 0002 in the
// branch used below. The masked form of this same number is refused as well, so the check expects
// bare digits.
constexpr const char* headOffice = "12345678000190";

EventChoiceInputs inputsFor(const char* event) {
    EventChoiceInputs inputs;
    inputs.employerNumber = headOffice;
    // A null event leaves the field at its default, which is how the rows without an event are
    // made.
    if (event) inputs.event = event;
    inputs.mode = RunMode::Send;
    // Filled in for all events, so that a row about a missing month has to clear it and the other
    // rows are not refused for it.
    inputs.periodic.competence = "03/2024";
    return inputs;
}

TEST(EventChoiceTest, ChecksRunInTheWindowsOrderAndLeadWhereTheEventGoes) {
    using Next = EventChoice::Next;
    // Each row starts from complete send inputs and changes what its case is about; an empty
    // change keeps them as built. Messages are compared whole, so their wording, accents and final
    // stops count.
    const struct {
        const char* name;
        const char* event;
        std::function<void(EventChoiceInputs&)> change;
        Next next;
        std::string message;
    } cases[] = {
        {"lista", "S-2200", {}, Next::PendingList, ""},
        {"lista de férias", "S-2230-Férias", {}, Next::PendingList, ""},
        {"filial", "S-2200", [](auto& in) { in.employerNumber = "12345678000271"; }, Next::Refused,
         "Empresa não é Matriz."},
        {"número com máscara", "S-2200", [](auto& in) { in.employerNumber = "12.345.678/0001-90"; },
         Next::Refused, "Empresa não é Matriz."},
        // The head office comes before everything, even before the missing event.
        {"filial sem evento", nullptr, [](auto& in) { in.employerNumber = "12345678000271"; },
         Next::Refused, "Empresa não é Matriz."},
        {"sem evento", nullptr, {}, Next::Refused, "Nenhum evento selecionado."},
        {"sem lista", "S-2245", {}, Next::Nothing, ""},
        {"S-2240", "S-2240", {}, Next::S2240Window, ""},
        {"S-3000", "S-3000", {}, Next::ExclusionScreen, ""},
        {"MP 936 sem data", "S-2206", [](auto& in) { in.mp936.mode = builders::Mp936Mode::Start; },
         Next::Refused, "Indique a data do acordo de Redução."},
        {"MP 936 sem prazo", "S-2206",
         [](auto& in) {
             // The date is given and the days are not, so the refusal moves on to the term. The
             // row before sets neither and is told about the date, which shows that the date is
             // checked first.
             in.mp936.mode = builders::Mp936Mode::End;
             in.mp936.agreementDate = esocial::Date{2020, 4, 1};
         },
         Next::Refused, "Indique o prazo pactuado para a referida redução"},
        {"MP 936 completa", "S-2206",
         [](auto& in) {
             // With mode, date and days all present, S-2206 goes to the pending list like an
             // ordinary event.
             in.mp936.mode = builders::Mp936Mode::Start;
             in.mp936.agreementDate = esocial::Date{2020, 4, 1};
             in.mp936.agreedDays = 90;
         },
         Next::PendingList, ""},
        {"sem competência", "S-1280", [](auto& in) { in.periodic.competence = " "; }, Next::Refused,
         "Informe a Competência."},
        {"sem competência, mas não periódico", "S-2200",
         [](auto& in) { in.periodic.competence.clear(); }, Next::PendingList, ""},
        {"primeira parcela do 13º", "S-1200",
         [](auto& in) { in.periodic.kind = "1ª Parc 13º + Mensal"; }, Next::Refused,
         "Informe a Data de Competencia da 1ª parcela do 13º."},
        {"pagamento do S-1210",
         "S-1210",
         {},
         Next::Refused,
         "Informe a Data de Pagamento da Folha."},
        {"desoneração do S-1299",
         "S-1299",
         {},
         Next::Refused,
         "Informe se há desoneração da Folha de Pagamento."},
        {"S-1299 completo", "S-1299", [](auto& in) { in.periodic.payrollRelief = false; },
         Next::PendingList, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Built afresh for each row, so a change made by one case cannot reach the next.
        EventChoiceInputs inputs = inputsFor(row.event);
        // Calling an empty std::function throws std::bad_function_call, hence the test before the
        // call.
        if (row.change) row.change(inputs);
        const EventChoice choice = screens::chooseEvent(inputs);
        EXPECT_EQ(choice.next, row.next);
        EXPECT_EQ(choice.message, row.message);
        // The mode is compared just for choices that lead somewhere; a refusal is judged by its
        // message alone.
        if (row.next != Next::Refused) {
            EXPECT_EQ(choice.mode, RunMode::Send);
        }
    }
}

TEST(EventChoiceTest, SendGroupFollowsTheEventsTab) {
    // The first digit does not settle the group: S-1000 and S-1070 belong to 1, while S-1200 and
    // S-1299 belong to 3. S-3000 goes with the S-2 events, and the suffix of "S-2230-Férias" does
    // not disturb the result.
    for (const auto& [event, group] : {std::pair{"S-1000", 1},
                                       {"S-1070", 1},
                                       {"S-1200", 3},
                                       {"S-1299", 3},
                                       {"S-2200", 2},
                                       {"S-2230-Férias", 2},
                                       {"S-2501", 2},
                                       {"S-3000", 2}}) {
        EXPECT_EQ(screens::sendGroup(event), group) << event;
    }
}

TEST(EventChoiceTest, SendBarOffersTheStartsOfTheEventAndShowsUnicoOnlyForOneWorker) {
    // With no rows listed the button stays disabled, although its caption already follows the
    // mode.
    screens::RecordGrid empty("S-2200 - Evento Admissão");
    SendBar records = screens::prepareSendBar("S-2200", RunMode::Generate, empty);
    EXPECT_EQ(records.apartir,
              (std::vector<std::string>{"<todos>", "A partir do REGISTRO selecionado"}));
    EXPECT_EQ(records.chosen, SendBar::All);
    EXPECT_FALSE(records.enviarAgoraEnabled);
    EXPECT_EQ(records.enviarAgoraCaption, "Gerar Agora");

    screens::RecordGrid listed("S-1200 - Remuneração do Trabalhador");
    // One filled key is enough for the list to count as having something to send.
    listed.row(0)[screens::RecordGrid::Key] = "000101";
    SendBar blocks = screens::prepareSendBar("S-1200", RunMode::Send, listed);
    // S-1200 goes out in blocks, so the start is named by block instead of record and a third
    // option for one worker appears.
    EXPECT_EQ(blocks.apartir, (std::vector<std::string>{"<todos>", "A partir do BLOCO selecionado",
                                                        "SOMENTE o Funcionário..."}));
    EXPECT_TRUE(blocks.enviarAgoraEnabled);
    EXPECT_EQ(blocks.enviarAgoraCaption, "Enviar Agora");
    EXPECT_FALSE(blocks.unicoVisible);

    blocks.choose(SendBar::OnlyWorker);
    // Seven characters are typed and six are kept: "0001019" becomes "000101".
    blocks.typeWorker("0001019");
    EXPECT_TRUE(blocks.unicoVisible);
    EXPECT_EQ(blocks.unico, "000101");
    // Leaving the one-worker option hides the field and also clears it, so a worker typed earlier
    // cannot narrow a later run.
    blocks.choose(SendBar::FromSelected);
    EXPECT_FALSE(blocks.unicoVisible);
    EXPECT_EQ(blocks.unico, "");
}

}  // namespace
