/*
 * Runs a host's whole use of the library against an already loaded module and gathers what went
 * wrong as text instead of failing a test. Exports are looked up first, and none is called unless
 * all were found. The module is released on either path, so the caller's handle is spent
 * afterwards.
 */
#include "LoadCycle.h"

#include "kvdlg1.h"

namespace kvtest {

namespace {

template <typename F>
F From(HMODULE module, const char* name, std::string* missing)
{
    auto address = reinterpret_cast<F>(GetProcAddress(module, name));
    if (!address)
        *missing += std::string(missing->empty() ? "" : ", ") + name;
    return address;
}

} // namespace

// Takes the type from the header's declaration without linking to the export; needs locals called
// module and missing.
#define KV_FROM(name) From<decltype(&::name)>(module, #name, &missing)

std::string UseAndUnload(HMODULE module, bool finalize)
{
    if (!module)
        return "kvdlg1.dll did not load";
    std::string missing;
    const auto translate = KV_FROM(DLG_GetTranslationUTF8);
    const auto showKeyGen = KV_FROM(DLG_ShowKeyGenerationProgressDialog);
    const auto hideKeyGen = KV_FROM(DLG_HideKeyGenerationProgressDialog);
    const auto showPinPad = KV_FROM(DLG_PinPadShowVerificationDialog);
    const auto hidePinPad = KV_FROM(DLG_PinPadHideDialog);
    const auto finalizeLibrary = KV_FROM(DLG_Finalize);
    std::string failed;
    if (!missing.empty()) {
        failed = "kvdlg1.dll does not export " + missing;
    } else {
        char buffer[64];
        uint64_t size = sizeof buffer;
        if (translate("Enter PIN", buffer, &size) != KVDLG1_OK)
            failed += "the translation was not answered; ";
        if (showKeyGen() != KVDLG1_OK)
            failed += "the key-generation notice did not show; ";
        hideKeyGen();
        PinPadHandle prompt = nullptr;
        if (!showPinPad(&prompt, false) || !prompt)
            failed += "the PIN-pad prompt did not show; ";
        if (prompt)
            hidePinPad(prompt);
        if (finalize)
            finalizeLibrary();
    }
    // Comes after the last call, since the function pointers above dangle once the module is
    // unmapped.
    FreeLibrary(module);
    // GetModuleHandleW adds no reference, so a hit means that something still holds the library.
    if (GetModuleHandleW(L"kvdlg1.dll"))
        failed += "the library is still loaded after FreeLibrary";
    return failed;
}

#undef KV_FROM

} // namespace kvtest
