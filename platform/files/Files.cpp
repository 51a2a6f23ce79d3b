#include "files/Files.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace host::files {

std::optional<std::string> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return ss.str();
}

bool WriteAtomically(const std::string& path, const std::string& content, std::string* error, unsigned mode) {
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what + " '" + path + "': " + std::strerror(errno);
        return false;
    };
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    std::string temp = path + ".tmp";
    ::unlink(temp.c_str()); // a temporary file left by a crash keeps its old mode otherwise
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0)
        return fail("cannot create a temporary file for");
    size_t written = 0;
    while (written < content.size()) {
        ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            ::unlink(temp.c_str());
            return fail("cannot write");
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail("cannot flush");
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return fail("cannot replace");
    }
    return true;
}

std::string FreeNameBeside(const std::string& path, const std::string& suffix) {
    std::error_code ec;
    std::string candidate = path + suffix;
    for (int i = 1; fs::exists(candidate, ec); ++i)
        candidate = path + suffix + "." + std::to_string(i);
    return candidate;
}

} // namespace host::files
