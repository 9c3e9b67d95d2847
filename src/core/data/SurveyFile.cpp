// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/SurveyFile.h"

#include "core/data/AnsiText.h"

namespace tessaline {

// Converts between a survey file's bytes and its answer codes and personal strings. ReadSurveyFile
// opens the file and passes its bytes to ParseSurvey, which fills a local SurveyContents before
// handing it over. Saving runs the other way: BuildSurveyImage makes all the bytes in memory, then
// WriteSurveyImage replaces the file. Codes are kept as stored, and DecodeAnswers interprets them
// separately: 0, 3, 9, 1 become none, 3, 3 again, 1.
std::vector<Answer> DecodeAnswers(std::span<const std::int16_t> codes) {
    std::vector<Answer> answers;
    answers.reserve(codes.size());
    Answer previous = Answer::None;
    for (const auto code : codes) {
        previous = AnswerOfCode(code).value_or(previous);
        answers.push_back(previous);
    }
    return answers;
}

ErrorCode ParseSurvey(ByteSource& source, SurveyContents& out) {
    SurveyContents s;
    ByteReader in(source);
    auto stop = [&](ErrorCode e) {
        if (e != Err::InputPastEnd && e != Err::BadRecordLength) {
            return e; // the disk failed, not the file
        }
        s.EndedEarly = true;
        s.NegativeLength = e == Err::BadRecordLength;
        // AnswerCount keeps the stored number even when fewer codes follow: a count of 5 with two
        // codes present gives two Codes and four empty strings.
        out = std::move(s);
        return Err::None;
    };
    if (const auto e = in.ReadI16(s.AnswerCount); e != Err::None) {
        return stop(e);
    }
    // Checked before the reserve below, where a negative count would convert to a huge size.
    if (s.AnswerCount < 0) {
        return stop(Err::BadRecordLength);
    }
    s.Codes.reserve(static_cast<std::size_t>(s.AnswerCount));
    for (int k = 0; k < s.AnswerCount; ++k) {
        std::int16_t code = 0;
        if (const auto e = in.ReadI16(code); e != Err::None) {
            return stop(e);
        }
        s.Codes.push_back(code);
    }
    std::string raw;
    for (auto& line : s.PersonalInfo) {
        if (const auto e = in.ReadString(raw); e != Err::None) {
            return stop(e);
        }
        line = AnsiToUtf8(raw);
    }
    out = std::move(s);
    return Err::None;
}

ErrorCode ReadSurveyFile(const std::string& path, SurveyContents& out,
                         const SurveySourceMaker& source) {
    File file;
    bool readOnly = false;
    if (const auto e = file.Open(path, File::Mode::ReadWriteLocked); e != Err::None) {
        // Refused writing but not reading: opened to be viewed and printed, saved elsewhere.
        if (e != Err::PermissionDenied || !File::ReadableNotWritable(path) ||
            file.Open(path, File::Mode::ReadShared) != Err::None) {
            return e;
        }
        readOnly = true;
    }
    std::unique_ptr<ByteSource> from = source ? source(file) : std::make_unique<FileSource>(file);
    SurveyContents contents;
    if (const auto e = ParseSurvey(*from, contents); e != Err::None) {
        return e;
    }
    // Set only after parsing, because ParseSurvey replaces the whole of contents and would clear
    // the flag.
    contents.ReadOnly = readOnly;
    out = std::move(contents);
    return Err::None;
}

ErrorCode BuildSurveyImage(std::span<const std::int16_t> codes, const PersonalDetails& info,
                           std::string& image) {
    // The count is stored as a signed 16-bit number, so 32768 would wrap to -32768 and read back
    // as negative.
    if (codes.size() > 32767) {
        return Err::Overflow;
    }
    ByteWriter w;
    // Two bytes for the count, two per code and 64 for the strings, so 100 codes reserve 266;
    // longer strings still fit by growing the buffer.
    w.bytes().reserve(2 + 2 * codes.size() + 64);
    w.WriteI16(static_cast<std::int16_t>(codes.size()));
    for (const auto code : codes) {
        w.WriteI16(code);
    }
    for (const auto& line : info) {
        if (const auto e = w.WriteString(Utf8ToAnsi(line)); e != Err::None) {
            return e;
        }
    }
    image = std::move(w.bytes());
    return Err::None;
}

ErrorCode WriteSurveyImage(const std::string& path, std::string_view image, FileWriter& writer) {
    // The format never shortens a file, and another program must not write it meanwhile.
    AtomicWriteOptions options;
    options.LockOld = true;
    // ParseSurvey stops after the fourth string, so old bytes kept past the image are not taken
    // for survey data.
    options.KeepOldTail = true;
    options.Writer = &writer;
    return WriteFileAtomically(path, image, options);
}

ErrorCode WriteSurveyFile(const std::string& path, std::span<const std::int16_t> codes,
                          const PersonalDetails& info, FileWriter& writer) {
    // A string that is too long fails here, before the file is touched.
    std::string image;
    if (const auto e = BuildSurveyImage(codes, info, image); e != Err::None) {
        return e;
    }
    return WriteSurveyImage(path, image, writer);
}

} // namespace tessaline
