// tabby-levels: level authoring on the command line.

#include <CLI/CLI.hpp>

#include "apps/tabby-levels/commands.h"

int main(int argc, char** argv) {
    CLI::App app{"Tabby Trail level tools: check, fast-solve, count, generate, solve and editor"};
    app.require_subcommand(1);
    // Declared before the commands are added because their callbacks keep a reference to it.
    int exitCode = 0;
    tabby::level_tool::AddCheckCommand(app, exitCode);
    tabby::level_tool::AddFastSolveCommand(app, exitCode);
    tabby::level_tool::AddCountCommand(app, exitCode);
    tabby::level_tool::AddGenerateCommand(app, exitCode);
    tabby::level_tool::AddSolveCommand(app, exitCode);
    tabby::level_tool::AddEditorCommand(app, exitCode);
    // The chosen command's callback runs inside this macro. On a parse error or a help request the
    // macro returns from main itself, so the line below is reached only after a command has run.
    CLI11_PARSE(app, argc, argv);
    return exitCode;
}
