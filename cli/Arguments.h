// The one parser of qinghe-cli's arguments, GNU style: long options as --name VALUE or
// --name=VALUE, short ones as -x VALUE or -xVALUE, options and operands in any order, "--"
// ending the options. Arguments are taken exactly as given: a path is never trimmed.
// Unknown options and missing values are usage errors, reported in Chinese naming the
// argument.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qinghe::cli {

// An option a command takes.
struct CommandOption {
  std::string_view name;  // "size" for --size
  char letter = 0;        // 'f' for -f, or none
  bool takesValue = false;
};

struct Arguments {
  // Set when the command is over already: its help was shown (kDone) or a usage error was
  // reported (kUsage).
  std::optional<int> exit;
  // The options given, by name, with their values, in order.
  std::vector<std::pair<std::string_view, std::string>> options;
  std::vector<std::string> operands;

  // The value of the last --name given, if any.
  std::optional<std::string> Value(std::string_view name) const;
  bool Has(std::string_view name) const { return Value(name).has_value(); }
};

// Parses argv[1..argc) of the command argv[0]. --help and -h show help and end the command.
Arguments ParseArguments(int argc, char** argv, const std::vector<CommandOption>& options,
                         std::string_view help);

// A usage error for a command whose operands are not what it takes: names the first extra
// operand, or says what is missing.
int OperandError(std::string_view command, const std::vector<std::string>& operands,
                 std::size_t wanted, std::string_view missing);

}  // namespace qinghe::cli
