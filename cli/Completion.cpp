// SPDX-License-Identifier: GPL-3.0-or-later
// The bash completion of valdorinka-cli, written from the command and option
// tables, so that a new command or option is completed as soon as the parser
// takes it. The package installs what `valdorinka-cli --completion bash`
// prints at build time.

#include <string>
#include <string_view>

#include "cli/Arguments.h"
#include "cli/Cli.h"
#include "cli/Commands.h"

namespace valdorinka {
namespace {

// The part of the function that no table gives: the words before the
// cursor, the command, and what follows an option with a value ("--output"
// a file name, the others a value of the user's own, so nothing is offered).
// After "--" every word is a file name.
constexpr std::string_view kHead = R"(# bash completion for valdorinka-cli
# Made by "valdorinka-cli --completion bash" from its own tables.

_valdorinka_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W "$_valdorinka_cli_commands" -- "$cur")
        return
    fi
    local i
    for ((i = 2; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == -- ]]; then
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
        fi
    done
    case $prev in
    --output)
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
        ;;
)";

constexpr std::string_view kTail = R"(    *)
        return
        ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options -- --help" -- "$cur")
    else
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}
complete -o filenames -F _valdorinka_cli valdorinka-cli
)";

}  // namespace

std::string BashCompletionScript() {
    std::string script(kHead);
    // The options that take a value: nothing to offer for it.
    std::string valued;
    for (const OptionDefinition& option : Options()) {
        if (!option.value.empty() && option.name != "--output") {
            valued += valued.empty() ? "    " : "|";
            valued += option.name;
        }
    }
    script += valued + ")\n        return\n        ;;\n    esac\n    local options\n";
    script += "    case ${COMP_WORDS[1]} in\n";
    for (const CommandDefinition* command : Commands()) {
        script += "    ";
        script += command->name;
        script += ")\n        options=\"";
        for (std::size_t i = 0; i < command->options.size(); ++i) {
            script += i > 0 ? " " : "";
            script += Options()[static_cast<std::size_t>(command->options[i])].name;
        }
        script += "\"\n        ;;\n";
    }
    script += kTail;

    std::string commands;
    for (const CommandDefinition* command : Commands()) {
        commands += command->name;
        commands += ' ';
    }
    script += "_valdorinka_cli_commands=\"" + commands + "help --help -h --version\"\n";
    return script;
}

}  // namespace valdorinka
