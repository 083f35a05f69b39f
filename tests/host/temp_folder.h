/*
 * Gives a test its own folder below the system temporary folder, named with two random numbers so
 * parallel runs are unlikely to clash, and deletes it with all its contents when the object is
 * destroyed.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace rz::test {

// A fresh folder below the system's temporary folder, removed again at the end.
class TempFolder {
public:
    TempFolder() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("rizazive-host-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // Copies are forbidden because each copy would delete the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

    void touch(const std::string& relative) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }

private:
    std::filesystem::path path_;
};

}  // namespace rz::test
