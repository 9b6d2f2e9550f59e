#include "core/shell/atomic_file.h"

#include "core/shell/paths.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace cfq {

File_Write_Error::File_Write_Error(const std::filesystem::path& file, const std::string& reason)
    : std::runtime_error("Cannot write the file " + Utf8_From_Path(file) + ": " + reason),
      file_(file),
      reason_(reason)
{
}

namespace {

std::filesystem::path Temporary_Name(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    auto name = target.filename();
    name += ".tmp" + std::to_string(stamp % 1000000007) + "_" + std::to_string(counter++);
    return target.parent_path() / name;
}

// Writes the bytes to a new temporary file beside the target and returns its path.
std::filesystem::path Write_Temporary(const std::filesystem::path& target, std::string_view bytes)
{
    const auto temp = Temporary_Name(target);
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
        const int err = errno;
        throw File_Write_Error(target, err ? std::strerror(err) : "cannot create a temporary file");
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
        const int err = errno;
        out.close();
        std::error_code ignore;
        std::filesystem::remove(temp, ignore);
        throw File_Write_Error(target, err ? std::strerror(err) : "write failed");
    }
    return temp;
}

}  // namespace

void Write_Files_Atomic(std::initializer_list<File_Content> files)
{
    std::vector<std::filesystem::path> temps;
    const auto remove_temps = [&temps](std::size_t from) {
        std::error_code ignore;
        for (std::size_t i = from; i < temps.size(); ++i) std::filesystem::remove(temps[i], ignore);
    };
    try {
        for (const auto& f : files) temps.push_back(Write_Temporary(f.target, f.bytes));
    } catch (...) {
        remove_temps(0);
        throw;
    }
    std::size_t i = 0;
    for (const auto& f : files) {
        std::error_code ec;
        std::filesystem::rename(temps[i], f.target, ec);
        if (ec) {
            remove_temps(i);
            throw File_Write_Error(f.target, ec.message());
        }
        ++i;
    }
}

void Write_File_Atomic(const std::filesystem::path& target, std::string_view bytes)
{
    Write_Files_Atomic({File_Content{target, bytes}});
}

std::string Read_Whole_File(const std::filesystem::path& file)
{
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        throw std::runtime_error("Cannot read the file " + Utf8_From_Path(file) + ": it is a folder");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read the file " + Utf8_From_Path(file));
    std::string data;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size < 0) throw std::runtime_error("Cannot read the file " + Utf8_From_Path(file));
    if (size > 0) {
        data.resize(static_cast<std::size_t>(size));
        in.seekg(0, std::ios::beg);
        in.read(data.data(), size);
    }
    if (!in && !in.eof()) throw std::runtime_error("Cannot read the file " + Utf8_From_Path(file));
    return data;
}

}  // namespace cfq
