#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "builders/build_context.h"
#include "screens/record_grid.h"

namespace screens {

// "Gerar XML..." writes the documents to files only ("GA"); "Gerar e Enviar..." signs and sends
// them ("GE").
enum class RunMode { Generate, Send };
std::string_view runModeCode(RunMode mode);

// What the action buttons read of the window.
struct EventChoiceInputs {
    std::string employerNumber;        // IdEmpregador as entered
    std::optional<std::string> event;  // the checked event ("S-2200", "S-2230-Férias"), if any
    RunMode mode = RunMode::Generate;
    builders::Mp936Inputs mp936;  // of S-2206
    builders::PeriodInputs periodic;
};

// Where the action buttons lead.
struct EventChoice {
    enum class Next {
        Refused,          // message says why; nothing else happens
        Nothing,          // an event without a pending list: the window stays as it was
        PendingList,      // the working screen with the event's pending list
        S2240Window,      // the S-2240 window, opened instead of a list
        ExclusionScreen,  // the S-3000 exclusion screen
    };
    Next next = Next::Nothing;
    std::string message;
    RunMode mode = RunMode::Generate;
};

// The checks of "Gerar XML..." and "Gerar e Enviar...", in the order the window runs them.
EventChoice chooseEvent(const EventChoiceInputs& inputs);

// The send group of an event, from its tab: 1 tables and initial events, 2 non-periodic
// events, 3 periodic events.
int sendGroup(std::string_view event);

// Whether the event is sent in blocks of workers (S-1200, S-1210) rather than per record.
bool sentInBlocks(std::string_view event);

// The send bar under the working grid: the start box apartir, the worker-code box unico (shown
// only with "SOMENTE o Funcionário...") and the button enviar_agora.
struct SendBar {
    enum Start : std::size_t { All, FromSelected, OnlyWorker };
    static constexpr std::size_t unicoLength = 6;

    std::vector<std::string> apartir;
    std::size_t chosen = All;
    std::string unico;
    bool unicoVisible = false;
    bool enviarAgoraEnabled = false;
    std::string enviarAgoraCaption;

    // A click on an item of apartir: unico is emptied and shown only with the third item.
    void choose(std::size_t item);
    // Typing into unico keeps its first 6 characters.
    void typeWorker(std::string_view code);
};

// The send bar for a freshly listed event: "<todos>" chosen, the start items of the event, the
// button enabled when the first row holds a key and captioned after the run mode.
SendBar prepareSendBar(std::string_view event, RunMode mode, const RecordGrid& records);

}  // namespace screens
