// quillon-cli's commands. Each returns the process exit code: 0 done, 1 failed, 2 misused.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "cli/options.h"

namespace quillon::cli {

int ports(const Args& args, std::ostream& out, std::ostream& err);
int rq1(const Args& args, std::ostream& out, std::ostream& err);
int dt1(const Args& args, std::ostream& out, std::ostream& err);
int info(const Args& args, std::ostream& out, std::ostream& err);
int convert(const Args& args, std::ostream& out, std::ostream& err);
int check(const Args& args, std::ostream& out, std::ostream& err);
int demo(const Args& args, std::ostream& out, std::ostream& err);
int names(const Args& args, std::ostream& out, std::ostream& err);
int identify(const Args& args, std::ostream& out, std::ostream& err);
int backup(const Args& args, std::ostream& out, std::ostream& err);
int restore(const Args& args, std::ostream& out, std::ostream& err);
// Asks the user a yes-or-no question; nothing when there is no one to ask (no terminal).
using Confirm = std::function<std::optional<bool>(const std::string& question)>;
// restore, asking `confirm` before a long sending (the plain one asks on the terminal).
int restore(const Args& args, std::ostream& out, std::ostream& err, const Confirm& confirm);

}  // namespace quillon::cli
