// The files this run must not write: a profile that could be neither read nor moved aside
// would be destroyed by the next save, so the loader names it here and the saver refuses it.
#pragma once

#include <set>
#include <string>

namespace yandrel {

class ProtectedFiles {
public:
    void Protect(const std::string& path) { paths_.insert(path); }
    bool IsProtected(const std::string& path) const { return paths_.count(path) > 0; }

private:
    std::set<std::string> paths_;
};

}  // namespace yandrel
