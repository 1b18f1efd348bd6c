#pragma once
// Each subcommand of tabby-levels adds itself to the parser; its callback leaves the
// process exit code in `exitCode`.

#include <CLI/CLI.hpp>

namespace tabby::level_tool {

void AddCheckCommand(CLI::App& app, int& exitCode);
void AddFastSolveCommand(CLI::App& app, int& exitCode);
void AddCountCommand(CLI::App& app, int& exitCode);
void AddGenerateCommand(CLI::App& app, int& exitCode);
void AddSolveCommand(CLI::App& app, int& exitCode);
void AddEditorCommand(CLI::App& app, int& exitCode);

}  // namespace tabby::level_tool
