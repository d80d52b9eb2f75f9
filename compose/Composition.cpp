#include "compose/Composition.h"
namespace varonel {
Composed ComposeWallpaper(App& app) {
    auto p = app.Os.pictures.Load(app.State.CurrentFile);
    if (!p)
        return Composed::NotSaved;
    return app.Os.pictures.SaveBmp(app.State.BmpPath, *p) ? Composed::Saved : Composed::NotSaved;
}
} // namespace varonel
