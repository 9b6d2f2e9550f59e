#include "gui/common/window_place.h"

#include "core/shell/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace cfq::gui {

namespace {

// What the window's frame (title bar and borders) adds to its inside: as
// shown once it has one, else that of a usual desktop.
QSize Frame_Size(const QWidget& window)
{
    constexpr int kFrame_Width = 16;
    constexpr int kFrame_Height = 40;
    if (window.isVisible()) {
        const QRect outer = window.frameGeometry();
        if (outer.size() != window.size()) return {outer.width() - window.width(), outer.height() - window.height()};
    }
    return {kFrame_Width, kFrame_Height};
}

}  // namespace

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
    if (!with_size) {
        window.move(place.left, place.top);
        return true;
    }
    // A window of a stored size opens with its bottom within the free area
    // of the screen that shows it (a screen or task bar may have changed since).
    TWindow_Place kept = place;
    for (const auto& area : screens)
        if (Place_Is_On_Screens(place, {area})) {
            kept = Keep_Within(place, Frame_Size(window).height(), area);
            break;
        }
    window.resize(kept.width, kept.height);
    window.move(kept.left, kept.top);
    return true;
}

void Fit_Window_On_Screen(QWidget& window, int width, int height)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(width, height);
        return;
    }
    const QSize frame = Frame_Size(window);
    const QRect r = screen->availableGeometry();
    const TWindow_Place place =
        Fit_On_Screen(width, height, frame.width(), frame.height(), {r.x(), r.y(), r.width(), r.height()});
    window.resize(place.width, place.height);
}

void Store_Window_Place(const QWidget& window, TApp_State& state, const std::string& name)
{
    const QPoint corner = window.pos();  // the frame's corner, as move() takes it
    state.Window_Places[name] = TWindow_Place{corner.x(), corner.y(), window.width(), window.height()};
}

}  // namespace cfq::gui
