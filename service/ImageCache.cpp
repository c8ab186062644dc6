#include "ImageCache.h"

#include <wx/module.h>

#include <map>

namespace {

// Made on first use and freed when the toolkit shuts down, never at process
// exit: a process that ends while the toolkit runs frees no toolkit objects
// from its exit path, and an unload after the shut-down leaves nothing behind.
std::map<wxString, wxBitmap>* g_cache = nullptr;

std::map<wxString, wxBitmap>& Cache()
{
    if (!g_cache)
        g_cache = new std::map<wxString, wxBitmap>;
    return *g_cache;
}

// Frees the cache when the toolkit shuts down.
class CImageCacheModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override
    {
        delete g_cache;
        g_cache = nullptr;
    }

private:
    wxDECLARE_DYNAMIC_CLASS(CImageCacheModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(CImageCacheModule, wxModule);

} // namespace

wxBitmap CachedBitmap(const wxString& name, wxBitmap (*decode)())
{
    auto& cache = Cache();
    const auto found = cache.find(name);
    if (found != cache.end())
        return found->second;
    const wxBitmap bitmap = decode();
    if (bitmap.IsOk())
        cache[name] = bitmap;
    return bitmap;
}

void ForgetCachedImages()
{
    if (g_cache)
        g_cache->clear();
}
