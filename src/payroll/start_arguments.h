#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "payroll/provider.h"

namespace payroll {

// The eight positional arguments the payroll system starts the program with.
struct StartArguments {
    std::string databaseDateFormat;  // at most 12 characters
    ConnectionParameters connection;
    std::string companyCode;  // the first 3 characters of argument 8
};

// Argument 4 (the port) is not a whole number; the start-up stops before connecting.
class StartArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments (without the program name). Missing trailing arguments read as empty.
// A provider selector that names no known provider keeps the provider and server of `previous`.
StartArguments readStartArguments(const std::vector<std::string>& arguments,
                                  const ConnectionParameters& previous);

}  // namespace payroll
