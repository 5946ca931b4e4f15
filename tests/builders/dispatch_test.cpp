#include "builders/dispatch.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "builders/conversions.h"
#include "payroll/records.h"
#include "support/builder_fixture.h"
#include "support/representative_events.h"

using esocial::TVersaoeSocial;
using test_support::Backend;

namespace {

TEST(DispatchTable, EveryOptionOfTheChooserOnceFoundByEventOrButton) {
    const auto table = builders::dispatchTable();
    EXPECT_EQ(table.size(), 45u);
    std::set<std::string_view> buttons;
    std::set<std::string_view> events;
    for (const auto& row : table) {
        buttons.insert(row.button);
        events.insert(row.event);
        // Comparing addresses shows that the lookup gives back this very row. If two rows shared a
        // name, at least one of them would get the other's address.
        EXPECT_EQ(&builders::dispatchRow(row.button), &row);
        EXPECT_EQ(&builders::dispatchRow(row.event), &row);
    }
    // A set drops duplicates, so equal sizes mean that no name is used twice.
    EXPECT_EQ(buttons.size(), table.size());
    EXPECT_EQ(events.size(), table.size());
    EXPECT_EQ(builders::dispatchRow("cbS2230_ferias").event, "S-2230 férias");
    EXPECT_THROW(builders::dispatchRow("S-9999"), std::out_of_range);
}

TEST(Dispatch, EventsWithoutABuilderAddNothingAndSayNothing) {
    test_support::BuilderFixture fixture(Backend::SQLite);
    fixture.insert("CTBEMPR2", {{"E_CO", "001"}, {"E_NO", "EMPRESA"}});
    for (const char* event : {"S-1050", "S-1060", "S-2250", "S-1035"}) {
        SCOPED_TRACE(event);
        // Whatever the container held before, the dispatcher starts from an empty one.
        test_support::configureForVersion(fixture.component(), TVersaoeSocial::veS01_02_00);
        test_support::addRepresentativeEvent(fixture.component(), esocial::TTipoEvento::teS1000);
        fixture.build(event, "001", TVersaoeSocial::veS01_02_00);
        EXPECT_EQ(fixture.component().Eventos().Count(), 0u);
        EXPECT_TRUE(fixture.prompt.messages.empty());
    }
}

TEST(Dispatch, ARefusedBuildIsToldAndLeavesNoEvent) {
    test_support::BuilderFixture fixture(Backend::SQLite);
    fixture.insert("FOLEVENT", {{"E_COD", "001"}, {"E_DES", "SALARIO"}});
    fixture.build("S-1010", "001", TVersaoeSocial::veS01_02_00);
    EXPECT_EQ(fixture.component().Eventos().Count(), 1u);

    // No row has code 002. The build before left one event, so a count of 0 also shows that a
    // refused build clears what was there.
    fixture.build("cbS1010", "002", TVersaoeSocial::veS01_02_00);
    EXPECT_EQ(fixture.component().Eventos().Count(), 0u);
    EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{"Nenhum evento localizado."});
}

// The payroll rows a stand-in builder reads: worker code to its monthly amount (F_TPR), as the
// database would hand them over. Worker 000002 holds a value no builder can read.
payroll::Record payrollRow(const std::string& amount) {
    payroll::Record row;
    row.add("F_TPR", amount);
    return row;
}

const std::map<std::string, payroll::Record>& payrollRows() {
    static const std::map<std::string, payroll::Record> rows{
        {"000001", payrollRow("1500.00")},
        {"000002", payrollRow("1.500,00")},
        {"000003", payrollRow("2000.00")},
        {"000004", payrollRow("")},
    };
    return rows;
}

// One S-1200 per worker of the block (or of the record), reading each worker's amount; the
// period input is read first, as a block builder does.
void standInRemunerations(builders::BuildContext& context, payroll::PayrollSession&,
                          esocial::TEventos& eventos) {
    builders::gridDate(context.period.paymentDate);
    auto rows = context.block.rows;
    // An empty block means a single record, which becomes the only row. The rows are a copy, so
    // the context keeps its own block unchanged.
    if (rows.empty()) rows.emplace_back(context.recordKey, "");
    for (const auto& [code, text] : rows) {
        // The event is added before the amount is read, so an unreadable amount throws with a
        // half-built event already in the container, and the dispatcher has to take it out.
        eventos.Periodicos.S1200.Add();
        builders::decimalOf(payrollRows().at(code), "F_TPR", 2);
        if (text == "[P]")
            throw builders::BuildIncomplete({"Registro " + code + ": sem pró-labore."});
    }
}

constexpr builders::DispatchRow standInRow{"cbS1200", "S-1200", standInRemunerations};

class ConversionDispatchTest : public testing::Test {
  protected:
    ConversionDispatchTest() : fixture(Backend::SQLite) {
        fixture.context.period.paymentDate = "05/12/2024";
    }

    std::size_t build() {
        return builders::MontarEventos(standInRow, fixture.context, fixture.session(),
                                       fixture.component().Eventos(), fixture.prompt);
    }
    std::size_t eventCount() { return fixture.component().Eventos().Count(); }

    test_support::BuilderFixture fixture;
};

TEST_F(ConversionDispatchTest, ARecordWithAValueThatCannotBeReadIsRefusedByName) {
    fixture.context.recordKey = "000002";
    EXPECT_EQ(build(), 1u);
    EXPECT_EQ(eventCount(), 0u);
    EXPECT_EQ(fixture.prompt.messages,
              std::vector<std::string>{
                  "Registro 000002, coluna F_TPR: '1.500,00' não é um valor decimal válido."});

    // The earlier refusal must go first, or the check for no messages below would find it.
    fixture.prompt.messages.clear();
    fixture.context.recordKey = "000001";
    EXPECT_EQ(build(), 0u);
    EXPECT_EQ(eventCount(), 1u);
    EXPECT_TRUE(fixture.prompt.messages.empty());
}

TEST_F(ConversionDispatchTest, OneBadWorkerIsLeftOutOfItsBlockAndTheOthersGo) {
    fixture.context.block = {
        1, {{"000001", ""}, {"000002", ""}, {"000003", "[P]"}, {"000004", ""}}, ""};
    EXPECT_EQ(build(), 2u);
    // Four workers give two problems but three events. 000002 is taken out, while 000003 keeps its
    // event because BuildIncomplete reports a gap and not an unreadable value. 000004 shows that
    // an empty amount is no error and that the work goes on after a failure.
    EXPECT_EQ(eventCount(), 3u);
    EXPECT_EQ(fixture.prompt.messages,
              (std::vector<std::string>{
                  "Registro 000002, coluna F_TPR: '1.500,00' não é um valor decimal válido.",
                  "Registro 000003: sem pró-labore."}));
    EXPECT_EQ(fixture.context.block.rows.size(), 4u);
}

TEST_F(ConversionDispatchTest, ABlockWhoseEveryWorkerFailsAlikeIsRefusedOnce) {
    // February has no 31st day, and the date is read before the first worker, so the block fails
    // alike for both. Both are counted, yet the message is told once and names block 3 instead of
    // a worker.
    fixture.context.period.paymentDate = "31/02/2024";
    fixture.context.block = {3, {{"000001", ""}, {"000003", ""}}, ""};
    EXPECT_EQ(build(), 2u);
    EXPECT_EQ(eventCount(), 0u);
    EXPECT_EQ(fixture.prompt.messages,
              std::vector<std::string>{"Bloco 3: '31/02/2024' não é uma data válida."});
}

}  // namespace
