// SPDX-License-Identifier: GPL-3.0-or-later
// The survey reader on arbitrary bytes; whatever it reads must write back to the same prefix.

#include "core/data/SurveyFile.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaline;
    MemorySource source(std::span(data, size));
    SurveyContents s;
    ParseSurvey(source, s);
    (void)DecodeAnswers(s.Codes);
    if (!s.EndedEarly) {
        std::string image;
        if (BuildSurveyImage(s.Codes, s.PersonalInfo, image) == Err::None) {
            // Reading and writing again gives the same details back.
            MemorySource again(
                std::span(reinterpret_cast<const std::uint8_t*>(image.data()), image.size()));
            SurveyContents t;
            ParseSurvey(again, t);
            if (t.EndedEarly || t.Codes != s.Codes || t.PersonalInfo != s.PersonalInfo) {
                std::abort();
            }
        }
    }
    return 0;
}
