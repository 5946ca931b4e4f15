#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "esocial/model/date_time.h"
#include "esocial/model/decimal.h"

namespace payroll {
class Record;
}

namespace builders {

// The conversions the builders share.

// A value of the payroll that cannot be read as what the event needs: a number that is not one,
// a date the calendar lacks, a required column left empty. The typed reads of a record name the
// column; the dispatcher (dispatch.h) adds the record and refuses it, and the run goes on.
class ConversionError : public std::invalid_argument {
  public:
    // detail: "'1O1' não é um valor inteiro válido."; column: "FP_NUM", empty when unknown.
    explicit ConversionError(std::string detail, std::string column = {});

    const std::string& column() const { return column_; }
    const std::string& detail() const { return detail_; }
    // The clerk's message for the record: "Registro 000123, coluna FP_NUM: '1O1' não é ...".
    std::string forRecord(std::string_view record) const;

  private:
    std::string detail_;
    std::string column_;
};

// Typed reads of a record's column. Each drops the blanks a CHAR column pads its value with and
// throws ConversionError naming the column.
//
// The text of the column without trailing blanks; the required form refuses an empty one.
std::string textOf(const payroll::Record& record, std::string_view column);
std::string requiredTextOf(const payroll::Record& record, std::string_view column);
// A whole number, blanks around it dropped; empty (NULL) is 0, as the zero-prefixed rule reads
// it. The required form refuses an empty column.
std::int64_t integerOf(const payroll::Record& record, std::string_view column);
std::int64_t requiredIntegerOf(const payroll::Record& record, std::string_view column);
// A decimal with exactly the given places, rounded half away from zero (money to its cents);
// empty is 0.
esocial::Decimal decimalOf(const payroll::Record& record, std::string_view column, int places);
// A date; empty (NULL) is the unset date, which the required form refuses.
esocial::Date dateOf(const payroll::Record& record, std::string_view column);
esocial::Date requiredDateOf(const payroll::Record& record, std::string_view column);

// "0" in front of the text, read as a whole number: an empty column gives 0. The blanks a CHAR
// column pads it with are dropped. Anything that is not a number throws ConversionError, which the
// dispatcher turns into a refusal of the record.
std::int64_t zeroPrefixedInteger(std::string_view text);

// The text read as a whole number, without the zero prefix: an empty column throws
// ConversionError too.
std::int64_t wholeNumber(std::string_view text);

// The text without blanks around it; at most `characters` characters (UTF-8 characters, not
// bytes) of it.
std::string trimmed(std::string_view text);
std::string firstCharacters(std::string_view text, std::size_t characters);
// Characters first to first + count - 1 of a text, counted from 1 as the grids' texts are cut;
// a shorter text gives what it holds.
std::string characterRange(std::string_view text, std::size_t first, std::size_t count);

// "S" is yes (a CHAR column's "S " too); anything else, empty included, is no. Written "S" or "N",
// from the column or from what was read of it.
bool isYes(std::string_view column);
std::string yesNo(std::string_view column);
std::string flagText(bool yes);

// Registration numbers stored masked or not: the digits of the value, whatever the mask. When
// they are not as many as the number has (11 for a CPF, 14 for a CNPJ, 8 for a CEP) the builder
// is refused with a message naming the record ("Empresa 001") and the field ("CPF do
// responsável (E_RCI)").
std::string cpfDigits(std::string_view value, std::string_view record, std::string_view field);
std::string cnpjDigits(std::string_view value, std::string_view record, std::string_view field);
std::string cepDigits(std::string_view value, std::string_view record, std::string_view field);

// Refuses the builder for a value that no code table of the event covers, naming the record
// and the field ("tipo do processo (E_TIP)").
[[noreturn]] void refuseUncodedValue(std::string_view record, std::string_view field,
                                     std::string_view value);

// Refuses the builder for a value the event requires and the record leaves empty (NULL), naming
// the record and the field ("município da vara (E_MUN)").
[[noreturn]] void refuseMissingValue(std::string_view record, std::string_view field);

// A date column of a record as read by payroll::Record ("yyyy-mm-dd"); an empty (NULL) column
// gives the unset date, anything else throws ConversionError.
esocial::Date dateOfColumn(std::string_view text);
// The date at the start of a working-grid description ("dd/mm/yyyy ..."), as the pending lists
// write it in the database date format; anything else, a day the calendar lacks (31/02/2024)
// included, throws ConversionError.
esocial::Date gridDate(std::string_view text);
// "yyyy-mm" of a date.
std::string yearMonth(const esocial::Date& date);

// A decimal column ("12.5", empty for 0) with exactly the given places, rounded half away from
// zero however many places it holds: "329.4666666666667" of a payroll computed in floating point
// is 329.47 in cents.
esocial::Decimal decimalOfColumn(std::string_view text, int places);

}  // namespace builders
