// quillon-cli's commands. Each returns the process exit code: 0 done, 1 failed, 2 misused.
#pragma once

#include <iosfwd>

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

}  // namespace quillon::cli
