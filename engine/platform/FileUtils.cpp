/*
 * Finds resource files by name, reads them whole and replaces files in a writable folder. Lookups
 * by name meet in findFile, which tries the search folders in order and then the resource root;
 * readFile instead takes its path as given. Folders are stored with a trailing slash, so full
 * paths are built by plain concatenation. Most failures are logged and come back as an empty
 * result or false.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

FileUtils*& instance() {
    static FileUtils* utils = nullptr;
    return utils;
}

// Empty text stays empty: as "/" it would turn an empty search path into the filesystem root
// instead of the resource root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string defaultWritableBase() {
    // A relative or empty value is passed over, so the base never depends on the working
    // directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && isAbsolute(xdg)) return withSlash(xdg);
    if (const char* home = std::getenv("HOME"); home && isAbsolute(home)) {
        return withSlash(home) + ".local/share/";
    }
    std::error_code error;
    fs::path temp = fs::temp_directory_path(error);
    return withSlash(error ? std::string("/tmp") : temp.string());
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // write may take fewer bytes than asked: if 4 of 10 are accepted, the next call starts at
        // byte 4 with 6 left.
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    if (!instance()) {
        instance() = new FileUtils();
        // Runs for each new instance, so one created after destroyInstance is registered again.
        ResetRegistry::add(&FileUtils::destroyInstance);
    }
    return *instance();
}

void FileUtils::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

FileUtils::FileUtils() : searchPaths_{""} {
    std::error_code error;
    fs::path cwd = fs::current_path(error);
    resourceRoot_ = error ? std::string("./") : withSlash(cwd.string());
}

// A relative root is taken from the working directory now, so the full paths found
// under it can be looked up again without the root coming in front twice.
void FileUtils::setResourceRoot(const std::string& path) {
    std::error_code error;
    // With /app as working directory, "res/../data" becomes "/app/data/". An empty path stays
    // empty, which leaves later lookups relative to the working directory of that moment.
    const fs::path absolute = path.empty() || isAbsolute(path) ? fs::path(path) : fs::absolute(path, error);
    resourceRoot_ = withSlash(error ? path : absolute.lexically_normal().string());
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    // The initial empty entry goes too, but findFile still tries the resource root last.
    searchPaths_.clear();
    for (const std::string& path : paths) searchPaths_.push_back(withSlash(path));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string folder = withSlash(path);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), folder);
    } else {
        searchPaths_.push_back(folder);
    }
}

std::string FileUtils::searchFolder(const std::string& searchPath) const {
    return isAbsolute(searchPath) ? searchPath : resourceRoot_ + searchPath;
}

// The first match wins: with root "/app/" and search path "hd/", "a.png" is tried as
// "/app/hd/a.png", then "/app/a.png". An absolute name skips the search.
std::string FileUtils::findFile(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
    for (const std::string& searchPath : searchPaths_) {
        std::string candidate = searchFolder(searchPath) + name;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = resourceRoot_ + name;
    return isRegularFile(candidate) ? candidate : std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    // Returned without checking the disk, so a non-empty result does not prove that the file
    // exists.
    if (isAbsolute(name)) return name;
    std::string found = findFile(name);
    if (found.empty()) Log::error("file not found: \"%s\"", name.c_str());
    return found;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !findFile(name).empty();
}

// An empty result can also mean a file of zero length; only the log tells it from a failure.
std::vector<uint8_t> FileUtils::getFileData(const std::string& name) const {
    std::string path = findFile(name);
    if (path.empty()) {
        Log::error("file not found: \"%s\"", name.c_str());
        return {};
    }
    std::vector<uint8_t> data;
    if (!readFile(path, data)) {
        Log::error("cannot read \"%s\"", path.c_str());
        return {};
    }
    return data;
}

bool FileUtils::readFile(const std::string& fullPath, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    // In one read of the whole size: byte by byte, the path library alone took a
    // third of a second in a debug build.
    std::error_code error;
    const auto size = fs::file_size(fullPath, error);
    if (!error) {
        bytes.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Trims to what really arrived, in case the file shrank after its size was taken.
        bytes.resize(static_cast<size_t>(in.gcount()));
    }
    // Whatever the size said (a file that grew, or one without a size): the rest.
    if (!in.eof()) {
        // Reading exactly the reported size does not set end-of-file, so ordinary files pass
        // through here too and find nothing more.
        in.clear();
        char chunk[1 << 14];
        // The last, partial chunk fails the read but still counts: 20000 remaining bytes come as
        // 16384, then 3616.
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
            bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    if (in.bad()) {
        bytes.clear();
        return false;
    }
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<uint8_t> data = getFileData(name);
    return std::string(data.begin(), data.end());
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = withSlash(path);
}

// The default is chosen on first need and kept. The folder is created on every call, and the path
// is returned even if that fails.
const std::string& FileUtils::getWritablePath() {
    if (writablePath_.empty()) writablePath_ = defaultWritableBase() + "fishclient/";
    std::error_code error;
    fs::create_directories(writablePath_, error);
    if (error) Log::error("cannot create \"%s\": %s", writablePath_.c_str(), error.message().c_str());
    return writablePath_;
}

bool FileUtils::writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    std::string target = isAbsolute(path) ? path : getWritablePath() + path;
    // The temporary file lies beside the target so that rename stays within one filesystem and
    // swaps the file in one step. Subfolders named in the path must already exist.
    std::string temp = target + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::error("cannot write \"%s\": %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    // The data is flushed before the rename, so the target name never points at contents still
    // waiting to be written.
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even after a failed
    // write.
    written = (::close(fd) == 0) && written;
    if (!written || std::rename(temp.c_str(), target.c_str()) != 0) {
        Log::error("cannot replace \"%s\": %s", target.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
