#pragma once

#include <string>

#include "esocial/layout/gerador.h"
#include "esocial/layout/layout.h"
#include "esocial/model/value_tree.h"

namespace test_support {

// The values of the root element of an S-2200 (Id included) under the S-1.x layouts: a worker
// with an address, two dependents, a fixed salary, a workplace and working hours.
esocial::ValueGroup admissionValues();

// The values of the root element of an S-2501 under veS01_02_00, whose values are attributes.
esocial::ValueGroup processContributionValues();

// An unsigned event document written from the root element's values by its layout, in the
// eSocial frame: the declaration, eSocial with the layout's namespace, the root element.
std::string layoutDocument(const esocial::Layout& layout, const esocial::ValueGroup& rootValues,
                           esocial::TGerador& gerador);
std::string layoutDocument(const esocial::Layout& layout, const esocial::ValueGroup& rootValues);

}  // namespace test_support
