// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ".ITC" survey file: an answer count, one answer code per activity, and the four strings of
// the personal details. Saving never shortens the file (the old tail stays), is crash-safe, and
// holds a lock on the file for the whole operation.

#include "core/data/AtomicFile.h"
#include "core/data/ByteIo.h"
#include "core/data/DataModel.h"
#include "core/services/ErrorCodes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

using PersonalDetails = std::array<std::string, 4>; // UTF-8

struct SurveyContents {
    std::int16_t AnswerCount = 0;
    std::vector<std::int16_t> Codes; // as stored, possibly fewer than AnswerCount
    PersonalDetails PersonalInfo;
    bool EndedEarly = false; // the file ended before every answer and string was read
    bool NegativeLength = false;
    bool ReadOnly = false; // the file could be opened for reading alone
};

// A code outside 1..4 takes the answer decoded for the previous entry (none for the first).
std::vector<Answer> DecodeAnswers(std::span<const std::int16_t> codes);

// Reads what there is; a file that ends early or holds a negative length is flagged, not an error.
// A failed read is: out is then left as it was, since what was read cannot be told from damage.
ErrorCode ParseSurvey(ByteSource& source, SurveyContents& out);

// Where the bytes of an open survey file are read from; a test puts a failing source in place.
using SurveySourceMaker = std::function<std::unique_ptr<ByteSource>(const File& file)>;

// Opens the file read-write and locked, as the format asks; one that may only be read (its
// permissions, a read-only disk) is opened for reading and flagged ReadOnly.
ErrorCode ReadSurveyFile(const std::string& path, SurveyContents& out,
                         const SurveySourceMaker& source = {});

// The byte image the format defines. Fails with Err::TextTooLong when a string does not fit its
// 16-bit length, or Err::Overflow for more than 32767 answers.
ErrorCode BuildSurveyImage(std::span<const std::int16_t> codes, const PersonalDetails& info,
                           std::string& image);

// Writes the image over the file at path: the old bytes after the image stay, the result goes to
// a temporary beside it and is renamed into place. On failure the old file is unchanged.
ErrorCode WriteSurveyImage(const std::string& path, std::string_view image,
                           FileWriter& writer = SystemFileWriter());

ErrorCode WriteSurveyFile(const std::string& path, std::span<const std::int16_t> codes,
                          const PersonalDetails& info, FileWriter& writer = SystemFileWriter());

} // namespace tessaline
