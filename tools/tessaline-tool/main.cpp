// SPDX-License-Identifier: GPL-3.0-or-later
// tessaline-tool: the command-line companion that builds and checks content and reads and writes
// the program's files.

#include "Commands.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string_view>

namespace {

// Picks one command from the first argument and hands the rest of the command line to the code
// that carries it out. Help is answered here, data, survey and scoring commands are called as
// functions in this process, and content commands and printing go through RunCompanion under
// another program's name. Whichever branch matches returns at once, and its result becomes the
// exit status. The text below is a raw string, so line breaks, quotes and backslashes print just
// as typed; a closing parenthesis directly followed by a double quote would end it early. A
// command added to the dispatch needs its entry here by hand, as nothing links the two.
constexpr std::string_view Usage = R"(Usage: tessaline-tool COMMAND [ARGUMENTS]

Commands:
  build-data DIR -o FILE [--pages DIR]
      Compile the checklist in DIR (groups.tsv, jobs.tsv, activities.tsv) into a data file,
      after checking it; with --pages, every job must have DIR/<topic>.md.
  dump-data FILE [--json]
      List the header, statements, job texts and groups of a data file.
  dump-survey FILE [--data DATAFILE] [--json]
      Show the answers and personal details of a survey file (.ITC); with --data, also
      whether the survey is damaged for that data file.
  write-survey -o FILE
      Write a survey file from JSON on standard input:
      {"answers": [codes 1-4], "personalInfo": [four strings]}.
      An existing longer file keeps its tail, as when the program saves.
  build-title DIR -o FILE [--checklist CHECKLISTDIR]
      Compile the Markdown topics in DIR into a title, after checking them. Without
      --checklist, the help: DIR/*.md, each starting with its "contexts:" line. With
      --checklist, the job information: DIR/front/contents.md, DIR/front/group-<N>.md
      and one DIR/<topic>.md per job of CHECKLISTDIR/jobs.tsv.
  dump-title FILE [--json] [--text]
      List the topics of a title (number, id, title, group, kind, sections) and its help
      context numbers; with --text, also the plain text of each topic.
  search-title FILE TEXT [--json]
      Search a title as the search window does: the topics holding every word of TEXT,
      best matches first, each with an excerpt.
  check-content DIR [--json] [--min-groups N] [--min-jobs N] [--min-statements N]
                [--min-group-statements N] [--min-group-jobs N] [--min-soc-jobs N]
      Check the content in DIR (checklist/, jobs/, help/) against the content rules and
      report the counts, links, reading grade and page lengths; every broken rule goes to
      standard error as "file:line: problem". The options lower the minimums.
  score --data FILE --survey FILE [--pick N,...] [--json]
      Score a survey as the program does: each job's score from the answers, the summary
      lines offered as favourites and, for the lines picked (at most five, numbered from 1),
      the job titles listed, in capitals when of particularly high interest.
  report [--data FILE] [--picks FILE] [--json] [-o OUT] SURVEY|FOLDER...
      Score many surveys at once, the *.ITC files of each folder by name: one CSV row per
      survey (or a JSON object with --json) with the file, the name and the other details,
      the answer counts, whether it is damaged for the data file (the installed one unless
      --data names one), the jobs of particularly high interest and the other listed jobs
      with their scores, best first. --picks names a CSV of survey files and the summary
      lines picked for each ("anna.ITC,\"1,4,5\""); each row then holds the job titles the
      program lists for them. The exit status is 1 when any survey failed.
  print --data FILE (--survey FILE | SURVEY|FOLDER...) [--pick N,... | --picks FILE]
        --mode survey|results [--paper a4|letter|a5|legal] [--landscape] [--date TEXT]
        -o OUT.pdf
      Print surveys into one PDF file as the program prints them: the survey form (followed
      by the results of the lines picked) or the results alone. Several surveys, or the
      *.ITC files of a folder, go in the order given, each starting a new page; --picks
      names the lines of each as for report, and a class set of results pages carries each
      name. A survey that cannot be printed is left out and the exit status is 1. The paper
      is the locale's unless given, upright unless --landscape; the page headings carry
      today's date unless --date gives their text.
  help
      Show this text.

Exit status: 0 on success, 1 on a problem with the input, 2 on bad usage.
)";

} // namespace

int main(int argc, char** argv) {
    using namespace tessaline::tool;
    // Must come before argv is read any further: with argc 1, argv[1] is null and argv + 2 lies
    // beyond argv + argc, so the range for args would run backwards. The usage goes to standard
    // error here, keeping standard output empty on failure.
    if (argc < 2) {
        std::cerr << "tessaline-tool: no command given\n\n" << Usage;
        return ExitUsage;
    }
    // A string_view makes the comparisons below compare characters rather than pointers; it stays
    // valid because argv lasts as long as the program.
    const std::string_view command = argv[1];
    // Holds only what follows the command: "score --data F" gives "--data" and "F". With a command
    // alone, argc is 2, both ends are equal and args is empty.
    const Args args(argv + 2, argv + argc);
    // Only the first argument is tested, so "score --help" goes on to Score with "--help" among
    // its arguments. Requested help goes to standard output, where it can be piped.
    if (command == "help" || command == "--help" || command == "-h") {
        std::cout << Usage;
        return ExitOk;
    }
    // Runs before the named branches, so a name in ContentCommands takes precedence over a branch
    // below. Commands such as build-data have no branch of their own and are reached only through
    // this list.
    if (std::ranges::find(ContentCommands, command) != std::end(ContentCommands)) {
        // Passing argv + 1 keeps the command word at the front, since one program serves several
        // commands. No count is passed; the list ends at the null pointer that the language
        // guarantees at argv[argc].
        return RunCompanion(ContentProgram, command, argv[0], argv + 1);
    }
    if (command == "dump-data") {
        return DumpData(args);
    }
    if (command == "dump-survey") {
        return DumpSurvey(args);
    }
    if (command == "write-survey") {
        return WriteSurvey(args);
    }
    if (command == "score") {
        return Score(args);
    }
    if (command == "report") {
        return Report(args);
    }
    if (command == "print") {
        // Starts at argv + 2, unlike the content commands, so the command word is left out of the
        // list. For a bare "print" this points at the terminating null, which is an empty list.
        return RunCompanion("tessaline-print", command, argv[0], argv + 2);
    }
    // Reached only when no branch matched; names are compared exactly, so "Score" with a capital
    // ends here too.
    std::cerr << "tessaline-tool: unknown command \"" << command << "\"\n\n" << Usage;
    return ExitUsage;
}
