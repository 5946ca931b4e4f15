/*
 * Runs the leave builder on rows put into a payroll database and checks the events it writes or
 * the messages it refuses with, once per backend. Rows go in through a BuilderFixture first, then
 * build picks a record by worker code and, where given, by the text of its list row. After a build
 * the tests read prompt.messages before anything else, and only a build without messages is
 * followed by prepare. Departures and returns come from FOLTROCA under the name "S-2230",
 * vacations from FOLFERIA under "S-2230 férias", and both land in the same S2230 collection.
 * Several tests build repeatedly on one fixture, so a build must not leave its messages or events
 * to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/builder_fixture.h"
#include "worker_event_rows.h"

namespace {

using test_support::BuilderFixture;
using test_support::elementText;

class S2230Test : public testing::TestWithParam<test_support::Backend> {
  protected:
    // Runs before the test body, so the backend is checked before a BuilderFixture is created for
    // it.
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

// One leave movement of FOLTROCA and what its event says.
struct Movement {
    const char* worker;
    const char* type;
    const char* reason;  // T_ESOCIAL
    // The defaults let a refusal case stop at the reason: {"000001", "A", "14"} leaves the rest
    // empty, and insertMovement then leaves those columns out of the row.
    const char* sameReason = "";
    const char* trafficKind = "";
    const char* remark = "";
    // Expected; "(ausente)" for an element not written.
    const char* codMotAfast = "";
    const char* infoMesmoMtv = "";
    // One more than T_ESOCIAL_TIP when written: "0" becomes "1", "1" becomes "2" and "2" becomes
    // "3".
    const char* tpAcidTransito = "";
    const char* observacao = "";
};

// Worker codes must not repeat here, because all rows share one fixture and one date and the
// worker code alone tells their events apart. The row of 000006 fills T_ESOCIAL_ANT and
// T_ESOCIAL_TIP on purpose: with reason 15 both have to be dropped, while reasons 01 and 03 carry
// them over.
const std::vector<Movement> movements{
    {"000003", "A", "03", "S", "1", "", "03", "S", "2", "(ausente)"},
    {"000004", "A", "01", "N", "2", "", "01", "N", "3", "(ausente)"},
    {"000005", "A", "03", "N", "0", "", "03", "N", "1", "(ausente)"},
    // An ordinary sick leave: no traffic accident unless the row names its kind.
    {"000001", "A", "03", "N", "", "", "03", "N", "(ausente)", "(ausente)"},
    // Only accidents and illness say whether the leave continues and how the accident was.
    {"000006", "A", "15", "S", "1", "", "15", "(ausente)", "(ausente)", "(ausente)"},
    {"000007", "A", "21", "N", "0", "Mandato sindical", "21", "(ausente)", "(ausente)",
     "Mandato sindical"},
    {"000008", "A", "17", "N", "0", "Licença", "17", "(ausente)", "(ausente)", "(ausente)"},
    // An elective office held by a worker of a private employer names no public body.
    {"000002", "A", "22", "N", "", "", "22", "(ausente)", "(ausente)", "(ausente)"},
};

// Company "001" as a limited company (legal nature 206-2).
void insertPrivateEmployer(BuilderFixture& fixture) {
    // Reason 22 depends on this value: with 2062 the leave of 000002 is built without a public
    // body, while 1031 or an empty value makes the same reason a refusal.
    fixture.insert("CTBEMPR2", {{"E_CO", "001"}, {"ESOCIAL_T21", "2062"}});
}

// The date is a parameter because one worker can have several movements, such as a departure and
// its return. The status is "0", so that the row is still waiting to be sent.
void insertMovement(BuilderFixture& fixture, const Movement& movement, const char* date) {
    test_support::PayrollRow row{{"T_EMP", "001"},
                                 {"T_COD", movement.worker},
                                 {"T_DAT", date},
                                 {"T_TIP", movement.type},
                                 {"T_ESOCIAL_STA", "0"}};
    // Columns left empty stay NULL.
    for (const auto& [column, value] :
         test_support::PayrollRow{{"T_ESOCIAL", movement.reason},
                                  {"T_ESOCIAL_ANT", movement.sameReason},
                                  {"T_ESOCIAL_TIP", movement.trafficKind},
                                  {"T_OBS1", movement.remark}}) {
        // An empty reason therefore reaches the builder as a missing value, which has to be
        // reported as not filled in and not as an unknown code.
        if (!value.empty()) row.emplace_back(column, value);
    }
    fixture.insert("FOLTROCA", row);
}

// The rows are inserted once and read again for each layout version, so neither build nor prepare
// may change them in a way that hides them from the next round.
TEST_P(S2230Test, ADepartureCarriesTheLeaveStartWithTheReasonOfTheLayoutsTable) {
    BuilderFixture fixture(GetParam());
    insertPrivateEmployer(fixture);
    // All movements are in place before the first build, so each build has to find its own worker
    // among the others.
    for (const Movement& movement : movements) {
        test_support::insertWorker(fixture, movement.worker);
        insertMovement(fixture, movement, "2024-03-05");
    }
    for (const auto version : test_support::versionsWithSchema(esocial::TTipoEvento::teS2230)) {
        for (const Movement& movement : movements) {
            SCOPED_TRACE(std::string(esocial::versionName(version)) + " " + movement.worker);
            // The text repeats T_TIP and T_DAT of the row, with the date day first: 2024-03-05 is
            // shown as 05/03/2024.
            fixture.build("S-2230", movement.worker, version, "[A] 05/03/2024 - FULANO");
            ASSERT_TRUE(fixture.prompt.messages.empty());
            const auto documents = fixture.prepare();
            // Stops the test here if the count is wrong, since documents[0] is read next.
            ASSERT_EQ(documents.size(), 1u);
            const std::string& document = documents[0].signedDocument;
            EXPECT_TRUE(documents[0].valid) << documents[0].message;
            // The inserted workers share the CPF of representative worker 0, so this value does
            // not tell one from another. The matricula checked next does.
            EXPECT_EQ(elementText(document, "cpfTrab"), test_support::representativeWorker(0).cpf);
            EXPECT_EQ(elementText(document, "matricula"), movement.worker);
            EXPECT_EQ(elementText(document, "dtIniAfast"), "2024-03-05");
            EXPECT_EQ(elementText(document, "codMotAfast"), movement.codMotAfast);
            EXPECT_EQ(elementText(document, "infoMesmoMtv"), movement.infoMesmoMtv);
            EXPECT_EQ(elementText(document, "tpAcidTransito"), movement.tpAcidTransito);
            EXPECT_EQ(elementText(document, "observacao"), movement.observacao);
            // A departure is sent while its end is still open, so the whole end group must be
            // missing and not merely empty.
            EXPECT_EQ(elementText(document, "fimAfastamento"), "(ausente)");
        }
    }
}

// A departure the layouts cannot take as the payroll keeps it is refused, naming the worker and
// the column: never sent as another reason or with a traffic accident of our choosing.
TEST_P(S2230Test, ADepartureThatCannotBeSentIsRefused) {
    // A movement that must give no event, together with the one company value that can change the
    // outcome.
    struct Case {
        Movement movement;
        const char* legalNature;  // of company "001"
        // The full text, compared exactly: it names the worker or the company, the column and, for
        // an unknown code, the value found.
        const char* message;
    };
    // A valid reason does not save a bad detail: 01 is accepted elsewhere, but with traffic kind
    // "7" the record is refused. Reason 24 fails although it is a known code, because the payroll
    // has no place for the data it needs. The two cases of reason 22 differ in the legal nature,
    // and the one without it blames the company and not the worker.
    const std::vector<Case> cases{
        {{"000001", "A", "14"},
         "2062",
         "Funcionário 000001: o valor \"14\" de motivo do afastamento (T_ESOCIAL) não corresponde "
         "a nenhum código do eSocial."},
        {{"000002", "A", ""},
         "2062",
         "Funcionário 000002: o campo motivo do afastamento (T_ESOCIAL) não está preenchido."},
        {{"000003", "A", "01", "N", "7"},
         "2062",
         "Funcionário 000003: o valor \"7\" de tipo de acidente de trânsito (T_ESOCIAL_TIP) não "
         "corresponde a nenhum código do eSocial."},
        {{"000004", "A", "24"},
         "2062",
         "Funcionário 000004: o afastamento por mandato sindical (motivo 24) exige o CNPJ do "
         "sindicato e o ônus da remuneração, que a folha não guarda."},
        {{"000005", "A", "22"},
         "1031",
         "Funcionário 000005: o afastamento por mandato eletivo (motivo 22) de órgão público exige "
         "o CNPJ do órgão do mandato, que a folha não guarda."},
        {{"000006", "A", "22"},
         "",
         "Empresa 001: o campo natureza jurídica (ESOCIAL_T21) não está preenchido."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movement.worker);
        // A new fixture for each case, because all of them give company "001" a legal nature of
        // their own.
        BuilderFixture fixture(GetParam());
        // The column is named even when the value is empty, unlike the empty columns that
        // insertMovement leaves out.
        fixture.insert("CTBEMPR2", {{"E_CO", "001"}, {"ESOCIAL_T21", c.legalNature}});
        test_support::insertWorker(fixture, c.movement.worker);
        insertMovement(fixture, c.movement, "2024-03-05");
        fixture.build("S-2230", c.movement.worker, esocial::TVersaoeSocial::veS01_02_00,
                      "[A] 05/03/2024 - FULANO");
        // Comparing the whole list also proves that one problem gives one message, with no second
        // one such as "Nenhum evento localizado.".
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{c.message});
        // A refused record must not leave a partly filled event behind in the collection.
        EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.S2230.Count(), 0u);
    }
}

// Departure and return are two rows of one worker and become separate events. The [R] and the date
// in the text must lead to the second row, and the start held by the first must not slip into the
// event.
TEST_P(S2230Test, AReturnCarriesOnlyTheLeaveEnd) {
    BuilderFixture fixture(GetParam());
    test_support::insertWorker(fixture, "000001");
    insertMovement(fixture, {"000001", "A", "03", "N", "0"}, "2024-03-05");
    insertMovement(fixture, {"000001", "R", "03", "N", "0"}, "2024-04-19");
    for (const auto version : test_support::versionsWithSchema(esocial::TTipoEvento::teS2230)) {
        SCOPED_TRACE(std::string(esocial::versionName(version)));
        fixture.build("S-2230", "000001", version, "[R] 19/04/2024 - FULANO");
        ASSERT_TRUE(fixture.prompt.messages.empty());
        const auto documents = fixture.prepare();
        // One document although two movements are stored: the departure must not be sent along
        // with the return.
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_TRUE(documents[0].valid) << documents[0].message;
        EXPECT_EQ(elementText(documents[0].signedDocument, "dtTermAfast"), "2024-04-19");
        EXPECT_EQ(elementText(documents[0].signedDocument, "iniAfastamento"), "(ausente)");
    }
}

// The list text, the worker and the company have to match together. Cases that miss by one of them
// must find nothing, which is reported as a message and not passed over in silence.
TEST_P(S2230Test, OnlyADepartureOrReturnOfTheRowsDateAndCompanyIsBuilt) {
    BuilderFixture fixture(GetParam());
    test_support::insertWorker(fixture, "000001");
    insertMovement(fixture, {"000001", "A", "03", "N", "0"}, "2024-03-05");
    // A change of condition is no leave.
    insertMovement(fixture, {"000001", "C", "", "", ""}, "2024-06-03");
    // The worker of this row gets no insertWorker call. That is enough here because the events are
    // counted and never prepared as documents.
    fixture.insert("FOLTROCA", {{"T_EMP", "002"},
                                {"T_COD", "000009"},
                                {"T_DAT", "2024-03-05"},
                                {"T_TIP", "A"},
                                {"T_ESOCIAL", "03"},
                                {"T_ESOCIAL_STA", "0"}});
    struct Case {
        const char* worker;
        const char* text;
        // "N" keeps the search to company "001", while "S" also reaches rows of other companies.
        // The last two cases differ in this flag alone.
        const char* consolidation;
        bool built;
    };
    // The second case is one day off the stored departure. The third matches the stored row of
    // type C in type and date, so what rules it out is the type itself.
    for (const Case& c : std::vector<Case>{{"000001", "[A] 05/03/2024 - FULANO", "N", true},
                                           {"000001", "[A] 06/03/2024 - FULANO", "N", false},
                                           {"000001", "[C] 03/06/2024 - FULANO", "N", false},
                                           {"000009", "[A] 05/03/2024 - BELTRANO", "N", false},
                                           {"000009", "[A] 05/03/2024 - BELTRANO", "S", true}}) {
        SCOPED_TRACE(std::string(c.worker) + " " + c.text + " " + c.consolidation);
        // Has to be set before build, and on each pass, because the fixture keeps the value of the
        // previous case.
        fixture.context.consolidationFlag = c.consolidation;
        fixture.build("S-2230", c.worker, esocial::TVersaoeSocial::veS01_02_00, c.text);
        // The first case leaves one event and the second expects none, so a build that finds
        // nothing must still clear the events of the one before.
        EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.S2230.Count(), c.built ? 1u : 0u);
        EXPECT_EQ(fixture.prompt.messages,
                  c.built ? std::vector<std::string>{}
                          : std::vector<std::string>{"Nenhum evento localizado."});
    }
}

// A row text without a movement date is no value the event can take: the record is refused,
// named, and the run goes on.
TEST_P(S2230Test, ARowTextWithoutADateRefusesTheRecord) {
    BuilderFixture fixture(GetParam());
    test_support::insertWorker(fixture, "000001");
    insertMovement(fixture, {"000001", "A", "03", "N", "0"}, "2024-03-05");
    // An empty text has no date, and 5/3/2024 is the right day but not in two-digit form. The last
    // two have the right form but name days the calendar lacks: 32 March and 31 February.
    for (const char* text :
         {"", "[A] 5/3/2024 - FULANO", "[A] 32/03/2024 - FULANO", "[A] 31/02/2024 - FULANO"}) {
        SCOPED_TRACE(text);
        fixture.build("S-2230", "000001", esocial::TVersaoeSocial::veS01_02_00, text);
        // Exactly one message after each build on the same fixture shows that messages do not pile
        // up, and it makes the calls of front() below valid.
        ASSERT_EQ(fixture.prompt.messages.size(), 1u);
        // Only the start is compared, which leaves the wording of the reason free.
        EXPECT_TRUE(fixture.prompt.messages.front().starts_with("Registro 000001"))
            << fixture.prompt.messages.front();
        EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.S2230.Count(), 0u);
    }
}

// A vacation row holds both days, so one event carries start and end together, where a FOLTROCA
// leave needs a departure and a return.
TEST_P(S2230Test, AVacationIsOneLeaveFromItsFirstToItsLastDay) {
    BuilderFixture fixture(GetParam());
    test_support::insertWorker(fixture, "000001");
    fixture.insert("FOLFERIA", {{"RF_EMP", "001"},
                                {"RF_FUN", "000001"},
                                {"RF_ANO", "2023"},
                                {"RF_GO1", "2024-07-10"},
                                {"RF_GO2", "2024-07-29"},
                                {"RF_ESOCIAL_STA", "0"}});
    for (const auto version : test_support::versionsWithSchema(esocial::TTipoEvento::teS2230)) {
        SCOPED_TRACE(std::string(esocial::versionName(version)));
        // No list text is given, so the builder takes the pending vacation of the worker by
        // itself.
        fixture.build("S-2230 férias", "000001", version);
        ASSERT_TRUE(fixture.prompt.messages.empty());
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), 1u);
        const std::string& document = documents[0].signedDocument;
        EXPECT_TRUE(documents[0].valid) << documents[0].message;
        EXPECT_EQ(elementText(document, "cpfTrab"), test_support::representativeWorker(0).cpf);
        EXPECT_EQ(elementText(document, "dtIniAfast"), "2024-07-10");
        // The vacation row has no reason column filled; the builder supplies 15 by itself.
        EXPECT_EQ(elementText(document, "codMotAfast"), "15");
        EXPECT_EQ(elementText(document, "dtTermAfast"), "2024-07-29");
        // The acquisition period is the year of service of 2023 the vacation is owed for, from
        // the anniversary of the admission (2020-02-03).
        const bool withAcquisition = esocial::isSLayout(version);
        // The period lasts one year less a day: RF_ANO 2023 with an admission on 3 February gives
        // 2023-02-03 to 2024-02-02. Layouts outside the S family must leave both dates out.
        EXPECT_EQ(elementText(document, "dtInicio"), withAcquisition ? "2023-02-03" : "(ausente)");
        EXPECT_EQ(elementText(document, "dtFim"), withAcquisition ? "2024-02-02" : "(ausente)");
    }
}

// The start is the day and month of the admission placed in the year RF_ANO, and the end is the
// day before the next anniversary. The year may equal the year of admission but not precede it.
TEST_P(S2230Test, TheAcquisitionPeriodFollowsTheAdmissionAndTheVacationsYear) {
    struct Case {
        const char* name;
        const char* admission;
        const char* year;      // RF_ANO
        const char* dtInicio;  // empty: refused with `message`
        const char* dtFim;
        const char* message;
    };
    // Admission on 2020-02-29 with year 2023 has no such day, so the start moves back to
    // 2023-02-28. The end is counted from the anniversary of 2024, which does exist: the day
    // before 2024-02-29 is 2024-02-28, not the 27th. In the first case the period starts on the
    // admission day itself.
    const std::vector<Case> cases{
        {"first year of service", "2023-08-14", "2023", "2023-08-14", "2024-08-13", ""},
        {"admitted on 29 February", "2020-02-29", "2023", "2023-02-28", "2024-02-28", ""},
        {"year before the admission", "2023-08-14", "2022", "", "",
         "Funcionário 000001: o ano aquisitivo das férias (RF_ANO) 2022 é anterior ao ano da "
         "admissão (FP_D11)."},
        {"no year", "2023-08-14", "", "", "",
         "Funcionário 000001: o campo ano aquisitivo das férias (RF_ANO) não está preenchido."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuilderFixture fixture(GetParam());
        // The worker row is written out here because FP_D11 changes from case to case.
        fixture.insert("FOLFUNCI", {{"FP_EMP", "001"},
                                    {"FP_COD", "000001"},
                                    {"FP_CIC", test_support::representativeWorker(0).cpf},
                                    {"FP_D11", c.admission}});
        fixture.insert("FOLFERIA", {{"RF_EMP", "001"},
                                    {"RF_FUN", "000001"},
                                    {"RF_ANO", c.year},
                                    {"RF_GO1", "2024-09-02"},
                                    {"RF_GO2", "2024-09-21"},
                                    {"RF_ESOCIAL_STA", "0"}});
        fixture.build("S-2230 férias", "000001", esocial::TVersaoeSocial::veS01_02_00);
        // Turned into a string to test the content of the text; comparing the pointers would say
        // nothing about it.
        if (std::string(c.dtInicio).empty()) {
            EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{c.message});
            EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.S2230.Count(), 0u);
            continue;
        }
        // The streamed front() is evaluated only if the assertion fails, which means the list has
        // an element to show.
        ASSERT_TRUE(fixture.prompt.messages.empty()) << fixture.prompt.messages.front();
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_TRUE(documents[0].valid) << documents[0].message;
        EXPECT_EQ(elementText(documents[0].signedDocument, "dtInicio"), c.dtInicio);
        EXPECT_EQ(elementText(documents[0].signedDocument, "dtFim"), c.dtFim);
    }
}

TEST_P(S2230Test, OnlyAPendingVacationIsBuilt) {
    BuilderFixture fixture(GetParam());
    test_support::insertWorker(fixture, "000001");
    // RF_ANO is left out, which would be refused in a pending row. Since the expected message is
    // that nothing was found, the status has to exclude the row before its year is looked at.
    fixture.insert("FOLFERIA", {{"RF_EMP", "001"},
                                {"RF_FUN", "000001"},
                                {"RF_GO1", "2024-07-10"},
                                {"RF_GO2", "2024-07-29"},
                                {"RF_ESOCIAL_STA", "1"}});
    fixture.build("S-2230 férias", "000001", esocial::TVersaoeSocial::veS01_02_00);
    EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.S2230.Count(), 0u);
    EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{"Nenhum evento localizado."});
}

// The pending list shows one of the worker's vacations as "[first a last] [year] NAME"; the
// event is that vacation's, never another pending or sent one of the same worker.
TEST_P(S2230Test, OfAWorkersVacationsTheOneOfTheRowsTextIsBuilt) {
    BuilderFixture fixture(GetParam());
    test_support::insertWorker(fixture, "000001");
    struct Vacation {
        const char* first;
        const char* last;
        const char* status;
    };
    // Inserted from the latest to the earliest, with the sent one first, so a builder that simply
    // took the first row inserted would fail. All three share RF_ANO, which leaves the dates to
    // tell them apart.
    for (const Vacation& vacation : std::vector<Vacation>{{"2024-12-02", "2024-12-21", "1"},
                                                          {"2024-07-10", "2024-07-29", "0"},
                                                          {"2024-01-08", "2024-01-27", "0"}}) {
        fixture.insert("FOLFERIA", {{"RF_EMP", "001"},
                                    {"RF_FUN", "000001"},
                                    {"RF_ANO", "2023"},
                                    {"RF_GO1", vacation.first},
                                    {"RF_GO2", vacation.last},
                                    {"RF_ESOCIAL_STA", vacation.status}});
    }
    struct Case {
        const char* text;
        // Also decides which branch of the loop applies, so a case that expects an event must fill
        // it.
        const char* dtIniAfast;  // empty: no event
        const char* dtTermAfast;
    };
    const std::vector<Case> cases{
        {"[10/07/2024 a 29/07/2024] [2023] FULANO", "2024-07-10", "2024-07-29"},
        {"[08/01/2024 a 27/01/2024] [2023] FULANO", "2024-01-08", "2024-01-27"},
        // Already sent: its row is no longer listed.
        {"[02/12/2024 a 21/12/2024] [2023] FULANO", "", ""},
        // Without the list's text, the earliest pending vacation.
        {"", "2024-01-08", "2024-01-27"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fixture.build("S-2230 férias", "000001", esocial::TVersaoeSocial::veS01_02_00, c.text);
        // Fetched after build on each pass, so that it refers to the events of this case.
        auto& events = fixture.component().Eventos().NaoPeriodicos.S2230;
        if (std::string(c.dtIniAfast).empty()) {
            EXPECT_EQ(events.Count(), 0u);
            EXPECT_EQ(fixture.prompt.messages,
                      std::vector<std::string>{"Nenhum evento localizado."});
            continue;
        }
        EXPECT_TRUE(fixture.prompt.messages.empty());
        // Must stop the test on a wrong count, because events[0] is read next.
        ASSERT_EQ(events.Count(), 1u);
        // The values are read from the event itself by their group path, so no document has to be
        // prepared to see which vacation was chosen.
        const esocial::ValueGroup& body = events[0].body();
        EXPECT_EQ(test_support::valueText(body.value("infoAfastamento/iniAfastamento/dtIniAfast")),
                  c.dtIniAfast);
        EXPECT_EQ(test_support::valueText(body.value("infoAfastamento/fimAfastamento/dtTermAfast")),
                  c.dtTermAfast);
    }
    // A first day that is no date does not fall back on another vacation: the record is refused.
    fixture.build("S-2230 férias", "000001", esocial::TVersaoeSocial::veS01_02_00,
                  "[32/07/2024 a 29/07/2024] [2023] FULANO");
    // Two pending vacations are still stored at this point, so a count of zero shows that neither
    // was taken in place of the unreadable day.
    EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.S2230.Count(), 0u);
    ASSERT_EQ(fixture.prompt.messages.size(), 1u);
    EXPECT_TRUE(fixture.prompt.messages.front().starts_with("Registro 000001"))
        << fixture.prompt.messages.front();
}

// Gives each test one run per backend, with the backend name in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, S2230Test, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
