#pragma once
// Platform services by interface type. The app (or a test) provides an implementation of
// each interface it wires; components look them up through their runtime:
//     runtime().services().Get<SettingsStore>().SetInt("Hint", 300);
// Subsystems may define further interfaces and provide them the same way.

#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#include <utility>
#include <vector>

namespace tabby {

class Services {
public:
    template <class T>
    void Provide(T* service) {
        for (auto& entry : entries_) {
            if (entry.first == Key<T>()) {
                entry.second = service;
                return;
            }
        }
        entries_.emplace_back(Key<T>(), service);
    }

    template <class T>
    T* Find() const {
        for (const auto& entry : entries_) {
            if (entry.first == Key<T>()) return static_cast<T*>(entry.second);
        }
        return nullptr;
    }

    // A service that was never provided is a wiring mistake of the app: stop loudly.
    template <class T>
    T& Get() const {
        T* service = Find<T>();
        if (service == nullptr) {
            std::fprintf(stderr, "no service provided for %s\n", typeid(T).name());
            std::abort();
        }
        return *service;
    }

private:
    template <class T>
    static const void* Key() {
        static const char key = 0;
        return &key;
    }
    std::vector<std::pair<const void*, void*>> entries_;
};

}  // namespace tabby
