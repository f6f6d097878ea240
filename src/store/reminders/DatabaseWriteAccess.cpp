// Why a database file cannot be written.
#include "store/reminders/DatabaseWriteAccess.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace almanest {
namespace {

// What stops writing `path`, named `what` in the text; empty when nothing does.
std::string AccessProblem(const std::filesystem::path& path, int mode, const std::string& what)
{
    if (access(path.c_str(), mode) == 0) {
        return {};
    }
    const int error = errno;
    if (error == EROFS) {
        return "数据库所在的磁盘是只读的";
    }
    if (error == EACCES || error == EPERM) {
        return "没有写入" + what + "的权限";
    }
    return "无法写入" + what + "（" + std::strerror(error) + "）";
}

} // namespace

std::string WhyDatabaseNotWritable(const std::filesystem::path& file)
{
    std::string problem = AccessProblem(file, W_OK, "数据库文件");
    if (problem.empty()) {
        const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
        problem = AccessProblem(folder, W_OK | X_OK, "数据库所在文件夹");
    }
    return problem;
}

} // namespace almanest
