#include "core/data/SurveyFile.h"

#include "core/data/AnsiText.h"
#include "core/services/OpenFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaline {

std::int16_t EncodeAnswer(float value) {
    if (value == AnswerLike) {
        return AnswerCode::Like;
    }
    if (value == AnswerUnsure) {
        return AnswerCode::Unsure;
    }
    if (value == AnswerDislike) {
        return AnswerCode::Dislike;
    }
    return AnswerCode::None;
}

std::vector<float> DecodeAnswers(std::span<const std::int16_t> codes) {
    std::vector<float> values;
    values.reserve(codes.size());
    float previous = AnswerNone;
    for (const auto code : codes) {
        float value = previous;
        switch (code) {
        case AnswerCode::Like:
            value = AnswerLike;
            break;
        case AnswerCode::Unsure:
            value = AnswerUnsure;
            break;
        case AnswerCode::Dislike:
            value = AnswerDislike;
            break;
        case AnswerCode::None:
            value = AnswerNone;
            break;
        default:
            break;
        }
        values.push_back(value);
        previous = value;
    }
    return values;
}

void ParseSurvey(ByteSource& source, SurveyContents& out) {
    SurveyContents s;
    ByteReader in(source);
    auto stop = [&](ErrorCode e) {
        s.EndedEarly = true;
        s.NegativeLength = e == Err::BadRecordLength;
        out = std::move(s);
    };
    if (const auto e = in.ReadI16(s.AnswerCount); e != Err::None) {
        return stop(e);
    }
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
}

ErrorCode ReadSurveyFile(const std::string& path, SurveyContents& out) {
    File file;
    if (const auto e = file.Open(path, File::Mode::ReadWriteLocked); e != Err::None) {
        return e;
    }
    FileSource source(file);
    ParseSurvey(source, out);
    return Err::None;
}

ErrorCode BuildSurveyImage(std::span<const std::int16_t> codes, const PersonalDetails& info,
                           std::string& image) {
    if (codes.size() > 32767) {
        return Err::Overflow;
    }
    ByteWriter w;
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

namespace {

ErrorCode ErrnoCode() {
    return CodeFromErrno(errno);
}

ErrorCode WriteAllBytes(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return ErrnoCode();
        }
        done += static_cast<std::size_t>(n);
    }
    return Err::None;
}

// A temporary beside the target, removed unless it was renamed into place.
class Temporary {
public:
    ~Temporary() {
        if (fd_ >= 0) {
            OpenFiles::Remove(fd_);
            ::close(fd_);
        }
        if (!path_.empty()) {
            ::unlink(path_.c_str());
            OpenFiles::RemoveTemporary(path_);
        }
    }
    ErrorCode Create(const std::filesystem::path& target) {
        std::string pattern =
            (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            return CodeForOpenFailure(target.string(), errno);
        }
        fd_ = fd;
        path_ = pattern;
        OpenFiles::Add(fd_);
        OpenFiles::AddTemporary(path_);
        return Err::None;
    }
    ErrorCode CloseFile() {
        OpenFiles::Remove(fd_);
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0 ? Err::None : ErrnoCode();
    }
    void Kept() {
        OpenFiles::RemoveTemporary(path_);
        path_.clear();
    }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

ErrorCode SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return Err::None; // not every file system lets a folder be opened; the rename stands
    }
    ::fsync(fd);
    ::close(fd);
    return Err::None;
}

} // namespace

ErrorCode WriteSurveyImage(const std::string& path, std::string_view image,
                           const SaveFaultHook& fault) {
    if (path.empty()) {
        return Err::BadFileName;
    }
    auto injected = [&](SaveStage stage) { return fault ? fault(stage) : Err::None; };

    // Write through a link to the file it names, so the link stays a link.
    std::filesystem::path target(path);
    std::error_code ec;
    if (std::filesystem::is_symlink(target, ec)) {
        const auto resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec) {
            target = resolved;
        }
    }

    // The existing file: locked for the whole save, its tail kept, its permissions carried over.
    File old;
    std::string oldBytes;
    mode_t mode = 0;
    bool hadOld = false;
    if (const auto e = old.Open(target.string(), File::Mode::ReadWriteLocked); e != Err::None) {
        if (e != Err::FileNotFound) {
            return e;
        }
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = static_cast<mode_t>(0666 & ~mask);
    } else {
        hadOld = true;
        struct stat st {};
        if (::fstat(old.fd(), &st) != 0) {
            return ErrnoCode();
        }
        mode = st.st_mode & 07777;
        if (const auto r = old.ReadAll(oldBytes); r != Err::None) {
            return r;
        }
    }
    std::string content(image);
    if (oldBytes.size() > content.size()) {
        content.append(oldBytes, content.size());
    }

    Temporary tmp;
    if (const auto e = injected(SaveStage::CreateTemporary); e != Err::None) {
        return e;
    }
    if (const auto e = tmp.Create(target); e != Err::None) {
        return e;
    }
    if (const auto e = injected(SaveStage::Write); e != Err::None) {
        // Leave a partial image behind, as a failing disk would.
        (void)WriteAllBytes(tmp.fd(), std::string_view(content).substr(0, content.size() / 2));
        return e;
    }
    if (const auto e = WriteAllBytes(tmp.fd(), content); e != Err::None) {
        return e;
    }
    if (::fchmod(tmp.fd(), mode) != 0 && hadOld) {
        return ErrnoCode();
    }
    if (const auto e = injected(SaveStage::Flush); e != Err::None) {
        return e;
    }
    if (::fsync(tmp.fd()) != 0) {
        return ErrnoCode();
    }
    if (const auto e = tmp.CloseFile(); e != Err::None) {
        return e;
    }
    if (const auto e = injected(SaveStage::Rename); e != Err::None) {
        return e;
    }
    if (::rename(tmp.path().c_str(), target.c_str()) != 0) {
        return ErrnoCode();
    }
    tmp.Kept();
    return SyncDirectory(target.parent_path());
}

ErrorCode WriteSurveyFile(const std::string& path, std::span<const std::int16_t> codes,
                          const PersonalDetails& info, const SaveFaultHook& fault) {
    std::string image;
    if (const auto e = BuildSurveyImage(codes, info, image); e != Err::None) {
        return e;
    }
    return WriteSurveyImage(path, image, fault);
}

} // namespace tessaline
