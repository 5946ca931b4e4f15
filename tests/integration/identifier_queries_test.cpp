// The identifier queries against the local eSocial service.

#include "screens/identifier_queries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "support/local_service.h"
#include "support/representative_events.h"

using esocial::TTipoEvento;
using screens::IdentifierQuery;
using screens::IdentifierQueryKind;

namespace {

// GoogleTest builds a new fixture object for each test, so each test starts with its own
// LocalService base, whose component and accepted() the body uses directly.
class IdentifierQueriesTest : public testing::Test, public test_support::LocalService {};

// An event adds three lines to the answer: a blank separator, its identifier and its receipt.
std::vector<std::string> idLines(const test_support::Receipted& event) {
    return {"", " - ID Evento: " + event.id, " - Nr Recibo: " + event.receipt};
}

// The events are sent first, then each query runs against that same history. The whole of
// memoDados is compared, so a missing, extra or reordered event fails its case.
TEST_F(IdentifierQueriesTest, EachQueryListsTheIdsAndReceiptsOfTheEventsItFinds) {
    // The rubrics the remuneration pays, but the one sent below; the first is the S-1000.
    std::vector<test_support::Receipted> rubrics =
        test_support::ServiceHistory(*this).representativeRubrics(0).send();
    // The table case asks for S-1010, so the leading S-1000 would be one event too many in its
    // expected list.
    rubrics.erase(rubrics.begin());
    const test_support::Receipted rubric = accepted(TTipoEvento::teS1010, 1);
    // Appended last because the comparison is ordered and this rubric was sent after the others.
    rubrics.push_back(rubric);
    const test_support::Receipted admission = accepted(TTipoEvento::teS2200, 2);
    // Sent after the admission, and the worker case expects the two in this order.
    const test_support::Receipted remuneration = accepted(TTipoEvento::teS1200, 3);

    const std::string cpf = test_support::representativeWorker(0).cpf;
    // The table case gives no period or CPF, and the worker case gives a CPF but no event or
    // period. The second employer case differs from the first in the month alone, April instead of
    // March, and must find nothing.
    const struct {
        const char* name;
        IdentifierQueryKind kind;
        TTipoEvento event;
        esocial::Date period;
        std::string cpf;
        std::vector<test_support::Receipted> found;
    } cases[] = {
        {"por empregador",
         IdentifierQueryKind::Employer,
         TTipoEvento::teS1200,
         {2024, 3, 1},
         "",
         {remuneration}},
        {"por empregador, outro período",
         IdentifierQueryKind::Employer,
         TTipoEvento::teS1200,
         {2024, 4, 1},
         "",
         {}},
        {"por tabela", IdentifierQueryKind::Table, TTipoEvento::teS1010, {}, "", rubrics},
        {"por trabalhador", IdentifierQueryKind::Worker, {}, {}, cpf, {admission, remuneration}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.name);
        IdentifierQuery query;
        query.kind = expected.kind;
        query.inscription = component.Configuracoes.Geral.IdEmpregador;
        query.event = expected.event;
        query.period = expected.period;
        query.cpf = expected.cpf;
        // A day either side: the service dates its events in Brasília time, which is another
        // day than this machine's for some hours of each night.
        const std::time_t now = std::time(nullptr);
        // 86400 seconds are one day, so the window spans 48 hours centred on now.
        query.start = esocial::localDateTime(now - 86400);
        query.end = esocial::localDateTime(now + 86400);
        const auto shown = screens::consultIdentifiers(component, query);

        ASSERT_TRUE(shown);
        const esocial::TConsultaIdentEventos& service =
            component.WebServices().ConsultaIdentEventos;
        EXPECT_EQ(shown->memoResp, service.TextoRetorno);
        // An empty result ends after these four lines. With events there is a fifth, then three
        // for each: one event makes 4 + 1 + 3 = 8 lines, two make 11.
        std::vector<std::string> lines{
            "", "Código Retorno: 201",
            "Mensagem: " + service.RetConsultaIdentEvt().status.descResposta,
            "Eventos na Consulta: " + std::to_string(expected.found.size())};
        if (!expected.found.empty()) {
            // Ends the test before index 4 is read from a shorter list.
            ASSERT_GT(shown->memoDados.size(), 4U);
            EXPECT_TRUE(shown->memoDados[4].starts_with("Último Evento Retornado: "))
                << shown->memoDados[4];
            // Taken from the answer itself, so the comparison below checks the line's position,
            // and the prefix check above is what covers its wording.
            lines.push_back(shown->memoDados[4]);
        }
        for (const auto& event : expected.found) {
            const auto ofEvent = idLines(event);
            lines.insert(lines.end(), ofEvent.begin(), ofEvent.end());
        }
        EXPECT_EQ(shown->memoDados, lines);
        EXPECT_FALSE(shown->addsToDados);
    }
}

TEST_F(IdentifierQueriesTest, TheEmployerQueryOffersThePeriodicEventsAndTheTableQueryTheTables) {
    const auto byEmployer = screens::identifierQueryEvents(IdentifierQueryKind::Employer);
    const auto byTable = screens::identifierQueryEvents(IdentifierQueryKind::Table);
    const auto offers = [](const std::vector<TTipoEvento>& events, TTipoEvento event) {
        return std::find(events.begin(), events.end(), event) != events.end();
    };
    EXPECT_TRUE(offers(byEmployer, TTipoEvento::teS1200));
    EXPECT_TRUE(offers(byEmployer, TTipoEvento::teS1299));
    EXPECT_FALSE(offers(byEmployer, TTipoEvento::teS2200));
    EXPECT_TRUE(offers(byTable, TTipoEvento::teS1000));
    EXPECT_TRUE(offers(byTable, TTipoEvento::teS1010));
    EXPECT_FALSE(offers(byTable, TTipoEvento::teS1200));
    // A worker query names no event type, as in the worker case above, so there is nothing to
    // offer.
    EXPECT_TRUE(screens::identifierQueryEvents(IdentifierQueryKind::Worker).empty());
}

}  // namespace
