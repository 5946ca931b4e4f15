/*
 * The log lookup behind the pending lists is checked against a plain SQL query for one record, run
 * on the same rows. The fixture writes sends of several events, workers, companies and moments
 * into FOLESOCIAL_PROTOCOL before a test starts, and LastProtocols must then agree with that query
 * for a key and a row text. One test asks LastProtocols directly, another goes through listPending
 * while a logger records the statements, and a third logs a blank send and an accepted one under
 * the same key. Answers are compared as one line of text, so a mismatch prints readable values.
 */
#include "screens/last_protocols.h"

#include <gtest/gtest.h>
#include <soci/soci.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "payroll/records.h"
#include "screens/pending_list.h"
#include "screens/protocol_log.h"
#include "support/builder_fixture.h"

using screens::LastProtocols;
using screens::ShownProtocol;
using test_support::Backend;

namespace {

// The rule a pending row follows, one query per record: the log rows of the company, event and
// key — and of the record's detail where the event has one — ordered by date, time and
// sequence descending; the first one, the latest send.
std::optional<ShownProtocol> lastProtocolOfOneRecord(payroll::PayrollSession& session,
                                                     const std::string& event,
                                                     const std::string& key,
                                                     const std::string& rowText) {
    // The same flag adds the condition and its bind below, so placeholders and bound values stay
    // equal in number.
    const bool byDetail = screens::hasProtocolDetail(event);
    payroll::Query query(
        session, std::string("SELECT PR_PROTOCOL, PR_DAT, PR_HOR, PR_RECIBO "
                             "FROM FOLESOCIAL_PROTOCOL "
                             "WHERE PR_EMP = :company AND PR_REG = :event AND PR_COD = :code") +
                     (byDetail ? " AND PR_COD_I = :detail" : "") +
                     " ORDER BY PR_EMP, PR_REG, PR_COD, PR_DAT DESC, PR_HOR DESC, PR_SEQ DESC");
    // Values are bound in the order the placeholders stand in the statement, the detail last. The
    // company is fixed to 001, which keeps the rows of company 002 out of the expected answer.
    query.bind("001").bind(event).bind(key);
    if (byDetail) query.bind(screens::protocolDetail(event, rowText));
    const auto first = query.first();
    if (!first) return std::nullopt;
    // Date and time become one text, as in the list's date column: 2024-03-02 and 10:00:00 give
    // "02/03/2024 10:00:00".
    return ShownProtocol{first->text("PR_PROTOCOL"),
                         screens::shownDate(first->text("PR_DAT")) + " " + first->text("PR_HOR"),
                         first->text("PR_RECIBO")};
}

// "(nenhum)" keeps a record without log rows apart from one whose row has a blank protocol and
// receipt, which would still show its date between the bars.
std::string described(const std::optional<ShownProtocol>& shown) {
    return shown ? shown->protocol + " | " + shown->sentAt + " | " + shown->receipt : "(nenhum)";
}

// Every statement the session prepares.
class StatementLog : public soci::logger_impl {
  public:
    // The vector is shared, not copied, so the test can still read it after the session has taken
    // the logger.
    explicit StatementLog(std::shared_ptr<std::vector<std::string>> statements)
        : statements_(std::move(statements)) {}
    // SOCI passes the SQL text here, which is enough for a test that searches it for a table name.
    void start_query(const std::string& query) override { statements_->push_back(query); }

  private:
    // SOCI copies a logger by cloning its implementation. The clone must write to the same vector,
    // or the statements would land in a list the test cannot see.
    logger_impl* do_clone() const override { return new StatementLog(statements_); }
    std::shared_ptr<std::vector<std::string>> statements_;
};

// Two list texts of each event: for the events told apart by a detail, two records of one
// worker (changes on two dates, two leaves, vacations of two years).
struct EventTexts {
    std::string event;
    // Index 0 gets the sends that have to be put in order; index 1, where there is one, gets a
    // single late send.
    std::vector<std::string> texts;
};

const std::vector<EventTexts>& eventTexts() {
    // The texts have the form the lists give their rows, because protocolDetail takes the detail
    // out of the row text.
    static const std::vector<EventTexts> events{
        {"S-2200", {"ANA"}},
        {"S-2205", {"10/03/2024 (NOME)", "05/03/2024 (CPF)"}},
        {"S-2230", {"[A] 04/03/2024 - ANA", "[R] 10/04/2024 - ANA"}},
        {"S-2230-Férias",
         {"[01/07/2024 a 30/07/2024] [2024] ANA", "[01/07/2023 a 30/07/2023] [2023] ANA"}},
    };
    return events;
}

struct Send {
    const char* date;
    const char* time;
    const char* sequence;
};

// Sends in an order the log's ordering must undo: two at one moment told apart by the
// sequence, an earlier time on the same date, a later date.
constexpr Send later{"2024-03-02", "10:00:00", "20240302 10:00:00"};
constexpr Send morning{"2024-03-01", "09:00:00", "20240301 09:00:00"};
// Date and time equal those of morning, so the ordering is decided by the sequence alone: the one
// ending in 01 comes before the one ending in 00 when sorted descending.
constexpr Send sameMoment{"2024-03-01", "09:00:00", "20240301 09:00:01"};
constexpr Send earlyMorning{"2024-03-01", "08:30:00", "20240301 08:30:00"};
constexpr Send lastYear{"2023-12-01", "07:00:00", "20231201 07:00:00"};

class LastProtocolsTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        fixture_ = std::make_unique<test_support::BuilderFixture>(GetParam());
        // The sends of the four events share one log and the same worker codes, so a lookup that
        // ignored the event would find a row of another one.
        for (const EventTexts& event : eventTexts()) logSends(event);
    }

    payroll::PayrollSession& session() { return fixture_->session(); }

    void log(const std::string& company, const std::string& event, const std::string& key,
             const std::optional<std::string>& detail, const Send& send) {
        // The running number makes protocols unique within a test, so equal texts mean the same
        // log row was found. The first send is "1.2.1" with receipt "R 1.2.1".
        const std::string protocol = "1.2." + std::to_string(++sends_);
        test_support::PayrollRow row{{"PR_EMP", company},       {"PR_REG", event},
                                     {"PR_COD", key},           {"PR_DAT", send.date},
                                     {"PR_HOR", send.time},     {"PR_SEQ", send.sequence},
                                     {"PR_PROTOCOL", protocol}, {"PR_RECIBO", "R " + protocol}};
        // Without a detail the row does not name PR_COD_I at all, instead of storing an empty text
        // there.
        if (detail) row.emplace_back("PR_COD_I", *detail);
        fixture_->insert("FOLESOCIAL_PROTOCOL", row);
    }

    // Worker 000010 has every kind of send for its first record and one late send for its
    // second, 000020 three sends of its first record only, two of them at one moment, 000030 a send
    // without a detail, which only the events without one take; the other company and another event
    // log earlier sends that no list of company 001 shows.
    void logSends(const EventTexts& event) {
        // An event without a detail still gets "outro" in the column: the lookup must not filter
        // on it there.
        const auto detail = [&](std::size_t text) {
            return screens::hasProtocolDetail(event.event)
                       ? screens::protocolDetail(event.event, event.texts[text])
                       : std::string("outro");
        };
        // The latest send is written first here and in the middle for 000020, so neither the first
        // nor the last row written is right for both workers. For S-2200, which is logged first,
        // 000010 must show 1.2.1 and 000020 must show 1.2.6.
        for (const Send& send : {later, morning, sameMoment, earlyMorning}) {
            log("001", event.event, "000010", detail(0), send);
        }
        // S-2200 has one text, so it gets no second record.
        if (event.texts.size() > 1) log("001", event.event, "000010", detail(1), later);
        for (const Send& send : {morning, later, sameMoment}) {
            log("001", event.event, "000020", detail(0), send);
        }
        log("001", event.event, "000030", std::nullopt, morning);
        log("002", event.event, "000010", detail(0), lastYear);
        log("001", "S-2206", "000010", detail(0), lastYear);
    }

    std::unique_ptr<test_support::BuilderFixture> fixture_;
    int sends_ = 0;
};

// 000040 has no log rows, and 000020 has none for the second text of an event; in both cases find
// and the query must agree on "(nenhum)".
TEST_P(LastProtocolsTest, EachRecordShowsWhatTheLogHoldsForItAloneWhenQueriedByItself) {
    for (const EventTexts& event : eventTexts()) {
        // One object serves the whole event: the keys and texts are then looked up in it without
        // handing over the session again.
        const LastProtocols last(session(), "001", event.event);
        for (const std::string key : {"000010", "000020", "000030", "000040"}) {
            for (const std::string& text : event.texts) {
                SCOPED_TRACE(event.event + " " + key + " " + text);
                const ShownProtocol* found = last.find(key, text);
                // find returns a pointer that may be null, so it is turned into an optional to
                // take the same path through described as the query's result.
                EXPECT_EQ(described(found ? std::optional(*found) : std::nullopt),
                          described(lastProtocolOfOneRecord(session(), event.event, key, text)));
            }
        }
    }
}

TEST_P(LastProtocolsTest, AListReadsTheLogOnceAndShowsWhatEachRecordsQueryWouldShow) {
    for (const auto& [code, name] :
         {std::pair{"000010", "ANA"}, {"000020", "BRUNO"}, {"000030", "CARLA"}}) {
        // Status 0 makes the worker pending. The four tables filled in this loop feed one event
        // each, which is why the lists below have three rows apiece.
        fixture_->insert(
            "FOLFUNCI",
            {{"FP_EMP", "001"}, {"FP_COD", code}, {"FP_NOM", name}, {"F_ESOCIAL_STA", "0"}});
        fixture_->insert("FOLALTERA_FUNC", {{"AF_EMP", "001"},
                                            {"AF_COD", code},
                                            {"AF_REG", "S-2205"},
                                            {"AF_DAT", "2024-03-10"},
                                            {"AF_HOR", "08:00"},
                                            {"AF_CAMPO", "NOME"},
                                            {"AF_ESOCIAL_STA", "0"}});
        fixture_->insert("FOLTROCA", {{"T_EMP", "001"},
                                      {"T_COD", code},
                                      {"T_DAT", "2024-03-04"},
                                      {"T_TIP", "A"},
                                      {"T_ESOCIAL_STA", "0"}});
        fixture_->insert("FOLFERIA", {{"RF_EMP", "001"},
                                      {"RF_FUN", code},
                                      {"RF_ANO", "2024"},
                                      {"RF_GO1", "2024-07-01"},
                                      {"RF_GO2", "2024-07-30"},
                                      {"RF_ESOCIAL_STA", "0"}});
    }
    // A change of another date before the one the row ends with.
    fixture_->insert("FOLALTERA_FUNC", {{"AF_EMP", "001"},
                                        {"AF_COD", "000010"},
                                        {"AF_REG", "S-2205"},
                                        {"AF_DAT", "2024-03-05"},
                                        {"AF_HOR", "08:00"},
                                        {"AF_CAMPO", "CPF"},
                                        {"AF_ESOCIAL_STA", "0"}});
    auto statements = std::make_shared<std::vector<std::string>>();
    // The session's logger owns what it is given.
    session().sql().set_logger(new StatementLog(statements));

    screens::PendingListInputs inputs;
    inputs.companyCode = "001";
    for (const EventTexts& event : eventTexts()) {
        SCOPED_TRACE(event.event);
        // Statements of the previous event must go first, or the count would grow with each turn
        // of the loop.
        statements->clear();
        const screens::PendingList list = screens::listPending(session(), event.event, inputs);

        // The count is taken before the loop over the rows, because the comparison queries there
        // read the same table and would be counted too.
        const auto logQueries = std::count_if(
            statements->begin(), statements->end(),
            [](const std::string& sql) { return sql.find("FOLESOCIAL_PROTOCOL") != sql.npos; });
        // One statement for three rows; a query per row would give 3.
        EXPECT_EQ(logQueries, 1);
        const auto rows = list.filledRows();
        ASSERT_EQ(rows.size(), 3u);
        for (const auto& row : rows) {
            SCOPED_TRACE(row[0] + " " + row[1]);
            const auto expected = lastProtocolOfOneRecord(session(), event.event, row[0], row[1]);
            // The list leaves its cells empty where nothing was sent, so the expected text is then
            // three empty parts and not "(nenhum)". That happens to 000030 in the events with a
            // detail.
            EXPECT_EQ(row[2] + " | " + row[3] + " | " + row[4],
                      expected ? described(expected) : " |  | ");
        }
    }
}

TEST_P(LastProtocolsTest, ASendAcceptedAfterARefusedFirstTryIsTheOneShown) {
    // The first try, refused by the service, is logged without protocol or receipt; the record
    // is sent again later and accepted. The log keeps both, in either order of writing.
    struct LoggedSend {
        Send when;
        const char* protocol;
        const char* receipt;
    };
    // The blank try is the earlier one in both cases, so the date and time must pick the accepted
    // send whichever row was written first.
    constexpr Send firstTry{"2024-05-06", "08:15:00", "20240506 08:15:00"};
    constexpr Send sameDayLater{"2024-05-06", "14:40:00", "20240506 14:40:00"};
    constexpr Send nextDay{"2024-05-07", "07:05:00", "20240507 07:05:00"};
    struct Case {
        const char* name;
        std::vector<LoggedSend> sends;  // in the order they are written
        const char* shown;
    };
    const std::vector<Case> cases{
        {"accepted later the same day",
         {{firstTry, "", ""}, {sameDayLater, "1.2.202405.0000000000000000101", "1.1.101"}},
         "1.2.202405.0000000000000000101 | 06/05/2024 14:40:00 | 1.1.101"},
        {"accepted the next day, written first",
         {{nextDay, "1.2.202405.0000000000000000102", "1.1.102"}, {firstTry, "", ""}},
         "1.2.202405.0000000000000000102 | 07/05/2024 07:05:00 | 1.1.102"},
    };
    int record = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a key of its own, 000101 and then 000102, because the rows of the first
        // case stay in the log and the fixture's workers already have sends.
        const std::string key = "000" + std::to_string(++record);
        for (const LoggedSend& send : c.sends) {
            fixture_->insert("FOLESOCIAL_PROTOCOL", {{"PR_EMP", "001"},
                                                     {"PR_REG", "S-2200"},
                                                     {"PR_COD", key},
                                                     {"PR_DAT", send.when.date},
                                                     {"PR_HOR", send.when.time},
                                                     {"PR_SEQ", send.when.sequence},
                                                     {"PR_PROTOCOL", send.protocol},
                                                     {"PR_RECIBO", send.receipt}});
        }
        // Built after the case's rows are written: find takes no session, so it answers from what
        // the object already has.
        const LastProtocols last(session(), "001", "S-2200");
        const ShownProtocol* found = last.find(key, "ANA");
        EXPECT_EQ(described(found ? std::optional(*found) : std::nullopt), c.shown);
    }
}

// Every test above runs once per backend, and the backend's name becomes the suffix of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Backends, LastProtocolsTest,
                         testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
