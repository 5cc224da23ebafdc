// Asks a business module what a host asks before it has any window: no QApplication exists in this process.
// usage: discover-module MODULE.so
// Prints one line for each answer; texts as the hexadecimal of their bytes, since they are GBK.

#include "contract/Exports.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

template <class Function>
Function* Find(void* module, const char* name)
{
    auto* function = reinterpret_cast<Function*>(dlsym(module, name));
    if (!function) {
        std::fprintf(stderr, "no export %s\n", name);
        std::exit(2);
    }
    return function;
}

void PrintText(const char* label, const char* text)
{
    std::printf("%s ", label);
    for (const char* byte = text; *byte; ++byte)
        std::printf("%02x", static_cast<unsigned char>(*byte));
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: discover-module MODULE.so\n");
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }

    PrintText("category", Find<decltype(BizGetCategory)>(module, "BizGetCategory")());
    PrintText("entries", Find<decltype(BizGetAllEntry)>(module, "BizGetAllEntry")());
    auto* getLayout = Find<decltype(BizGetLayout)>(module, "BizGetLayout");
    char* layout = getLayout();
    PrintText("layout", layout);
    std::memset(layout, 'x', 8);
    PrintText("layout", getLayout());

    char tag[33];
    std::memset(tag, '#', sizeof tag);
    std::int32_t version1 = 0;
    std::int32_t version2 = 0;
    Find<decltype(BizGetDevInfo)>(module, "BizGetDevInfo")(tag, &version1, &version2);
    std::printf("tag %s\nversion %08x %08x\n", std::memchr(tag, 0, sizeof tag) ? tag : "unterminated",
                static_cast<unsigned>(version1), static_cast<unsigned>(version2));

    auto* entry = Find<decltype(BizEntry)>(module, "BizEntry");
    for (const char* name : {"frmagreemodel", "FrmEtfAgreementCancel", "FrmAgreeSign ", ""})
        std::printf("entry '%s' %s\n", name, entry(name, nullptr) ? "made" : "null");
    return 0;
}
