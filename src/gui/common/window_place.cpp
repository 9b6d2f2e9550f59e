#include "gui/common/window_place.h"

#include "core/shell/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace cfq::gui {

bool Restore_Window_Place(QWidget& window, const TApp_State& state, const std::string& name, bool with_size)
{
    const auto it = state.Window_Places.find(name);
    if (it == state.Window_Places.end()) return false;
    std::vector<TWindow_Place> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect r = screen->availableGeometry();
        screens.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    const TWindow_Place& place = it->second;
    if (!Place_Is_On_Screens(place, screens)) return false;
    if (with_size) window.resize(place.width, place.height);
    window.move(place.left, place.top);
    return true;
}

void Fit_Window_On_Screen(QWidget& window, int width, int height)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(width, height);
        return;
    }
    // The frame a desktop adds to a dialog: a title bar and borders.
    constexpr int kFrame_Width = 16;
    constexpr int kFrame_Height = 40;
    int frame_width = kFrame_Width;
    int frame_height = kFrame_Height;
    if (window.isVisible()) {
        const QRect outer = window.frameGeometry();
        if (outer.size() != window.size()) {
            frame_width = outer.width() - window.width();
            frame_height = outer.height() - window.height();
        }
    }
    const QRect r = screen->availableGeometry();
    const TWindow_Place place =
        Fit_On_Screen(width, height, frame_width, frame_height, {r.x(), r.y(), r.width(), r.height()});
    window.resize(place.width, place.height);
}

void Store_Window_Place(const QWidget& window, TApp_State& state, const std::string& name)
{
    const QPoint corner = window.pos();  // the frame's corner, as move() takes it
    state.Window_Places[name] = TWindow_Place{corner.x(), corner.y(), window.width(), window.height()};
}

}  // namespace cfq::gui
