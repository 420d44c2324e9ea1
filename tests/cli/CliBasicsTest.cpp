/*
 * Checks the top level of the command line: help lists every command and exits 0, the version
 * text, and exit code 2 for no arguments or an unknown command, which is named on stderr.
 */
#include <gtest/gtest.h>

#include "CliRun.h"

TEST(Cli, HelpListsEveryCommand) {
  const CliResult result = RunCli({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  for (const char* command : {"split", "chapters", "chapter-split", "merge", "convert", "detect",
                              "replace", "add", "batch"}) {
    // Each name must follow two spaces and precede a space, as in a help listing line, so a name
    // that appears only in running text does not count.
    EXPECT_NE(result.out.find(std::string("  ") + command + " "), std::string::npos) << command;
  }
}

TEST(Cli, VersionAndUsageErrors) {
  EXPECT_EQ(RunCli({"--version"}).out, "qinghe-cli 2.0.0\n");
  EXPECT_EQ(RunCli({}).exitCode, 2);
  const CliResult unknown = RunCli({"frobnicate"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("frobnicate"), std::string::npos);
}
