#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "builders/build_context.h"
#include "builders/built_documents.h"
#include "builders/user_prompt.h"
#include "esocial/esocial_component.h"
#include "payroll/payroll_session.h"
#include "support/payroll_rows.h"
#include "support/test_database.h"

namespace test_support {

// The messages a builder showed, in order.
class RecordingPrompt : public builders::UserPrompt {
  public:
    void message(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// What a builder test needs: an empty payroll database of its own (rows added per test), the
// eSocial component with the test certificate, and a build context of company "001" whose
// employer number is the representative employer's head office.
class BuilderFixture {
  public:
    explicit BuilderFixture(Backend backend);

    payroll::PayrollSession& session() { return session_; }
    esocial::TeSocialComponent& component() { return component_; }
    builders::BuildContext context;
    RecordingPrompt prompt;

    void insert(const std::string& table, const PayrollRow& row) {
        insertRow(session_, table, row);
    }

    // Runs MontarEventos for the event ("S-1010", "S-2230 férias") and the record under the
    // version; the container then holds what the builder added. Clears the messages first.
    void build(std::string_view event, const std::string& key, esocial::TVersaoeSocial version,
               const std::string& text = "");

    // The events of the container written, signed and validated in the version of the last build.
    std::vector<builders::BuiltDocument> prepare();

  private:
    TestDatabase database_;
    payroll::PayrollSession session_;
    esocial::TeSocialComponent component_{"/nonexistent-program-folder"};
};

// The versions whose schema package has the event's schema: the S-1.x versions the builders must
// satisfy and the 2.x ones with a schema of the event.
std::vector<esocial::TVersaoeSocial> versionsWithSchema(esocial::TTipoEvento kind);
// Those of them that are S-1.x layouts.
std::vector<esocial::TVersaoeSocial> sLayoutsWithSchema(esocial::TTipoEvento kind);

// A value of an event's content as text: codes and numbers as written ("2", "0.2500"), dates
// "yyyy-mm-dd", "(vazio)" when unset.
std::string valueText(const esocial::FieldValue& value);

// The text of the first element of that name in a document ("" when empty), or "(ausente)".
std::string elementText(const std::string& document, std::string_view element);
// The contents of every element of that name, in order.
std::vector<std::string> elementTexts(const std::string& document, std::string_view element);

}  // namespace test_support
