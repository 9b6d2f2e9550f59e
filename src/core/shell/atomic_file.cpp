#include "core/shell/atomic_file.h"

#include "core/shell/paths.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <system_error>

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

}  // namespace

void Write_File_Atomic(const std::filesystem::path& target, std::string_view bytes)
{
    const auto temp = Temporary_Name(target);
    {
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
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::error_code ignore;
        std::filesystem::remove(temp, ignore);
        throw File_Write_Error(target, ec.message());
    }
}

std::string Read_Whole_File(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read the file " + Utf8_From_Path(file));
    std::string data;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size > 0) {
        data.resize(static_cast<std::size_t>(size));
        in.seekg(0, std::ios::beg);
        in.read(data.data(), size);
    }
    if (!in && !in.eof()) throw std::runtime_error("Cannot read the file " + Utf8_From_Path(file));
    return data;
}

}  // namespace cfq
