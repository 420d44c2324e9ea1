/*
 * Turns a command's argv into options and operands in one left-to-right pass. Each dash argument
 * is matched against the command's CommandOption table, and every value is kept as a string in the
 * order given. The first bad argument ends the pass with exit set, after the Chinese usage text
 * has gone through UsageError. Callers must check exit before reading anything else. OperandError
 * builds the matching message when the number of operands is wrong.
 */
#include "Arguments.h"

#include <algorithm>

#include "Output.h"

namespace qinghe::cli {
namespace {

// “argument”, quoted the Chinese way, so that blanks in it show.
std::string Quoted(std::string_view argument) {
  return "“" + std::string(argument) + "”";
}

}  // namespace

// Searches from the end, so the last occurrence wins: --size 100 --size 200 gives 200. Flags are
// stored with an empty value, so Has works for them too.
std::optional<std::string> Arguments::Value(std::string_view name) const {
  for (auto it = options.rbegin(); it != options.rend(); ++it) {
    if (it->first == name) return it->second;
  }
  return std::nullopt;
}

Arguments ParseArguments(int argc, char** argv, const std::vector<CommandOption>& options,
                         std::string_view help) {
  const std::string command = argv[0];
  Arguments parsed;
  auto usage = [&](const std::string& text) {
    parsed.exit = UsageError(command + "：" + text);
    return parsed;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Everything after -- becomes an operand exactly as given, even --help or -x.
    if (argument == "--") {
      parsed.operands.insert(parsed.operands.end(), argv + i + 1, argv + argc);
      break;
    }
    if (argument == "--help" || argument == "-h") {
      Say(help);
      parsed.exit = kDone;
      return parsed;
    }
    if (argument.size() < 2 || argument[0] != '-') {  // "-" alone is an operand too
      parsed.operands.emplace_back(argument);
      continue;
    }
    const bool isLong = argument.starts_with("--");
    std::string_view name;
    std::optional<std::string> value;  // given with the option itself
    if (isLong) {
      name = argument.substr(2);
      if (const size_t equals = name.find('='); equals != std::string_view::npos) {
        value = std::string(name.substr(equals + 1));
        name = name.substr(0, equals);
      }
    } else if (argument.size() > 2) {
      value = std::string(argument.substr(2));
    }
    const auto known = std::find_if(options.begin(), options.end(), [&](const CommandOption& o) {
      return isLong ? o.name == name : o.letter != 0 && o.letter == argument[1];
    });
    if (known == options.end()) {
      return usage("未知选项 " +
                   Quoted(isLong ? argument.substr(0, 2 + name.size()) : argument.substr(0, 2)));
    }
    const std::string shown =
        isLong ? "--" + std::string(known->name) : std::string(argument, 0, 2);
    if (!known->takesValue) {
      if (value) return usage("选项 " + shown + " 不带值");
      parsed.options.emplace_back(known->name, "");
      continue;
    }
    // The next argument is taken whatever it looks like: --size --count gives size the value
    // --count.
    if (!value) {
      if (i + 1 >= argc) return usage("选项 " + shown + " 缺少值");
      value = argv[++i];
    }
    parsed.options.emplace_back(known->name, std::move(*value));
  }
  return parsed;
}

// With wanted 2 and operands {a, b, c}, the message names c. With fewer operands than wanted, it
// reports the missing text.
int OperandError(std::string_view command, const std::vector<std::string>& operands,
                 std::size_t wanted, std::string_view missing) {
  if (operands.size() > wanted) {
    return UsageError(std::string(command) + "：多余的参数 " + Quoted(operands[wanted]));
  }
  return UsageError(std::string(command) + "：缺少 " + std::string(missing));
}

}  // namespace qinghe::cli
