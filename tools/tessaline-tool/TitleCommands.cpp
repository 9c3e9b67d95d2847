// SPDX-License-Identifier: GPL-3.0-or-later
// build-title, dump-title and search-title: the help and job-information titles.

#include "Args.h"
#include "Commands.h"
#include "core/title/TitleEngine.h"
#include "TitleCompiler.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

namespace tessaline::tool {
namespace {

using nlohmann::json;

// The replace handler turns bytes that are not valid UTF-8 into the replacement character; with
// the library's default handler such a string in a title would make the dump throw.
std::string Dump(const json& j) {
    return j.dump(2, ' ', false, json::error_handler_t::replace);
}

// The result is the command's exit code, so callers return it directly or, as OpenTitle does, pass
// it on.
int FailFile(const std::string& file, ErrorCode code) {
    return Fail(ExitInput, file + ": " + StandardDescription(code));
}

// On failure the problem is reported here and exitCode is set, so the caller just returns
// exitCode. On success exitCode keeps the caller's value and the opened engine is moved out.
std::optional<TitleEngine> OpenTitle(const std::string& path, int& exitCode) {
    TitleEngine engine;
    if (const auto e = engine.Open(path); e != Err::None) {
        exitCode = FailFile(path, e);
        return std::nullopt;
    }
    return engine;
}

// Reads back what was written: the engine must open it and find every topic and context.
std::string VerifyTitle(const std::string& path, const CompiledTitle& title) {
    TitleEngine engine;
    if (const auto e = engine.Open(path); e != Err::None) {
        return StandardDescription(e);
    }
    // The counts are compared first because the loop below walks the compiled topics and would not
    // notice extra ones in the file.
    if (engine.Kind() != title.kind ||
        engine.TopicCount() != static_cast<int>(title.topics.size())) {
        return "the written title does not read back as it was compiled";
    }
    for (std::size_t i = 0; i < title.topics.size(); ++i) {
        const auto& source = title.topics[i];
        const auto topic = engine.TopicById(source.Id);
        // Topic numbers are positions counted from 1, so the topic at index 0 must come back as
        // number 1. Sections are compared by count, not by anchor or heading.
        if (!topic || topic->Number != static_cast<int>(i + 1) ||
            topic->Sections.size() != source.Sections.size()) {
            return "topic \"" + source.Id + "\" does not read back as it was compiled";
        }
        for (const auto c : source.Contexts) {
            const auto byContext = engine.TopicByContext(c);
            if (!byContext || byContext->Number != topic->Number) {
                return "context number " + std::to_string(c) + " does not open its topic";
            }
        }
    }
    // An empty string means the file matches; BuildTitle tests for exactly that.
    return {};
}

} // namespace

// Compiles in memory, writes, then reads the file back. Each step returns on failure, so the order
// decides what is left on disk: nothing is written for sources with problems, and a title that
// fails the check is deleted again.
int BuildTitle(const Args& args) {
    const char* usage = "tessaline-tool build-title DIR -o FILE [--checklist CHECKLISTDIR]";
    const auto p = ParseArgs(args, {"-o", "--checklist"}, {}, 1, usage);
    if (!p) {
        return ExitUsage;
    }
    // ParseArgs takes -o as an option, so its presence is checked here; values.at("-o") below
    // would throw without it.
    if (!p->values.contains("-o")) {
        return Fail(ExitUsage, std::string("usage: ") + usage);
    }
    const std::filesystem::path dir = p->positional[0];
    std::vector<Problem> problems;
    const auto title = p->values.contains("--checklist")
                           ? CompileJobTitle(dir, p->values.at("--checklist"), problems)
                           : CompileHelpTitle(dir, problems);
    // One problem is enough to stop. The compilers return a title even then, with bare placeholder
    // topics for pages that failed, and it must not reach WriteTitle.
    if (!problems.empty()) {
        for (const auto& problem : problems) {
            std::cerr << FormatProblem(problem) << '\n';
        }
        return ExitInput;
    }
    const auto& out = p->values.at("-o");
    std::string error;
    if (const auto e = WriteTitle(out, title.kind, title.name, title.topics, &error);
        e != Err::None) {
        // The writer's own message is preferred; the standard description of the code stands in
        // when it left none.
        return Fail(ExitInput, out + ": cannot be written (" +
                                   (error.empty() ? StandardDescription(e) : error) + ")");
    }
    if (const auto wrong = VerifyTitle(out, title); !wrong.empty()) {
        std::remove(out.c_str());
        return Fail(ExitInput, out + ": " + wrong);
    }
    return ExitOk;
}

int DumpTitle(const Args& args) {
    const char* usage = "tessaline-tool dump-title FILE [--json] [--text]";
    const auto p = ParseArgs(args, {}, {"--json", "--text"}, 1, usage);
    if (!p) {
        return ExitUsage;
    }
    const auto& path = p->positional[0];
    int exitCode = ExitOk;
    const auto engine = OpenTitle(path, exitCode);
    if (!engine) {
        return exitCode;
    }
    // Every topic is read before anything is printed, so an unreadable one ends the command
    // without half a listing on standard output.
    std::vector<Topic> topics;
    for (int n = 1; n <= engine->TopicCount(); ++n) {
        auto topic = engine->TopicByNumber(n);
        if (!topic) {
            return FailFile(path, Err::BadTitle);
        }
        topics.push_back(std::move(*topic));
    }
    const auto contexts = engine->Contexts();
    const bool withText = p->flags.contains("--text");

    if (p->flags.contains("--json")) {
        json j;
        j["kind"] = std::string(TitleKindName(engine->Kind()));
        j["name"] = engine->Name();
        j["topics"] = json::array();
        for (const auto& t : topics) {
            json sections = json::array();
            for (const auto& s : t.Sections) {
                sections.push_back(s.Anchor);
            }
            json topic = {{"number", t.Number},
                          {"id", t.Id},
                          {"title", t.Title},
                          {"group", t.Group},
                          {"kind", std::string(TopicKindName(t.Kind))},
                          {"sections", sections}};
            if (withText) {
                topic["text"] = PlainTextOfHtml(t.Html);
            }
            j["topics"].push_back(std::move(topic));
        }
        // JSON object keys are strings, so context number 805 opening topic 3 becomes "805": 3.
        j["contexts"] = json::object();
        for (const auto& [number, topic] : contexts) {
            j["contexts"][std::to_string(number)] = topic;
        }
        std::cout << Dump(j) << '\n';
        return ExitOk;
    }

    std::cout << "Title " << path << ": \"" << engine->Name() << "\" ("
              << TitleKindName(engine->Kind()) << "), " << topics.size()
              << " topics, contents topic " << engine->ContentsTopic() << "\n\n";
    for (const auto& t : topics) {
        std::cout << "  " << t.Number << ". " << t.Id << "  \"" << t.Title << "\"  "
                  << TopicKindName(t.Kind);
        if (t.Group != 0) {
            std::cout << ", group " << t.Group;
        }
        std::cout << '\n';
        if (!t.Sections.empty()) {
            std::cout << "       sections:";
            for (const auto& s : t.Sections) {
                std::cout << ' ' << s.Anchor;
            }
            std::cout << '\n';
        }
        std::string numbers;
        // The context table is keyed by context number, so it is scanned once for each topic to
        // gather the numbers that open it.
        for (const auto& [number, topic] : contexts) {
            if (topic == t.Number) {
                numbers += (numbers.empty() ? "" : ", ") + std::to_string(number);
            }
        }
        if (!numbers.empty()) {
            std::cout << "       contexts: " << numbers << '\n';
        }
        if (withText) {
            std::string text = PlainTextOfHtml(t.Html);
            // Each line break gains seven spaces to line up with the first line. The replacement
            // is eight characters long, and stepping by 8 moves past the newline just inserted; a
            // smaller step could find it again and loop forever.
            for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 8) {
                text.replace(at, 1, "\n       ");
            }
            std::cout << "       " << text << '\n';
        }
    }
    return ExitOk;
}

int SearchTitle(const Args& args) {
    const char* usage = "tessaline-tool search-title FILE TEXT [--json]";
    const auto p = ParseArgs(args, {}, {"--json"}, 2, usage);
    if (!p) {
        return ExitUsage;
    }
    const auto& path = p->positional[0];
    int exitCode = ExitOk;
    const auto engine = OpenTitle(path, exitCode);
    if (!engine) {
        return exitCode;
    }
    const auto hits = engine->Search(p->positional[1]);
    if (p->flags.contains("--json")) {
        // With no hits this stays an empty array, so a script reads [] and not the sentence
        // printed below.
        json j = json::array();
        for (const auto& h : hits) {
            j.push_back(
                {{"number", h.Number}, {"id", h.Id}, {"title", h.Title}, {"excerpt", h.Excerpt}});
        }
        std::cout << Dump(j) << '\n';
        return ExitOk;
    }
    // Finding nothing is a normal answer and exits with ExitOk, not as an input error.
    if (hits.empty()) {
        std::cout << "No topic holds every word of \"" << p->positional[1] << "\".\n";
        return ExitOk;
    }
    for (std::size_t k = 0; k < hits.size(); ++k) {
        const auto& h = hits[k];
        // The leading number is the hit's place in the results; the topic's own number follows in
        // the brackets.
        std::cout << "  " << (k + 1) << ". " << h.Title << "  (topic " << h.Number << ", " << h.Id
                  << ")\n       " << h.Excerpt << '\n';
    }
    return ExitOk;
}

} // namespace tessaline::tool
