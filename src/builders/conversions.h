#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "esocial/model/date_time.h"
#include "esocial/model/decimal.h"

namespace builders {

// The conversions the builders share.

// "0" in front of the text, read as a whole number: an empty column gives 0. Anything that is
// not a number throws std::invalid_argument, which reaches the run.
std::int64_t zeroPrefixedInteger(std::string_view text);

// The text read as a whole number, without the zero prefix: an empty column throws
// std::invalid_argument too.
std::int64_t wholeNumber(std::string_view text);

// The text without blanks around it; at most `characters` characters (UTF-8 characters, not
// bytes) of it.
std::string trimmed(std::string_view text);
std::string firstCharacters(std::string_view text, std::size_t characters);
// Characters first to first + count - 1 of a text, counted from 1 as the grids' texts are cut;
// a shorter text gives what it holds.
std::string characterRange(std::string_view text, std::size_t first, std::size_t count);

// "S" is yes; anything else, empty included, is no. Written "S" or "N", from the column or from
// what was read of it.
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

// A date column of a record as read by payroll::Record ("yyyy-mm-dd"); an empty (NULL) column
// gives the unset date, anything else throws std::invalid_argument.
esocial::Date dateOfColumn(std::string_view text);
// The date at the start of a working-grid description ("dd/mm/yyyy ..."), as the pending lists
// write it in the database date format; anything else, a day the calendar lacks (31/02/2024)
// included, throws std::invalid_argument.
esocial::Date gridDate(std::string_view text);
// "yyyy-mm" of a date.
std::string yearMonth(const esocial::Date& date);

// A decimal column ("12.5", empty for 0) with exactly the given places.
esocial::Decimal decimalOfColumn(std::string_view text, int places);

}  // namespace builders
