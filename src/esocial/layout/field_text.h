#pragma once

#include <string>

#include "esocial/model/field_value.h"

namespace esocial {

// The text of a field value before filtering, and whether the field counts as empty.
struct FieldText {
    std::string text;
    bool empty = true;
};

// Text fields are trimmed; codes are written as they are (a number left-padded with "0" to the
// minimum length), so the code 0 is "0" and never empty; integers are written in decimal,
// left-padded with "0" to the minimum length, and are empty when 0 and optional, being
// quantities; decimals get exactly the kind's places, "." as the
// point, rounded half away from zero, padded to the minimum length (already counting the point),
// and are empty when 0 and optional; dates and date-times are empty when unset. A value that
// does not fit the kind counts as 0 (numbers) or is written as its text (dates).
FieldText makeFieldText(FieldKind kind, const FieldValue& value, int minLength, bool required);

}  // namespace esocial
