#include "SndfileLibrary.h"

#include <dlfcn.h>

namespace {
template <typename Function> bool resolve(void* handle, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(::dlsym(handle, name));
    return *function != nullptr;
}
} // namespace

std::shared_ptr<const SndfileLibrary> SndfileLibrary::load(QString* problem) {
    void* handle = ::dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // The loader's reason is English and for the developer's eyes.
        qWarning("lumivor: %s", ::dlerror());
        *problem = QStringLiteral("не загружается библиотека libsndfile");
        return nullptr;
    }
    std::shared_ptr<SndfileLibrary> library(new SndfileLibrary(handle));
    if (!resolve(handle, "sf_open_fd", &library->openFd) ||
        !resolve(handle, "sf_close", &library->close) ||
        !resolve(handle, "sf_readf_float", &library->readFloat) ||
        !resolve(handle, "sf_seek", &library->seek) ||
        !resolve(handle, "sf_error", &library->error)) {
        *problem = QStringLiteral("в библиотеке libsndfile нет нужных функций");
        return nullptr;
    }
    return library;
}

SndfileLibrary::~SndfileLibrary() {
    ::dlclose(m_handle);
}
