// Command-line options shared by quillon-cli and xv-module.
#pragma once

#include <string>
#include <vector>

namespace quillon::cli {

using Args = std::vector<std::string>;

// "--device-id 17" (the id the module shows, 17-32) or "--device-id 0x10" (the byte).
// Removes the option from args; -1 when it is malformed.
int takeDeviceId(Args& args, int fallback);
// Removes "--name value" from args and returns value, or fallback.
std::string takeOption(Args& args, const std::string& name, const std::string& fallback);
// Removes "--name" from args and tells whether it was there.
bool takeFlag(Args& args, const std::string& name);

}  // namespace quillon::cli
