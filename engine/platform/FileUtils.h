#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng {

// Finds and reads the application's files. Relative names are resource names,
// looked up under the resource root through the search paths; absolute names
// are used as they are. Main thread.
class FileUtils {
public:
    static FileUtils& getInstance();
    static void destroyInstance();

    // The asset folder; relative search paths hang below it. A relative folder
    // is made absolute against the working directory. Defaults to the working
    // directory.
    void setResourceRoot(const std::string& path);
    const std::string& getResourceRoot() const { return resourceRoot_; }

    // Tried in order; the resource root itself is tried after them all.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The path of the first match, or empty text (and a log line) when none.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // The whole file; empty (and a log line) when it is missing or unreadable.
    std::vector<uint8_t> getFileData(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;
    // The whole file at a full path, without the search paths and without a log
    // line: false when it cannot be opened or read. Safe from any thread.
    static bool readFile(const std::string& fullPath, std::vector<uint8_t>& bytes);

    // Folder for files the application writes; always ends with '/', created
    // when missing. Defaults to fishclient/ under $XDG_DATA_HOME, else under
    // ~/.local/share, else under the temporary folder.
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath();

    // Writes a temporary file next to `path` and renames it over `path`, so a
    // reader sees the old content or the new, never a part. A relative path is
    // taken under the writable path.
    bool writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

private:
    FileUtils();
    std::string searchFolder(const std::string& searchPath) const;
    std::string findFile(const std::string& name) const;

    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace eng
