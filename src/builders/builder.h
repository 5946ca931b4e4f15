#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "builders/build_context.h"
#include "esocial/events/eventos.h"
#include "payroll/payroll_session.h"

namespace builders {

// A builder stops without an event for its record: the record is missing, or a value cannot be
// sent as it is. The message is the clerk's, naming the record and, for a value, the field.
class BuildRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A builder of a block of records (S-1200) that left some of them out, each with the clerk's
// message: the events it built stay and go, the messages are shown in order.
class BuildIncomplete : public std::runtime_error {
  public:
    explicit BuildIncomplete(std::vector<std::string> messages)
        : std::runtime_error(messages.empty() ? std::string() : messages.front()),
          messages_(std::move(messages)) {}
    const std::vector<std::string>& messages() const { return messages_; }

  private:
    std::vector<std::string> messages_;
};

// A builder turns the current record of the context into events appended to the container. It
// reads the context and the database, throws BuildRefused when it cannot build, and keeps no
// state between calls. Only the S-2299 builder writes into the context (its severance grid).
using Builder = void (*)(BuildContext& context, payroll::PayrollSession& session,
                         esocial::TEventos& eventos);

}  // namespace builders
