/*
 * Converts a moment to the workstation's local calendar fields.
 */
#include "esocial/model/date_time.h"

#include <ctime>

namespace esocial {

DateTime localNow() { return localDateTime(std::time(nullptr)); }

DateTime localDateTime(std::time_t moment) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &moment);
#else
    localtime_r(&moment, &local);
#endif
    // tm counts years from 1900 and months from 0, hence both offsets.
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
            local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace esocial
