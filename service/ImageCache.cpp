#include "ImageCache.h"

#include <wx/module.h>

#include <map>

namespace {

// Never destroyed at process exit: a process that ends while the toolkit runs
// frees no toolkit objects from its exit path.
std::map<wxString, wxBitmap>& Cache()
{
    static auto* cache = new std::map<wxString, wxBitmap>;
    return *cache;
}

// Empties the cache when the toolkit shuts down.
class CImageCacheModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override { Cache().clear(); }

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
    Cache().clear();
}
